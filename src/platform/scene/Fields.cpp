/*
 * Attaches fallback asset paths to field slots and words a slot's type for messages. withStandIn
 * marks an asset slot directly but wraps a list, and the wrapper's at() sends each element back
 * through withStandIn, so lists inside lists are covered too. Slots of other kinds pass through
 * unchanged.
 */
#include "platform/scene/Fields.h"

namespace hs {

namespace detail {

FieldRef StandInList::at(std::size_t i) { return withStandIn(inner_->at(i), standIn_); }

FieldRef withStandIn(FieldRef ref, const char* standIn) {
  if (auto* asset = std::get_if<AssetSlot>(&ref)) {
    asset->standIn = standIn;
  } else if (auto* list = std::get_if<std::shared_ptr<ListAccess>>(&ref)) {
    // ListOf builds a new slot on each at() call, so the path can't be stored in the elements
    // once; the wrapper adds it at every access and shares ownership of the inner list.
    ref = FieldRef(std::shared_ptr<ListAccess>(std::make_shared<StandInList>(*list, standIn)));
  }
  return ref;
}

}  // namespace detail

std::string describeFieldType(const FieldRef& ref) {
  struct Namer {
    std::string operator()(int32_t*) const { return "a 32-bit integer"; }
    std::string operator()(float*) const { return "a number"; }
    std::string operator()(bool*) const { return "true or false"; }
    std::string operator()(std::string*) const { return "a text"; }
    std::string operator()(Color*) const { return "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])"; }
    std::string operator()(Vec2*) const { return "a point [x, y]"; }
    std::string operator()(Vec3*) const { return "a point [x, y, z]"; }
    std::string operator()(const RefSlot& s) const {
      return std::string("a path to a scene object") +
             (std::string(s.typeName) == "GameObject" ? "" : std::string(" with a ") + s.typeName) +
             " (or null)";
    }
    std::string operator()(const AssetSlot& s) const {
      return std::string("the path of a ") + assetKindName(s.kind) + " (or null)";
    }
    std::string operator()(const std::shared_ptr<ListAccess>& l) const {
      // A std::array of four floats gives "a list of exactly 4 values".
      if (!l->resizable()) return "a list of exactly " + std::to_string(l->size()) + " values";
      return "a list";
    }
    std::string operator()(const RecordSlot&) const { return "an object of fields"; }
  };
  return std::visit(Namer{}, ref);
}

}  // namespace hs
