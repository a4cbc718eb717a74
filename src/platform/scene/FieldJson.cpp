/*
 * Converts declared fields from and to JSON. Reading dispatches on the kind of field, checks the
 * value and stores it through the field's reference. Records and lists recurse with a longer
 * location text, so an error names the exact element. Object references resolve through the scene
 * and assets through the context's loader. Writing mirrors this walk, with paths in place of
 * objects and assets.
 */
#include "platform/scene/FieldJson.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/scene/AssetSource.h"
#include "platform/scene/FieldCopy.h"
#include "platform/core/JsonRead.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace hs {

namespace {

std::string shown(const nlohmann::json& v) { return jsonExcerpt(v, 60); }

// Returns false in every case, so a reader can report a mismatch and leave in one statement.
bool fail(const FieldReadContext& ctx, const FieldRef& field, const nlohmann::json& v,
          std::string* error) {
  if (error) *error = ctx.where + ": expected " + describeFieldType(field) + ", got " + shown(v);
  return false;
}

// May have filled part of `out` when it fails, so callers read into a local array and assign the
// field only on success.
bool readFloats(const nlohmann::json& v, float* out, std::size_t minCount, std::size_t maxCount,
                std::size_t* count) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number() || !toFiniteFloat(v[i].get<double>(), &out[i])) return false;
  }
  *count = v.size();
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts six or eight digits after the '#', and leaves `out` alone on failure.
bool parseHexColor(const std::string& s, Color* out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  int bytes[4] = {0, 0, 0, 255};
  // `i` counts digits after the '#', two to a channel. "#FFCC00" gives 255, 204 and 0 at i = 0, 2
  // and 4, and alpha keeps its initial 255.
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    bytes[i / 2] = hi * 16 + lo;
  }
  *out = Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

// A colour by name, from the palette the scene's loader knows.
bool paletteColor(const std::string& name, const FieldReadContext& ctx, Color* out, std::string* error) {
  const nlohmann::json* pal = ctx.palette;
  // An entry counts only if it is itself a hex colour; a name cannot refer to another name. A
  // malformed entry ends in the same error as an unknown name.
  if (pal && pal->is_object() && pal->contains(name) && (*pal)[name].is_string() &&
      parseHexColor((*pal)[name].get<std::string>(), out))
    return true;
  if (error) {
    std::string known;
    if (pal && pal->is_object())
      for (auto it = pal->begin(); it != pal->end(); ++it) known += (known.empty() ? "" : ", ") + it.key();
    *error = ctx.where + ": expected a colour (\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b(, a)] or a palette name" +
             (known.empty() ? std::string(" (no palette)") : ": " + known) + "), got \"" + name + "\"";
  }
  return false;
}

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

nlohmann::json number(float f) {
  // JSON has no notation for NaN or infinity, so such values are written as null.
  if (!std::isfinite(f)) return nullptr;
  return f;
}

}  // namespace

// Finds the object a scene data path names, or null. Only a leading "./" or "../" makes the path
// relative to `owner`; other paths are looked up in the scene.
GameObject* resolveObjectPath(const std::string& path, Scene& scene, GameObject* owner) {
  if (path.rfind("./", 0) != 0 && path.rfind("../", 0) != 0) return scene.findByPath(path);
  // Relative: "./" is the owner itself, each "../" one level up; above the roots is the scene.
  GameObject* at = owner;
  bool aboveRoots = false;
  std::string_view rest = path;
  for (;;) {
    // Strips one leading step per round. From "Level/Door", "../../Key" climbs to Level, then
    // above the roots, and leaves "Key" for the scene lookup.
    if (rest.rfind("../", 0) == 0) {
      // Nothing lies above the scene, so one more step up finds nothing. The same holds without an
      // owner to start from.
      if (aboveRoots || !at) return nullptr;
      at = at->parent();
      aboveRoots = at == nullptr;
      rest.remove_prefix(3);
    } else if (rest.rfind("./", 0) == 0) {
      rest.remove_prefix(2);
    } else {
      break;
    }
  }
  // The scene is not an object itself, so a path that ends there gives null.
  if (aboveRoots) return rest.empty() ? nullptr : scene.findByPath(rest);
  if (!at) return nullptr;
  return rest.empty() ? at : at->findChild(rest);
}

// Returns false with a reason in `error` if the value does not fit. Single values are stored only
// after their checks, but a record or list that fails partway keeps the elements already read.
bool readField(const nlohmann::json& v, const FieldRef& field, const FieldReadContext& ctx,
               std::string* error) {
  return std::visit(
      Overload{
          [&](int32_t* p) {
            // Whole numbers written as 3.0 are accepted, while 3.5 and 2147483648 are refused. The
            // range check has to come before the cast, because converting an out-of-range double
            // to an integer is undefined.
            double d = v.is_number() ? v.get<double>() : std::nan("");
            if (!v.is_number() || d != std::floor(d) ||
                d < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
                d > static_cast<double>(std::numeric_limits<int32_t>::max()))
              return fail(ctx, field, v, error);
            *p = static_cast<int32_t>(v.is_number_integer() ? v.get<int64_t>() : static_cast<int64_t>(d));
            return true;
          },
          [&](float* p) {
            if (!v.is_number() || !toFiniteFloat(v.get<double>(), p)) return fail(ctx, field, v, error);
            return true;
          },
          [&](bool* p) {
            if (!v.is_boolean()) return fail(ctx, field, v, error);
            *p = v.get<bool>();
            return true;
          },
          [&](std::string* p) {
            if (!v.is_string()) return fail(ctx, field, v, error);
            *p = v.get<std::string>();
            return true;
          },
          [&](Color* p) {
            if (v.is_string()) {
              const std::string& text = v.get_ref<const std::string&>();
              // Text starting with '#' must parse as hex and is never tried as a palette name.
              if (text.empty() || text[0] == '#') {
                if (!parseHexColor(text, p)) return fail(ctx, field, v, error);
                return true;
              }
              return paletteColor(text, ctx, p, error);
            }
            // Three numbers give an opaque colour, as alpha falls back to 1.
            float f[4] = {1, 1, 1, 1};
            std::size_t n = 0;
            if (!readFloats(v, f, 3, 4, &n)) return fail(ctx, field, v, error);
            *p = Color(f[0], f[1], f[2], n == 4 ? f[3] : 1.0f);
            return true;
          },
          [&](Vec2* p) {
            float f[2];
            std::size_t n = 0;
            if (!readFloats(v, f, 2, 2, &n)) return fail(ctx, field, v, error);
            *p = Vec2(f[0], f[1]);
            return true;
          },
          [&](Vec3* p) {
            // Two numbers are enough; z then stays 0.
            float f[3] = {0, 0, 0};
            std::size_t n = 0;
            if (!readFloats(v, f, 2, 3, &n)) return fail(ctx, field, v, error);
            *p = Vec3(f[0], f[1], f[2]);
            return true;
          },
          [&](const RefSlot& slot) {
            if (v.is_null()) {
              slot.bind(*slot.ref, nullptr);
              return true;
            }
            if (!v.is_string()) return fail(ctx, field, v, error);
            std::string path = v.get<std::string>();
            GameObject* target = resolveObjectPath(path, *ctx.scene, ctx.owner);
            if (!target) {
              if (error) *error = ctx.where + ": no scene object \"" + path + "\"";
              return false;
            }
            // The object exists, but binding can still fail when it lacks what the slot refers to.
            // The error names that type, apart from the missing-object case above.
            if (!slot.bind(*slot.ref, target)) {
              if (error)
                *error = ctx.where + ": scene object \"" + path + "\" has no " + slot.typeName;
              return false;
            }
            return true;
          },
          [&](const AssetSlot& slot) {
            if (v.is_null()) {
              slot.ref->setShared(nullptr);
              return true;
            }
            if (!v.is_string()) return fail(ctx, field, v, error);
            // This reason survives only when the context has no loader; otherwise loadAsset() is
            // asked for its own.
            std::string why = "nothing loads assets here";
            std::shared_ptr<Asset> a =
                ctx.assets ? ctx.assets->loadAsset(slot.kind, v.get<std::string>(), &why) : nullptr;
            if (!a && slot.standIn && ctx.assets) {
              std::string standInWhy;
              a = ctx.assets->loadAsset(slot.kind, slot.standIn, &standInWhy);
              if (a && ctx.warn)
                ctx.warn(ctx.where + ": " + why + "; showing \"" + slot.standIn + "\" instead");
              if (!a) why += "; its stand-in too: " + standInWhy;
            }
            if (!a) {
              if (error) *error = ctx.where + ": " + why;
              return false;
            }
            slot.ref->setShared(std::move(a));
            return true;
          },
          [&](const RecordSlot& rec) {
            if (!v.is_object()) return fail(ctx, field, v, error);
            auto fields = listFields(rec);
            // Goes by the keys present in the data, so a field the data leaves out keeps its
            // current value. An unknown key refuses the record and lists the known names.
            for (auto it = v.begin(); it != v.end(); ++it) {
              auto f = std::find_if(fields.begin(), fields.end(),
                                    [&](const NamedField& nf) { return nf.first == it.key(); });
              if (f == fields.end()) {
                std::string known;
                for (auto& nf : fields) known += (known.empty() ? "" : ", ") + nf.first;
                if (error) *error = ctx.where + "." + it.key() + ": unknown field (has: " + known + ")";
                return false;
              }
              // Works on a copy of the context, so the longer location does not leak into the next
              // key.
              FieldReadContext inner = ctx;
              inner.where = ctx.where + "." + it.key();
              if (!readField(it.value(), f->second, inner, error)) return false;
            }
            return true;
          },
          [&](const std::shared_ptr<ListAccess>& list) {
            // A fixed list needs exactly as many values as it has elements.
            if (!v.is_array() || (!list->resizable() && v.size() != list->size()))
              return fail(ctx, field, v, error);
            // Resizing comes first, because at(i) below refers to elements that must already
            // exist.
            if (list->resizable()) list->resize(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
              FieldReadContext inner = ctx;
              inner.where = ctx.where + "[" + std::to_string(i) + "]";
              if (!readField(v[i], list->at(i), inner, error)) return false;
            }
            return true;
          },
      },
      field);
}

// Produces the JSON form of a field's current value. Colours come out as four numbers rather than
// hex text, a form readField() accepts as well.
nlohmann::json writeField(const FieldRef& field) {
  return std::visit(
      Overload{
          [](int32_t* p) -> nlohmann::json { return *p; },
          [](float* p) -> nlohmann::json { return number(*p); },
          [](bool* p) -> nlohmann::json { return *p; },
          [](std::string* p) -> nlohmann::json { return *p; },
          [](Color* p) -> nlohmann::json {
            return nlohmann::json::array({number(p->r), number(p->g), number(p->b), number(p->a)});
          },
          [](Vec2* p) -> nlohmann::json { return nlohmann::json::array({number(p->x), number(p->y)}); },
          [](Vec3* p) -> nlohmann::json {
            return nlohmann::json::array({number(p->x), number(p->y), number(p->z)});
          },
          [](const RefSlot& slot) -> nlohmann::json {
            // A reference is written as the path of its object, whatever type the slot binds to.
            GameObject* o = slot.targetObject(*slot.ref);
            if (!o) return nullptr;
            return o->path();
          },
          [](const AssetSlot& slot) -> nlohmann::json {
            Asset* a = slot.ref->raw();
            if (!a) return nullptr;
            if (a->path().empty()) return std::string("(made at run time)");
            return a->path();
          },
          [](const RecordSlot& rec) -> nlohmann::json {
            nlohmann::json obj = nlohmann::json::object();
            // nlohmann::json keeps object keys sorted, so the output follows names rather than
            // declaration order.
            for (auto& [name, ref] : listFields(rec)) obj[name] = writeField(ref);
            return obj;
          },
          [](const std::shared_ptr<ListAccess>& list) -> nlohmann::json {
            nlohmann::json arr = nlohmann::json::array();
            for (std::size_t i = 0; i < list->size(); ++i) arr.push_back(writeField(list->at(i)));
            return arr;
          },
      },
      field);
}

}  // namespace hs
