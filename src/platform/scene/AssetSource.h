#pragma once
#include <memory>
#include <string>

#include "platform/scene/Asset.h"

namespace hs {

/// Loads shared data named by path under the assets folder (scene fields, resources).
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  /// The asset, or null with a one-line reason in `error`.
  virtual std::shared_ptr<Asset> loadAsset(AssetKind kind, const std::string& path,
                                           std::string* error) = 0;
};

}  // namespace hs
