/*
 * Turns paths under the assets folder into sprites, readable images, sound clips and fonts, builds
 * template objects and opens web addresses. Loads by resource name find a picture file and go on
 * to loadAsset, which looks among the assets it already holds before loadUncached checks the path
 * and file type and picks a loader. Sprites and images share the sidecar reader, so one file gets
 * the same SVG scale for both. Loaders hand back null with a reason, and loadAsset puts the kind
 * and path in front of it.
 */
#include "platform/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/audio/AudioClip.h"
#include "platform/core/JsonRead.h"
#include "platform/scene/Asset.h"
#include "platform/audio/AudioDevice.h"
#include "platform/Engine.h"
#include "platform/render/Font.h"
#include "platform/scene/GameObject.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Image.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/render/Sprite.h"

namespace hs {

namespace fs = std::filesystem;

namespace {

constexpr const char* kResourceFolder = "Resources/";
constexpr int kDefaultFontSize = 32;

std::string lower(std::string s) {
  // The cast to unsigned char matters: tolower has undefined behaviour for negative values, which
  // a signed char gives for bytes above 0x7f.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The last dot counts only when it comes after the last slash: "dir.v2/star" has its dot at 3 and
// its slash at 6, so it has no extension. The result is lower case and keeps the dot, so "A.PNG"
// gives ".png".
std::string extensionOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return lower(path.substr(dot));
}

// False means the file could not be opened; an empty file gives true with empty text.
bool readText(const std::string& file, std::string* out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  *out = s.str();
  return true;
}

/// How a picture file becomes a sprite: the defaults by file type, then the sidecar's values.
struct SpriteOptions {
  float pixelsPerUnit = 100;
  float svgScale = 1;
  Vec2 pivot{0.5f, 0.5f};
  // While false, the rect stands for the whole picture, whose size is known only once the texture
  // is loaded.
  bool hasRect = false;
  PixelRect rect;
};

// Reads "<file>.json" beside the picture if there is one; false with the reason otherwise.
bool readSidecar(const std::string& assetsDir, const std::string& path, SpriteOptions* o,
                 std::string* why) {
  const bool svg = extensionOf(path) == ".svg";
  if (svg) {
    // The two values belong together: a 100-pixel-wide SVG becomes 200 pixels, which at 200 per
    // unit is one unit wide. A sidecar that sets only svgScale 4 makes it 400 pixels, so two
    // units.
    o->svgScale = 2;
    o->pixelsPerUnit = 200;
  }
  const std::string sidecar = path + ".json";
  std::string text;
  // A sidecar that can't be opened counts as absent, and the defaults for the file type stand.
  if (!readText(assetsDir + "/" + sidecar, &text)) return true;
  auto fail = [&](const std::string& msg) {
    *why = sidecar + ": " + msg;
    return false;
  };
  nlohmann::json j;
  std::string parseError;
  if (!parseJson(text, "", JsonLimits{1u << 20, 8}, &j, &parseError))
    return fail("not a JSON object (" + parseError + ")");
  if (!j.is_object()) return fail("not a JSON object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    if (key == "pixelsPerUnit" || key == "svgScale") {
      if (!v.is_number() || !(v.get<double>() > 0)) return fail(key + " must be a positive number");
      (key == "svgScale" ? o->svgScale : o->pixelsPerUnit) = v.get<float>();
    } else if (key == "pivot") {
      // The size is tested before the elements, since indexing a const JSON array past its end is
      // undefined.
      if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return fail("pivot must be [x, y] in 0..1 of the rect");
      o->pivot = {v[0].get<float>(), v[1].get<float>()};
    } else if (key == "rect") {
      bool ok = v.is_array() && v.size() == 4;
      // The loop runs only while ok holds, so a value that is not a four-element array is never
      // indexed, here or in the size test below.
      for (std::size_t i = 0; ok && i < 4; ++i) ok = v[i].is_number_integer();
      if (!ok || v[2].get<int>() <= 0 || v[3].get<int>() <= 0)
        return fail("rect must be [x, y, width, height] in whole pixels, width and height positive");
      o->hasRect = true;
      o->rect = {v[0].get<int>(), v[1].get<int>(), v[2].get<int>(), v[3].get<int>()};
    } else {
      // An unknown key fails the whole load, so a misspelt option shows up as an error instead of
      // being ignored.
      return fail("unknown key \"" + key + "\" (pixelsPerUnit, pivot, svgScale, rect)");
    }
  }
  if (!svg) o->svgScale = 1;  // a PNG has its own pixels
  return true;
}

// Replaces control characters with '?', so a refused address with a line break in it still logs as
// one line: "a\nb" becomes "a?b".
std::string printable(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace

Resources::Resources(Engine& engine) : engine_(engine) {}
Resources::~Resources() = default;

// Failures are not remembered, so a later call tries the file again. The key is the path as
// written: a font asked for with "#32" and without a size gets two entries, though both have size
// 32.
std::shared_ptr<Asset> Resources::loadAsset(AssetKind kind, const std::string& path, std::string* error) {
  const auto key = std::make_pair(kind, path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  if (kind == AssetKind::Image)
    if (auto it = heldImages_.find(path); it != heldImages_.end())
      if (std::shared_ptr<Asset> held = it->second.lock()) return held;
  std::string why;
  std::shared_ptr<Asset> asset = loadUncached(kind, path, &why);
  if (!asset) {
    if (error) *error = std::string("cannot load ") + assetKindName(kind) + " \"" + path + "\": " + why;
    return nullptr;
  }
  if (kind == AssetKind::Image) {
    // Each newly loaded image first clears out entries whose image is gone, so the map does not
    // keep growing with dead paths.
    std::erase_if(heldImages_, [](const auto& entry) { return entry.second.expired(); });
    heldImages_[path] = asset;
  } else {
    cache_[key] = asset;
  }
  return asset;
}

std::shared_ptr<Asset> Resources::loadUncached(AssetKind kind, const std::string& path, std::string* why) {
  // The font's point size rides after '#', not part of the file name.
  const std::string file = kind == AssetKind::Font ? path.substr(0, path.rfind('#')) : path;
  if (!isAssetPath(file)) {
    *why = "not a path inside the assets folder";
    return nullptr;
  }
  // With an error code given, is_regular_file reports trouble as false instead of throwing.
  std::error_code ec;
  if (!fs::is_regular_file(engine_.assetsDir() + "/" + file, ec)) {
    *why = "no such file in " + engine_.assetsDir();
    return nullptr;
  }
  const std::string ext = extensionOf(file);
  switch (kind) {
    case AssetKind::Sprite:
    case AssetKind::Image:
      if (ext != ".png" && ext != ".svg") {
        *why = "not a .png or .svg file";
        return nullptr;
      }
      return kind == AssetKind::Sprite ? loadSpriteFile(path, why) : loadImageFile(path, why);
    case AssetKind::AudioClip: {
      if (ext != ".wav" && ext != ".ogg") {
        *why = "not a .wav or .ogg file";
        return nullptr;
      }
      std::shared_ptr<AudioClip> clip = engine_.audio().loadClip(engine_.assetsDir() + "/" + path, why);
      if (clip) clip->setPath(path);  // scene data and state dumps name it as written
      return clip;
    }
    case AssetKind::Font: return loadFontFile(path, why);
  }
  *why = "unknown asset kind";
  return nullptr;
}

std::shared_ptr<Asset> Resources::loadSpriteFile(const std::string& path, std::string* why) {
  SpriteOptions o;
  // The sidecar comes first because its svgScale decides how many pixels the SVG is rasterised to.
  if (!readSidecar(engine_.assetsDir(), path, &o, why)) return nullptr;
  std::shared_ptr<Texture> texture = engine_.graphics().loadTexture(engine_.assetsDir() + "/" + path, o.svgScale, why);
  if (!texture) return nullptr;
  PixelRect rect = o.hasRect ? o.rect : PixelRect{0, 0, texture->width(), texture->height()};
  std::shared_ptr<Sprite> sprite = Sprite::create(texture, rect, o.pivot, o.pixelsPerUnit);
  if (!sprite) {
    *why = "rect [" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " + std::to_string(rect.w) +
           ", " + std::to_string(rect.h) + "] does not fit the " + std::to_string(texture->width()) + "x" +
           std::to_string(texture->height()) + " picture";
    return nullptr;
  }
  sprite->setPath(path);
  return sprite;
}

// Takes only svgScale from the sidecar; pivot, rect and pixelsPerUnit have no effect here, yet a
// bad value in them still fails the load.
std::shared_ptr<Asset> Resources::loadImageFile(const std::string& path, std::string* why) {
  SpriteOptions o;
  if (!readSidecar(engine_.assetsDir(), path, &o, why)) return nullptr;
  // Decoded as the graphics device does for textures, so an image and a sprite of one file
  // line up pixel for pixel.
  SDL_Surface* decoded = GraphicsDevice::decodePicture(engine_.assetsDir() + "/" + path,
                                                       extensionOf(path) == ".svg", o.svgScale, why);
  if (!decoded) return nullptr;
  // RGBA32 means the bytes lie in the order R, G, B, A on any machine, four to a pixel, as the row
  // copy below relies on. The conversion makes a new surface, so the decoded one is freed whether
  // or not it succeeds.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) {
    *why = SDL_GetError();
    return nullptr;
  }
  std::shared_ptr<Image> image;
  if (rgba->w > 0 && rgba->h > 0) {
    // SDL's rows run top-down; images count from the bottom row. Straight into the pixels
    // reads see: a loaded picture needs no staged copy beside it.
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(rgba->h));
    // Rows are copied one at a time because the surface's pitch may be wider than its pixels. With
    // a height of 3, source row 0 lands in row 2 of the result and row 2 in row 0.
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row)
      std::memcpy(&pixels[static_cast<std::size_t>(rgba->h - 1 - row) * rowBytes],
                  static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch, rowBytes);
    SDL_UnlockSurface(rgba);
    image = Image::create(rgba->w, rgba->h, std::move(pixels));
    image->setPath(path);
  } else {
    *why = "the picture is empty";
  }
  // Reached for an empty picture too, where image is still null and the reason is set.
  SDL_FreeSurface(rgba);
  return image;
}

std::shared_ptr<Asset> Resources::loadFontFile(const std::string& path, std::string* why) {
  // Without a '#' this is npos, and substr(0, npos) further down then gives the whole path.
  const std::size_t hash = path.rfind('#');
  int size = kDefaultFontSize;
  if (hash != std::string::npos) {
    const std::string digits = path.substr(hash + 1);
    // At most four digits keeps stoi within 9999, so it can't overflow. "#48" gives 48, while "#",
    // "#0", "#-5" and "#12pt" all end up as 0 and are refused.
    bool ok = !digits.empty() && digits.size() <= 4 &&
              std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    size = ok ? std::stoi(digits) : 0;
    if (size <= 0) {
      *why = "the point size after '#' must be a positive whole number";
      return nullptr;
    }
  }
  std::shared_ptr<Font> font = Font::open(engine_.assetsDir() + "/" + path.substr(0, hash), size, why);
  if (font) font->setPath(path);
  return font;
}

// The first file that exists decides: a ".png" that is there but fails to load ends the search
// with its own reason, without trying the ".svg".
std::shared_ptr<Asset> Resources::loadResource(AssetKind kind, const std::string& resourcePath,
                                               std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<Asset> {
    if (error) *error = why;
    else engine_.log().error("Resources: " + why);
    return nullptr;
  };
  const std::string base = kResourceFolder + resourcePath;
  std::error_code ec;
  for (const char* ext : {".png", ".svg"}) {
    const std::string path = base + ext;
    if (!isAssetPath(path) || !fs::is_regular_file(engine_.assetsDir() + "/" + path, ec)) continue;
    std::string why;
    if (std::shared_ptr<Asset> a = loadAsset(kind, path, &why)) return a;
    return fail(why);
  }
  return fail(std::string("no ") + assetKindName(kind) + " \"" + resourcePath + "\" (looked for " + base +
              ".png and " + base + ".svg)");
}

std::shared_ptr<Sprite> Resources::loadSprite(const std::string& resourcePath, std::string* error) {
  // The unchecked cast holds because loadUncached makes nothing but a Sprite for this kind, and
  // the kind is part of the cache key.
  return std::static_pointer_cast<Sprite>(loadResource(AssetKind::Sprite, resourcePath, error));
}

std::shared_ptr<Image> Resources::loadImage(const std::string& resourcePath, std::string* error) {
  return std::static_pointer_cast<Image>(loadResource(AssetKind::Image, resourcePath, error));
}

// Looks only at names on disk, so a file reported here may still fail to load.
bool Resources::exists(const std::string& resourcePath) const {
  const std::string base = engine_.assetsDir() + "/" + kResourceFolder + resourcePath;
  if (!isAssetPath(kResourceFolder + resourcePath)) return false;
  std::error_code ec;
  // The empty test keeps the Resources folder itself from counting as a found folder.
  if (!resourcePath.empty() && fs::is_directory(base, ec)) return true;
  for (const char* ext : {".png", ".svg", ".json", ".wav", ".ogg"})
    if (fs::is_regular_file(base + ext, ec)) return true;
  return false;
}

GameObject* Resources::instantiate(const std::string& resourcePath, GameObject* parent) {
  const std::string path = kResourceFolder + resourcePath + ".json";
  std::error_code ec;
  if (!isAssetPath(path) || !fs::is_regular_file(engine_.assetsDir() + "/" + path, ec)) {
    engine_.log().error("Resources: no template \"" + path + "\" to instantiate");
    return nullptr;
  }
  // A parent's own scene wins over the active one, so the new objects share a scene with their
  // parent; a parent without a scene falls back to the active scene.
  Scene& scene = parent && parent->scene() ? *parent->scene() : engine_.scene();
  SceneLoader loader(engine_.assetsDir(), engine_.assetSource());
  std::string error;
  GameObject* made = loader.instantiate(path, scene, parent, &error);
  if (!made) engine_.log().error("Resources: cannot instantiate \"" + path + "\": " + error);
  return made;
}

bool Resources::openUrl(const std::string& url) {
  const std::string head = lower(url.substr(0, 8));
  const std::size_t scheme = head.rfind("https://", 0) == 0 ? 8 : head.rfind("http://", 0) == 0 ? 7 : 0;
  bool ok = scheme > 0 && url.size() > scheme;
  // Compared as unsigned, so bytes of non-ASCII characters pass; as negative chars they would fall
  // below 0x20 and be refused.
  for (char c : url) ok = ok && static_cast<unsigned char>(c) > 0x20 && c != 0x7f;
  if (!ok) {
    engine_.log().warning("open url refused: \"" + printable(url) + "\" is not an http(s) address");
    return false;
  }
  // Comes after the checks, so a headless run refuses the same addresses as a windowed one.
  if (engine_.config().headless) {
    engine_.log().info("open url: " + url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine_.log().error("open url failed: " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace hs
