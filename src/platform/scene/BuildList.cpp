/*
 * Reads the build list from a JSON file and answers scene paths by index. Loading checks the whole
 * document into local lists first and replaces the members last, so a refused file leaves the
 * earlier lists as they were.
 */
#include "platform/scene/BuildList.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonRead.h"

namespace hs {

bool BuildList::load(const std::string& file, std::string* error) {
  nlohmann::json j;
  std::string why;
  if (!readJsonFile(file, file, JsonLimits{}, &j, &why)) {
    if (error) *error = why + " (the build list)";
    return false;
  }
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    if (error) *error = file + ": expected {\"scenes\": [scene file paths]}";
    return false;
  }
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& p = j["scenes"][i];
    if (!p.is_string()) {
      if (error) *error = file + ": scenes[" + std::to_string(i) + "]: expected a file path";
      return false;
    }
    paths.push_back(p.get<std::string>());
  }
  std::vector<std::string> layers;
  // The layer list is optional. Without it the load succeeds and leaves no drawing layers, but one
  // entry that is not a string refuses the file.
  if (j.contains("drawingLayers")) {
    const auto& l = j["drawingLayers"];
    bool ok = l.is_array();
    for (std::size_t i = 0; ok && i < l.size(); ++i) ok = l[i].is_string();
    if (!ok) {
      if (error) *error = file + ": drawingLayers: expected a list of layer names";
      return false;
    }
    for (const auto& n : l) layers.push_back(n.get<std::string>());
  }
  paths_ = std::move(paths);
  layers_ = std::move(layers);
  return true;
}

std::string BuildList::path(int index) const {
  // The range check comes before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= count()) return {};
  return paths_[static_cast<std::size_t>(index)];
}

}  // namespace hs
