/*
 * Runs a TestGame whose asset files come from a map of path to bytes, and checks how Resources
 * finds, configures, shares and refuses them. The helpers below build SVG and PNG bytes in memory,
 * so a test knows the exact size and colours of what it loads. Tests then either call loadAsset
 * with a path in the assets folder, which returns null and fills an error string on failure, or
 * look names up below Resources/ without an extension, where a miss gives null and a line in the
 * engine log. Several checks compare pointers, because loads of the same path share one object
 * while somebody holds it.
 */
#include "platform/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/render/Font.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/TestBehaviours.h"
#include "platform/TestScene.h"
#include "platform/TestWav.h"

namespace hs::test {
namespace {

// The rect covers the whole picture, so an inner pixel has the fill colour at whatever scale the
// picture is rasterised. The width and height attributes give the authored size from which the
// loader's scaling starts.
std::string svg(int w, int h, const char* fill = "#ffffff") {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
         "'><rect width='" + std::to_string(w) + "' height='" + std::to_string(h) + "' fill='" + fill + "'/></svg>";
}

// A PNG of w x h pixels; `rgba` rows run top-down as in the file.
std::string png(int w, int h, const std::vector<std::uint8_t>& rgba) {
  // RGBA32 fixes the byte order in memory as R, G, B, A whatever the machine's endianness, so the
  // caller's bytes can be copied in unchanged.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // Rows are copied one at a time because the surface's pitch may be larger than w * 4.
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, &rgba[static_cast<size_t>(y) * w * 4], w * 4);
  // Uncompressed it could not be bigger than this.
  std::string bytes(static_cast<size_t>(w) * h * 5 + 1024, '\0');
  // The stream writes straight into the string's own buffer, so the string must have its full size
  // before this and must not reallocate while the stream is open.
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  // The last argument 0 leaves the stream open, which lets the position be asked below.
  EXPECT_EQ(IMG_SavePNG_RW(s, rw, 0), 0) << IMG_GetError();
  // The write position after saving is the length of the PNG; it has to be taken before the stream
  // is closed.
  bytes.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return bytes;
}

// All four channels get 200, alpha included. Use it where just the size of the picture matters.
std::string solidPng(int w, int h) { return png(w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4, 200)); }


// The cast is unchecked and relies on having asked for AssetKind::Sprite; a null result stays
// null. When `error` is given it is overwritten on success too, so a text from an earlier call
// does not linger.
std::shared_ptr<Sprite> sprite(TestGame& g, const std::string& path, std::string* error = nullptr) {
  std::string err;
  auto a = g.engine().resources().loadAsset(AssetKind::Sprite, path, &err);
  if (error) *error = err;
  return std::static_pointer_cast<Sprite>(a);
}

}  // namespace

TEST(Resources, SpritesTakeDefaultsByFileTypeAndSidecarOverrides) {
  // A sidecar is named after the whole file name plus ".json", so star.svg.json belongs to
  // star.svg.
  TestGame g({{"sprites/plain.svg", svg(100, 50)},
              {"sprites/star.svg", svg(100, 50)},
              {"sprites/star.svg.json", R"({"pixelsPerUnit": 50, "pivot": [0, 1], "svgScale": 1, "rect": [10, 0, 40, 50]})"},
              {"sprites/tile.png", solidPng(8, 4)},
              {"sprites/big.png", solidPng(8, 4)},
              {"sprites/big.png.json", R"({"pixelsPerUnit": 4, "svgScale": 3})"}});
  // The world size is the rect, not the texture, over pixelsPerUnit: star.svg has a 100 x 50
  // texture but a 40 x 50 rect, and at 50 pixels per unit that gives 0.8 x 1. A plain SVG is
  // rasterised at twice its size with 200 pixels per unit, so 100 authored units still make 200 /
  // 200 = 1 world unit.
  struct Case {
    const char* path;
    int textureW, textureH;
    PixelRect rect;
    float ppu;
    Vec2 pivot;
    Vec2 worldSize;
  } cases[] = {
      {"sprites/plain.svg", 200, 100, {0, 0, 200, 100}, 200, {0.5f, 0.5f}, {1, 0.5f}},
      {"sprites/star.svg", 100, 50, {10, 0, 40, 50}, 50, {0, 1}, {0.8f, 1}},
      {"sprites/tile.png", 8, 4, {0, 0, 8, 4}, 100, {0.5f, 0.5f}, {0.08f, 0.04f}},
      {"sprites/big.png", 8, 4, {0, 0, 8, 4}, 4, {0.5f, 0.5f}, {2, 1}},  // no scale for a PNG
  };
  for (const auto& c : cases) {
    std::string err;
    auto s = sprite(g, c.path, &err);
    ASSERT_TRUE(s) << err;
    EXPECT_EQ(s->path(), c.path);
    EXPECT_EQ(s->texture()->width(), c.textureW) << c.path;
    EXPECT_EQ(s->texture()->height(), c.textureH) << c.path;
    EXPECT_EQ(s->rect(), c.rect) << c.path;
    EXPECT_FLOAT_EQ(s->pixelsPerUnit(), c.ppu) << c.path;
    EXPECT_EQ(s->pivot(), c.pivot) << c.path;
    // Values such as 8 / 100 have no exact float form, hence the tolerance.
    EXPECT_NEAR(s->worldSize().x, c.worldSize.x, 1e-6) << c.path;
    EXPECT_NEAR(s->worldSize().y, c.worldSize.y, 1e-6) << c.path;
    // `s` is still held here, so a second load has to return the very same object.
    EXPECT_EQ(sprite(g, c.path), s) << "cached by path";
  }
}

TEST(Resources, LoadErrorsNameTheFileAndTheReason) {
  // The files are chosen so that one reason applies to each. The rect in wide.svg.json is measured
  // against the rasterised picture: 100 x 100 doubles to 200 x 200, which 500 pixels of width
  // overrun. The font's content is no font either, yet the expected error is about the "#0", so
  // the size has to be checked first.
  TestGame g({{"sprites/pic.bmp", "BM"},
              {"sprites/bad.svg", svg(10, 10)},
              {"sprites/bad.svg.json", "{oops"},
              {"sprites/key.svg", svg(10, 10)},
              {"sprites/key.svg.json", R"({"ppu": 3})"},
              {"sprites/neg.svg", svg(10, 10)},
              {"sprites/neg.svg.json", R"({"pixelsPerUnit": -1})"},
              {"sprites/wide.svg", svg(100, 100)},
              {"sprites/wide.svg.json", R"({"rect": [0, 0, 500, 10]})"},
              {"sprites/broken.png", "not a picture"},
              {"sounds/x.mp3", "ID3"},
              {"fonts/f.ttf", "x"}});
  struct Case {
    AssetKind kind;
    const char* path;
    const char* message;  // the start of the error, or its whole when it ends the line
  } cases[] = {
      {AssetKind::Sprite, "sprites/missing.svg", "cannot load sprite \"sprites/missing.svg\": no such file in "},
      {AssetKind::Sprite, "sprites/pic.bmp", "cannot load sprite \"sprites/pic.bmp\": not a .png or .svg file"},
      {AssetKind::Sprite, "sprites/bad.svg", "cannot load sprite \"sprites/bad.svg\": sprites/bad.svg.json: not a JSON object"},
      {AssetKind::Sprite, "sprites/key.svg",
       "cannot load sprite \"sprites/key.svg\": sprites/key.svg.json: unknown key \"ppu\" (pixelsPerUnit, pivot, svgScale, rect)"},
      {AssetKind::Sprite, "sprites/neg.svg",
       "cannot load sprite \"sprites/neg.svg\": sprites/neg.svg.json: pixelsPerUnit must be a positive number"},
      {AssetKind::Sprite, "sprites/wide.svg",
       "cannot load sprite \"sprites/wide.svg\": rect [0, 0, 500, 10] does not fit the 200x200 picture"},
      // (A malformed SVG would do as well, but SDL_image 2.6 leaks on one.)
      {AssetKind::Sprite, "sprites/broken.png", "cannot load sprite \"sprites/broken.png\": cannot load texture '"},
      {AssetKind::Sprite, "../outside.svg", "cannot load sprite \"../outside.svg\": not a path inside the assets folder"},
      {AssetKind::Image, "/etc/hostname", "cannot load image \"/etc/hostname\": not a path inside the assets folder"},
      {AssetKind::AudioClip, "sounds/x.mp3", "cannot load sound clip \"sounds/x.mp3\": not a .wav or .ogg file"},
      {AssetKind::Font, "fonts/f.ttf#0",
       "cannot load font \"fonts/f.ttf#0\": the point size after '#' must be a positive whole number"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(g.engine().resources().loadAsset(c.kind, c.path, &err), nullptr) << c.path;
    // Comparing just the beginning leaves room for endings that vary, such as the assets folder's
    // location or the image library's own text.
    EXPECT_EQ(err.substr(0, std::strlen(c.message)), c.message);
  }
  // A scene naming a missing sprite fails to load with the same reason.
  std::string err = g.tryLoad(R"({"objects": [{"name": "S", "components": [
    {"type": "SpriteRenderer", "sprite": "sprites/missing.svg"}]}]})");
  // Searching the text lets the scene loader put its own words around the reason.
  EXPECT_NE(err.find("cannot load sprite \"sprites/missing.svg\": no such file"), std::string::npos) << err;
}

TEST(Resources, ImagesHoldTheFilesPixelsFromTheBottomRow) {
  // Top row: red, green (half transparent); bottom row: blue, white.
  const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 255};
  // The file's top row comes first in the vector, while Image counts y from the bottom, so blue
  // and white are expected at y = 0 and red and green at y = 1.
  TestGame g({{"pics/p.png", png(2, 2, pixels)}, {"pics/s.svg", svg(10, 5, "#336699")}});
  std::string err;
  auto im = std::static_pointer_cast<Image>(g.engine().resources().loadAsset(AssetKind::Image, "pics/p.png", &err));
  ASSERT_TRUE(im) << err;
  EXPECT_EQ(im->getPixel(0, 0), Color::fromBytes(0, 0, 255));
  EXPECT_EQ(im->getPixel(1, 0), Color::fromBytes(255, 255, 255));
  EXPECT_EQ(im->getPixel(0, 1), Color::fromBytes(255, 0, 0));
  // The green channel stays 255 beside alpha 128: colours are stored as in the file, not
  // multiplied by alpha.
  EXPECT_EQ(im->getPixel(1, 1), Color::fromBytes(0, 255, 0, 128));
  // Shared while someone holds it; once let go, the cache keeps no big picture for later.
  EXPECT_EQ(g.engine().resources().loadAsset(AssetKind::Image, "pics/p.png", &err), im);
  // A weak_ptr does not keep the image alive, so it expires with `im` only if the cache holds no
  // strong reference of its own.
  std::weak_ptr<Image> held = im;
  im.reset();
  EXPECT_TRUE(held.expired());
  // The cache may still know the path of the image that is gone; this load must read the file
  // again rather than return null.
  im = std::static_pointer_cast<Image>(g.engine().resources().loadAsset(AssetKind::Image, "pics/p.png", &err));
  ASSERT_TRUE(im) << err;
  EXPECT_EQ(im->getPixel(0, 0), Color::fromBytes(0, 0, 255));
  // An SVG image is rasterised as its sprite would be: twice its authored size.
  auto s = std::static_pointer_cast<Image>(g.engine().resources().loadAsset(AssetKind::Image, "pics/s.svg", &err));
  ASSERT_TRUE(s) << err;
  EXPECT_EQ(s->width(), 20);
  EXPECT_EQ(s->height(), 10);
  // The point lies in the middle of the 20 x 10 picture, away from edges that smoothing could
  // blend.
  EXPECT_EQ(s->getPixel(10, 5), Color::fromBytes(0x33, 0x66, 0x99));
}

TEST(Resources, LoadsSoundClipsAndFontsWithAPointSize) {
  const char* system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::ifstream fontFile(system, std::ios::binary);
  std::stringstream fontBytes;
  // If the system font is absent this leaves the string empty; the game is still set up, and the
  // font part is skipped further down.
  fontBytes << fontFile.rdbuf();
  TestGame g({{"sounds/hit.wav", silentWav(0.1)}, {"fonts/DejaVuSans.ttf", fontBytes.str()}});
  Resources& r = g.engine().resources();
  std::string err;
  auto clip = std::static_pointer_cast<AudioClip>(r.loadAsset(AssetKind::AudioClip, "sounds/hit.wav", &err));
  ASSERT_TRUE(clip) << err;
  EXPECT_EQ(clip->path(), "sounds/hit.wav");
  EXPECT_NEAR(clip->length(), 0.1, 1e-3);
  // The skip stands after the sound checks so that those run on machines without the font as well.
  if (fontBytes.str().empty()) GTEST_SKIP() << "no " << system << " on this machine";
  auto sized = std::static_pointer_cast<Font>(r.loadAsset(AssetKind::Font, "fonts/DejaVuSans.ttf#20", &err));
  ASSERT_TRUE(sized) << err;
  EXPECT_EQ(sized->pointSize(), 20);
  auto plain = std::static_pointer_cast<Font>(r.loadAsset(AssetKind::Font, "fonts/DejaVuSans.ttf", &err));
  ASSERT_TRUE(plain) << err;
  // Without a '#' part the size falls back to 32.
  EXPECT_EQ(plain->pointSize(), 32);
}

TEST(Resources, ResourcePathsNameFilesWithoutExtensions) {
  // Files are listed with their "Resources/" folder and extension, while the lookups below leave
  // both out. Both/pic exists as a PNG of width 8 and an SVG of width 100, so the width tells
  // which one was taken.
  TestGame g({{"Resources/Levels/level_1/Graphics/background.svg", svg(20, 10)},
              {"Resources/Both/pic.png", solidPng(8, 4)},
              {"Resources/Both/pic.svg", svg(100, 100)},
              {"Resources/Sounds/hit.wav", silentWav(0.1)},
              {"Resources/Prefabs/thing.json", R"({"objects": [{"name": "Thing", "components": [
                 {"type": "SpriteRenderer", "sprite": "Resources/Both/pic.png"}, {"type": "Probe", "label": "thing"}]}]})"}});
  g.load(R"({"objects": [{"name": "Holder"}]})");
  Resources& r = g.engine().resources();

  auto bg = r.loadSprite("Levels/level_1/Graphics/background");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->path(), "Resources/Levels/level_1/Graphics/background.svg");
  auto both = r.loadSprite("Both/pic");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->path(), "Resources/Both/pic.png");  // the PNG first
  auto image = r.loadImage("Both/pic");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 8);
  EXPECT_EQ(r.loadSprite("Nope"), nullptr);
  EXPECT_TRUE(g.engine().log().contains(
      "Resources: no sprite \"Nope\" (looked for Resources/Nope.png and Resources/Nope.svg)"));

  // Folders count as existing, not just files. A name that carries its extension does not match,
  // and a path with ".." is refused even where it would lead back to the Resources folder itself.
  struct Case {
    const char* path;
    bool exists;
  } cases[] = {
      {"Levels", true},          {"Levels/level_1", true}, {"Levels/level_1/Graphics/background", true},
      {"Prefabs/thing", true},   {"Sounds/hit", true},     {"Both/pic", true},
      {"Nope", false},           {"Levels/level_2", false}, {"Levels/level_1/Graphics/background.svg", false},
      {"../Resources", false},
  };
  for (const auto& c : cases) EXPECT_EQ(r.exists(c.path), c.exists) << c.path;

  // The journal is shared by all Probes, so earlier entries are dropped before counting what one
  // instantiate adds.
  Probe::journal().clear();
  GameObject* thing = r.instantiate("Prefabs/thing");
  ASSERT_TRUE(thing);
  EXPECT_EQ(thing->name(), "Thing");
  EXPECT_EQ(thing->parent(), nullptr);
  EXPECT_EQ(thing->scene(), &g.engine().scene());
  // The template names the sprite by its full path and loadSprite found it by the short name;
  // equal pointers show that both go through one cache.
  EXPECT_EQ(thing->getComponent<SpriteRenderer>()->sprite(), both.get());
  // Awake has already run when instantiate returns, and exactly once.
  EXPECT_EQ(Probe::journal(), std::vector<std::string>{"thing.awake"});
  GameObject* child = r.instantiate("Prefabs/thing", g.obj("Holder"));
  ASSERT_TRUE(child);
  EXPECT_EQ(child->parent(), g.obj("Holder"));
  EXPECT_EQ(r.instantiate("Prefabs/none"), nullptr);
  EXPECT_TRUE(g.engine().log().contains("Resources: no template \"Resources/Prefabs/none.json\" to instantiate"));
}

TEST(Resources, OpenUrlAcceptsOnlyWebAddressesAndOnlyLogsThemWhenHeadless) {
  TestGame g;
  Resources& r = g.engine().resources();
  // The url is a std::string so that bytes after an embedded NUL survive: the case with the
  // explicit length has 20 characters up to the slash, then the NUL and the x, which makes 22.
  struct Case {
    std::string url;
    bool accepted;
  } cases[] = {
      {"https://example.org/x", true},
      {"HTTP://Example.org/a?b=c", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"http://a b", false},
      {"https://example.org/\nx", false},
      {std::string("https://example.org/\0x", 22), false},
      {"https://", false},
      {"ftp://example.org", false},
      {"", false},
  };
  for (const auto& c : cases) {
    g.engine().log().clear();
    EXPECT_EQ(r.openUrl(c.url), c.accepted) << c.url;
    EXPECT_EQ(g.engine().log().contains("open url: " + c.url), c.accepted) << c.url;
  }
}

}  // namespace hs::test
