#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace hs {

/// Component and behaviour types by their data name, as scene files spell them.
class TypeRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  static TypeRegistry& instance();
  void add(const char* name, Factory factory);
  /// A new component of that type, or null for an unknown name.
  std::unique_ptr<Component> create(std::string_view name) const;
  bool has(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace hs

/// Registers a component type under its data name; put it once in the type's .cpp file.
#define HS_REGISTER(Type)                                                           \
  namespace {                                                                       \
  [[maybe_unused]] const bool hsRegistered##Type = (::hs::TypeRegistry::instance().add( \
      Type::kTypeName,                                                              \
      []() -> std::unique_ptr<::hs::Component> { return std::make_unique<Type>(); }), \
      true);                                                                        \
  }
