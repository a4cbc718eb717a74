#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hs {

class AssetSource;
class GameObject;
class Scene;

/// Builds scene objects from scene files. A scene file is
///   {"objects": [entry, ...]}
/// and an entry is either an object
///   {"name": "ScriptHolder", "tag": "Untagged", "layer": 0, "active": true,
///    "position": [x, y(, z)], "rotation": degrees or [x, y, z], "scale": s or [x, y(, z)],
///    "components": [{"type": "scGameController", "enabled": true, "numberOfStars": 2}, ...],
///    "children": [entry, ...]}
/// or a template with overrides
///   {"template": "templates/level.json",
///    "overrides": {"ScriptHolder": {"components": [{"type": "scGameController", ...}]}},
///    ...object keys that override the template's root when it has exactly one...}
/// A top-level entry may name "parent": "path" to hang under an object made earlier; a
/// template's root may name its own, which a use's "parent" replaces.
/// Templates take parameters: the template file declares {"parameters": {"colour": "red"}}
/// (defaults, null for none) beside "objects", a use gives {"with": {"colour": "blue"}}, and
/// "{{colour}}" in any text of the template becomes that value (a text that is exactly one
/// placeholder takes the value as it is: a number, a list, true or false).
/// A colour field may name a colour of `palette.json` ({"colours": {"red": "#FF6B6BFF"}}).
/// A component listed in an override changes the n-th component of its type on that object,
/// or is added when there is no such component. References are object paths from the scene
/// root, or relative to the field's own object when they start with "./" or "../".
/// Every error names the file, the object and the field, and says what was expected; nothing
/// of a failed load is left in the scene.
class SceneLoader {
 public:
  SceneLoader(std::string assetsDir, AssetSource* assets);
  ~SceneLoader();

  /// Where warnings go (an asset field that loaded its stand-in); none by default.
  void onWarning(std::function<void(const std::string&)> sink) { warn_ = std::move(sink); }

  /// Builds the objects of a scene file (path under the assets folder) into `scene`.
  bool loadFile(const std::string& path, Scene& scene, std::string* error);
  /// Same, from JSON text; `name` stands for the file name in messages.
  bool loadText(const std::string& text, const std::string& name, Scene& scene, std::string* error);
  /// Builds a template file's objects into a live `scene` under `parent` (null: as roots).
  /// Returns the first object made, or null with an error.
  GameObject* instantiate(const std::string& path, Scene& scene, GameObject* parent,
                          std::string* error);

  struct ObjectDesc;

 private:
  bool build(const nlohmann::json& doc, const std::string& file, Scene& scene, GameObject* parent,
             std::vector<GameObject*>* made, std::string* error);
  const nlohmann::json* readJson(const std::string& path, std::string* error);
  /// The named colours of `palette.json` in the assets folder ({"colours": {"red": "#..."}}),
  /// read once; null when there is none.
  const nlohmann::json* palette();

  std::string assetsDir_;
  AssetSource* assets_;
  std::map<std::string, nlohmann::json> cache_;
  std::vector<std::string> templateStack_;
  nlohmann::json palette_;
  bool paletteRead_ = false;
  std::function<void(const std::string&)> warn_;
  friend struct LoaderImpl;
};

}  // namespace hs
