/*
 * Rebuilds from the JSON the tree of objects the loader would make, noting on each node which
 * places in the scene file touched it, then walks that tree beside the live scene and stores the
 * notes by object address. The queries answer from that map, so build() has to succeed first and
 * the objects have to stay alive. Templates run through the same parsing functions as the scene,
 * with fromScene false, so that pointers into a template file are not recorded as places in the
 * scene file.
 */
#include "tools/SceneEntryMap.h"

#include <algorithm>
#include <utility>

#include "platform/scene/FieldJson.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace hs {

namespace {

using Json = SceneEntryMap::Json;

// One object as SceneLoader describes it before building: only what decides names, the shape
// of the tree and which patches of the scene file reach it.
struct Node {
  std::string name = "GameObject";
  std::vector<Node> children;
  std::string parentPath;
  SceneEntryMap::Origin origin;
};

// Thrown from any depth of the recursion; build() turns it into its false result and reason.
struct MirrorFailure {
  std::string message;
};

// Override keys are paths, and a slash would split a JSON pointer in two: "Door/Handle" becomes
// "Door~1Handle". The tilde is escaped too, since it introduces the escapes.
std::string pointerToken(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// The loader's lookup of an "overrides" key: first match by name at each level.
Node* findNode(std::vector<Node>& list, const std::string& path) {
  std::size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& n : list) {
    if (n.name != head) continue;
    if (slash == std::string::npos) return &n;
    // A match on the first name alone does not settle it. With two siblings "A" of which only the
    // second has a child "B", "A/B" moves on and finds that child.
    if (Node* hit = findNode(n.children, path.substr(slash + 1))) return hit;
  }
  return nullptr;
}

struct Mirror {
  const SceneEntryMap::TemplateReader& read;

  std::vector<Node> parseDocument(const Json& doc, bool fromScene) {
    std::vector<Node> out;
    const Json& objects = doc.at("objects");
    for (std::size_t k = 0; k < objects.size(); ++k) {
      auto made = parseEntry(objects[k], "/objects/" + std::to_string(k), fromScene, k);
      for (auto& m : made) out.push_back(std::move(m));
    }
    return out;
  }

  // Returns a list because a template may have several roots. A plain entry gives exactly one
  // node.
  std::vector<Node> parseEntry(const Json& j, const std::string& ptr, bool fromScene,
                               std::size_t entry) {
    std::vector<Node> out;
    if (j.contains("template")) {
      out = expandTemplate(j, ptr, fromScene, entry);
    } else {
      Node n;
      n.origin.entry = entry;
      applyPatch(n, j, ptr, fromScene, entry);
      out.push_back(std::move(n));
    }
    std::string parent;
    if (j.contains("parent") && j["parent"].is_string()) parent = j["parent"].get<std::string>();
    // As the loader does: a template root's own parent stays unless the entry names one.
    if (!parent.empty() || !j.contains("template"))
      for (auto& n : out) n.parentPath = parent;
    return out;
  }

  std::vector<Node> expandTemplate(const Json& j, const std::string& ptr, bool fromScene,
                                   std::size_t entry) {
    const std::string tpl = j["template"].get<std::string>();
    std::string err;
    const Json* doc = read(tpl, &err);
    if (!doc) throw MirrorFailure{err};
    // Templates that use templates come back through here. The entry numbers set inside count the
    // template's own objects, and markOwner replaces them with the scene's.
    std::vector<Node> roots = parseDocument(*doc, false);
    if (fromScene) {
      // Everything the template made answers to this entry; note the override key that
      // would reach each object, and whether that key reaches it alone.
      for (auto& r : roots) markOwner(r, r.name, roots, ptr, tpl, entry);
      if (roots.size() == 1) roots.front().origin.soleRoot = true;
    }
    if (j.contains("overrides") && j["overrides"].is_object()) {
      const Json& ov = j["overrides"];
      // The loader reads files into sorted maps, so overrides apply in key order.
      std::vector<std::string> keys;
      for (auto it = ov.begin(); it != ov.end(); ++it) keys.push_back(it.key());
      std::sort(keys.begin(), keys.end());
      for (const auto& key : keys) {
        // Looked up afresh for each key, so it sees the names left by earlier ones: if "A" renames
        // the only such object to "B", a later "A/Arm" fails.
        Node* target = findNode(roots, key);
        if (!target) throw MirrorFailure{"template " + tpl + " has no object \"" + key + "\""};
        applyPatch(*target, ov[key], ptr + "/overrides/" + pointerToken(key), fromScene, entry);
      }
    }
    bool rootPatch = false;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "template" && it.key() != "overrides" && it.key() != "parent" && it.key() != "with")
        rootPatch = true;
    // Applied after the overrides, so the entry's own keys have the last word on a single root.
    // With several roots they reach none of them.
    if (rootPatch && roots.size() == 1) applyPatch(roots.front(), j, ptr, fromScene, entry);
    return roots;
  }

  void markOwner(Node& n, const std::string& path, std::vector<Node>& roots, const std::string& ptr,
                 const std::string& tpl, std::size_t entry) {
    n.origin.owner = ptr;
    n.origin.ownerKey = path;
    // Compares addresses: findNode gives the first object on that path, so a later one with the
    // same path gets false.
    n.origin.ownerKeyUnique = findNode(roots, path) == &n;
    n.origin.templateFile = tpl;
    n.origin.entry = entry;
    for (auto& c : n.children) markOwner(c, path + "/" + c.name, roots, ptr, tpl, entry);
  }

  void applyPatch(Node& n, const Json& j, const std::string& ptr, bool fromScene, std::size_t entry) {
    if (j.contains("name") && j["name"].is_string()) n.name = j["name"].get<std::string>();
    // Patches are kept in the order they are applied; siteOf() relies on the last being the one
    // that decides.
    if (fromScene) n.origin.patches.push_back(ptr);
    if (j.contains("children") && j["children"].is_array()) {
      const Json& list = j["children"];
      for (std::size_t k = 0; k < list.size(); ++k) {
        auto made = parseEntry(list[k], ptr + "/children/" + std::to_string(k), fromScene, entry);
        // Children are added to those already there, so a patch on a template object extends its
        // list and does not replace it.
        for (auto& m : made) n.children.push_back(std::move(m));
      }
    }
  }
};

}  // namespace

bool SceneEntryMap::build(const Json& doc, const Scene& scene, const TemplateReader& readTemplate,
                          std::string* error) {
  origins_.clear();
  try {
    Mirror mirror{readTemplate};
    std::vector<Node> nodes = mirror.parseDocument(doc, true);

    // Pair descriptions with objects the way the loader builds them: top-level ones become
    // roots in order, or the next child of their "parent", after that parent's own children.
    std::map<const GameObject*, std::size_t> nextChild;
    auto pair = [&](auto& self, const Node& n, GameObject* o) -> void {
      // More live children than described are accepted, since later entries that name this object
      // as parent are attached after its own.
      if (!o || o->name() != n.name || o->childCount() < n.children.size())
        throw MirrorFailure{"entry " + std::to_string(n.origin.entry + 1) +
                            " does not line up with the loaded object \"" +
                            (o ? o->path() : n.name) + "\""};
      origins_[o] = n.origin;
      for (std::size_t i = 0; i < n.children.size(); ++i) self(self, n.children[i], o->child(i));
      // Where attached entries start: after two children of its own, the first entry naming this
      // parent is child 2 and the next child 3.
      nextChild[o] = n.children.size();
    };
    std::size_t root = 0;
    Scene& live = const_cast<Scene&>(scene);
    for (const auto& n : nodes) {
      GameObject* o = nullptr;
      if (n.parentPath.empty()) {
        if (root < scene.roots().size()) o = scene.roots()[root++];
      } else if (GameObject* under = resolveObjectPath(n.parentPath, live, nullptr)) {
        auto next = nextChild.find(under);
        // A parent that has not been paired yet leaves o null, which pair() reports as a mismatch.
        if (next != nextChild.end()) o = under->child(next->second++);
      }
      pair(pair, n, o);
    }
  } catch (const MirrorFailure& f) {
    if (error) *error = f.message;
    origins_.clear();
    // The map is emptied on failure, so no half-paired result can be queried.
    return false;
  } catch (const Json::exception& e) {
    // Reached when the JSON has an unexpected shape, such as no "objects" key or a "template" that
    // is not a string.
    if (error) *error = e.what();
    origins_.clear();
    return false;
  }
  return true;
}

bool SceneEntryMap::entryOf(const GameObject* obj, std::size_t* entry) const {
  auto it = origins_.find(obj);
  if (it == origins_.end()) return false;
  *entry = it->second.entry;
  return true;
}

bool SceneEntryMap::siteOf(const GameObject* obj, Site* site, std::string* why) const {
  auto it = origins_.find(obj);
  if (it == origins_.end()) {
    if (why) *why = "it was not made by this file";
    return false;
  }
  const Origin& o = it->second;
  if (!o.patches.empty()) {
    *site = Site{Json::json_pointer(o.patches.back()), true};
    return true;
  }
  // No patch touched the object, but keys on the template entry itself reach a single root, and
  // that entry is already in the file.
  if (o.soleRoot) {
    *site = Site{Json::json_pointer(o.owner), true};
    return true;
  }
  // Past this check the site is a new key: "Door/Handle" from entry 3 gives
  // /objects/3/overrides/Door~1Handle, marked as not existing yet.
  if (!o.ownerKeyUnique) {
    if (why)
      *why = "it comes from template " + o.templateFile +
             " nested too deep to map back to an entry (an override \"" + o.ownerKey +
             "\" would reach an earlier object of that path)";
    return false;
  }
  *site = Site{Json::json_pointer(o.owner + "/overrides/" + pointerToken(o.ownerKey)), false};
  return true;
}

}  // namespace hs
