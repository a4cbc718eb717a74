#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

class Engine;
class GameObject;

/// Owns a tree of scene objects. The engine keeps two: the active scene (replaced on every
/// scene load) and the scene of objects kept across loads.
class Scene {
 public:
  Scene(Engine* engine, int buildIndex, std::string path);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return *engine_; }
  bool hasEngine() const { return engine_ != nullptr; }
  int buildIndex() const { return buildIndex_; }
  const std::string& path() const { return path_; }

  /// A new, empty object as the last child of `parent` (null: a new root).
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  /// Deep copy of `original` (it may live in any scene): objects, components and their declared
  /// fields; references into the copied subtree are pointed at the copies.
  GameObject* clone(const GameObject& original, GameObject* parent = nullptr);

  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t objectCount() const { return owned_.size(); }
  /// Appends every object in scene order.
  void collectObjects(std::vector<GameObject*>& out) const;

  /// Object by "/"-joined path from the root, active or not.
  GameObject* findByPath(std::string_view path) const;
  /// First active object with that name, in scene order.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;

  /// Marks `obj` and its subtree for destruction at the end of the frame.
  void destroy(GameObject* obj);
  /// Destroys everything marked; returns how many objects went.
  std::size_t flushDestroyed();
  /// Moves a root object and its subtree into `other` (objects kept across loads).
  void moveRootTo(GameObject* root, Scene& other);

  /// Attaches every component and wakes the behaviours of active objects.
  void goLive();
  /// Attaches and wakes `obj`'s subtree if the scene is live (after creation or cloning).
  void attachSubtree(GameObject& obj);
  /// Removes a subtree that never attached (a failed build) at once.
  void destroyUnattached(GameObject* obj);

  /// While held, new objects and components wait to attach (their fields are being set).
  class AttachHold {
   public:
    explicit AttachHold(Scene& s) : s_(&s) { ++s_->holdAttach_; }
    ~AttachHold() { release(); }
    void release() {
      if (s_) --s_->holdAttach_;
      s_ = nullptr;
    }
    AttachHold(const AttachHold&) = delete;
    AttachHold& operator=(const AttachHold&) = delete;

   private:
    Scene* s_;
  };

 private:
  friend class GameObject;
  void adopt(std::vector<std::unique_ptr<GameObject>> objs, GameObject* parent);
  void detachFromParent(GameObject* obj);
  std::vector<std::unique_ptr<GameObject>> release(GameObject* obj);
  void destroyNow(GameObject* obj);

  Engine* engine_;
  int buildIndex_;
  std::string path_;
  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> pendingDestroy_;
  bool live_ = false;
  int holdAttach_ = 0;
};

}  // namespace hs
