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

}  // namespace hs
