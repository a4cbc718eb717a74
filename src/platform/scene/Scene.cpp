/*
 * Owns a tree of objects and steers them through attaching, waking, cloning and destruction.
 * owned_ holds the memory, while roots_, children_ and parent_ are plain links, so each move or
 * removal has to update both sides. Nothing attaches until goLive; from then on new objects go
 * through attachSubtree, which calls onAttached on the whole subtree before waking its active
 * behaviours. destroy only queues an object, and flushDestroyed later tears it down.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/Engine.h"
#include "platform/scene/FieldCopy.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

Scene::Scene(Engine* engine, int buildIndex, std::string path)
    : engine_(engine), buildIndex_(buildIndex), path_(std::move(path)) {}

Scene::~Scene() {
  // Routines first (their frames belong to behaviours), then let every component leave its
  // subsystem while all objects still exist, then free.
  for (auto& o : owned_)
    for (auto& c : o->components_)
      if (c->isBehaviour()) static_cast<Behaviour*>(c.get())->stopAllRoutines();
  for (auto& o : owned_)
    if (o->attached_)
      for (auto& c : o->components_) c->onDetaching();
  roots_.clear();
  owned_.clear();
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
  std::vector<std::unique_ptr<GameObject>> one;
  one.push_back(std::make_unique<GameObject>(std::move(name)));
  GameObject* raw = one.front().get();
  // The object joins the scene and its parent before it is attached, so its callbacks can already
  // use both.
  adopt(std::move(one), parent);
  if (live_) attachSubtree(*raw);
  return raw;
}

// Expects a non-empty list with the subtree's root first. Only the root is linked anew, since the
// links below it stay valid when ownership moves.
void Scene::adopt(std::vector<std::unique_ptr<GameObject>> objs, GameObject* parent) {
  GameObject* root = objs.front().get();
  for (auto& o : objs) o->scene_ = this;
  root->parent_ = parent;
  if (parent) parent->children_.push_back(root);
  else roots_.push_back(root);
  for (auto& o : objs) owned_.push_back(std::move(o));
}

// Leaves the object in no list but still in owned_; the caller must link it again, release it or
// free it.
void Scene::detachFromParent(GameObject* obj) {
  auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
  list.erase(std::remove(list.begin(), list.end(), obj), list.end());
  obj->parent_ = nullptr;
}

std::vector<std::unique_ptr<GameObject>> Scene::release(GameObject* obj) {
  std::vector<GameObject*> subtree{obj};
  // The list grows while it is being walked, which gathers the subtree level by level without
  // recursion.
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (auto* c : subtree[i]->children_) subtree.push_back(c);
  std::vector<std::unique_ptr<GameObject>> out(subtree.size());
  for (auto it = owned_.begin(); it != owned_.end();) {
    auto at = std::find(subtree.begin(), subtree.end(), it->get());
    if (at != subtree.end()) {
      // Each object goes to its index in subtree, whatever its place in owned_. If owned_ holds
      // child then root, the root still lands in out[0], where adopt() looks for it.
      out[static_cast<std::size_t>(at - subtree.begin())] = std::move(*it);
      it = owned_.erase(it);
    } else {
      ++it;
    }
  }
  return out;  // root first
}

void Scene::moveRootTo(GameObject* root, Scene& other) {
  if (&other == this) return;
  detachFromParent(root);
  other.adopt(release(root), nullptr);
  // Objects that were attached in the old scene keep their flags, so they get neither a second
  // onAttached nor a second awake.
  if (other.live_) other.attachSubtree(*root);
}

void Scene::collectObjects(std::vector<GameObject*>& out) const {
  // Depth-first, children in order, without recursion.
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    // Children are pushed last to first, so the first child is popped next: for A and B, B is
    // pushed, then A, and A comes out first.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
}

GameObject* Scene::findByPath(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto* r : roots_) {
    if (r->name_ != head) continue;
    if (slash == std::string_view::npos) return r;
    // Roots may share a name, so a miss below one root moves on to the next namesake. Inactive
    // objects are found too, unlike in find().
    if (GameObject* hit = r->findChild(path.substr(slash + 1))) return hit;
  }
  return nullptr;
}

GameObject* Scene::find(std::string_view name) const {
  std::vector<GameObject*> order;
  collectObjects(order);
  for (auto* o : order)
    if (o->name_ == name && !o->destroyPending_ && o->activeInHierarchy()) return o;
  return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  std::vector<GameObject*> order;
  collectObjects(order);
  for (auto* o : order)
    if (o->tag_ == tag && !o->destroyPending_ && o->activeInHierarchy()) return o;
  return nullptr;
}

// Appends to `out` without clearing it, in depth-first order.
void Scene::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  std::vector<GameObject*> order;
  collectObjects(order);
  for (auto* o : order)
    if (o->tag_ == tag && !o->destroyPending_ && o->activeInHierarchy()) out.push_back(o);
}

// The object stays valid until flushDestroyed runs, so code still using it in the meantime can
// finish. Repeated calls queue it once.
void Scene::destroy(GameObject* obj) {
  if (!obj || obj->destroyPending_) return;
  obj->destroyPending_ = true;
  pendingDestroy_.push_back(obj);
}

std::size_t Scene::flushDestroyed() {
  std::size_t before = owned_.size();
  // Destroying may mark more objects; keep going until nothing is pending.
  while (!pendingDestroy_.empty()) {
    // Marks made during teardown go into the emptied list and form the next batch, so the loop
    // below never walks a vector that is growing.
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto* o : batch) {
      // When a parent and its child are both queued, destroying the parent frees the child as
      // well. The stale pointer is therefore only compared with owned_, not followed.
      bool stillOwned = std::any_of(owned_.begin(), owned_.end(),
                                    [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
      if (stillOwned) destroyNow(o);
    }
  }
  return before - owned_.size();
}

// Each stage covers the whole subtree before the next begins, so onDetaching can still reach
// sibling and child objects. The root is unlinked before memory is freed, which leaves no dangling
// pointer in its parent's list.
void Scene::destroyNow(GameObject* obj) {
  std::vector<GameObject*> subtree{obj};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (auto* c : subtree[i]->children_) subtree.push_back(c);
  for (auto* o : subtree)
    for (auto& c : o->components_)
      if (c->isBehaviour()) static_cast<Behaviour*>(c.get())->stopAllRoutines();
  for (auto* o : subtree)
    if (o->attached_)
      for (auto& c : o->components_) c->onDetaching();
  detachFromParent(obj);
  owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                              [&](const std::unique_ptr<GameObject>& p) {
                                return std::find(subtree.begin(), subtree.end(), p.get()) !=
                                       subtree.end();
                              }),
               owned_.end());
}

void Scene::goLive() {
  live_ = true;
  // Walks a copy, because an awake call may add or remove roots. live_ is set first, or
  // attachSubtree would return at once.
  for (auto* r : std::vector<GameObject*>(roots_)) attachSubtree(*r);
}

// Acts at once instead of queuing; objects that were never attached get no onDetaching.
void Scene::destroyUnattached(GameObject* obj) { destroyNow(obj); }

void Scene::attachSubtree(GameObject& root) {
  // A hold above zero turns the call into a no-op, so nothing in the subtree is attached or woken
  // by it.
  if (!live_ || holdAttach_ > 0) return;
  std::vector<GameObject*> order{&root};
  for (std::size_t i = 0; i < order.size(); ++i)
    for (auto* c : order[i]->children_) order.push_back(c);
  for (auto* o : order) {
    // This check lets the function be called again on the same subtree, as setActive does when an
    // object becomes active.
    if (o->attached_) continue;
    o->attached_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->onAttached();
  }
  // Wake behaviours of active objects in scene order; an awake call may add objects or
  // components, which wake through their own attach.
  std::vector<GameObject*> ordered;
  // Under an inactive root the list stays empty: the components are attached but their behaviours
  // sleep until a later call finds the object active.
  if (root.activeInHierarchy()) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->activeSelf_) continue;
      ordered.push_back(o);
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
  }
  for (auto* o : ordered) {
    // The index and the size are read afresh on each pass because awake may add components and
    // reallocate the vector.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->isBehaviour()) continue;
      auto* b = static_cast<Behaviour*>(c);
      if (b->awoken_) continue;
      // Set before the call, so that a nested attachSubtree started from within awake does not
      // wake the same behaviour twice.
      b->awoken_ = true;
      if (engine_) engine_->guarded(*b, "awake", [b] { b->awake(); });
      else b->awake();
    }
  }
}

// Copies in two passes: first all objects with freshly created components, then the field values.
// remap thus knows every copy before the first copyFields call, including objects that come later
// in the tree.
GameObject* Scene::clone(const GameObject& original, GameObject* parent) {
  ObjectRemap remap;
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  // Build the copy's hierarchy first (detached from any scene), then adopt it in one go.
  auto makeCopy = [&](const GameObject& src) -> std::unique_ptr<GameObject> {
    auto copy = std::make_unique<GameObject>(src.name_);
    copy->tag_ = src.tag_;
    copy->layer_ = src.layer_;
    copy->activeSelf_ = src.activeSelf_;
    copy->localPosition_ = src.localPosition_;
    copy->localEuler_ = src.localEuler_;
    copy->localScale_ = src.localScale_;
    for (auto& c : src.components_) {
      auto made = TypeRegistry::instance().create(c->typeName());
      if (!made) continue;  // every component type registers itself
      made->owner_ = copy.get();
      made->enabled_ = c->enabled_;
      copy->components_.push_back(std::move(made));
    }
    remap[&src] = copy.get();
    pairs.emplace_back(&src, copy.get());
    return copy;
  };
  std::vector<std::unique_ptr<GameObject>> made;
  std::function<GameObject*(const GameObject&, GameObject*)> build =
      [&](const GameObject& src, GameObject* copyParent) -> GameObject* {
    auto copy = makeCopy(src);
    GameObject* raw = copy.get();
    raw->parent_ = copyParent;
    if (copyParent) copyParent->children_.push_back(raw);
    // Moving the pointer does not move the object, so `raw` stays valid while the children are
    // built.
    made.push_back(std::move(copy));
    for (auto* child : src.children_) build(*child, raw);
    return raw;
  };
  GameObject* root = build(original, nullptr);
  for (auto& [src, dst] : pairs)
    for (std::size_t i = 0; i < src->components_.size() && i < dst->components_.size(); ++i)
      copyFields(*src->components_[i], *dst->components_[i], remap);

  for (auto& o : made) o->scene_ = this;
  root->parent_ = parent;
  if (parent) parent->children_.push_back(root);
  else roots_.push_back(root);
  for (auto& o : made) owned_.push_back(std::move(o));
  // A copy without a parent takes the original's world placement: local x 3 under a parent at x 10
  // gives 13. With a parent, the local values are kept and apply relative to it.
  if (!parent) {
    root->localPosition_ = original.position();
    root->localEuler_.z = original.rotationZ();
    root->localScale_ = original.lossyScale();
  }
  // Comes last, so that onAttached and awake see the copied fields and the final placement.
  if (live_) attachSubtree(*root);
  return root;
}

}  // namespace hs
