// The screen-space UI through a real headless engine: placement, drawing (read back from the
// presented frame) and button presses.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Engine.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Sprite.h"
#include "platform/TestScene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRawImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace hs::test {

/// What a button's bindings call: each operation notes its name.
class UiButtonTarget : public Behaviour {
  HS_COMPONENT(UiButtonTarget)
 public:
  // The vector is a function-local static, so one journal serves every instance. It outlives a
  // destroyed target, which lets a test replace the Holder object and still read the earlier
  // calls.
  static std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
  }
  // The strings given here are the operation names that scene bindings use after the dot, as in
  // "Holder:UiButtonTarget.pressed". Renaming one means changing the JSON in the button tests too.
  void describe(Describer& d) override {
    d.operation("pressed", this, &UiButtonTarget::pressed);
    d.operation("released", this, &UiButtonTarget::released);
    d.operation("clicked", this, &UiButtonTarget::clicked);
    d.operation("boom", this, &UiButtonTarget::boom);
  }
  void pressed() { journal().push_back("pressed"); }
  void released() { journal().push_back("released"); }
  void clicked() { journal().push_back("clicked"); }
  // Throws before noting anything, so the journal shows just the calls of the bindings listed
  // beside it.
  void boom() { throw std::runtime_error("boom went the operation"); }
};
HS_REGISTER(UiButtonTarget)

namespace {

using Journal = std::vector<std::string>;

// Colour channels as ints from 0 to 255. Alpha is left out, so comparisons look at the colour
// alone.
struct Px {
  int r = 0, g = 0, b = 0;
  bool operator==(const Px&) const = default;
  bool black() const { return r == 0 && g == 0 && b == 0; }
};
// Lets gtest print the channel values when a pixel comparison fails.
std::ostream& operator<<(std::ostream& o, const Px& p) {
  return o << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

/// Pixels bounding everything that passes a test; empty when nothing does.
struct Box {
  // The minimums start above any screen coordinate and the maximums at -1, so the first matching
  // pixel replaces all four. That is why empty() needs to look at maxX alone.
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  bool empty() const { return maxX < 0; }
};

// Binary mode keeps the font's bytes unchanged. A file that can't be opened gives an empty string,
// not an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A headless engine of any screen size over a temp assets folder holding the default font.
/// Each frame starts from a black screen; after run() the presented frame can be read.
class UiScreen {
 public:
  // The asset files are written before the engine is created and initialised, since the
  // configuration points at that folder.
  explicit UiScreen(int w = 1280, int h = 720) : w_(w), h_(h) {
    // No scene is listed, because the tests pass their scenes as text through load().
    dir_.write("assets/build.json", R"({"scenes": []})");
    dir_.write("assets/fonts/DejaVuSans.ttf",
               readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    EngineConfig cfg;
    cfg.assetsDir = (dir_.path() / "assets").string();
    cfg.dataDir = (dir_.path() / "data").string();
    cfg.width = w;
    cfg.height = h;
    cfg.fixedDt = 1.0 / 60.0;
    cfg.keepFrames = true;
    engine_ = std::make_unique<Engine>(cfg);
    // Log output is discarded here, before init() can write any. logCount() reads the lines the
    // log itself keeps, so tests can still check messages.
    engine_->log().setSink([](Log::Level, const std::string&) {});
    std::string err;
    // A constructor can't use gtest's ASSERT macros, which return from the function, so a failed
    // init is recorded and construction carries on.
    EXPECT_TRUE(engine_->init(&err)) << err;
    // The journal is shared by the whole process, so each new screen empties it. Constructing a
    // second UiScreen within a test would also wipe what the first one noted.
    UiButtonTarget::journal().clear();
  }
  Engine& engine() { return *engine_; }
  UiSystem& ui() { return engine_->ui(); }
  // ASSERT needs a void function and leaves this one only, so after a failed load the calling test
  // still goes on.
  void load(const std::string& json) {
    std::string err;
    ASSERT_TRUE(engine_->loadSceneTextNow(json, "ui.json", &err)) << err;
  }
  GameObject* obj(const std::string& path) { return engine_->scene().findByPath(path); }
  template <class T>
  T* get(const std::string& path) {
    GameObject* o = obj(path);
    return o ? o->getComponent<T>() : nullptr;
  }

  // Clearing before each frame keeps ink from an earlier frame out of inkBox(). The picture is
  // grabbed once, after the last frame, so with several frames at() shows the final one.
  void run(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine_->graphics().clear({0, 0, 0, 1});
      engine_->runFrame();
    }
    grab();
  }
  /// The presented pixel at (x, y), bottom-left origin.
  Px at(int x, int y) const {
    // Four bytes per pixel, rows counted from the bottom: on a 1280 wide screen (640, 360) starts
    // at byte (360 * 1280 + 640) * 4 = 1845760. Coordinates must lie on the screen, and run() must
    // have filled frame_ first.
    const std::uint8_t* p = &frame_[(static_cast<size_t>(y) * w_ + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // Fractions are cut off, so a point names the pixel that contains it.
  Px at(Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
  template <class Pred>
  Box boxOf(Pred pred) const {
    // Both ends of the result are inclusive, so a width is maxX - minX + 1: a 200 pixel wide bar
    // starting at 540 gives 540..739.
    Box b;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (pred(at(x, y))) {
          b.minX = std::min(b.minX, x);
          b.maxX = std::max(b.maxX, x);
          b.minY = std::min(b.minY, y);
          b.maxY = std::max(b.maxY, y);
        }
    return b;
  }
  // Ink means anything not exactly black, which works because run() clears to black. An element
  // drawn in pure black would not be seen.
  Box inkBox() const {
    return boxOf([](Px p) { return !p.black(); });
  }
  // Counts matching lines, not matches: a line holding the text twice adds one.
  int logCount(const std::string& part) const {
    int n = 0;
    for (const auto& line : engine_->log().lines()) n += line.find(part) != std::string::npos;
    return n;
  }

 private:
  // Reads the frame back through a PNG, which is lossless, so tests may compare exact colours. If
  // a step fails, ASSERT returns early and frame_ keeps its earlier content.
  void grab() {
    const std::string file = (dir_.path() / "frame.png").string();
    std::string err;
    ASSERT_TRUE(engine_->graphics().saveScreenshot(file, &err)) << err;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // RGBA32 means the bytes lie in memory as R, G, B, A whatever the machine's byte order, which
    // is the order at() reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made its own copy, so the loaded surface is freed here, before the check
    // below can return.
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    frame_.resize(static_cast<size_t>(w_) * h_ * 4);
    // Rows are copied one at a time for two reasons: the order is flipped, so file row 0 of 720
    // lands in row 719, and a surface's pitch may be larger than width * 4.
    for (int y = 0; y < h_; ++y)  // the file's first row is the top one
      std::memcpy(&frame_[static_cast<size_t>(h_ - 1 - y) * w_ * 4],
                  static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                  static_cast<size_t>(w_) * 4);
    SDL_FreeSurface(rgba);
  }

  // Declared before engine_, so it is destroyed after it: the engine is gone before its assets and
  // data folder goes.
  TempDir dir_;
  int w_, h_;
  std::unique_ptr<Engine> engine_;
  std::vector<std::uint8_t> frame_;
};

// A canvas holding one object "Canvas/Item" with the given components.
std::string canvasWith(const std::string& components, const std::string& itemKeys = "") {
  // itemKeys is pasted in front of "components", so a non-empty value must end with a comma, as
  // "active": false, does.
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
    {"name": "Item", )" + itemKeys + R"("components": [)" + components + "]}]}]}";
}

// The tolerance of a hundredth of a pixel absorbs float rounding from scaling and turning, yet
// catches a shift of one pixel.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.width, want.width, 0.01f) << what;
  EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

// --- placement ---

TEST(UiLayout, CornerAnchorsHoldTheEdgesAndLayoutScalesWithScreenHeight) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    const std::string where = std::to_string(w) + "x" + std::to_string(h);
    // Layout units are pixels on a 720 high screen. At 1080 the factor is 1.5, so the 100 x 50
    // image becomes 150 x 75 with its left edge at 1920 - 150 = 1770.
    const float s = h / 720.0f;
    UiScreen ui(w, h);
    ui.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "BottomRight", "components": [
        {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [100, 50]},
        {"type": "UiImage", "color": "#FF0000"}]},
      {"name": "TopLeft", "components": [
        {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "position": [20, -10], "size": [40, 40]},
        {"type": "UiImage", "color": "#00FF00"}]}]}]})");
    ui.run();
    expectRect(ui.get<UiRect>("Canvas/BottomRight")->screenRect(),
               {w - 100 * s, 0, 100 * s, 50 * s}, where);
    // The pivot is the top-left corner, 10 units below the screen's top, and the rectangle reaches
    // 40 further down. Its bottom is therefore h - 50 * s: 670 on the small screen, 1005 on the
    // large one.
    expectRect(ui.get<UiRect>("Canvas/TopLeft")->screenRect(),
               {20 * s, h - 50 * s, 40 * s, 40 * s}, where);

    const Px red{255, 0, 0};
    // left is the first column inside the image and top the first row above it, so the checks
    // below test both sides of each edge: columns 1179 and 1180, rows 49 and 50 at 720.
    const int left = static_cast<int>(w - 100 * s), top = static_cast<int>(50 * s);
    EXPECT_EQ(ui.at(w - 1, 0), red) << where << ": against the corner";
    EXPECT_EQ(ui.at(left, top - 1), red) << where;
    EXPECT_TRUE(ui.at(left - 1, 0).black()) << where << ": left of it";
    EXPECT_TRUE(ui.at(w - 1, top).black()) << where << ": above it";
    Box green = ui.boxOf([](Px p) { return p == Px{0, 255, 0}; });
    EXPECT_EQ(green.minX, static_cast<int>(20 * s)) << where;
    // The gap above is 10 * s rows, so the highest green row is 720 - 1 - 10 = 709, or 1080 - 1 -
    // 15 = 1064.
    EXPECT_EQ(green.maxY, h - 1 - static_cast<int>(10 * s)) << where;
    EXPECT_EQ(green.maxX - green.minX + 1, static_cast<int>(40 * s)) << where;
  }
}

TEST(UiLayout, StretchNestingScaleAndTurn) {
  // "Canvas/Parent" is a 400 x 200 rectangle at the screen centre (640, 360).
  struct Case {
    const char* what;
    const char* parentKeys;  // object keys of Parent
    const char* childKeys;   // object keys of Child
    const char* childRect;   // UiRect fields of Canvas/Parent/Child
    // The lower-left corner and size in pixels, at scale 1. Parent spans x 440..840 and y
    // 260..460, so a size of [-20, -40] takes 10 off the left and right and 20 off the top and
    // bottom: 450, 280, 380 x 160.
    Rect want;
  } cases[] = {
      {"stretched over the parent", "", "", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0])",
       {440, 260, 400, 200}},
      {"stretched, inset by a negative size", "", "",
       R"("anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, -40])", {450, 280, 380, 160}},
      {"stretched across, fixed height, offset", "", "",
       R"("anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [0, 30], "position": [5, 10])",
       {445, 355, 400, 30}},
      {"in the parent's top-right corner", "", "",
       R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [50, 20])",
       {790, 440, 50, 20}},
      {"parent scaled about its pivot", R"("scale": 2,)", "",
       R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [50, 20])",
       {940, 520, 100, 40}},
      {"parent turned a quarter", R"("rotation": 90,)", "",
       R"("anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0])", {540, 160, 200, 400}},
      {"own scale about its own pivot", "", R"("scale": [2, 0.5],)",
       R"("pivot": [0, 0], "size": [100, 100])", {640, 360, 200, 50}},
  };
  // Scaled by 2 about (640, 360), Parent reaches 240..1040 by 160..560, so the 50 x 20 child in
  // its top-right corner becomes 100 x 40 starting at (940, 520). Turned a quarter, the 400 x 200
  // parent covers 200 x 400 around the same centre, from (540, 160).
  for (const Case& c : cases) {
    UiScreen ui;
    // parentKeys and childKeys go in front of "components" and need their own trailing comma.
    // childRect closes the UiRect entry and must not have one.
    ui.load(std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "UiCanvas"}],
      "children": [{"name": "Parent", )") + c.parentKeys + R"( "components": [
        {"type": "UiRect", "size": [400, 200]}], "children": [
          {"name": "Child", )" + c.childKeys + R"( "components": [{"type": "UiRect", )" +
            c.childRect + "}]}]}]}]}");
    // No frame has been run: screenRect() must give the right answer straight after loading.
    expectRect(ui.get<UiRect>("Canvas/Parent/Child")->screenRect(), c.want, c.what);
  }
}

// --- drawing ---

constexpr const char* kCentreRect = R"({"type": "UiRect", "size": [200, 100]})";

TEST(UiImage, PlainColourIsExactAndHiddenElementsDrawNothing) {
  struct Case {
    const char* what;
    const char* image;     // the UiImage entry
    const char* itemKeys;  // object keys of Canvas/Item
    // Applied after loading and before the single frame is run. Null leaves the scene as loaded.
    void (*change)(UiScreen&);
    bool drawn;
  } cases[] = {
      {"shown", R"({"type": "UiImage", "color": "#336699"})", "", nullptr, true},
      {"transparent colour", R"({"type": "UiImage", "color": "#33669900"})", "", nullptr, false},
      {"disabled image", R"({"type": "UiImage", "color": "#336699", "enabled": false})", "", nullptr, false},
      {"inactive object", R"({"type": "UiImage", "color": "#336699"})", R"("active": false,)", nullptr, false},
      {"inactive canvas", R"({"type": "UiImage", "color": "#336699"})", "",
       [](UiScreen& ui) { ui.obj("Canvas")->setActive(false); }, false},
      {"disabled canvas", R"({"type": "UiImage", "color": "#336699"})", "",
       [](UiScreen& ui) { ui.get<UiCanvas>("Canvas")->setEnabled(false); }, false},
      {"faded to nothing at run time", R"({"type": "UiImage", "color": "#336699"})", "",
       [](UiScreen& ui) { ui.get<UiImage>("Canvas/Item")->color.a = 0; }, false},
      {"destroyed this frame", R"({"type": "UiImage", "color": "#336699"})", "",
       [](UiScreen& ui) { ui.engine().destroy(ui.obj("Canvas/Item")); }, false},
  };
  for (const Case& c : cases) {
    UiScreen ui;
    ui.load(canvasWith(std::string(kCentreRect) + ", " + c.image, c.itemKeys));
    if (c.change) c.change(ui);
    ui.run();
    if (c.drawn) {
      EXPECT_EQ(ui.at(640, 360), (Px{0x33, 0x66, 0x99})) << c.what;
      // 200 x 100 around (640, 360) must fill columns 540..739 and rows 310..409 exactly, with no
      // soft or shifted edge.
      Box b = ui.inkBox();
      EXPECT_EQ(b.minX, 540) << c.what;
      EXPECT_EQ(b.maxX, 739) << c.what;
      EXPECT_EQ(b.minY, 310) << c.what;
      EXPECT_EQ(b.maxY, 409) << c.what;
    } else {
      EXPECT_TRUE(ui.inkBox().empty()) << c.what;
    }
  }
}

TEST(UiImage, SpriteStretchesUprightAndPreserveAspectFits) {
  UiScreen ui;
  ui.load(canvasWith(std::string(R"({"type": "UiRect", "size": [200, 200]}, {"type": "UiImage"})")));
  // 4 x 4 texels in quadrants: bottom red | blue, top green | white. (The software renderer
  // samples a 2 x 2 texture as one texel, so the quadrants are two texels wide.)
  std::vector<std::uint8_t> texels;
  // Rows are listed from the bottom up, so y 0 and 1 are the red and blue ones. The screen checks
  // below and the sprite rectangle {0, 0, 4, 2} both rely on that order.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool right = x >= 2, top = y >= 2;
      const Px c = top ? (right ? Px{255, 255, 255} : Px{0, 255, 0}) : (right ? Px{0, 0, 255} : Px{255, 0, 0});
      texels.insert(texels.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255});
    }
  auto texture = ui.engine().graphics().createTexture(4, 4, texels.data());
  auto* image = ui.get<UiImage>("Canvas/Item");

  image->sprite = Sprite::create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 100);
  ui.run();
  // The square covers 540..739 by 260..459, so the four probes sit at the centres of its quarters,
  // well away from where two colours meet.
  EXPECT_EQ(ui.at(590, 310), (Px{255, 0, 0})) << "bottom-left quarter";
  EXPECT_EQ(ui.at(690, 310), (Px{0, 0, 255})) << "bottom-right quarter";
  EXPECT_EQ(ui.at(590, 410), (Px{0, 255, 0})) << "top-left quarter";
  EXPECT_EQ(ui.at(690, 410), (Px{255, 255, 255})) << "top-right quarter";

  // The bottom row alone is twice as wide as high: 200 x 100 in the middle of the square.
  image->sprite = Sprite::create(texture, {0, 0, 4, 2}, {0.5f, 0.5f}, 100);
  // The same 200 x 200 rectangle now holds a 4 x 2 sprite. The width limits the scale to 50, so
  // the height is 100 and 50 rows stay black above and below.
  image->preserveAspect = true;
  ui.run();
  Box b = ui.inkBox();
  EXPECT_EQ(b.minX, 540);
  EXPECT_EQ(b.maxX, 739);
  EXPECT_EQ(b.minY, 310);
  EXPECT_EQ(b.maxY, 409);
  EXPECT_EQ(ui.at(560, 360), (Px{255, 0, 0}));
  EXPECT_EQ(ui.at(720, 360), (Px{0, 0, 255}));
}

TEST(UiRawImage, CoversTheScreenInPlainColourOrAPartOfItsPicture) {
  UiScreen ui;
  ui.load(canvasWith(R"({"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                        {"type": "UiRawImage", "color": "#102030"})"));
  ui.run();
  Box b = ui.boxOf([](Px p) { return p == Px{0x10, 0x20, 0x30}; });
  EXPECT_EQ(b.minX, 0);
  EXPECT_EQ(b.minY, 0);
  EXPECT_EQ(b.maxX, 1279);
  EXPECT_EQ(b.maxY, 719);

  // The right half of a red | blue picture: all blue.
  const std::uint8_t texels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  auto* raw = ui.get<UiRawImage>("Canvas/Item");
  raw->image = Sprite::create(ui.engine().graphics().createTexture(4, 1, texels), {0, 0, 4, 1},
                              {0.5f, 0.5f}, 100);
  // The colour multiplies the picture, so the dark one from the scene is replaced by white to let
  // the texels show unchanged.
  raw->color = {1, 1, 1, 1};
  // Given as x, y, width and height in fractions of the picture: starting at 0.5 with width 0.5
  // picks texels 2 and 3 of the four, both blue.
  raw->uvRect = {0.5f, 0, 0.5f, 1};
  ui.run();
  EXPECT_EQ(ui.at(5, 360), (Px{0, 0, 255}));
  EXPECT_EQ(ui.at(1275, 360), (Px{0, 0, 255}));
}

// Past the picture's edge a repeating image shows the picture again, its copies meeting on
// whole pixels.
TEST(UiRawImage, RepeatsItsPictureWhereUvRectReachesPastIt) {
  UiScreen ui;
  ui.load(canvasWith(R"({"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                        {"type": "UiRawImage"})"));
  // 640 x 1: red on its left half, blue on its right, shown at its own width.
  std::vector<std::uint8_t> texels(640 * 4);
  // Green is not set, because the vector starts out filled with zeros.
  for (int x = 0; x < 640; ++x) {
    texels[x * 4] = x < 320 ? 255 : 0;
    texels[x * 4 + 2] = x < 320 ? 0 : 255;
    texels[x * 4 + 3] = 255;
  }
  auto* raw = ui.get<UiRawImage>("Canvas/Item");
  raw->image = Sprite::create(ui.engine().graphics().createTexture(640, 1, texels.data()), {0, 0, 640, 1},
                              {0.5f, 0.5f}, 100);
  // A width of 2 puts two copies across 1280 columns, so one texel covers one column. Starting at
  // 0.5 makes column 0 show texel 320, the first blue one.
  raw->uvRect = {0.5f, 0, 2, 1};
  raw->repeat = true;
  ui.run();
  const Px red{255, 0, 0}, blue{0, 0, 255};
  // Column x shows texel (320 + x) modulo 640: 319 gives 639, still blue, 320 wraps to 0, red, and
  // 640 gives 320, blue again. The pairs sit on both sides of each colour change.
  const std::pair<int, Px> columns[] = {{0, blue},   {319, blue}, {320, red},  {639, red},
                                        {640, blue}, {959, blue}, {960, red}, {1279, red}};
  // The picture is one row high and stretched, so bottom, middle and top rows must agree.
  for (const auto& [x, want] : columns)
    for (int y : {0, 360, 719}) EXPECT_EQ(ui.at(x, y), want) << "at " << x << ", " << y;
}

TEST(UiText, DrawsInItsColourInsideItsRectAsAligned) {
  struct Case {
    const char* alignment;
    int column, row;  // 0 left / upper, 1 centre, 2 right / lower
  } cases[] = {{"UpperLeft", 0, 0}, {"MiddleCenter", 1, 1}, {"LowerRight", 2, 2}, {"UpperRight", 2, 0}};
  // The rect: 500 x 200 centred, so x 390..890, y 260..460.
  const Rect r{390, 260, 500, 200};
  for (const Case& c : cases) {
    UiScreen ui;
    ui.load(canvasWith(R"({"type": "UiRect", "size": [500, 200]},
      {"type": "UiText", "text": "HHHH", "color": "#FF0000", "fontSize": 40, "alignment": ")" +
                       std::string(c.alignment) + "\"}"));
    ui.run();
    Box ink = ui.inkBox();
    // Stops here when nothing was drawn, since the bounds of an empty box would make the
    // comparisons below meaningless.
    ASSERT_FALSE(ink.empty()) << c.alignment;
    EXPECT_GE(ink.minX, r.x) << c.alignment;
    EXPECT_LT(ink.maxX, r.x + r.width) << c.alignment;
    EXPECT_GE(ink.minY, r.y) << c.alignment;
    EXPECT_LT(ink.maxY, r.y + r.height) << c.alignment;
    // Soft glyph edges blend the text's red with the black background, which darkens red but
    // leaves green and blue at 0.
    Box notRed = ui.boxOf([](Px p) { return p.g != 0 || p.b != 0; });
    EXPECT_TRUE(notRed.empty()) << c.alignment << ": only shades of the text's colour";
    // At least one pixel must be fully covered and so carry the exact colour, not just shades of
    // it.
    EXPECT_FALSE(ui.boxOf([](Px p) { return p == Px{255, 0, 0}; }).empty()) << c.alignment;

    // Glyph ink sits a few pixels inside the line box; the side it is aligned to is near.
    const float slack = 12;
    const float midX = (ink.minX + ink.maxX) / 2.0f, midY = (ink.minY + ink.maxY) / 2.0f;
    if (c.column == 0) {
      EXPECT_LT(ink.minX - r.x, slack) << c.alignment;
    }
    if (c.column == 1) {
      EXPECT_NEAR(midX, r.center().x, 2) << c.alignment;
    }
    if (c.column == 2) {
      EXPECT_LT(r.x + r.width - 1 - ink.maxX, slack) << c.alignment;
    }
    // Row 0 is the upper one while pixel y grows upwards, so the gap is measured from the top row,
    // 459, down to the highest ink.
    if (c.row == 0) {
      EXPECT_LT(r.y + r.height - 1 - ink.maxY, slack) << c.alignment;
    }
    if (c.row == 1) {
      // The tolerance is wider than for the column: a capital H stands on the baseline, and the
      // line keeps room below it for descenders, so its ink isn't quite centred in the line.
      EXPECT_NEAR(midY, r.center().y, 6) << c.alignment;
    }
    if (c.row == 2) {
      EXPECT_LT(ink.minY - r.y, slack) << c.alignment;
    }
  }
}

TEST(UiText, FollowsChangesOfTextColourAndSize) {
  UiScreen ui;
  ui.load(canvasWith(R"({"type": "UiRect", "size": [1000, 400]},
                        {"type": "UiText", "text": "HH", "color": "#FFFFFF", "fontSize": 40})"));
  // The same component is changed four times with a frame after each change, so every check
  // depends on the text being redrawn from its current fields.
  auto* text = ui.get<UiText>("Canvas/Item");
  ui.run();
  const Box two = ui.inkBox();
  text->text = "HHHH";
  ui.run();
  const Box four = ui.inkBox();
  // The font size is unchanged, so the wider ink can come only from the longer text. The factor
  // stays below 2 to leave room for letter spacing.
  EXPECT_GT(four.maxX - four.minX, 1.8 * (two.maxX - two.minX)) << "new text drawn";

  text->color = {0, 1, 0, 1};
  ui.run();
  // The text was white before, so a stale drawing would still have red and blue in it.
  EXPECT_TRUE(ui.boxOf([](Px p) { return p.r != 0 || p.b != 0; }).empty()) << "green only";
  EXPECT_FALSE(ui.boxOf([](Px p) { return p == Px{0, 255, 0}; }).empty());

  text->fontSize = 80;
  ui.run();
  const Box big = ui.inkBox();
  // Compares the same letters at 40 and 80. The three pixels allow for rounding when glyphs are
  // rasterised.
  EXPECT_NEAR(big.maxY - big.minY, 2.0 * (four.maxY - four.minY), 3) << "twice as tall";

  text->color.a = 0;
  ui.run();
  EXPECT_TRUE(ui.inkBox().empty()) << "faded out";
}

TEST(UiText, ScalesWithTheScreenAndFallsBackOnAnUnknownAlignment) {
  // Kept outside the loop because each screen is gone by the time the two heights are compared.
  Box boxes[2];
  int i = 0;
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
    UiScreen ui(w, h);
    ui.load(canvasWith(R"({"type": "UiRect", "size": [600, 200]},
      {"type": "UiText", "text": "HHH", "fontSize": 40, "alignment": "Sideways"})"));
    // Two frames are run so that a warning repeated in each frame would be counted twice and fail
    // the check for one.
    ui.run(2);
    boxes[i++] = ui.inkBox();
    // i has already moved on, so i - 1 is the box just stored.
    EXPECT_NEAR((boxes[i - 1].minX + boxes[i - 1].maxX) / 2.0, w / 2.0, 2) << "drawn centred";
    EXPECT_EQ(ui.logCount("unknown alignment \"Sideways\""), 1);
  }
  // 1080 / 720 = 1.5, so the ink must be half as tall again on the larger screen.
  EXPECT_NEAR(boxes[1].maxY - boxes[1].minY, 1.5 * (boxes[0].maxY - boxes[0].minY), 2);
}

TEST(UiLabel, RectangleFromTheTopLeftForThisFrameOnly) {
  UiScreen ui;
  // Called before the frame that shows it, with y counted downwards from the top of the screen,
  // unlike UiRect positions.
  ui.ui().label(100, 50, 300, 60, "Hello", {1, 1, 1, 1}, 30);
  ui.run();
  Box ink = ui.inkBox();
  ASSERT_FALSE(ink.empty());
  // From the top-left: columns 100..399, rows 50..109 down from the top.
  EXPECT_GE(ink.minX, 100);
  EXPECT_LT(ink.minX, 106) << "in the left edge";
  EXPECT_LT(ink.maxX, 400);
  // Row d from the top is pixel row 719 - d, so the label's rows 50..109 are pixel rows 669 down
  // to 610.
  EXPECT_LE(ink.maxY, 720 - 1 - 50);
  EXPECT_GT(ink.maxY, 720 - 1 - 50 - 12) << "in the top edge";
  EXPECT_GE(ink.minY, 720 - 110);
  // label() is not called again before this frame, so nothing may be left of it.
  ui.run();
  EXPECT_TRUE(ui.inkBox().empty()) << "gone the next frame";
}

TEST(UiCanvas, LaterCanvasesAndLaterSiblingsDrawOnTop) {
  UiScreen ui;
  // "Top" comes first in the scene but sorts later; inside "Bottom", B follows A.
  ui.load(R"({"objects": [
    {"name": "Top", "components": [{"type": "UiCanvas", "sortOrder": 1}], "children": [
      {"name": "C", "components": [{"type": "UiRect", "position": [100, 0]}, {"type": "UiImage", "color": "#0000FF"}]}]},
    {"name": "Bottom", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "A", "components": [{"type": "UiRect", "size": [300, 100]}, {"type": "UiImage", "color": "#FF0000"}],
       "children": [{"name": "Child", "components": [{"type": "UiRect", "position": [-100, 0]},
                                                       {"type": "UiImage", "color": "#FFFF00"}]}]},
      {"name": "B", "components": [{"type": "UiRect", "position": [-100, 0]}, {"type": "UiImage", "color": "#00FF00"}]}]}
  ]})");
  ui.run();
  // The centre of C. A spans columns 490..790, so its red lies underneath and would show if the
  // scene's order decided instead of sortOrder.
  EXPECT_EQ(ui.at(740, 360), (Px{0, 0, 255})) << "the later canvas over both";
  // Child and B share this centre. The order is A, then its child, then B, so green must cover
  // yellow.
  EXPECT_EQ(ui.at(540, 360), (Px{0, 255, 0})) << "a later sibling over an earlier one's child";
  EXPECT_EQ(ui.at(640, 360), (Px{255, 0, 0}));

  // Changed after a frame has been drawn, which shows that the order is not fixed at load time.
  ui.get<UiCanvas>("Top")->sortOrder = -1;
  ui.run();
  EXPECT_EQ(ui.at(740, 360), (Px{255, 0, 0})) << "now under the other canvas";
}

TEST(UiElement, WithoutARectOrACanvasIsReportedOnceAndNotDrawn) {
  UiScreen ui;
  ui.load(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "NoRect", "components": [{"type": "UiImage"}]}]},
    {"name": "Loose", "components": [{"type": "UiRect"}, {"type": "UiImage"}]}]})");
  // Three frames are run, so a message repeated per frame would be counted three times instead of
  // once.
  ui.run(3);
  EXPECT_TRUE(ui.inkBox().empty());
  EXPECT_EQ(ui.logCount("UiImage on \"Canvas/NoRect\" has no UiRect"), 1);
  EXPECT_EQ(ui.logCount("UiImage on \"Loose\" is under no UiCanvas"), 1);
}

// --- buttons ---

// "Canvas/Play": a 200 x 100 button at the centre (540..740, 310..410) bound to Holder.
std::string buttonScene(const std::string& buttonFields, const std::string& imageColor = "#FF8040") {
  // buttonFields follows a comma and closes the UiButton entry, so it must not be empty or end
  // with a comma of its own.
  return R"({"objects": [
    {"name": "Holder", "components": [{"type": "UiButtonTarget"}]},
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Play", "components": [{"type": "UiRect", "size": [200, 100]},
        {"type": "UiImage", "color": ")" + imageColor + R"("},
        {"type": "UiButton", )" + buttonFields + "}]}]}]}";
}
constexpr const char* kBound = R"("onPress": ["Holder:UiButtonTarget.pressed"],
  "onRelease": ["Holder:UiButtonTarget.released"], "onClick": ["Holder:UiButtonTarget.clicked"])";

// Off centre but well inside the button. kOffButton has the same height and lies 160 pixels past
// its right edge.
constexpr Vec2 kOnButton{600, 380};
constexpr Vec2 kOffButton{900, 380};

TEST(UiButton, PressReleaseAndClickFollowTheFingerThatPressed) {
  struct Case {
    const char* what;
    Vec2 down;
    // Finger 1 does the pressing in each case. A different number here lifts a finger that doesn't
    // hold the button.
    int upFinger;
    Vec2 up;
    // What pointerPressed() should return: whether a button took the press.
    bool taken;
    Journal calls;
  } cases[] = {
      {"tap", kOnButton, 1, {735, 315}, true, {"pressed", "released", "clicked"}},
      {"slid off before lifting", kOnButton, 1, kOffButton, true, {"pressed", "released"}},
      {"another finger lifts", kOnButton, 2, kOnButton, true, {"pressed"}},
      {"down beside it", {541 - 2, 380}, 1, kOnButton, false, {}},
  };
  for (const Case& c : cases) {
    UiScreen ui;
    ui.load(buttonScene(kBound));
    ui.run();
    EXPECT_EQ(ui.ui().pointerPressed(1, c.down), c.taken) << c.what;
    ui.ui().pointerReleased(c.upFinger, c.up);
    EXPECT_EQ(UiButtonTarget::journal(), c.calls) << c.what;
    // The button stays held only when the press was taken and finger 1 has not lifted, which among
    // these cases is true just for "another finger lifts".
    EXPECT_EQ(ui.get<UiButton>("Canvas/Play")->isPressed(), c.upFinger != 1 && c.taken) << c.what;
  }
}

TEST(UiButton, TintsItsImageWhileHeld) {
  UiScreen ui;
  ui.load(buttonScene(R"("pressedColor": [0.5, 0.5, 0.5, 1])", "#FF8040"));
  ui.run();
  EXPECT_EQ(ui.at(kOnButton), (Px{255, 128, 64}));
  ui.ui().pointerPressed(0, kOnButton);
  ui.run();
  // The tint multiplies each channel by 0.5: 255 gives 127.5, rounded to 128, then 128 gives 64
  // and 64 gives 32.
  EXPECT_EQ(ui.at(kOnButton), (Px{128, 64, 32}));
  // Lifted away from the button: no click follows, but the tint must go all the same.
  ui.ui().pointerReleased(0, kOffButton);
  ui.run();
  EXPECT_EQ(ui.at(kOnButton), (Px{255, 128, 64}));
}

TEST(UiButton, DimsItsImageWhileNotInteractableAndTakesNoPress) {
  UiScreen ui;
  ui.load(buttonScene(R"("disabledColor": [0.5, 0.5, 0.5, 1], "interactable": false)", "#FF8040"));
  ui.run();
  EXPECT_EQ(ui.at(kOnButton), (Px{128, 64, 32}));
  EXPECT_FALSE(ui.ui().pointerPressed(0, kOnButton));
  // Set at run time; the next frame must drop the dimming.
  ui.get<UiButton>("Canvas/Play")->interactable = true;
  ui.run();
  EXPECT_EQ(ui.at(kOnButton), (Px{255, 128, 64}));
}

TEST(UiButton, TopmostInteractableButtonTakesThePressAndOthersLetItThrough) {
  // Canvas A (later in the scene, sortOrder 0) holds Low then High at the same place;
  // canvas Over sorts above it and holds a button to the right.
  const std::string scene = R"({"objects": [
    {"name": "Holder", "components": [{"type": "UiButtonTarget"}]},
    {"name": "Over", "components": [{"type": "UiCanvas", "sortOrder": 1}], "children": [
      {"name": "Side", "components": [{"type": "UiRect", "position": [150, 0]},
        {"type": "UiButton", "onPress": ["Holder:UiButtonTarget.clicked"]}]}]},
    {"name": "A", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Low", "components": [{"type": "UiRect", "size": [400, 100]},
        {"type": "UiButton", "onPress": ["Holder:UiButtonTarget.pressed"]}]},
      {"name": "High", "components": [{"type": "UiRect", "size": [400, 100]},
        {"type": "UiButton", "onPress": ["Holder:UiButtonTarget.released"]}]}]}]})";
  struct Case {
    const char* what;
    void (*change)(UiScreen&);
    Vec2 at;
    // The journal word noted by the button that should take the press, not that button's name: Low
    // notes "pressed", High "released" and Side "clicked".
    const char* taker;  // empty: none
  } cases[] = {
      {"the later sibling", nullptr, {640, 360}, "released"},
      {"the later canvas", nullptr, {790, 360}, "clicked"},
      {"beneath one not interactable",
       [](UiScreen& ui) { ui.get<UiButton>("A/High")->interactable = false; }, {640, 360}, "pressed"},
      {"beneath a disabled one", [](UiScreen& ui) { ui.get<UiButton>("A/High")->setEnabled(false); },
       {640, 360}, "pressed"},
      {"none interactable",
       [](UiScreen& ui) {
         ui.get<UiButton>("A/High")->interactable = false;
         ui.get<UiButton>("A/Low")->interactable = false;
       },
       {640, 360}, ""},
      {"canvas inactive", [](UiScreen& ui) { ui.obj("A")->setActive(false); }, {640, 360}, ""},
  };
  for (const Case& c : cases) {
    // No frame is run in this loop, so presses must find the right button from the loaded scene
    // and the changes just made.
    UiScreen ui;
    ui.load(scene);
    if (c.change) c.change(ui);
    const bool taken = ui.ui().pointerPressed(0, c.at);
    // An empty taker has a zero first character, which makes the expected result false.
    EXPECT_EQ(taken, *c.taker != 0) << c.what;
    // Compares the whole journal, so a press reaching two buttons would show as a second entry. At
    // (790, 360) that matters because Low and High, spanning 440..840, lie under Side.
    EXPECT_EQ(UiButtonTarget::journal(), *c.taker ? Journal{c.taker} : Journal{}) << c.what;
  }
}

TEST(UiButton, TouchesThroughTheInputSystemHoldOneButtonPerFinger) {
  // Walk on the left, Jump on the right; finger 1 holds Walk while finger 2 taps Jump.
  UiScreen ui;
  ui.load(R"({"objects": [
    {"name": "Holder", "components": [{"type": "UiButtonTarget"}]},
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Walk", "components": [{"type": "UiRect", "position": [-300, 0]},
        {"type": "UiButton", "onPress": ["Holder:UiButtonTarget.pressed"],
         "onRelease": ["Holder:UiButtonTarget.released"]}]},
      {"name": "Jump", "components": [{"type": "UiRect", "position": [300, 0]},
        {"type": "UiButton", "onClick": ["Holder:UiButtonTarget.clicked"]}]}]}]})");
  // Touches enter here as raw input and reach the buttons while a frame runs, so each step is
  // followed by run() before the journal is checked.
  InputCollector& in = ui.engine().inputSystem().collector();
  // A reference to the shared journal, so it shows later calls without being fetched again.
  auto& journal = UiButtonTarget::journal();
  in.touchDown(1, {340, 360});
  ui.run();
  EXPECT_EQ(journal, (Journal{"pressed"}));
  in.touchDown(2, {940, 360});
  ui.run();
  in.touchUp(2, {945, 362});
  ui.run();
  EXPECT_EQ(journal, (Journal{"pressed", "clicked"}));
  // Finger 2's tap on Jump must not release Walk, which finger 1 still holds.
  EXPECT_TRUE(ui.get<UiButton>("Canvas/Walk")->isPressed());
  // Slides to a place with no button under it. Walk stays bound to finger 1 and still gets its
  // release when that finger lifts.
  in.touchMove(1, {640, 100});
  ui.run();
  in.touchUp(1, {640, 100});
  ui.run();
  EXPECT_EQ(journal, (Journal{"pressed", "clicked", "released"})) << "released off the button";
  EXPECT_FALSE(ui.get<UiButton>("Canvas/Walk")->isPressed());
}

TEST(UiButton, BrokenBindingsLogOneErrorEachAndTheRestStillRun) {
  struct Case {
    const char* binding;
    const char* complaint;
  } cases[] = {
      {"Nobody:UiButtonTarget.pressed", "no object \"Nobody\""},
      {"Holder:Missing.pressed", "\"Holder\" has no Missing component"},
      {"Holder:UiButtonTarget.fly", "UiButtonTarget declares no operation \"fly\""},
      {"just words", "expected \"ObjectPath:TypeName.operation\""},
      {"Holder:UiButtonTarget.boom", "boom went the operation"},
  };
  for (const Case& c : cases) {
    UiScreen ui;
    // The broken binding comes first and a working one second, so the journal shows whether the
    // list goes on after a failure.
    ui.load(buttonScene(std::string(R"("onClick": [")") + c.binding +
                        R"(", "Holder:UiButtonTarget.clicked"])"));
    const std::string line = std::string("UiButton on \"Canvas/Play\": onClick binding \"") +
                             c.binding + "\": " + c.complaint;
    // Two taps tell an error logged once from one logged at each click.
    for (int tap = 0; tap < 2; ++tap) {
      ui.ui().pointerPressed(0, kOnButton);
      ui.ui().pointerReleased(0, kOnButton);
    }
    // A binding that can't be resolved is reported once over both taps. "boom" resolves, and its
    // call throws at each click, so two lines are expected.
    const bool throws = std::string(c.binding).find("boom") != std::string::npos;
    EXPECT_EQ(ui.logCount(line), throws ? 2 : 1) << c.binding << "\n" << line;
    EXPECT_EQ(UiButtonTarget::journal(), (Journal{"clicked", "clicked"})) << c.binding;
  }
}

TEST(UiButton, TargetsFoundAgainAfterTheyAreReplacedAndAButtonDestroyedWhileHeldIsForgotten) {
  UiScreen ui;
  ui.load(buttonScene(kBound));
  ui.run();
  // A new Holder replaces the old one: the binding follows the path, not the old object.
  ui.engine().destroy(ui.obj("Holder"));
  // A frame passes between destroying the old Holder and creating the new one, so the two don't
  // share the path.
  ui.run();
  ui.engine().scene().createObject("Holder")->addComponent<UiButtonTarget>();
  ui.ui().pointerPressed(0, kOnButton);
  EXPECT_EQ(UiButtonTarget::journal(), (Journal{"pressed"}));

  // Finger 0 still holds Play at this point, so the system must let go of a button that no longer
  // exists.
  ui.engine().destroy(ui.obj("Canvas/Play"));
  ui.run();
  ui.ui().pointerReleased(0, kOnButton);
  // With kBound a remembered button would have added "released" and "clicked" here. The unchanged
  // journal shows that the lift reached nothing.
  EXPECT_EQ(UiButtonTarget::journal(), (Journal{"pressed"}));
  EXPECT_EQ(ui.ui().pressedButton(0), nullptr);
  EXPECT_FALSE(ui.ui().pointerPressed(0, kOnButton));
}

}  // namespace
}  // namespace hs::test
