#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hs {

class GameObject;
class Scene;

/// For the objects a scene file built, the place in that file that decides each one's
/// placement and fields, so an authoring tool can write a changed value back where it belongs.
/// It retraces how SceneLoader expands entries, templates and overrides (names, children,
/// which patches of the scene file touch which object) and pairs the result with the built
/// objects.
class SceneEntryMap {
 public:
  using Json = nlohmann::ordered_json;
  /// Reads a template file named by its path under the assets folder; null with a reason.
  using TemplateReader = std::function<const Json*(const std::string& path, std::string* error)>;

  /// Where a value of one object goes.
  struct Site {
    /// The patch object in the scene document: an object entry, a template entry (whose own
    /// keys change the template's single root) or a key of a template entry's "overrides".
    Json::json_pointer patch;
    /// False when that "overrides" key is not in the file yet and must be added.
    bool exists = true;
  };

  /// Retraces `doc` (the scene file's JSON) and pairs it with `scene`, which must hold exactly
  /// what SceneLoader built from `doc`, before any behaviour ran. False with a reason when the
  /// two do not line up.
  bool build(const Json& doc, const Scene& scene, const TemplateReader& readTemplate,
             std::string* error);

  /// Index of the top-level entry (in "objects") that made `obj`; false for unknown objects.
  bool entryOf(const GameObject* obj, std::size_t* entry) const;
  /// Where `obj`'s values are written. The last patch of the scene file that touched the
  /// object wins, since nothing after it changes the object again. An object that only a
  /// template defines gets a new "overrides" key on the template entry of the scene file,
  /// which works only if that key names it alone; false with a reason otherwise.
  bool siteOf(const GameObject* obj, Site* site, std::string* why) const;

  /// What is known of where an object came from.
  struct Origin {
    std::vector<std::string> patches;  ///< scene-file patches that touched it, in order
    std::string owner;                 ///< pointer of the template entry whose template made it
    std::string ownerKey;              ///< its path among that template's objects
    bool ownerKeyUnique = false;       ///< that path names it and nothing before it
    bool soleRoot = false;             ///< the template's only root: the entry's keys place it
    std::string templateFile;          ///< the template of `owner`
    std::size_t entry = 0;
  };

 private:
  std::map<const GameObject*, Origin> origins_;
};

}  // namespace hs
