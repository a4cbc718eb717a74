#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hs {

class Engine;
class Scene;

/// A scene object: a named node of the scene hierarchy with a placement and components.
/// Placement is 2D: x, y and rotation about the depth axis go through the parent chain;
/// z adds up along it. Objects are owned by their scene.
class GameObject {
 public:
  static constexpr const char* kTypeName = "GameObject";
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // --- identity ---
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  /// Layer number 0..31 (cameras choose which layers they draw).
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l & 31; }
  /// Names from the root, joined by "/".
  std::string path() const;
  const Lifetime& lifetime() const { return life_; }

  // --- active state ---
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // --- placement ---
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  /// Rotation angles in degrees; only z turns the 2D placement.
  Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  void setPosition(Vec3 world);
  /// World rotation about the depth axis, degrees.
  float rotationZ() const;
  void setRotationZ(float degrees);
  /// Turns the object about its own depth axis.
  void rotateZ(float degrees) { localEuler_.z += degrees; }
  /// Product of the local scales along the parent chain.
  Vec3 lossyScale() const;
  Affine2 localToWorld() const;
  Affine2 localMatrix() const;

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  /// Re-parents (null: to the scene root); by default the world placement stays.
  void setParent(GameObject* newParent, bool keepWorldPlacement = true);
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<GameObject*>& children() const { return children_; }
  bool isDescendantOf(const GameObject* ancestor) const;
  /// Child by name, or a "/"-separated path below this object; null when missing.
  GameObject* findChild(std::string_view path) const;

  // --- components ---
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* getComponentInChildren() const;
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(std::make_unique<T>()));
  }
  template <class T>
  T* getOrAddComponent() {
    if (T* t = getComponent<T>()) return t;
    return addComponent<T>();
  }
  /// Adds a component; if the object is already in a running scene it is attached at once.
  Component* addComponent(std::unique_ptr<Component> c);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Scene* scene() const { return scene_; }
  Engine& engine() const;
  bool isDestroyPending() const { return destroyPending_; }

 private:
  friend class Scene;
  friend class Component;
  void notifyActiveChanged();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  Vec3 localPosition_{0, 0, 0};
  Vec3 localEuler_{0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  bool attached_ = false;  // components have had onAttached
  Lifetime life_;
};

template <class T>
T* GameObject::getComponentInChildren() const {
  if (T* t = getComponent<T>()) return t;
  for (auto* c : children_)
    if (T* t = c->getComponentInChildren<T>()) return t;
  return nullptr;
}

namespace detail {
template <class T>
bool bindRef(RefBase& ref, GameObject* target) {
  auto& typed = static_cast<Ref<T>&>(ref);
  if (!target) {
    typed.reset();
    return true;
  }
  if constexpr (std::is_same_v<T, GameObject>) {
    typed.set(target);
    return true;
  } else {
    T* c = target->getComponent<T>();
    typed.set(c);
    return c != nullptr;
  }
}
template <class T>
GameObject* refTargetObject(const RefBase& ref) {
  auto* t = static_cast<const Ref<T>&>(ref).get();
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) return t;
  else return &t->gameObject();
}
}  // namespace detail

}  // namespace hs
