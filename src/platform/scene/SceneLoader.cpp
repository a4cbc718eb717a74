/*
 * Turns JSON text into live scene objects in two stages. Parsing produces plain descriptions, with
 * templates expanded and overrides merged in, before the scene is touched; the descriptions are
 * then made into objects, and component fields are filled last. A problem found along the way is
 * thrown as a LoadFailure, which build turns into a false result and a message. Parsed files stay
 * cached in the loader, while the stack of open templates starts afresh with each build.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/JsonRead.h"
#include "platform/scene/Asset.h"

#include "platform/scene/Component.h"
#include "platform/scene/FieldCopy.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

using nlohmann::json;

namespace {

// The value stays raw JSON because the field's real type is known only once the component exists.
// A later patch replaces value and file together, so an error names the file that wrote the bad
// value.
struct FieldValue {
  std::string name;
  json value;
  std::string file;  // where this value was written (a template or the scene)
};

struct ComponentDesc {
  std::string type;
  std::string file;
  // Tells "not mentioned" from an explicit true: without the key, the component keeps whatever
  // enabled state it was created with.
  bool hasEnabled = false;
  bool enabled = true;
  std::vector<FieldValue> fields;
};

}  // namespace

// The initial values are what an entry gets for keys it leaves out. Patches write over them, so
// the same description serves new objects and overridden template objects.
struct SceneLoader::ObjectDesc {
  std::string name = "GameObject";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};
  Vec3 scale{1, 1, 1};
  std::string file;
  // Read by build for root descriptions only; a nested object's parent follows from its place in
  // the tree.
  std::string parentPath;
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
};

namespace {

using ObjectDesc = SceneLoader::ObjectDesc;

struct LoadFailure {
  std::string message;
};

// The object part is dropped when the name is empty, for errors about a whole file. A full message
// reads like: a.json: object "Wall/Lamp": "tag": expected a text, got 5.
[[noreturn]] void failAt(const std::string& file, const std::string& object, const std::string& what) {
  std::string msg = file;
  if (!object.empty()) msg += ": object \"" + object + "\"";
  throw LoadFailure{msg + ": " + what};
}

std::string shown(const json& v) { return jsonExcerpt(v, 60); }

// Templates multiply: a few that each use the next twice would build millions of objects.
constexpr int kMaxTemplateDepth = 16;
// The depth limit alone is not enough: sixteen levels that each use the next twice end in 2^16 =
// 65536 copies, so the total is capped too.
constexpr std::size_t kMaxObjectsPerLoad = 50000;

std::string joinPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// Only the z of fallbackZ is used, for lists of two numbers. The result replaces the whole vector:
// an override of [x, y] resets z to the fallback and does not keep the template's z.
Vec3 readVec3(const json& v, Vec3 fallbackZ, bool allowScalar, const std::string& file,
              const std::string& object, const std::string& key, const char* expected) {
  if (allowScalar && v.is_number()) {
    float s = 0;
    if (!toFiniteFloat(v.get<double>(), &s))
      failAt(file, object, "\"" + key + "\": expected " + expected + " (finite), got " + shown(v));
    // A single number means a turn about z for a rotation but a uniform factor otherwise: 90 gives
    // (0, 0, 90), while a scale of 2 gives (2, 2, 2).
    return key == "rotation" ? Vec3(0, 0, s) : Vec3(s, s, s);
  }
  if (!v.is_array() || v.size() < 2 || v.size() > 3)
    failAt(file, object, "\"" + key + "\": expected " + expected + ", got " + shown(v));
  float f[3] = {0, 0, fallbackZ.z};
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number())
      failAt(file, object, "\"" + key + "\": expected " + expected + ", got " + shown(v));
    if (!toFiniteFloat(v[i].get<double>(), &f[i]))
      failAt(file, object, "\"" + key + "\": expected finite numbers, got " + shown(v));
  }
  return {f[0], f[1], f[2]};
}

}  // namespace

// State of one build. A new one is made for each build, so the object count starts at zero and
// covers the file with all its template uses.
struct LoaderImpl {
  SceneLoader& self;
  std::size_t objects = 0;  // object descriptions made so far, templates' included

  // Reads an entry (an object or a template use) into one or more descriptions.
  std::vector<ObjectDesc> parseEntry(const json& j, const std::string& file,
                                     const std::string& parentPath, bool topLevel) {
    if (!j.is_object()) failAt(file, parentPath, "expected an object entry, got " + shown(j));
    // Used in messages only, so a missing or malformed name falls back quietly here; applyPatch
    // reports the malformed one.
    std::string displayName = joinPath(parentPath, j.contains("name") && j["name"].is_string()
                                                       ? j["name"].get<std::string>()
                                                       : std::string("GameObject"));
    std::string parentKey;
    if (j.contains("parent")) {
      if (!topLevel) failAt(file, displayName, "\"parent\" is allowed on top-level entries only");
      if (!j["parent"].is_string())
        failAt(file, displayName, "\"parent\": expected an object path, got " + shown(j["parent"]));
      parentKey = j["parent"].get<std::string>();
    }
    std::vector<ObjectDesc> out;
    if (j.contains("template")) {
      out = expandTemplate(j, file, displayName);
    } else {
      // applyPatch skips "overrides" without a word, so a stray one has to be refused here.
      if (j.contains("overrides")) failAt(file, displayName, "\"overrides\" needs a \"template\"");
      if (j.contains("with")) failAt(file, displayName, "\"with\" needs a \"template\"");
      if (++objects > kMaxObjectsPerLoad)
        failAt(file, displayName,
               "more than " + std::to_string(kMaxObjectsPerLoad) + " objects in one load");
      ObjectDesc d;
      d.file = file;
      // A new object is a patch over the defaults, so entries and overrides obey the same key
      // rules.
      applyPatch(d, j, file, parentPath);
      out.push_back(std::move(d));
    }
    // A template's root may name its own parent ("levelHolder" for terrain); a use that names
    // one wins.
    if (!parentKey.empty() || !j.contains("template"))
      for (auto& d : out) d.parentPath = parentKey;
    return out;
  }

  // Later steps win: parameters are filled in, the template is parsed, "overrides" are applied,
  // and then the use's own object keys go onto the root. A template that uses other templates gets
  // them fully expanded before its own overrides run.
  std::vector<ObjectDesc> expandTemplate(const json& j, const std::string& file,
                                         const std::string& displayName) {
    if (!j["template"].is_string())
      failAt(file, displayName, "\"template\": expected a file path, got " + shown(j["template"]));
    std::string tpl = j["template"].get<std::string>();
    auto& stack = self.templateStack_;
    // The stack begins with the file being built, so a scene file that reaches itself through a
    // template is caught as well. Names are compared as written.
    if (std::find(stack.begin(), stack.end(), tpl) != stack.end()) {
      std::string chain;
      for (auto& s : stack) chain += s + " -> ";
      failAt(file, displayName, "template cycle: " + chain + tpl);
    }
    // The first stack entry is the built file and not a template, hence > and not >=: at size 16
    // one more template fits, at 17 it is refused.
    if (stack.size() > static_cast<std::size_t>(kMaxTemplateDepth))
      failAt(file, displayName,
             "\"template\": " + tpl + " would nest templates more than " +
                 std::to_string(kMaxTemplateDepth) + " deep");
    std::string err;
    const json* doc = self.readJson(tpl, &err);
    if (!doc) failAt(file, displayName, "\"template\": " + err);
    // Binding makes a copy because the cached document is shared by uses with different values. It
    // comes before parsing, so a placeholder may also stand in a nested template's path or in its
    // "with".
    const json bound = bindParameters(*doc, j.contains("with") ? &j["with"] : nullptr, tpl, file, displayName);
    // The name is on the stack only while its own content is parsed, so two siblings may use the
    // same template without looking like a cycle.
    stack.push_back(tpl);
    std::vector<ObjectDesc> roots = parseDocument(bound, tpl, "");
    stack.pop_back();

    if (j.contains("overrides")) {
      const json& ov = j["overrides"];
      if (!ov.is_object())
        failAt(file, displayName, "\"overrides\": expected {\"object path\": {...}}, got " + shown(ov));
      // Keys come in sorted order and each lookup sees the patches before it: once "A" is renamed
      // to "Z", a following key "A/B" no longer finds its object.
      for (auto it = ov.begin(); it != ov.end(); ++it) {
        ObjectDesc* target = findDesc(roots, it.key());
        if (!target)
          failAt(file, displayName,
                 "\"overrides\": template " + tpl + " has no object \"" + it.key() + "\"");
        if (it.value().contains("template"))
          failAt(file, it.key(), "an override cannot replace an object by a template");
        applyPatch(*target, it.value(), file, parentOf(it.key()));
      }
    }
    // What remains after removing the keys that steer the template use is a patch for the root. It
    // runs after the overrides, so these still address the root by the template's own name even
    // when the use renames it. With nothing left, a template with several roots is fine.
    json rootPatch = j;
    for (const char* k : {"template", "overrides", "parent", "with"}) rootPatch.erase(k);
    if (!rootPatch.empty()) {
      if (roots.size() != 1)
        failAt(file, displayName,
               "template " + tpl + " has " + std::to_string(roots.size()) +
                   " objects; change them through \"overrides\"");
      applyPatch(roots.front(), rootPatch, file, "");
    }
    return roots;
  }

  // The template's text with its parameters filled in: "{{name}}" anywhere in a text becomes
  // the value from the use's "with" (else the template's default in "parameters"); a text that
  // is exactly one placeholder takes the value as it is (a number, a list, true or false).
  static json bindParameters(const json& doc, const json* with, const std::string& tpl,
                             const std::string& file, const std::string& displayName) {
    json values = json::object();
    if (doc.is_object() && doc.contains("parameters")) {
      if (!doc["parameters"].is_object())
        failAt(tpl, "", "\"parameters\": expected {\"name\": default value or null}, got " +
                            shown(doc["parameters"]));
      values = doc["parameters"];
    }
    if (with) {
      if (!with->is_object())
        failAt(file, displayName, "\"with\": expected {\"parameter\": value}, got " + shown(*with));
      for (auto it = with->begin(); it != with->end(); ++it) {
        // Only declared parameters can be set, so a misspelt name fails at the use and does not
        // silently leave the default in place.
        if (!values.contains(it.key())) {
          std::string known;
          for (auto k = values.begin(); k != values.end(); ++k) known += (known.empty() ? "" : ", ") + k.key();
          failAt(file, displayName, "\"with\": template " + tpl + " has no parameter \"" + it.key() +
                                        "\" (it has: " + (known.empty() ? "none" : known) + ")");
        }
        values[it.key()] = it.value();
      }
    }
    // Without parameters there is no substitution at all, and "{{" stays ordinary text.
    if (values.empty()) return doc;
    json out = doc;
    // Removed first so that the walk below does not visit the defaults themselves.
    out.erase("parameters");
    substitute(out, values, tpl, file, displayName);
    return out;
  }

  // Walks lists and objects in place and changes text values; object keys stay as written.
  // Inserted values are not scanned again, so a "{{x}}" inside a value stays literal.
  static void substitute(json& v, const json& values, const std::string& tpl, const std::string& file,
                         const std::string& displayName) {
    if (v.is_array() || v.is_object()) {
      for (auto& child : v) substitute(child, values, tpl, file, displayName);
      return;
    }
    if (!v.is_string()) return;
    const std::string text = v.get<std::string>();
    std::string result;
    std::size_t at = 0;
    for (;;) {
      std::size_t open = text.find("{{", at);
      if (open == std::string::npos) break;
      // An opening "{{" without a closing pair ends the search, and the rest of the text is kept
      // unchanged.
      std::size_t close = text.find("}}", open + 2);
      if (close == std::string::npos) break;
      const std::string name = text.substr(open + 2, close - open - 2);
      const json* value = values.contains(name) ? &values[name] : nullptr;
      // Null marks a parameter without a default, so it is treated like an unknown name.
      if (!value || value->is_null())
        failAt(file, displayName, "template " + tpl + ": parameter \"" + name +
                                      "\" has no value (give it in \"with\")");
      // With n = 3, "{{n}}" becomes the number 3, while "n={{n}}" becomes the text "n=3".
      if (open == 0 && close + 2 == text.size()) {  // the whole text: keep the value's kind
        v = *value;
        return;
      }
      if (!value->is_string() && !value->is_number())
        failAt(file, displayName, "template " + tpl + ": parameter \"" + name +
                                      "\" inside a text needs a text or a number, got " + shown(*value));
      // Texts are taken with get because dump would add quotes. For "wall_{{n}}.png" with n = 3,
      // open is 5 and close is 8: result becomes "wall_3", at moves to 10, and the tail ".png" is
      // added after the loop.
      result += text.substr(at, open - at) + (value->is_string() ? value->get<std::string>() : value->dump());
      at = close + 2;
    }
    if (at == 0) return;
    v = result + text.substr(at);
  }

  static std::string parentOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
  }

  // Siblings may share a name, so a match on the first part is only a candidate: for "Wall/Lamp"
  // with two Walls where only the second has a Lamp, the search moves on to the second. The
  // pointer is good until the list holding the object grows.
  static ObjectDesc* findDesc(std::vector<ObjectDesc>& list, const std::string& path) {
    std::size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& d : list) {
      if (d.name != head) continue;
      if (slash == std::string::npos) return &d;
      if (ObjectDesc* hit = findDesc(d.children, path.substr(slash + 1))) return hit;
    }
    return nullptr;
  }

  // "parameters" is accepted but not read here; placeholders are filled only by expandTemplate,
  // before it calls this.
  std::vector<ObjectDesc> parseDocument(const json& doc, const std::string& file,
                                        const std::string& parentPath) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      failAt(file, "", "expected {\"objects\": [...]} at the top");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "parameters")
        failAt(file, "", "unknown top-level key \"" + it.key() + "\" (expected \"objects\", \"parameters\")");
    std::vector<ObjectDesc> out;
    for (const auto& e : doc["objects"]) {
      // One entry can give several objects, since a template may have more than one root.
      auto made = parseEntry(e, file, parentPath, true);
      for (auto& m : made) out.push_back(std::move(m));
    }
    return out;
  }

  // Keys that are absent leave the description as it was. Plain values are overwritten, components
  // are merged by type and occurrence, and children are appended to those already there.
  void applyPatch(ObjectDesc& d, const json& j, const std::string& file, const std::string& parentPath) {
    if (!j.is_object()) failAt(file, joinPath(parentPath, d.name), "expected an object, got " + shown(j));
    // The name is handled ahead of the other keys so that their messages show the new one. "/" is
    // refused because it separates the parts of object paths.
    if (j.contains("name")) {
      if (!j["name"].is_string() || j["name"].get<std::string>().empty() ||
          j["name"].get<std::string>().find('/') != std::string::npos)
        failAt(file, joinPath(parentPath, d.name),
               "\"name\": expected a non-empty name without \"/\", got " + shown(j["name"]));
      d.name = j["name"].get<std::string>();
    }
    const std::string here = joinPath(parentPath, d.name);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      const json& v = it.value();
      if (k == "name" || k == "parent" || k == "template" || k == "overrides") {
        continue;
      } else if (k == "tag") {
        if (!v.is_string()) failAt(file, here, "\"tag\": expected a text, got " + shown(v));
        d.tag = v.get<std::string>();
      } else if (k == "layer") {
        // The range is checked in 64 bits before narrowing to int; otherwise 4294967297 could pass
        // as layer 1.
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
          failAt(file, here, "\"layer\": expected a layer number 0..31, got " + shown(v));
        d.layer = v.get<int>();
      } else if (k == "active") {
        if (!v.is_boolean()) failAt(file, here, "\"active\": expected true or false, got " + shown(v));
        d.active = v.get<bool>();
      } else if (k == "position") {
        d.position = readVec3(v, {0, 0, 0}, false, file, here, k, "[x, y] or [x, y, z]");
      } else if (k == "rotation") {
        d.rotation = readVec3(v, {0, 0, 0}, true, file, here, k, "degrees or [x, y, z]");
      } else if (k == "scale") {
        // The fallback z of 1 keeps [x, y] from flattening the object to zero depth.
        d.scale = readVec3(v, {0, 0, 1}, true, file, here, k, "a number, [x, y] or [x, y, z]");
      } else if (k == "components") {
        if (!v.is_array()) failAt(file, here, "\"components\": expected a list, got " + shown(v));
        std::map<std::string, std::size_t> listed;  // the n-th listing of a type is its n-th component
        for (const auto& c : v) patchComponent(d, c, file, here, listed);
      } else if (k == "children") {
        if (!v.is_array()) failAt(file, here, "\"children\": expected a list, got " + shown(v));
        for (const auto& c : v) {
          auto made = parseEntry(c, file, here, false);
          for (auto& m : made) d.children.push_back(std::move(m));
        }
      } else {
        failAt(file, here,
               "unknown key \"" + k +
                   "\" (expected name, tag, layer, active, position, rotation, scale, components, "
                   "children, template, overrides, parent)");
      }
    }
  }

  void patchComponent(ObjectDesc& d, const json& c, const std::string& file, const std::string& here,
                      std::map<std::string, std::size_t>& listed) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      failAt(file, here, "components: expected {\"type\": \"Name\", fields...}, got " + shown(c));
    std::string type = c["type"].get<std::string>();
    // Which occurrence of this type the patch lists, counting earlier entries of the same list.
    ComponentDesc* target = nullptr;
    // If the object has types A, B, A and the patch lists A three times, wanted is 0, 1, 2: the
    // first two change the existing As and the third adds a new one. To reach the second A, a
    // patch must list the first too, even with no fields.
    std::size_t seen = 0, wanted = listed[type]++;
    for (auto& existing : d.components)
      if (existing.type == type && seen++ == wanted) {
        target = &existing;
        break;
      }
    if (!target) {
      d.components.push_back(ComponentDesc{type, file, false, true, {}});
      target = &d.components.back();
    }
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        if (!it.value().is_boolean())
          failAt(file, here, type + ".enabled: expected true or false, got " + shown(it.value()));
        target->hasEnabled = true;
        target->enabled = it.value().get<bool>();
        continue;
      }
      // A field given again is replaced whole; lists and objects inside it are not merged.
      auto f = std::find_if(target->fields.begin(), target->fields.end(),
                            [&](const FieldValue& fv) { return fv.name == it.key(); });
      if (f != target->fields.end()) {
        f->value = it.value();
        f->file = file;
      } else {
        target->fields.push_back(FieldValue{it.key(), it.value(), file});
      }
    }
  }

  // desc points into the descriptions held by build, which must stay alive and unmoved until the
  // fields are applied.
  struct Pending {
    Component* component;
    GameObject* owner;
    const ComponentDesc* desc;
  };

  // Makes the object, its components and then its children, depth first, and queues each component
  // in that order. Field values are left alone here, since they may refer to objects not made yet.
  GameObject* instantiate(const ObjectDesc& d, Scene& scene, GameObject* parent,
                          std::vector<Pending>& pending) {
    GameObject* o = scene.createObject(d.name, parent);
    o->setTag(d.tag);
    o->setLayer(d.layer);
    o->setLocalPosition(d.position);
    o->setLocalEulerAngles(d.rotation);
    o->setLocalScale(d.scale);
    if (!d.active) o->setActive(false);
    for (const auto& c : d.components) {
      auto comp = TypeRegistry::instance().create(c.type);
      // The file named is the one that first listed the component, which can be an override's file
      // and not the template.
      if (!comp) failAt(c.file, o->path(), "unknown component type \"" + c.type + "\"");
      if (c.hasEnabled) comp->setEnabled(c.enabled);
      Component* raw = o->addComponent(std::move(comp));
      pending.push_back({raw, o, &c});
    }
    for (const auto& child : d.children) instantiate(child, scene, o, pending);
    return o;
  }

  // Matches each written value to a declared field by name and stops at the first problem. An
  // unknown field is an error that lists the names the component does have.
  void applyFields(const Pending& p, Scene& scene) {
    auto fields = listFields(*p.component);
    for (const auto& fv : p.desc->fields) {
      auto f = std::find_if(fields.begin(), fields.end(),
                            [&](const NamedField& nf) { return nf.first == fv.name; });
      std::string where = fv.file + ": object \"" + p.owner->path() + "\": " + p.desc->type + "." + fv.name;
      if (f == fields.end()) {
        std::string known;
        for (auto& nf : fields) known += (known.empty() ? "" : ", ") + nf.first;
        throw LoadFailure{where + ": unknown field (" + p.desc->type + " has: " +
                          (known.empty() ? "no fields" : known) + ")"};
      }
      FieldReadContext ctx{&scene, p.owner, self.assets_, where, self.palette(), self.warn_};
      std::string err;
      if (!readField(fv.value, f->second, ctx, &err)) throw LoadFailure{err};
    }
    std::string why;
    // Runs after all written fields are set, so the component can judge values that depend on each
    // other.
    if (!p.component->checkFields(&why)) {
      // Name the file that wrote the field at fault (an override's scene, or the template).
      std::string file = p.desc->file;
      // The complaint is expected to begin with the field's name and a colon. The colon matters: a
      // complaint starting "speedMax:" is not pinned on a field named "speed".
      for (const auto& fv : p.desc->fields)
        if (why.rfind(fv.name + ":", 0) == 0) file = fv.file;
      throw LoadFailure{file + ": object \"" + p.owner->path() + "\": " + p.desc->type + "." + why};
    }
  }
};

// The asset source is kept as a plain pointer and not owned, so it must outlive the loads that use
// it.
SceneLoader::SceneLoader(std::string assetsDir, AssetSource* assets)
    : assetsDir_(std::move(assetsDir)), assets_(assets) {}

SceneLoader::~SceneLoader() = default;

// error must not be null, since failures write to it directly. Only successful reads are cached,
// so a failed file is tried again, while a later change to a loaded file is not seen. Map entries
// do not move, so the returned pointer survives further reads.
const json* SceneLoader::readJson(const std::string& path, std::string* error) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return &it->second;
  // Scene data names these files: like sprites, they must lie inside the assets folder, and
  // be plain files (a device would never end).
  std::error_code ec;
  if (!isAssetPath(path)) {
    *error = path + ": not a path inside the assets folder";
    return nullptr;
  }
  // The error_code form reports a failed lookup as false and does not throw past build's handler.
  if (!std::filesystem::is_regular_file(assetsDir_ + "/" + path, ec)) {
    *error = "cannot read " + path + " (under " + assetsDir_ + ")";
    return nullptr;
  }
  json doc;
  if (!readJsonFile(assetsDir_ + "/" + path, path, JsonLimits{}, &doc, error)) return nullptr;
  return &cache_.emplace(path, std::move(doc)).first->second;
}

const json* SceneLoader::palette() {
  if (!paletteRead_) {
    // Set before reading so that an absent or malformed palette is tried once only. Neither counts
    // as a load error; callers just get null.
    paletteRead_ = true;
    json doc;
    if (readJsonFile(assetsDir_ + "/palette.json", "palette.json", JsonLimits{1u << 20, 8}, &doc, nullptr) &&
        doc.is_object() && doc.contains("colours") && doc["colours"].is_object())
      palette_ = doc["colours"];
  }
  return palette_.is_object() ? &palette_ : nullptr;
}

bool SceneLoader::build(const json& doc, const std::string& file, Scene& scene, GameObject* parent,
                        std::vector<GameObject*>* made, std::string* error) {
  LoaderImpl impl{*this};
  // Declared outside the try block so that it still holds in the catch, where the removed objects
  // must not have attached.
  Scene::AttachHold hold(scene);  // fields first, then components attach and wake
  std::vector<GameObject*> roots;
  try {
    // Assigned and not appended, which also clears whatever a failed build left behind.
    templateStack_ = {file};
    std::vector<ObjectDesc> descs = impl.parseDocument(doc, file, "");
    std::vector<LoaderImpl::Pending> pending;
    for (const auto& d : descs) {
      GameObject* under = parent;
      if (!d.parentPath.empty()) {
        // The lookup sees the scene as built so far, so an entry can hang under an earlier entry
        // but not a later one. A path named here takes precedence over the parent argument.
        under = resolveObjectPath(d.parentPath, scene, nullptr);
        if (!under) failAt(d.file, d.name, "\"parent\": no scene object \"" + d.parentPath + "\"");
      }
      roots.push_back(impl.instantiate(d, scene, under, pending));
    }
    // A separate pass after all objects exist, so a field of the first entry can refer to an
    // object of the last.
    for (const auto& p : pending) impl.applyFields(p, scene);
  } catch (const LoadFailure& f) {
    // Newest first: an entry made with "parent" hangs under an earlier one, and goes with it.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) scene.destroyUnattached(*it);
    if (error) *error = f.message;
    return false;
  }
  // Must come before attachSubtree, because components do not attach while the hold is on.
  hold.release();
  for (auto* r : roots) scene.attachSubtree(*r);
  if (made) *made = std::move(roots);
  return true;
}

bool SceneLoader::loadFile(const std::string& path, Scene& scene, std::string* error) {
  // A local text is used because readJson needs somewhere to write, while the caller may pass
  // null.
  std::string err;
  const json* doc = readJson(path, &err);
  if (!doc) {
    if (error) *error = err;
    return false;
  }
  return build(*doc, path, scene, nullptr, nullptr, error);
}

// The text is not cached. The name also becomes the first entry of the template stack, so it takes
// part in cycle detection.
bool SceneLoader::loadText(const std::string& text, const std::string& name, Scene& scene,
                           std::string* error) {
  json doc;
  if (!parseJson(text, name, JsonLimits{}, &doc, error)) return false;
  return build(doc, name, scene, nullptr, nullptr, error);
}

GameObject* SceneLoader::instantiate(const std::string& path, Scene& scene, GameObject* parent,
                                     std::string* error) {
  std::string err;
  const json* doc = readJson(path, &err);
  if (!doc) {
    if (error) *error = err;
    return nullptr;
  }
  std::vector<GameObject*> made;
  if (!build(*doc, path, scene, parent, &made, error)) return nullptr;
  // With several roots the others are in the scene too, but only the first is returned. An empty
  // "objects" list builds without error and gives null with no message.
  return made.empty() ? nullptr : made.front();
}

}  // namespace hs
