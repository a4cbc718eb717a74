/*
 * Lists the fields a component or record declares and copies them to another of the same type. A
 * collecting describer turns describe() into name and reference pairs. Copying walks two such
 * lists in step and recurses through lists and records down to single values.
 */
#include "platform/scene/FieldCopy.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace hs {

namespace {

class Collector final : public Describer {
 public:
  std::vector<NamedField> fields;
  void onField(const char* name, FieldRef ref) override { fields.emplace_back(name, std::move(ref)); }
};

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// Both sides must hold the same kind of field, since std::get on the other alternative would
// throw.
void copyOne(const FieldRef& from, const FieldRef& to, const ObjectRemap& remap) {
  if (from.index() != to.index()) return;
  std::visit(Overload{
                 [&](const std::shared_ptr<ListAccess>& src) {
                   auto& dst = std::get<std::shared_ptr<ListAccess>>(to);
                   // A fixed list keeps its length: copying 5 elements into 3 fills those 3 and
                   // drops the rest.
                   if (dst->resizable()) dst->resize(src->size());
                   std::size_t n = std::min(src->size(), dst->size());
                   for (std::size_t i = 0; i < n; ++i) copyOne(src->at(i), dst->at(i), remap);
                 },
                 [&](const RefSlot& src) {
                   auto& dst = std::get<RefSlot>(to);
                   GameObject* target = src.targetObject(*src.ref);
                   // A reference into the copied subtree moves to the matching copy, and one that
                   // leads elsewhere keeps its target.
                   auto it = remap.find(target);
                   dst.bind(*dst.ref, it != remap.end() ? it->second : target);
                 },
                 [&](const RecordSlot& src) {
                   auto a = listFields(src);
                   auto b = listFields(std::get<RecordSlot>(to));
                   for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
                     copyOne(a[i].second, b[i].second, remap);
                 },
                 [&](const AssetSlot& src) { std::get<AssetSlot>(to).ref->setShared(src.ref->shared()); },
                 [&](auto* src) { *std::get<decltype(src)>(to) = *src; },
             },
             from);
}

}  // namespace

std::vector<NamedField> listFields(Component& c) {
  Collector col;
  c.describe(col);
  return std::move(col.fields);
}

std::vector<NamedField> listFields(const RecordSlot& record) {
  Collector col;
  record.describe(col);
  return std::move(col.fields);
}

void copyFields(Component& from, Component& to, const ObjectRemap& remap) {
  auto src = listFields(from);
  auto dst = listFields(to);
  // Fields pair up by position, and the name check skips a pair that does not match.
  for (std::size_t i = 0; i < src.size() && i < dst.size(); ++i)
    if (src[i].first == dst[i].first) copyOne(src[i].second, dst[i].second, remap);
}

}  // namespace hs
