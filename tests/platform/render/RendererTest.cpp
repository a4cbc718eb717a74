/*
 * Runs small JSON scenes through the engine and compares the pixels that come out with colours
 * worked out by hand. Pixels are read in two ways: RenderProbe gives a camera its own render
 * target and copies it into an Image after each render, which at() then reads, while screenAt()
 * reads the screen itself through a camera's world-to-screen mapping. A test loads its scene, runs
 * at least one frame and then reads; a setter called later shows only after the next run or
 * render. The expected pixels follow from the camera's orthographicSize, which is half the visible
 * height: size 1 on a 64 px target gives 32 px per unit. The last part puts sprites behind masks
 * and computes each mask's radius in pixels the same way.
 */
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>
#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/TestScene.h"
#include "platform/scene/TypeRegistry.h"

namespace hs::test {

/// Gives its camera a render target in awake and copies the target into an image after
/// every render, as the game's map capture does.
class RenderProbe : public Behaviour {
  HS_COMPONENT(RenderProbe)
 public:
  // Side of both the target and the image in pixels. A scene may override it, as the mask scenes
  // do with 100, but it is read once in awake, so a later change resizes nothing.
  int32_t size = 64;
  // The probe owns the target and the camera gets a raw pointer to it, so the target has to live
  // as long as the camera draws into it.
  std::unique_ptr<RenderTarget> target;
  std::shared_ptr<Image> image;
  int postRenders = 0;
  int targetWidthSeen = 0;
  void describe(Describer& d) override { d.field("size", size); }
  void awake() override {
    std::string err;
    target = RenderTarget::create(engine().graphics(), size, size, 24, &err);
    // A fatal assertion returns from awake at once: after a failure here the image stays null and
    // the camera is not given a target, so the tests that read the image cannot go on
    // meaningfully.
    ASSERT_TRUE(target) << err;
    image = Image::create(size, size);
    gameObject().getComponent<Camera>()->setTargetTexture(target.get());
  }
  void onPostRender(Camera&) override {
    ++postRenders;
    // Read inside the call, because the current target changes once the camera is done; the first
    // test compares this value with the width seen after the frame.
    targetWidthSeen = engine().graphics().targetWidth();
    // The copy is only staged here and reads of the image do not see it until apply. Target and
    // image share the same size, so the whole picture is replaced each time and nothing of the
    // previous frame remains.
    image->readPixels(engine().graphics(), {0, 0, size, size}, 0, 0);
    image->apply();
  }
};
HS_REGISTER(RenderProbe)

/// Counts after-render calls.
class RenderCounter : public Behaviour {
  HS_COMPONENT(RenderCounter)
 public:
  int calls = 0;
  void onPostRender(Camera&) override { ++calls; }
};
HS_REGISTER(RenderCounter)

namespace {

using Rgba = std::array<int, 4>;

// Alpha defaults to 255, so each expected colour written with three values also demands that the
// pixel is opaque.
Rgba rgba(int r, int g, int b, int a = 255) { return {r, g, b, a}; }

// Returns the pixel by value, so a result survives the next frame, although the image it came from
// is overwritten then.
Rgba at(const Image& im, int x, int y) {
  const std::uint8_t* p = im.pixelAt(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// A 100 x 100 SVG: one world unit square at the default 100 px per unit.
std::string square(const std::string& fill = "#ffffff", const std::string& opacity = "1") {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
         "<rect width='100' height='100' fill='" + fill + "' fill-opacity='" + opacity + "'/></svg>";
}

// Quadrants: bottom-left red, bottom-right green, top-left blue, top-right white.
std::string quadrants() {
  // SVG counts y downwards while the tests count it upwards: the rects at y = 50 are the bottom
  // half of the sprite.
  return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
         "<rect x='0' y='50' width='50' height='50' fill='#ff0000'/>"
         "<rect x='50' y='50' width='50' height='50' fill='#00ff00'/>"
         "<rect x='0' y='0' width='50' height='50' fill='#0000ff'/>"
         "<rect x='50' y='0' width='50' height='50' fill='#ffffff'/></svg>";
}

// The screen pixel under a world point, read after rendering again.
Rgba screenAt(Engine& e, const Camera& cam, float x, float y) {
  // The screen point is fractional, and floor gives the pixel that contains it. On the 1280 x 720
  // screen with size 5 and the camera over the origin, world (1.2, 0) becomes 640 + 86.4 = 726.4
  // across and 360 up, so pixel (726, 360) is read.
  Vec3 s = cam.worldToScreenPoint({x, y, 0});
  std::uint8_t p[4];
  EXPECT_TRUE(e.graphics().readPixels({static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)), 1, 1}, p));
  return {p[0], p[1], p[2], p[3]};
}

// One scene object with no comma after it, to be pasted into an "objects" array by the tests. The
// second RenderCounter is disabled on purpose, to show that it gets no call.
constexpr const char* kProbeCamera = R"(
  {"name": "Cam", "position": [0, 0, -10], "components": [
    {"type": "Camera", "orthographicSize": 1, "backgroundColor": "#102030"},
    {"type": "RenderProbe"}, {"type": "RenderCounter"}, {"type": "RenderCounter", "enabled": false}]})";

}  // namespace

// 64 px over 2 world units: 32 px per unit, the world origin at pixel (32, 32).
TEST(Renderer, DrawsATintedSpriteIntoTheCameraTargetAndReadsItBackAfterRender) {
  TestGame g({{"sprites/white.svg", square()}});
  g.load(std::string(R"({"objects": [)") + kProbeCamera + R"(,
    {"name": "Dot", "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#C08040"},
      {"type": "RenderCounter"}]},
    {"name": "Corner", "position": [-1, -0.75], "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#20E060"}]}]})");
  g.run(1);
  auto* probe = g.get<RenderProbe>("Cam");
  const Image& im = *probe->image;
  const Rgba tint = rgba(0xC0, 0x80, 0x40), background = rgba(0x10, 0x20, 0x30), corner = rgba(0x20, 0xE0, 0x60);
  // The one-unit square is centred on pixel 32 and 32 px wide, so it covers 16 to 47 both ways. 17
  // and 46 lie one pixel inside its edges, which catches a quad that is slightly too small; 50 and
  // 60 lie beyond it.
  EXPECT_EQ(at(im, 32, 32), tint);
  EXPECT_EQ(at(im, 17, 17), tint);
  EXPECT_EQ(at(im, 46, 46), tint);
  EXPECT_EQ(at(im, 50, 32), background);
  EXPECT_EQ(at(im, 32, 60), background);
  // The corner sprite covers x 0..15, y 0..23: (0, 0) is the bottom-left pixel.
  EXPECT_EQ(at(im, 0, 0), corner);
  EXPECT_EQ(at(im, 0, 63), background);
  // Reads outside the image give the nearest edge pixel.
  EXPECT_EQ(at(im, -5, -5), corner);
  // Each coordinate is clamped by itself: x = -5 becomes 0 and y = 103 becomes 63, the top-left
  // pixel, which the corner sprite does not reach.
  EXPECT_EQ(at(im, -5, 63 + 40), background);
  EXPECT_EQ(at(im, 100, 32), background);

  // The target was still current in the after-render call; the screen is current afterwards.
  EXPECT_EQ(probe->postRenders, 1);
  EXPECT_EQ(probe->targetWidthSeen, 64);
  EXPECT_EQ(g.engine().graphics().targetWidth(), g.engine().screenWidth());
  // Only the enabled behaviours of the camera's own object get the call.
  auto counters = g.obj("Cam")->getComponents<RenderCounter>();
  // getComponents lists disabled components too, in the order of the scene text, so index 1 is the
  // counter that must stay at zero.
  EXPECT_EQ(counters[0]->calls, 1);
  EXPECT_EQ(counters[1]->calls, 0);
  EXPECT_EQ(g.get<RenderCounter>("Dot")->calls, 0);
}

// Screen 1280 x 720, orthographic size 5: 72 px per unit.
TEST(Renderer, SortsByDrawingLayerThenOrderThenSceneAndCullsByLayerNumberAndDrawingLayer) {
  // The order of "drawingLayers" is the order of drawing, back to front. "Hidden" exists there but
  // is absent from the view camera's own list, which is what keeps the hiddenLayer object off the
  // picture.
  TestGame g({{"sprites/white.svg", square()},
              {"build.json", R"({"scenes": [], "drawingLayers": ["Background", "Default", "Front", "Hidden"]})"}});
  // The culling masks are bit sets over layer numbers. -769 is ~(256 + 512), all layers except 8
  // and 9; 512 is layer 9 alone. So layer 8 is seen by neither camera and layer 9 by the overlay
  // only. The overlay must not clear, or it would wipe out what the view drew before it.
  g.load(R"({"objects": [
    {"name": "overlay", "components": [{"type": "Camera", "depth": 1, "clearToColor": false, "cullingMask": 512}]},
    {"name": "view", "tag": "MainCamera", "position": [0, 0, -10], "components": [
      {"type": "Camera", "cullingMask": -769, "drawingLayers": ["Background", "Default", "Front"],
       "backgroundColor": "#000000"}]},
    {"name": "bg", "scale": [20, 12], "components": [{"type": "SpriteRenderer", "sprite": "sprites/white.svg",
      "color": "#336699", "sortingLayer": "Background", "sortingOrder": 100}]},
    {"name": "high", "position": [-4, 0], "scale": 2, "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#FF0000", "sortingOrder": 5}]},
    {"name": "low", "position": [-4, 0], "scale": 2, "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#00FF00", "sortingOrder": 2}]},
    {"name": "tieA", "position": [0, 3], "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#FF00FF"}]},
    {"name": "tieB", "position": [0, 3], "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#00FFFF"}]},
    {"name": "rot", "scale": 2, "rotation": 45, "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#FF8000"}]},
    {"name": "front", "position": [4, 0], "components": [{"type": "SpriteRenderer", "sprite": "sprites/white.svg",
      "color": "#FFFF00", "sortingLayer": "Front", "sortingOrder": -100}]},
    {"name": "def", "position": [4, 0], "scale": 1.5, "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#0000FF", "sortingOrder": 50}]},
    {"name": "culled", "position": [4, -3], "layer": 8, "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg"}]},
    {"name": "hiddenLayer", "position": [-4, -3], "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "sortingLayer": "Hidden"}]},
    {"name": "onOverlay", "position": [-4, 3], "layer": 9, "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#804020"}]},
    {"name": "disabled", "position": [0, -3], "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "enabled": false}]},
    {"name": "inactive", "position": [2, -3], "active": false, "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg"}]},
    {"name": "unknownLayer", "position": [4, 3], "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#FFFFFF", "sortingLayer": "Nope"}]}
  ]})");
  g.run(3);
  Engine& e = g.engine();
  e.renderer().render();
  const Camera& view = *e.renderer().mainCamera();
  ASSERT_EQ(&view, g.get<Camera>("view"));
  const Rgba bg = rgba(0x33, 0x66, 0x99);
  // The probe points follow from the sizes. The turned square has side 2, so its corners reach
  // 1.41 along the axes: (1.2, 0) is inside, while (0.9, 0.9) is outside, since 0.9 + 0.9 = 1.8 is
  // more than 1.41. The yellow square ends at x = 4.5 and the blue one at 4.75, so (4.6, 0) hits
  // blue alone.
  struct Case {
    float x, y;
    Rgba expected;
    const char* why;
  } cases[] = {
      {-7.5f, -4.5f, bg, "the background sprite, despite its high sortingOrder, on the first layer"},
      {-4, 0, rgba(255, 0, 0), "higher sortingOrder on top, though earlier in the scene"},
      {0, 3, rgba(0, 255, 255), "equal order: the later object on top"},
      {1.2f, 0, rgba(255, 128, 0), "inside the turned square"},
      {0.9f, 0.9f, bg, "outside the turned square, inside where it would be unturned"},
      {4, 0, rgba(255, 255, 0), "a later drawing layer covers an earlier one whatever the order"},
      {4.6f, 0, rgba(0, 0, 255), "the blue square is bigger"},
      {4, -3, bg, "layer number 8 is not in the view's culling mask"},
      {-4, -3, bg, "the view does not draw the Hidden drawing layer"},
      {-4, 3, rgba(0x80, 0x40, 0x20), "the overlay camera (depth 1) drew layer 9 after the view"},
      {0, -3, bg, "disabled drawing"},
      {2, -3, bg, "inactive object"},
      {4, 3, rgba(255, 255, 255), "unknown sorting layer drawn as Default"},
  };
  for (const auto& c : cases) EXPECT_EQ(screenAt(e, view, c.x, c.y), c.expected) << c.why;
  int reports = 0;
  for (const auto& line : e.log().lines())
    if (line == "SpriteRenderer on \"unknownLayer\": unknown sorting layer \"Nope\"; drawn on \"Default\"") ++reports;
  // Several frames have been drawn by now, so a single line shows that the message is given once
  // and not again for each render.
  EXPECT_EQ(reports, 1);
}

// At 72 px per unit the picture is 17.8 x 10 units, or 1281.6 x 720 px, just enough to cover the
// screen. Every pixel therefore has a known colour, and a lost or misplaced piece shows up as a
// wrong count. The turned case at scale 3 still covers all corners.
TEST(Renderer, FullScreenSpritesWithBigTexturesDrawWhole) {
  // A 1780 x 1000 px picture at 100 px per unit fills the 1280 x 720 screen: SDL's software
  // renderer cannot take triangles this big with a texture this big in one piece.
  const std::string big = "<svg xmlns='http://www.w3.org/2000/svg' width='1780' height='1000'>"
                          "<rect width='1780' height='1000' fill='#5080B0'/></svg>";
  struct Case {
    const char* placement;
    bool masked;
  } cases[] = {
      {R"("scale": 1)", false},
      {R"("scale": 3, "rotation": 30)", false},
      {R"("scale": 1)", true},
  };
  for (const auto& c : cases) {
    TestGame g({{"sprites/big.svg", big}, {"sprites/big.svg.json", R"({"svgScale": 1, "pixelsPerUnit": 100})"},
                {"sprites/white.svg", square()}});
    g.load(std::string(R"({"objects": [
      {"name": "view", "position": [0, 0, -10], "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "Mask", "scale": 4, "components": [{"type": "SpriteMask", "sprite": "sprites/white.svg"}]},
      {"name": "bg", )") + c.placement + R"(, "components": [{"type": "SpriteRenderer", "sprite": "sprites/big.svg",
        "maskInteraction": ")" + (c.masked ? "VisibleOutsideMask" : "None") + R"("}]}]})");
    g.run(1);
    Engine& e = g.engine();
    e.renderer().render();
    const int w = e.screenWidth(), h = e.screenHeight();
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
    ASSERT_TRUE(e.graphics().readPixels({0, 0, w, h}, px.data()));
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The mask: 2 world units = 144 px around the centre.
        const float r = std::hypot(x + 0.5f - w / 2.0f, y + 0.5f - h / 2.0f) / 144.0f;
        // Leaves out a ring of 3 % of the radius, about 4 px, on either side of the mask's edge,
        // where a pixel may fall to either side depending on how the curve is approximated.
        if (c.masked && r > 0.97f && r < 1.03f) continue;
        const bool hidden = c.masked && r < 1;
        const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        const Rgba got{p[0], p[1], p[2], p[3]};
        // Mismatches are counted, not reported one by one: a broken draw could otherwise print up
        // to 921,600 failures for one case.
        wrong += got != (hidden ? rgba(0, 0, 0) : rgba(0x50, 0x80, 0xB0));
      }
    EXPECT_EQ(wrong, 0) << c.placement << (c.masked ? " masked" : "");
  }
}

TEST(Renderer, FlipMirrorsTheQuadAboutThePivot) {
  // Pivot at the bottom-left corner: the unflipped quad covers world [0, 1] x [0, 1].
  struct Case {
    bool flipX, flipY;
    float x, y;  // centre of the quarter that holds the sprite's bottom-left texels
    Rgba colour;
  } cases[] = {
      {false, false, 0.25f, 0.25f, rgba(255, 0, 0)},
      {true, false, -0.25f, 0.25f, rgba(255, 0, 0)},
      {false, true, 0.25f, -0.25f, rgba(255, 0, 0)},
      {true, true, -0.25f, -0.25f, rgba(255, 0, 0)},
      {true, false, -0.75f, 0.75f, rgba(255, 255, 255)},
  };
  for (const auto& c : cases) {
    TestGame g({{"sprites/q.svg", quadrants()}, {"sprites/q.svg.json", R"({"pivot": [0, 0]})"}});
    g.load(std::string(R"({"objects": [)") + kProbeCamera + R"(,
      {"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "sprites/q.svg"}]}]})");
    // The flips are set between load and the first frame, so the single frame that is run already
    // shows them.
    auto* sr = g.get<SpriteRenderer>("S");
    sr->setFlipX(c.flipX);
    sr->setFlipY(c.flipY);
    g.run(1);
    const Image& im = *g.get<RenderProbe>("Cam")->image;
    // With 32 px per unit and the origin at 32, world -0.25 is pixel 24 and 0.75 is pixel 56.
    // Flipping x about a pivot on the left edge moves the quad to [-1, 0], so the red quarter is
    // centred at -0.25 and the white one at -0.75.
    EXPECT_EQ(at(im, static_cast<int>(32 + c.x * 32), static_cast<int>(32 + c.y * 32)), c.colour)
        << "flipX " << c.flipX << " flipY " << c.flipY;
  }
}

// A logic-only engine still renders cameras with a target (and calls their after-render
// behaviours) but leaves the screen cameras, the UI and the screen itself alone.
TEST(Renderer, LogicOnlyFramesDrawOnlyIntoRenderTargets) {
  for (bool drawScreen : {true, false}) {
    SCOPED_TRACE(drawScreen ? "drawn" : "logic only");
    TestGame g({{"sprites/white.svg", square()}}, 1.0 / 60.0, drawScreen);
    g.load(std::string(R"({"objects": [)") + kProbeCamera + R"(,
      {"name": "View", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 1, "backgroundColor": "#405060"}, {"type": "RenderCounter"}]},
      {"name": "Dot", "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#C08040"}]}]})");
    g.run(2);
    auto* probe = g.get<RenderProbe>("Cam");
    // The count is the same in both modes: game logic that depends on a camera's target, such as a
    // capture, works even when no screen is drawn.
    EXPECT_EQ(probe->postRenders, 2);
    EXPECT_EQ(at(*probe->image, 32, 32), rgba(0xC0, 0x80, 0x40));
    EXPECT_EQ(g.get<RenderCounter>("View")->calls, drawScreen ? 2 : 0);
    const Camera& view = *g.get<Camera>("View");
    // (0.9, 0.9) lies outside the Dot, which ends at 0.5, so a drawn screen shows the View's
    // background there, and an undrawn one stays black.
    EXPECT_EQ(screenAt(g.engine(), view, 0.9f, 0.9f), drawScreen ? rgba(0x40, 0x50, 0x60) : rgba(0, 0, 0));
  }
}

// Screen 1280 x 720, orthographic size 5: 72 px per unit. Drawings that stay the same frame
// after frame are composed once and copied; the frame then costs the copy and what moves.
TEST(Renderer, UnchangingBackDrawingsAreComposedOnceAndEveryChangeShowsInItsOwnFrame) {
  TestGame g({{"sprites/white.svg", square()}, {"sprites/red.svg", square("#ff0000")}});
  std::string scene = R"({"objects": [
    {"name": "View", "position": [0, 0, -10], "components": [
      {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#F3F1EA"}]},
    {"name": "Mover", "position": [0, 3], "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#202020", "sortingOrder": 5}]})";
  // Builds 8 columns from x = -7.5 to 6.5 and 3 rows at y = -3, -1 and 1. Each third square is
  // turned by 30 degrees, so the composed copy is also tested on slanted edges. The changes
  // further down use b1, b2, b4 and b5, which are unturned squares of the bottom row.
  for (int i = 0; i < 24; ++i)
    scene += ",{\"name\": \"b" + std::to_string(i) + "\", \"position\": [" + std::to_string(-7.5 + (i % 8) * 2) + ", " +
             std::to_string(-3 + (i / 8) * 2) + "], \"rotation\": " + std::to_string(i % 3 == 0 ? 30 : 0) +
             ", \"components\": [{\"type\": \"SpriteRenderer\", \"sprite\": \"sprites/white.svg\", \"color\": \"#C08040\"}]}";
  g.load(scene + "]}");
  Engine& e = g.engine();
  const Camera& view = *g.get<Camera>("View");
  auto screen = [&] {
    std::vector<std::uint8_t> px(1280 * 720 * 4);
    EXPECT_TRUE(e.graphics().readPixels({0, 0, 1280, 720}, px.data()));
    return px;
  };
  g.run(1);  // nothing to compare with yet: drawn one by one
  const std::vector<std::uint8_t> drawnOneByOne = screen();
  // 24 squares and the mover make 25 drawings, each a quad of two triangles, so 50 in all.
  EXPECT_EQ(e.renderer().lastTriangleCount(), 2 * 25);
  g.run(3);
  EXPECT_EQ(e.renderer().lastTriangleCount(), 2) << "one copy of everything";
  const std::vector<std::uint8_t> composed = screen();
  int off = 0;
  // Allows a difference of 2 per channel, since drawing through an intermediate picture may round
  // differently; anything above that counts as a visible change.
  for (std::size_t i = 0; i < composed.size(); ++i) off += std::abs(composed[i] - drawnOneByOne[i]) > 2;
  EXPECT_EQ(off, 0) << "the composed picture shows what the drawings showed";

  // What moves every frame is drawn over the copy of what stays.
  for (int i = 1; i <= 4; ++i) {
    // The mover was part of the copy while it stood still, so the first move makes that copy stale
    // and its triangle count is not checked. From the second move on, the copy holds the 24 still
    // squares and the mover is drawn on top.
    g.obj("Mover")->setPosition({0.25f * static_cast<float>(i), 3, 0});
    g.run(1);
    if (i > 1) EXPECT_EQ(e.renderer().lastTriangleCount(), 2 + 2) << "the copy and the drawing in front";
  }
  // The mover has ended at x = 1 and covers 0.5 to 1.5. The next check reads x = -0.45, which it
  // covered at its start: background there proves that the copy kept no ghost of it.
  EXPECT_EQ(screenAt(e, view, 1, 3), rgba(0x20, 0x20, 0x20));
  EXPECT_EQ(screenAt(e, view, -0.45f, 3), rgba(0xF3, 0xF1, 0xEA));

  std::string err;
  auto red = std::static_pointer_cast<Sprite>(e.resources().loadAsset(AssetKind::Sprite, "sprites/red.svg", &err));
  ASSERT_TRUE(red) << err;
  struct Change {
    const char* what;
    std::function<void()> apply;
    Vec2 where;
    Rgba expected;
  };
  // The entries run in order on one scene and build on each other. "moved away" changes nothing
  // itself; it looks at the place b1 left in the entry before it. The new place at y = 0 is free,
  // because the rows at -1 and 1 end at -0.5 and 0.5.
  const Change changes[] = {
      {"moved", [&] { g.obj("b1")->setPosition({-5.5f, 0, 0}); }, {-5.5f, 0}, rgba(0xC0, 0x80, 0x40)},
      {"moved away", [] {}, {-5.5f, -3}, rgba(0xF3, 0xF1, 0xEA)},
      {"recoloured", [&] { g.get<SpriteRenderer>("b2")->setColor(Color::fromBytes(10, 200, 30)); }, {-3.5f, -3}, rgba(10, 200, 30)},
      {"hidden", [&] { g.obj("b4")->setActive(false); }, {0.5f, -3}, rgba(0xF3, 0xF1, 0xEA)},
      {"another picture", [&] { g.get<SpriteRenderer>("b5")->setSprite(red); },
       {2.5f, -3}, rgba(0xC0, 0, 0)},  // tinted #C08040
  };
  // Each change is checked twice: after one frame, when an outdated copy would still show the old
  // picture, and after three more, when everything must again come from a single copied quad and
  // look the same.
  for (const Change& c : changes) {
    c.apply();
    g.run(1);
    EXPECT_EQ(screenAt(e, view, c.where.x, c.where.y), c.expected) << c.what << ", in the frame of the change";
    g.run(3);
    EXPECT_EQ(screenAt(e, view, c.where.x, c.where.y), c.expected) << c.what << ", once composed again";
    EXPECT_EQ(e.renderer().lastTriangleCount(), 2) << c.what;
  }
}

TEST(Renderer, MainCameraIsTheFirstEnabledTaggedCameraInSceneOrder) {
  TestGame g;
  g.load(R"({"objects": [
    {"name": "plain", "components": [{"type": "Camera"}]},
    {"name": "off", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false}]},
    {"name": "holder", "children": [{"name": "first", "tag": "MainCamera", "components": [{"type": "Camera"}]}]},
    {"name": "second", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
  Renderer& r = g.engine().renderer();
  // "plain" has no tag and "off" is disabled, so both are passed over. The search goes into
  // children before the next root object, which puts the nested camera ahead of "second".
  EXPECT_EQ(r.mainCamera(), g.get<Camera>("holder/first"));
  // A camera made later, under the first object: last to register, first in the scene.
  GameObject* late = g.engine().scene().createObject("late", g.obj("plain"));
  late->setTag("MainCamera");
  Camera* lateCamera = late->addComponent<Camera>();
  // Scene position decides, not age: the new camera hangs under "plain", the first root, and so
  // comes before "holder" and its child.
  EXPECT_EQ(r.mainCamera(), lateCamera);
  late->setActive(false);
  EXPECT_EQ(r.mainCamera(), g.get<Camera>("holder/first"));
  // Switching off the parent is enough to rule out the child's camera, although the child itself
  // and its component are still enabled.
  g.obj("holder")->setActive(false);
  EXPECT_EQ(r.mainCamera(), g.get<Camera>("second"));
  g.get<Camera>("second")->setEnabled(false);
  // The camera on "plain" is still enabled here, but an untagged camera is not used as a fallback:
  // the result is null, which callers have to expect.
  EXPECT_EQ(r.mainCamera(), nullptr);
}

TEST(Renderer, WorldAndScreenPointsRoundTripWithTheOriginAtTheBottomLeft) {
  TestGame g;
  g.load(R"({"objects": [{"name": "C", "position": [2, -1, -10], "components": [{"type": "Camera"}]}]})");
  Camera& cam = *g.get<Camera>("C");
  std::unique_ptr<RenderTarget> big = RenderTarget::create(g.engine().graphics(), 1920, 1080, 24, nullptr);
  ASSERT_TRUE(big);
  // Null stands for the screen. The second pass shows that the mapping follows the size of the
  // target: both have the same 16:9 shape, so the same world area spans 1280 px first and 1920 px
  // then.
  for (RenderTarget* target : {static_cast<RenderTarget*>(nullptr), big.get()}) {
    cam.setTargetTexture(target);
    const float w = target ? 1920.0f : 1280.0f, h = target ? 1080.0f : 720.0f;
    ASSERT_EQ(cam.pixelWidth(), static_cast<int>(w));
    const float halfWidth = 5.0f * w / h;
    // The camera is at (2, -1) and sees 5 units up and down, so y runs from -6 to 4. Half the
    // width is 5 * 1280 / 720 = 8.89, which makes the left edge x = -6.89.
    const Vec3 bottomLeft = cam.worldToScreenPoint({2 - halfWidth, -6, 0});
    EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-3);
    // z of a screen point is the distance from the camera, 0 - (-10) = 10. screenToWorldPoint
    // takes the same distance, so the 10 passed to it below leads back to world z = 0.
    EXPECT_NEAR(bottomLeft.z, 10, 1e-6);
    const Vec3 topRight = cam.worldToScreenPoint({2 + halfWidth, 4, 0});
    EXPECT_NEAR(topRight.x, w, 1e-2);
    EXPECT_NEAR(topRight.y, h, 1e-2);
    const Vec3 centre = cam.screenToWorldPoint({w / 2, h / 2, 10});
    EXPECT_NEAR(centre.x, 2, 1e-5);
    EXPECT_NEAR(centre.y, -1, 1e-5);
    EXPECT_NEAR(centre.z, 0, 1e-5);
    const Affine2 m = cam.worldToScreenMatrix();
    // (123, -77) is far outside the view: points beyond the edges must map linearly and not be
    // clamped. The matrix handles x and y only, so it has to agree with worldToScreenPoint at any
    // depth, here z = 3.
    for (Vec2 p : {Vec2{0, 0}, Vec2{-7.3f, 4.9f}, Vec2{8.8f, -4.2f}, Vec2{123.0f, -77.0f}}) {
      const Vec3 s = cam.worldToScreenPoint({p.x, p.y, 3});
      const Vec3 back = cam.screenToWorldPoint(s);
      EXPECT_NEAR(back.x, p.x, 1e-3);
      EXPECT_NEAR(back.y, p.y, 1e-3);
      EXPECT_NEAR(back.z, 3, 1e-5);
      EXPECT_NEAR(m.apply(p).x, s.x, 1e-2);
      EXPECT_NEAR(m.apply(p).y, s.y, 1e-2);
    }
  }
}

// --- masks: a 100 px target over 2 world units, 50 px per unit, the origin at (50, 50) ---

namespace {

// The cases below fill this by position, for example {"Ellipse", 0.8f}, so the order of the first
// three fields must not change.
struct MaskScene {
  std::string maskShape = "Ellipse";
  float maskScale = 1.6f;  // the ellipse's diameter in world units: 80 px
  std::string interaction = "VisibleInsideMask";
  // Pasted directly after the last object, so any text here has to begin with a comma.
  std::string extra;  // more objects
};

// The masked sprite has scale 2 and fills the whole 2-unit view. Where nothing else is drawn, a
// pixel is therefore either the sprite's colour or black, and each pixel tells whether the mask
// let the drawing through.
std::string maskScene(const MaskScene& s) {
  return std::string(R"({"objects": [
    {"name": "Cam", "position": [0, 0, -10], "components": [
      {"type": "Camera", "orthographicSize": 1, "backgroundColor": "#000000"},
      {"type": "RenderProbe", "size": 100}]},
    {"name": "Mask", "scale": )") + std::to_string(s.maskScale) + R"(, "components": [
      {"type": "SpriteMask", "sprite": "sprites/white.svg", "shape": ")" + s.maskShape + R"("}]},
    {"name": "Masked", "scale": 2, "components": [{"type": "SpriteRenderer", "sprite": "sprites/white.svg",
      "color": "#E04020", "maskInteraction": ")" + s.interaction + R"("}]})" + s.extra + "]}";
}

const Rgba kMasked = rgba(0xE0, 0x40, 0x20), kBlack = rgba(0, 0, 0);

}  // namespace

TEST(SpriteMask, ShowsMaskedDrawingsOnlyInsideOrOnlyOutsideTheMaskAsScaled) {
  struct Case {
    MaskScene scene;
    int x, y;  // pixel
    Rgba expected;
    const char* why;
  } cases[] = {
      {{}, 50, 50, kMasked, "centre of the ellipse"},
      {{}, 50 + 35, 50, kMasked, "inside the 40 px radius"},
      {{}, 50, 50 - 35, kMasked, "inside, below"},
      {{}, 50 + 45, 50, kBlack, "outside the radius"},
      {{}, 50 + 30, 50 + 30, kBlack, "inside the square, outside the ellipse"},
      {{"Ellipse", 0.8f}, 50 + 35, 50, kBlack, "the scaled-down mask no longer reaches"},
      {{"Ellipse", 0.8f}, 50 + 15, 50, kMasked, "still inside the 20 px radius"},
      {{"Rect"}, 50 + 30, 50 + 30, kMasked, "a rect mask covers its corners"},
      {{"Rect"}, 50 + 45, 50, kBlack, "outside the rect"},
      {{"Ellipse", 1.6f, "VisibleOutsideMask"}, 50, 50, kBlack, "outside-mask drawing hidden inside"},
      {{"Ellipse", 1.6f, "VisibleOutsideMask"}, 50 + 30, 50 + 30, kMasked, "shown outside the ellipse"},
      {{"Ellipse", 1.6f, "VisibleOutsideMask"}, 2, 97, kMasked, "shown in the far corner"},
      {{"Ellipse", 1.6f, "None"}, 50 + 45, 50, kMasked, "unmasked drawings ignore masks"},
  };
  for (const auto& c : cases) {
    TestGame g({{"sprites/white.svg", square()}});
    g.load(maskScene(c.scene));
    g.run(1);
    EXPECT_EQ(at(*g.get<RenderProbe>("Cam")->image, c.x, c.y), c.expected) << c.why;
  }
}

TEST(SpriteMask, InactiveOrUnseenMasksHideInsideDrawingsAndRevealOutsideOnes) {
  for (const char* how : {"inactive", "disabled", "unseen layer"}) {
    for (const char* interaction : {"VisibleInsideMask", "VisibleOutsideMask"}) {
      TestGame g({{"sprites/white.svg", square()}});
      MaskScene s;
      s.interaction = interaction;
      g.load(maskScene(s));
      GameObject* mask = g.obj("Mask");
      if (std::string(how) == "inactive") mask->setActive(false);
      else if (std::string(how) == "disabled") mask->getComponent<SpriteMask>()->setEnabled(false);
      else {
        // Only the mask moves to layer 5 and the camera then sees every layer but that one, so the
        // masked sprite is still drawn while its mask counts as absent.
        mask->setLayer(5);
        g.get<Camera>("Cam")->cullingMask = ~(1 << 5);
      }
      g.run(1);
      const bool outside = std::string(interaction) == "VisibleOutsideMask";
      EXPECT_EQ(at(*g.get<RenderProbe>("Cam")->image, 50, 50), outside ? kMasked : kBlack) << how << " " << interaction;
    }
  }
}

TEST(SpriteMask, MaskedDrawingsKeepTheirPlaceInTheOrderAndTheirPartlyTransparentPixels) {
  TestGame g({{"sprites/white.svg", square()}});
  MaskScene s;
  s.extra = R"(,
    {"name": "Under", "scale": 2, "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#0000FF", "sortingOrder": -1}]},
    {"name": "Over", "scale": 0.4, "components": [
      {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#00FF00", "sortingOrder": 1}]})";
  g.load(maskScene(s));
  g.run(1);
  const Image& im = *g.get<RenderProbe>("Cam")->image;
  EXPECT_EQ(at(im, 50, 50), rgba(0, 255, 0));    // the later drawing covers the masked one
  EXPECT_EQ(at(im, 50 + 30, 50), kMasked);       // the masked one covers the earlier one
  EXPECT_EQ(at(im, 50 + 45, 50), rgba(0, 0, 255));  // outside the mask: the earlier one

  // A half-transparent drawing gives the same pixel inside a mask as without one.
  auto* sr = g.get<SpriteRenderer>("Masked");
  sr->setColor({1, 0.5f, 0.25f, 0.5f});
  g.run(1);
  // Kept as a copy, because im refers to the one image that the next run overwrites. Comparing two
  // renders avoids fixing an exact blended value in the test.
  const Rgba maskedPixel = at(im, 50 + 30, 50);
  sr->setMaskInteraction(MaskInteraction::None);
  g.run(1);
  EXPECT_EQ(maskedPixel, at(im, 50 + 30, 50));
  // Guards against a false pass: had the new colour not reached the picture, both pixels would be
  // the old opaque one and would still be equal.
  EXPECT_NE(maskedPixel, kMasked);
}

TEST(SpriteMask, CutPiecesKeepTheSpritesPicture) {
  // The quadrant picture over the whole target, cut by the 40 px ellipse, plain and mirrored.
  for (bool flip : {false, true}) {
    TestGame g({{"sprites/white.svg", square()}, {"sprites/q.svg", quadrants()}});
    g.load(maskScene({}));
    auto* sr = g.get<SpriteRenderer>("Masked");
    sr->setSprite(std::static_pointer_cast<Sprite>(
        g.engine().resources().loadAsset(AssetKind::Sprite, "sprites/q.svg", nullptr)));
    // White leaves the picture's own colours alone; the tint from the scene would alter all four
    // quadrants.
    sr->setColor({1, 1, 1, 1});
    sr->setFlipX(flip);
    g.run(1);
    const Image& im = *g.get<RenderProbe>("Cam")->image;
    const Rgba red = rgba(255, 0, 0), green = rgba(0, 255, 0), blue = rgba(0, 0, 255), white = rgba(255, 255, 255);
    // The sampled points are 20 px off the centre both ways, 28.3 px away and so inside the 40 px
    // radius. The flip swaps left and right within the same place, so red and green trade sides,
    // as do blue and white.
    EXPECT_EQ(at(im, 30, 30), flip ? green : red);
    EXPECT_EQ(at(im, 70, 30), flip ? red : green);
    EXPECT_EQ(at(im, 30, 70), flip ? white : blue);
    EXPECT_EQ(at(im, 70, 70), flip ? blue : white);
    EXPECT_EQ(at(im, 5, 5), kBlack);
  }
}

TEST(SpriteMask, CutPiecesLeaveNoGapsAcrossTheWholeTarget) {
  // A turned, stretched ellipse (semi-axes 40 and 25 px, 10 degrees): every pixel clearly
  // outside it or clearly inside it shows exactly what the interaction asks for.
  for (const char* interaction : {"VisibleInsideMask", "VisibleOutsideMask"}) {
    TestGame g({{"sprites/white.svg", square()}});
    MaskScene s;
    s.interaction = interaction;
    g.load(maskScene(s));
    // Overrides the uniform scale from the scene: 1.6 and 1.0 units at 50 px per unit give the
    // semi-axes of 40 and 25 px.
    g.obj("Mask")->setLocalScale({1.6f, 1.0f, 1});
    g.obj("Mask")->setLocalEulerAngles({0, 0, 10});
    g.run(1);
    const Image& im = *g.get<RenderProbe>("Cam")->image;
    const bool inside = std::string(interaction) == "VisibleInsideMask";
    const float c = std::cos(10 * 3.14159265f / 180), sn = std::sin(10 * 3.14159265f / 180);
    int checked = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const float dx = x + 0.5f - 50, dy = y + 0.5f - 50;
        // Turns the pixel's centre back by 10 degrees into the ellipse's own axes and divides by
        // the semi-axes, so e is 1 on the edge. Pixel (79, 50) has dx = 29.5 and dy = 0.5, giving
        // u = 0.73, v = -0.19 and e = 0.75: inside.
        const float u = (dx * c + dy * sn) / 40, v = (-dx * sn + dy * c) / 25;
        const float e = std::sqrt(u * u + v * v);
        if (e > 0.95f && e < 1.05f) continue;
        const bool shown = (e < 1) == inside;
        ASSERT_EQ(at(im, x, y), shown ? kMasked : kBlack) << interaction << " at " << x << ", " << y;
        ++checked;
      }
    // The skipped ring has an area of about pi * 40 * 25 * (1.05² - 0.95²) = 628 px, which leaves
    // some 9370 of the 10000. The limit makes sure that the loop did not pass by skipping nearly
    // everything.
    EXPECT_GT(checked, 9000);
  }
}

TEST(SpriteMask, OverlappingMasksDrawTheInsideOnceAndTheOutsideOfBoth) {
  // Two 40 px-radius masks centred 30 px left and right of the middle overlap in the middle.
  const std::string twoMasks = R"(,
    {"name": "Mask2", "position": [0.6, 0], "scale": 1.6, "components": [
      {"type": "SpriteMask", "sprite": "sprites/white.svg"}]})";
  for (const char* interaction : {"VisibleInsideMask", "VisibleOutsideMask"}) {
    TestGame g({{"sprites/white.svg", square()}});
    MaskScene s;
    s.interaction = interaction;
    s.extra = twoMasks;
    g.load(maskScene(s));
    g.obj("Mask")->setLocalPosition({-0.6f, 0, 0});
    // Half transparency makes double drawing visible: white over black gives 128 once, but a
    // second layer on top would give about 191.
    g.get<SpriteRenderer>("Masked")->setColor({1, 1, 1, 0.5f});
    g.run(1);
    const Image& im = *g.get<RenderProbe>("Cam")->image;
    // The masks are centred at x = 20 and x = 80 with a radius of 40, so they overlap from 40 to
    // 60 on the middle row. 5 is in the left mask alone, 95 in the right one alone and 50 in both.
    const Rgba left = at(im, 5, 50), middle = at(im, 50, 50), right = at(im, 95, 50);
    // (50, 95) is 30 px across and 45 px up from either centre, about 54 px away, so it is outside
    // both masks.
    const Rgba top = at(im, 50, 95);
    if (std::string(interaction) == "VisibleInsideMask") {
      EXPECT_EQ(left, rgba(128, 128, 128));
      EXPECT_EQ(middle, left) << "the overlap is drawn once";
      EXPECT_EQ(right, left);
      EXPECT_EQ(top, kBlack);
    } else {
      // A pixel in just one of the masks is hidden as well: a drawing shown outside masks must be
      // outside all of them, not merely outside one.
      EXPECT_EQ(left, kBlack);
      EXPECT_EQ(middle, kBlack);
      EXPECT_EQ(right, kBlack);
      EXPECT_EQ(top, rgba(128, 128, 128));
    }
  }
}

}  // namespace hs::test
