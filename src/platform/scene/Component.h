#pragma once
#include <string>

#include "platform/scene/Fields.h"
#include "platform/core/Ref.h"

namespace hs {

class Engine;
class GameObject;

/// Declares the data name of a component class; put it in the public part of the class body.
#define HS_COMPONENT(Type)                                           \
 public:                                                             \
  static constexpr const char* kTypeName = #Type;                    \
  const char* typeName() const override { return kTypeName; }

/// Something attached to a scene object: a drawing, a camera, a collider, a behaviour, ...
/// A component belongs to exactly one object for its whole life.
class Component {
 public:
  static constexpr const char* kTypeName = "Component";
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// The data name the class registered under (scene files, dumps).
  virtual const char* typeName() const = 0;
  /// Lists the public fields (and bindable operations) once for loading, dumps and clones.
  virtual void describe(Describer& d) { (void)d; }
  virtual bool isBehaviour() const { return false; }
  /// After its fields were read from scene data: false with "field: why" in `*why` when they
  /// hold what the component cannot work with, which refuses the load.
  virtual bool checkFields(std::string* why) const {
    (void)why;
    return true;
  }

  GameObject& gameObject() const { return *owner_; }
  Engine& engine() const;
  const Lifetime& lifetime() const { return life_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled and on an object that is active with all its parents.
  bool isActiveAndEnabled() const;

  // --- engine hooks (built-in components use them to join their subsystem) ---
  /// After the component's fields were set and its object joined a scene.
  virtual void onAttached() {}
  /// Before the component is destroyed, while its object is still intact.
  virtual void onDetaching() {}
  /// The component's enabled flag or its object's active-in-hierarchy state changed.
  virtual void onActiveChanged() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  Lifetime life_;
};

}  // namespace hs
