#pragma once
#include <string>
#include <vector>

namespace hs {

/// The scenes of the build by build index, read from `build.json` in the assets folder:
/// `{"scenes": ["scenes/menu.json", "scenes/level01.json", ...],
///   "drawingLayers": ["Background", "Default", ...]}` (drawing layers back to front).
class BuildList {
 public:
  bool load(const std::string& file, std::string* error);
  int count() const { return static_cast<int>(paths_.size()); }
  /// Scene file path relative to the assets folder, or empty for an unknown index.
  std::string path(int index) const;
  const std::vector<std::string>& drawingLayers() const { return layers_; }

 private:
  std::vector<std::string> paths_;
  std::vector<std::string> layers_;
};

}  // namespace hs
