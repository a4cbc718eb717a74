#pragma once
// One declaration of a component's public fields and operations serves scene loading,
// state dumps, cloning and tests: a component lists them in `describe`, and each consumer is
// a Describer that sees every field as a typed slot.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/scene/Asset.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hs {

class GameObject;
class Component;
class ListAccess;

/// A reference field: binds to a scene object, or to the component of the field's type on it.
struct RefSlot {
  RefBase* ref;
  const char* typeName;                     // "GameObject" or the component type's name
  bool (*bind)(RefBase& ref, GameObject* target);  // false: the object lacks that component
  GameObject* (*targetObject)(const RefBase& ref);
};

/// An asset field (sprite, clip, image) named by its path under the assets folder.
struct AssetSlot {
  AssetRefBase* ref;
  AssetKind kind;
  /// Loaded instead when the named asset is missing or unreadable (with a warning), rather
  /// than failing the load; null: no stand-in.
  const char* standIn = nullptr;
};

/// The stand-in of an asset field, or of a list of asset fields (see Describer::field).
struct AssetStandIn {
  const char* path;  ///< under the assets folder; must outlive the describe call's uses
};

class Describer;

/// A plain record field: a struct with its own `void describe(Describer&)` (list entries such
/// as animation states). In scene data it is a JSON object of its fields.
struct RecordSlot {
  std::function<void(Describer&)> describe;
};

using FieldRef = std::variant<int32_t*, float*, bool*, std::string*, Color*, Vec2*, Vec3*, RefSlot,
                              AssetSlot, std::shared_ptr<ListAccess>, RecordSlot>;

/// Arrays (fixed length) and lists (growable) of any field type.
class ListAccess {
 public:
  virtual ~ListAccess() = default;
  virtual std::size_t size() const = 0;
  virtual bool resizable() const = 0;
  virtual void resize(std::size_t n) = 0;
  virtual FieldRef at(std::size_t i) = 0;
};

template <class T>
FieldRef makeFieldRef(T& value);

namespace detail {
template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class Container>
class ListOf final : public ListAccess {
 public:
  explicit ListOf(Container& c) : c_(c) {}
  std::size_t size() const override { return c_.size(); }
  bool resizable() const override { return !IsStdArray<Container>::value; }
  void resize(std::size_t n) override {
    if constexpr (!IsStdArray<Container>::value) c_.resize(n);
  }
  FieldRef at(std::size_t i) override { return makeFieldRef(c_[i]); }

 private:
  Container& c_;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {
  using Target = T;
};
template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(std::declval<T&>().describe(std::declval<Describer&>()))>>
    : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// A list whose asset elements carry a stand-in.
class StandInList final : public ListAccess {
 public:
  StandInList(std::shared_ptr<ListAccess> inner, const char* standIn)
      : inner_(std::move(inner)), standIn_(standIn) {}
  std::size_t size() const override { return inner_->size(); }
  bool resizable() const override { return inner_->resizable(); }
  void resize(std::size_t n) override { inner_->resize(n); }
  FieldRef at(std::size_t i) override;

 private:
  std::shared_ptr<ListAccess> inner_;
  const char* standIn_;
};

/// `ref` with `standIn` on its asset slot, or on every asset element of its list.
FieldRef withStandIn(FieldRef ref, const char* standIn);

// Binding a Ref<T> to an object: T is GameObject itself or a component type looked up on it.
template <class T>
bool bindRef(RefBase& ref, GameObject* target);
template <class T>
GameObject* refTargetObject(const RefBase& ref);
}  // namespace detail

template <class T>
FieldRef makeFieldRef(T& value) {
  if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, Color> ||
                std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3>) {
    return FieldRef(&value);
  } else if constexpr (detail::IsRef<T>::value) {
    using Target = typename detail::IsRef<T>::Target;
    return FieldRef(RefSlot{&value, Target::kTypeName, &detail::bindRef<Target>,
                            &detail::refTargetObject<Target>});
  } else if constexpr (detail::IsAssetRef<T>::value) {
    using Target = typename detail::IsAssetRef<T>::Target;
    return FieldRef(AssetSlot{&value, Target::kAssetKind});
  } else if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value) {
    return FieldRef(std::shared_ptr<ListAccess>(std::make_shared<detail::ListOf<T>>(value)));
  } else if constexpr (detail::IsRecord<T>::value) {
    return FieldRef(RecordSlot{[&value](Describer& d) { value.describe(d); }});
  } else {
    static_assert(sizeof(T) == 0, "this type cannot be a declared field");
  }
}

/// Visits a component's declared fields and operations.
class Describer {
 public:
  virtual ~Describer() = default;

  template <class T>
  void field(const char* name, T& value) {
    onField(name, makeFieldRef(value));
  }
  /// An asset field (or a list of them) that scene data may name even when the asset can be
  /// missing or broken (pictures the build makes): such an asset loads `standIn` instead,
  /// with a warning naming both, and the scene still loads.
  template <class T>
  void field(const char* name, T& value, AssetStandIn standIn) {
    onField(name, detail::withStandIn(makeFieldRef(value), standIn.path));
  }

  /// An operation that scene data can bind (buttons); no arguments.
  template <class B>
  void operation(const char* name, B* self, void (B::*fn)()) {
    if (wantsOperations()) onOperation(name, [self, fn] { (self->*fn)(); });
  }

  virtual void onField(const char* name, FieldRef ref) = 0;
  virtual bool wantsOperations() const { return false; }
  virtual void onOperation(const char* name, std::function<void()> fn) {
    (void)name;
    (void)fn;
  }
};

/// Human-readable name of a field's type, for load errors ("a number", "a list", ...).
std::string describeFieldType(const FieldRef& ref);

}  // namespace hs
