/*
 * Keeps a map from data names to factory functions, filled by HS_REGISTER during static
 * initialisation and then searched by name to build components.
 */
#include "platform/scene/TypeRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace hs {

TypeRegistry& TypeRegistry::instance() {
  // Constructed on first use, so registrations in other .cpp files find a live map whatever order
  // their static initialisers run in.
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::add(const char* name, Factory factory) {
  if (!factories_.emplace(name, factory).second) {
    // Two classes under one data name would make scene files ambiguous: fail at start-up.
    std::fprintf(stderr, "component type \"%s\" registered twice\n", name);
    std::abort();
  }
}

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

bool TypeRegistry::has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, f] : factories_) out.push_back(n);
  return out;
}

}  // namespace hs
