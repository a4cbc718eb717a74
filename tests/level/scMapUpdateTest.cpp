#include <gtest/gtest.h>

#include <string>

#include "common/ColorMath.h"
#include "level/scGameController.h"
#include "level/scMapUpdate.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/Engine.h"
#include "platform/TestScene.h"
#include "platform/scene/TypeRegistry.h"

namespace hs::test {

/// Sits beside the map camera: counts its renders and notes, in each frame step, whether the
/// camera is on and what the characters would read from the level state's map image.
class MapProbe : public Behaviour {
  HS_COMPONENT(MapProbe)
 public:
  int renders = 0;
  std::vector<bool> cameraOnInUpdate;
  const Image* heldInUpdate = nullptr;
  int watchX = 0, watchY = 0;
  Color seenInUpdate;

  void update() override {
    cameraOnInUpdate.push_back(gameObject().getComponent<Camera>()->enabled());
    auto* state = find("ScriptHolder")->getComponent<scGameController>();
    heldInUpdate = state->mapTexture.get();
    if (heldInUpdate) seenInUpdate = heldInUpdate->getPixel(watchX, watchY);
  }
  void onPostRender(Camera&) override { ++renders; }
};
HS_REGISTER(MapProbe)

namespace {

const std::string kWhiteSquare =  // one world unit at 100 px per unit
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
    "<rect width='100' height='100' fill='#ffffff'/></svg>";

constexpr const char* kBuild =
    R"({"scenes": ["scenes/level.json"], "drawingLayers": ["Background", "Default", "Terrain"]})";

// 720 px over 10 world units: 72 px per unit, the world origin at pixel (640, 360).
// The terrain square at (2, 1) covers pixels x 748..819, y 396..467. The decoration has the
// same colour but lies on a layer the map camera leaves out.
constexpr const char* kLevel = R"({"objects": [
  {"name": "ScriptHolder", "components": [{"type": "scGameController", "numberOfStars": 1}]},
  {"name": "Camera_map", "position": [0, 0, -10], "components": [
    {"type": "Camera", "enabled": false, "drawingLayers": ["Terrain"], "backgroundColor": "#102030"},
    {"type": "scMapUpdate"}, {"type": "MapProbe"}]},
  {"name": "Terrain", "position": [2, 1], "components": [
    {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#3366CCFF", "sortingLayer": "Terrain"}]},
  {"name": "Corner", "position": [-8.9, -5], "components": [
    {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#3366CCFF", "sortingLayer": "Terrain"}]},
  {"name": "Decoration", "position": [-2, 1], "components": [
    {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#3366CCFF", "sortingLayer": "Background"}]}]})";

constexpr Color kTerrain = Color::fromBytes(0x33, 0x66, 0xCC, 0xFF);
constexpr Color kClear = Color::fromBytes(0x10, 0x20, 0x30, 0xFF);

struct MapLevel {
  TestGame game{{{"build.json", kBuild}, {"scenes/level.json", kLevel}, {"sprites/white.svg", kWhiteSquare}}};
  scMapUpdate* map = nullptr;
  Camera* camera = nullptr;
  MapProbe* probe = nullptr;
  scGameController* state = nullptr;

  MapLevel() {
    std::string err;
    EXPECT_TRUE(game.engine().loadSceneNow(0, &err)) << err;
    map = game.get<scMapUpdate>("Camera_map");
    camera = game.get<Camera>("Camera_map");
    probe = game.get<MapProbe>("Camera_map");
    state = game.get<scGameController>("ScriptHolder");
  }
  Color at(int x, int y) const { return map->map_texture->getPixel(x, y); }
};

TEST(scMapUpdate, CapturesInTheFirstFrameThenSwitchesTheCameraOff) {
  MapLevel lv;
  ASSERT_FALSE(lv.camera->enabled());
  lv.game.run(1);
  ASSERT_EQ(lv.probe->cameraOnInUpdate.size(), 1u);
  EXPECT_TRUE(lv.probe->cameraOnInUpdate[0]);
  // During the first frame step the characters still read the level state's placeholder.
  EXPECT_NE(lv.probe->heldInUpdate, nullptr);
  EXPECT_NE(lv.probe->heldInUpdate, lv.map->map_texture.get());
  EXPECT_EQ(lv.probe->renders, 1);
  EXPECT_FALSE(lv.camera->enabled());
  EXPECT_EQ(lv.state->mapTexture.get(), lv.map->map_texture.get());

  const Image& im = *lv.map->map_texture.get();
  EXPECT_EQ(im.width(), 1280);
  EXPECT_EQ(im.height(), 720);
  EXPECT_EQ(im.edgeMode(), EdgeMode::Clamp);
  ASSERT_TRUE(lv.map->map_render);
  EXPECT_EQ(lv.camera->targetTexture(), lv.map->map_render.get());
  EXPECT_EQ(lv.map->map_render->width(), 1280);
  EXPECT_EQ(lv.map->map_render->height(), 720);
  EXPECT_FALSE(lv.map->map_render->hasPixels()) << "between captures the image alone holds the map";

  lv.game.run(3);
  EXPECT_EQ(lv.probe->renders, 1);  // on demand only
  EXPECT_EQ(lv.probe->cameraOnInUpdate, (std::vector<bool>{true, false, false, false}));
}

// A capture takes the memory of the view's composed picture (the two never live at once): the
// map comes out as a capture into fresh pixels does, and the view draws its picture again, so
// the screen does not change.
TEST(scMapUpdate, ACaptureBesideAComposedViewLeavesMapAndScreenAsTheyWere) {
  std::string level = kLevel;
  level.insert(level.rfind("]}"), R"(,
  {"name": "Camera_view", "position": [0, 0, -10], "components": [
    {"type": "Camera", "depth": 1, "backgroundColor": "#E0E0D0"}]})");
  TestGame game{{{"build.json", kBuild}, {"scenes/level.json", level}, {"sprites/white.svg", kWhiteSquare}}};
  std::string err;
  ASSERT_TRUE(game.engine().loadSceneNow(0, &err)) << err;
  auto* map = game.get<scMapUpdate>("Camera_map");
  GraphicsDevice& g = game.engine().graphics();
  const int w = g.width(), h = g.height();
  auto screen = [&] {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
    EXPECT_TRUE(g.readPixels({0, 0, w, h}, px.data()));
    return px;
  };
  auto mapPixels = [&] {
    const std::uint8_t* px = map->map_texture->data();
    return std::vector<std::uint8_t>(px, px + static_cast<size_t>(w) * h * 4);
  };
  game.run(4);  // the view's back drawings are composed by now
  const auto firstMap = mapPixels();
  const auto before = screen();
  // A presented screen keeps nothing a frame may count on: wipe it, so a frame that drew
  // less than all of it shows.
  auto frame = [&] {
    g.setTarget(nullptr);
    g.clear(Color(0, 0, 0, 1));
    game.run(1);
    return screen();
  };
  for (int capture = 0; capture < 2; ++capture) {
    map->UpdateMap();
    EXPECT_EQ(frame(), before) << "the frame of capture " << capture;
    EXPECT_EQ(mapPixels(), firstMap) << "capture " << capture;
    EXPECT_EQ(frame(), before) << "after capture " << capture;
    EXPECT_EQ(frame(), before) << "after capture " << capture;
  }
}

TEST(scMapUpdate, TerrainReadsBackInItsExactColourAtItsScreenPixels) {
  MapLevel lv;
  lv.game.run(1);
  const Vec3 centre = lv.camera->worldToScreenPoint({2, 1, 0});
  EXPECT_TRUE(colorsEqual(lv.at(static_cast<int>(centre.x), static_cast<int>(centre.y)), kTerrain));
  struct Case {
    int x, y;
    Color want;
  } cases[] = {
      {784, 432, kTerrain}, {749, 397, kTerrain}, {818, 466, kTerrain},  // inside the square
      {744, 432, kClear},   {824, 432, kClear},   {784, 392, kClear},   {784, 472, kClear},
      {496, 432, kClear},  // the decoration, on a layer the map camera does not draw
  };
  for (const Case& c : cases)
    EXPECT_TRUE(colorsEqual(lv.at(c.x, c.y), c.want)) << c.x << ", " << c.y;
}

TEST(scMapUpdate, ReadsOutsideTheMapGiveTheNearestEdgePixel) {
  MapLevel lv;
  lv.game.run(1);
  // The corner square covers the bottom-left pixels; the other edges hold the clear colour.
  struct Case {
    int x, y, edgeX, edgeY;
    Color want;
  } cases[] = {
      {-5, 10, 0, 10, kTerrain},      {10, -7, 10, 0, kTerrain},    {-3, -3, 0, 0, kTerrain},
      {1300, 10, 1279, 10, kClear},   {10, 900, 10, 719, kClear},   {-40, 600, 0, 600, kClear},
      {2000, 2000, 1279, 719, kClear},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(colorsEqual(lv.at(c.x, c.y), c.want)) << c.x << ", " << c.y;
    EXPECT_TRUE(colorsEqual(lv.at(c.x, c.y), lv.at(c.edgeX, c.edgeY))) << c.x << ", " << c.y;
  }
}

TEST(scMapUpdate, TwoRequestsInOneFrameGiveOneCaptureIntoTheSameImage) {
  MapLevel lv;
  lv.game.run(2);
  const Image* image = lv.map->map_texture.get();
  lv.probe->watchX = 784 - 4 * 72;  // where the terrain moves to
  lv.probe->watchY = 432;
  ASSERT_TRUE(colorsEqual(lv.at(lv.probe->watchX, 432), kClear));

  lv.game.obj("Terrain")->setPosition({-2, 1, 0});
  lv.map->UpdateMap();
  lv.map->UpdateMap();
  EXPECT_TRUE(lv.camera->enabled());
  lv.game.run(1);
  EXPECT_EQ(lv.probe->renders, 2);
  EXPECT_FALSE(lv.camera->enabled());
  // The frame step of the requesting frame still saw the old pixels; the new ones come after.
  EXPECT_TRUE(colorsEqual(lv.probe->seenInUpdate, kClear));
  EXPECT_EQ(lv.map->map_texture.get(), image);
  EXPECT_EQ(lv.state->mapTexture.get(), image);
  EXPECT_TRUE(colorsEqual(lv.at(784 - 4 * 72, 432), kTerrain));
  EXPECT_TRUE(colorsEqual(lv.at(784, 432), kClear));
  lv.game.run(2);
  EXPECT_EQ(lv.probe->renders, 2);
}

// The headless screen cannot change size, so the size check is driven through resizeTo,
// which the frame step calls with the screen's size.
TEST(scMapUpdate, ASizeChangeRecreatesTheImagesAndRecaptures) {
  MapLevel lv;
  lv.game.run(1);
  const Image* first = lv.map->map_texture.get();
  EXPECT_FALSE(lv.map->resizeTo(1280, 720));  // same size: nothing to do
  EXPECT_FALSE(lv.map->resizeTo(0, 0));       // a minimised window keeps the images
  EXPECT_EQ(lv.map->map_texture.get(), first);
  EXPECT_FALSE(lv.camera->enabled());

  ASSERT_TRUE(lv.map->resizeTo(320, 180));
  EXPECT_EQ(lv.map->map_texture->width(), 320);
  EXPECT_EQ(lv.map->map_texture->height(), 180);
  EXPECT_EQ(lv.map->map_texture->edgeMode(), EdgeMode::Clamp);
  EXPECT_EQ(lv.map->map_render->width(), 320);
  EXPECT_EQ(lv.map->map_render->height(), 180);
  EXPECT_EQ(lv.camera->targetTexture(), lv.map->map_render.get());
  EXPECT_TRUE(lv.camera->enabled());
  EXPECT_EQ(lv.state->mapTexture.get(), first);  // until the capture hands over the new one
  EXPECT_FALSE(lv.map->resizeTo(320, 180));

  // The next frame step finds the screen at 1280 x 720 again and follows it.
  lv.game.run(1);
  EXPECT_EQ(lv.probe->renders, 2);
  EXPECT_FALSE(lv.camera->enabled());
  ASSERT_EQ(lv.map->map_texture->width(), 1280);
  EXPECT_EQ(lv.map->map_texture->height(), 720);
  EXPECT_NE(lv.map->map_texture.get(), first);
  EXPECT_EQ(lv.state->mapTexture.get(), lv.map->map_texture.get());
  EXPECT_EQ(lv.camera->targetTexture(), lv.map->map_render.get());
  EXPECT_TRUE(colorsEqual(lv.at(784, 432), kTerrain));
  EXPECT_TRUE(colorsEqual(lv.at(700, 432), kClear));
}

}  // namespace
}  // namespace hs::test
