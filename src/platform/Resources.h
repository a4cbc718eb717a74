#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/AssetSource.h"

namespace hs {

class Engine;
class GameObject;
class Image;
class Sprite;

/// The game's data under the assets folder: sprites (PNG, SVG), sound clips (WAV, OGG),
/// readable images and template objects; `Resources/` paths as the game names them.
class Resources : public AssetSource {
 public:
  explicit Resources(Engine& engine);
  ~Resources() override;

  std::shared_ptr<Asset> loadAsset(AssetKind kind, const std::string& path,
                                   std::string* error) override;

  /// Under assets/Resources, without the file extension ("Levels/level_1/Graphics/background").
  std::shared_ptr<Sprite> loadSprite(const std::string& resourcePath);
  std::shared_ptr<Image> loadImage(const std::string& resourcePath);
  bool exists(const std::string& resourcePath) const;
  /// Builds the template object at that resource path into the active scene.
  GameObject* instantiate(const std::string& resourcePath, GameObject* parent = nullptr);

  /// Opens a web address in the system browser; only http and https addresses are handed on.
  bool openUrl(const std::string& url);

 private:
  Engine& engine_;
};

}  // namespace hs
