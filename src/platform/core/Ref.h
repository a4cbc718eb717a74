#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace hs {

/// Raised when the game follows an empty or expired reference. The engine catches it around
/// every behaviour call, logs it with the behaviour's name, and carries on with the frame.
class NullReference : public std::runtime_error {
 public:
  explicit NullReference(const std::string& what) : std::runtime_error(what) {}
};

/// Gives an object a token that expires when the object dies, so references to it can tell.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}  // a copy is a new life
  Lifetime& operator=(const Lifetime&) { return *this; }
  std::weak_ptr<void> token() const { return token_; }

 private:
  std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

/// The untyped part of a reference: a target pointer plus the target's life token.
class RefBase {
 public:
  bool valid() const { return target_ != nullptr && !alive_.expired(); }
  explicit operator bool() const { return valid(); }
  void reset() { target_ = nullptr; alive_.reset(); }
  const void* raw() const { return valid() ? target_ : nullptr; }

 protected:
  void assign(void* target, const Lifetime* life) {
    target_ = target;
    if (life) alive_ = life->token();
    else alive_.reset();
  }
  void* target_ = nullptr;
  std::weak_ptr<void> alive_;
};

/// A reference to a scene object or component that reads as empty once the target is gone.
/// T must expose `const Lifetime& lifetime() const`.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(T* t) { set(t); }  // NOLINT: implicit on purpose, references are assigned like pointers
  Ref(std::nullptr_t) {}
  void set(T* t) { assign(t, t ? &t->lifetime() : nullptr); }
  Ref& operator=(T* t) { set(t); return *this; }
  T* get() const { return valid() ? static_cast<T*>(target_) : nullptr; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  bool operator==(const T* t) const { return get() == t; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

 private:
  T& deref() const {
    T* p = get();
    if (!p) throw NullReference(std::string("empty reference to ") + T::kTypeName);
    return *p;
  }
};

}  // namespace hs
