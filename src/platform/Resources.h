#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/scene/AssetSource.h"

namespace hs {

class Engine;
class GameObject;
class Image;
class Sprite;

/// The game's data under the assets folder: sprites (PNG, SVG), sound clips (WAV, OGG),
/// readable images, fonts and template objects; `Resources/` paths as the game names them.
///
/// Asset paths are relative to the assets folder (Engine::assetsDir()) and may not leave it.
///  - Sprite: ".png" or ".svg". Defaults: an SVG is rasterised at svgScale 2 with
///    pixelsPerUnit 200 (so SVGs are authored at 100 px per world unit), a PNG has
///    pixelsPerUnit 100; pivot at the centre; the whole picture. A sidecar "<file>.json"
///    (e.g. "sprites/star.svg.json") may override them:
///    {"pixelsPerUnit": 200, "pivot": [0.5, 0], "svgScale": 2, "rect": [x, y, w, h]}
///    with pixelsPerUnit and rect in pixels of the rasterised picture, rect's (x, y) at its
///    bottom-left, pivot in 0..1 of the rect.
///  - Image: the file's pixels as a readable RGBA8 image, bottom-left origin (an SVG is
///    rasterised as its sprite would be).
///  - AudioClip: ".wav" or ".ogg" through the audio device.
///  - Font: a TrueType file, with the point size after '#': "fonts/DejaVuSans.ttf#32"
///    (default 32).
/// Loaded assets are cached by kind and path for the life of the engine.
class Resources : public AssetSource {
 public:
  explicit Resources(Engine& engine);
  ~Resources() override;

  /// The asset at `path` under the assets folder, or null with a one-line `error` that names
  /// the file. Sprites need the engine's graphics device (after Engine::init).
  std::shared_ptr<Asset> loadAsset(AssetKind kind, const std::string& path,
                                   std::string* error) override;

  /// Under assets/Resources, without the file extension ("Levels/level_1/Graphics/background"):
  /// the ".png" if there is one, else the ".svg". Null when neither loads: the reason goes to
  /// `error` when given (for callers that report it their own way), else to the log.
  std::shared_ptr<Sprite> loadSprite(const std::string& resourcePath, std::string* error = nullptr);
  /// Same lookup, as a readable image.
  std::shared_ptr<Image> loadImage(const std::string& resourcePath, std::string* error = nullptr);
  /// Whether assets/Resources holds that path as a ".png", ".svg", ".json", ".wav" or ".ogg"
  /// file, or as a folder.
  bool exists(const std::string& resourcePath) const;
  /// Builds the template object "Resources/<resourcePath>.json" into the active scene (under
  /// `parent` when given, in its scene); its behaviours wake at once. Returns the template's
  /// first object, or null with the reason logged.
  GameObject* instantiate(const std::string& resourcePath, GameObject* parent = nullptr);

  /// Opens a web address in the system browser. Only "http://" and "https://" addresses
  /// (scheme in any case) without spaces or control characters are accepted; a headless
  /// engine only logs "open url: <address>". Returns whether the address was accepted.
  bool openUrl(const std::string& url);

  /// Forgets cached assets; ones still referenced stay alive where they are used (a cold
  /// load in the benchmarks).
  void clearCache() {
    cache_.clear();
    heldImages_.clear();
  }

 private:
  std::shared_ptr<Asset> loadUncached(AssetKind kind, const std::string& path, std::string* error);
  std::shared_ptr<Asset> loadSpriteFile(const std::string& path, std::string* error);
  std::shared_ptr<Asset> loadImageFile(const std::string& path, std::string* error);
  std::shared_ptr<Asset> loadFontFile(const std::string& path, std::string* error);
  /// "Resources/<resourcePath>" as .png, else .svg, loaded as `kind`; null otherwise, with the
  /// reason in `error` when given, else logged.
  std::shared_ptr<Asset> loadResource(AssetKind kind, const std::string& resourcePath, std::string* error);

  Engine& engine_;
  std::map<std::pair<AssetKind, std::string>, std::shared_ptr<Asset>> cache_;
  // CPU pictures are big and read once or twice (made into a texture, looked at by a check):
  // shared while someone holds them, not kept for later.
  std::map<std::string, std::weak_ptr<Asset>> heldImages_;
};

}  // namespace hs
