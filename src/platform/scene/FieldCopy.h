#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Fields.h"

namespace hs {

class Component;
class GameObject;

using NamedField = std::pair<std::string, FieldRef>;

/// Every declared field of `c`, in declaration order.
std::vector<NamedField> listFields(Component& c);
/// Every declared field of a record.
std::vector<NamedField> listFields(const RecordSlot& record);

/// Where references to objects of a copied subtree should point in the copy.
using ObjectRemap = std::map<const GameObject*, GameObject*>;

/// Copies the declared fields of `from` into `to` (same type), re-pointing references that
/// lead into the copied subtree.
void copyFields(Component& from, Component& to, const ObjectRemap& remap);

}  // namespace hs
