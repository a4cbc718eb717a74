/*
 * Supplies asset kind names for messages and checks that a path from scene data stays relative,
 * without a parent part.
 */
#include "platform/scene/Asset.h"

namespace hs {

const char* assetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Sprite: return "sprite";
    case AssetKind::AudioClip: return "sound clip";
    case AssetKind::Image: return "image";
    case AssetKind::Font: return "font";
  }
  return "asset";
}

bool isAssetPath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    // A part must equal ".." in full: "a\..\b" is refused, "a/..b" passes.
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace hs
