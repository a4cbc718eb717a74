// The prototype level state (stars, completion), the drawer slide and the map capture, on
// small scenes; the last tests run a level built through LevelLoader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ColorMath.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/TestScene.h"
#include "platform/scene/TypeRegistry.h"
#include "prototype/DrawerController.h"
#include "prototype/GameController.h"
#include "prototype/MapUpdate.h"
#include "prototype/PrototypeLevelFixture.h"

namespace hs::test {

/// Beside the prototype map camera: counts its renders per frame.
class ProtoMapProbe : public Behaviour {
  HS_COMPONENT(ProtoMapProbe)
 public:
  int renders = 0;
  void onPostRender(Camera&) override { ++renders; }
};
HS_REGISTER(ProtoMapProbe)

namespace {

int countLines(Engine& e, const std::string& line) {
  int n = 0;
  for (const std::string& l : e.log().lines()) n += l == line;
  return n;
}

// --- GameController ---

TEST(PrototypeGameController, StartMakesAScreenSizedPlaceholderAndFindsTheMapCapture) {
  TestGame g;
  g.load(R"({"objects": [
    {"name": "ScriptHolder", "components": [{"type": "GameController", "numberOfStars": 1}]},
    {"name": "Camera_map", "components": [{"type": "Camera", "enabled": false}, {"type": "MapUpdate"}]}]})");
  GameController& gc = *g.get<GameController>("ScriptHolder");
  // Made when the behaviour is created, bound to the engine it builds into.
  EXPECT_EQ(gc.levelLoader.engine(), &g.engine());
  g.run(1);
  EXPECT_EQ(gc.mapUpdate.get(), g.get<MapUpdate>("Camera_map"));
  ASSERT_TRUE(gc.mapTexture);
  EXPECT_EQ(gc.mapTexture->width(), g.engine().screenWidth());
  EXPECT_EQ(gc.mapTexture->height(), g.engine().screenHeight());
}

TEST(PrototypeGameController, FinishesOnEveryFrameTheCountsAreEqual) {
  struct Case {
    int numberOfStars, starsCaught;
    bool finished;
  } cases[] = {
      {0, 0, true},   // a level without characters is finished at once
      {2, 0, false},
      {2, 1, false},
      {2, 2, true},
      {2, 3, false},  // equality only: a count past the total never finishes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.starsCaught) + " of " + std::to_string(c.numberOfStars));
    TestGame g;
    g.engine().log().setSink([](Log::Level, const std::string&) {});
    g.load(R"({"objects": [{"name": "ScriptHolder", "components": [{"type": "GameController", "numberOfStars": )" +
           std::to_string(c.numberOfStars) + R"(, "starsCaught": )" + std::to_string(c.starsCaught) + "}]}]}");
    g.run(3);
    EXPECT_EQ(g.get<GameController>("ScriptHolder")->levelFinished, c.finished);
    // No latch: one line per frame for as long as the counts agree.
    EXPECT_EQ(countLines(g.engine(), "Level Finished!!!"), c.finished ? 3 : 0);
  }
}

TEST(PrototypeGameController, StarsCaughtLaterFinishInTheFrameTheCountMeets) {
  TestGame g;
  g.engine().log().setSink([](Log::Level, const std::string&) {});
  g.load(R"({"objects": [{"name": "ScriptHolder", "components": [{"type": "GameController", "numberOfStars": 2}]}]})");
  GameController& gc = *g.get<GameController>("ScriptHolder");
  g.run(2);
  gc.starsCaught = 1;
  g.run(1);
  EXPECT_FALSE(gc.levelFinished);
  gc.starsCaught = 2;
  g.run(1);
  EXPECT_TRUE(gc.levelFinished);
  // Nothing else ends a prototype level: a count that moves on leaves the flag as it is.
  gc.starsCaught = 3;
  g.run(2);
  EXPECT_TRUE(gc.levelFinished);
  EXPECT_EQ(countLines(g.engine(), "Level Finished!!!"), 1);
}

// --- DrawerController ---

// A resting drawer at the shown height, its button at x 7.5 above it.
struct DrawerScene {
  TestGame g;
  DrawerController* dc = nullptr;
  GameObject* drawer = nullptr;
  GameObject* button = nullptr;
  explicit DrawerScene(const std::string& extra = "") {
    g.load(R"({"objects": [
      {"name": "Drawer", "position": [0, -2.9]},
      {"name": "Button", "position": [7.5, -0.6]},
      {"name": "Ctl", "components": [{"type": "DrawerController", "drawer": "Drawer", "drawerButton": "Button",
        "buttonPosition": [7.5, 0], "transitionFinished": true)" +
           extra + "}]}]}");
    dc = g.get<DrawerController>("Ctl");
    drawer = g.obj("Drawer");
    button = g.obj("Button");
  }
};

struct SlideRow {
  int frame;
  float drawerY, buttonY, angle, scale;
};

void expectSlide(DrawerScene& s, const std::vector<SlideRow>& rows) {
  int frame = 0;
  for (const SlideRow& r : rows) {
    s.g.run(r.frame - frame);
    frame = r.frame;
    SCOPED_TRACE("frame " + std::to_string(r.frame));
    EXPECT_NEAR(s.drawer->position().y, r.drawerY, 1e-3f);
    EXPECT_NEAR(s.drawer->position().x, 0, 1e-6f);
    EXPECT_NEAR(s.button->position().y, r.buttonY, 1e-3f);
    EXPECT_NEAR(s.button->position().x, 7.5f, 1e-6f);
    EXPECT_NEAR(s.button->localEulerAngles().z, r.angle, 0.05f);
    EXPECT_NEAR(s.button->localScale().x, r.scale, 1e-3f);
    EXPECT_NEAR(s.button->localScale().y, r.scale, 1e-3f);
    EXPECT_EQ(s.button->localScale().z, 0);
  }
}

TEST(PrototypeDrawer, HideSlidesDownWhileTheButtonTurnsAndShrinksInTheFirstTwoTenths) {
  DrawerScene s;
  s.dc->Hide();
  expectSlide(s, {
                     {3, -3.8333f, -1.5333f, 135, 0.925f},
                     {9, -5.7f, -3.4f, 45, 0.775f},
                     {12, -6.6333f, -3.92f, 0, 0.7f},  // below -6.1 the button rests at -3.92
                     {15, -7.5667f, -3.92f, 0, 0.7f},
                     {18, -8.5f, -3.92f, 0, 0.7f},
                 });
  EXPECT_TRUE(s.dc->transitionFinished);  // 18 steps of 1/60 reach 0.3
}

TEST(PrototypeDrawer, ShowSlidesUpAndTheButtonWaitsUntilTimeOverTwoPointSeven) {
  DrawerScene s(R"(, "hidden": true)");
  s.drawer->setPosition({0, -8.5f, 0});
  s.dc->Show();
  expectSlide(s, {
                     {3, -7.5667f, -3.92f, 0, 0.7f},
                     {6, -6.6333f, -3.92f, 0, 0.7f},  // t 0.1 is still before 0.3 / 2.7
                     {9, -5.7f, -3.4f, 37.06f, 0.7618f},
                     {15, -3.8333f, -1.5333f, 132.35f, 0.9206f},
                     {18, -2.9f, -0.6f, 180, 1},
                 });
  EXPECT_TRUE(s.dc->transitionFinished);
  EXPECT_FALSE(s.dc->hidden);
}

TEST(PrototypeDrawer, AFinishedSlideLeavesDrawerAndButtonAlone) {
  DrawerScene s;
  s.dc->Hide();
  s.g.run(18);
  ASSERT_TRUE(s.dc->transitionFinished);
  s.drawer->setPosition({1, 2, 0});
  s.button->setPosition({3, 4, 0});
  s.g.run(5);
  EXPECT_EQ(s.drawer->position(), Vec3(1, 2, 0));
  EXPECT_EQ(s.button->position(), Vec3(3, 4, 0));
  EXPECT_NEAR(s.dc->transitionTimer, 0.3f, 1e-4f);
}

TEST(PrototypeDrawer, ANewSlideMidwayJumpsToItsOwnStart) {
  DrawerScene s;
  s.dc->Hide();
  s.g.run(6);
  EXPECT_NEAR(s.drawer->position().y, -4.7667f, 1e-3f);
  s.dc->Show();
  s.g.run(1);
  // No smooth reversal: one step up from the hidden height, not from -4.77.
  EXPECT_NEAR(s.drawer->position().y, -8.5f + 5.6f / 18, 1e-3f);
}

TEST(PrototypeDrawer, ATimerAlreadyAtItsEndPutsTheDrawerThereInOneFrame) {
  // How the level builder starts the drawer hidden without a visible slide.
  DrawerScene s(R"(, "hidden": true)");
  s.dc->transitionFinished = false;
  s.dc->transitionTimer = s.dc->transitionTime;
  s.g.run(1);
  EXPECT_FLOAT_EQ(s.drawer->position().y, -8.5f);
  EXPECT_FLOAT_EQ(s.button->position().y, -3.92f);
  EXPECT_TRUE(s.dc->transitionFinished);
}

TEST(PrototypeDrawer, TheButtonRidesAboveTheDrawerOnlyAboveMinusSixPointOne) {
  struct Case {
    float drawerY, buttonY;
  } cases[] = {{-6.1f, -3.92f}, {-6.0f, -3.7f}, {-8.5f, -3.92f}, {-2.9f, -0.6f}, {-6.2f, -3.92f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawerY);
    DrawerScene s;
    // Both ends at the same height: the slide stands exactly there.
    s.dc->position_hidden = s.dc->position_unhidden = c.drawerY;
    s.dc->Hide();
    s.g.run(1);
    EXPECT_EQ(s.drawer->position().y, c.drawerY);
    EXPECT_NEAR(s.dc->buttonPosition.y, c.buttonY, 1e-5f);
    EXPECT_NEAR(s.button->position().y, c.buttonY, 1e-5f);
  }
}

// --- MapUpdate ---

const std::string kWhiteSquare =  // one world unit at 100 px per unit
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
    "<rect width='100' height='100' fill='#ffffff'/></svg>";

// The map camera sees layer 9 only. The terrain square at (2, 1) covers pixels x 748..819,
// y 396..467; the decoration of the same colour lies on layer 0.
struct MapScene {
  TestGame g{{{"sprites/white.svg", kWhiteSquare}}};
  MapUpdate* map = nullptr;
  Camera* camera = nullptr;
  ProtoMapProbe* probe = nullptr;
  GameController* state = nullptr;
  MapScene() {
    g.load(R"({"objects": [
      {"name": "ScriptHolder", "components": [{"type": "GameController", "numberOfStars": 1}]},
      {"name": "Camera_map", "position": [0, 0, -10], "components": [
        {"type": "Camera", "enabled": false, "cullingMask": 512, "backgroundColor": "#102030"},
        {"type": "MapUpdate"}, {"type": "ProtoMapProbe"}]},
      {"name": "Terrain", "layer": 9, "position": [2, 1], "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#3366CC"}]},
      {"name": "Decoration", "position": [-2, 1], "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/white.svg", "color": "#3366CC"}]}]})");
    map = g.get<MapUpdate>("Camera_map");
    camera = g.get<Camera>("Camera_map");
    probe = g.get<ProtoMapProbe>("Camera_map");
    state = g.get<GameController>("ScriptHolder");
  }
  Color at(int x, int y) const { return state->mapTexture->getPixel(x, y); }
};

constexpr Color kTerrain = Color::fromBytes(0x33, 0x66, 0xCC);
constexpr Color kClear = Color::fromBytes(0x10, 0x20, 0x30);

TEST(PrototypeMapUpdate, CapturesOnceAtStartAndHandsTheImageToTheLevelState) {
  MapScene s;
  s.g.run(1);
  EXPECT_EQ(s.probe->renders, 1);
  EXPECT_FALSE(s.camera->enabled());
  ASSERT_TRUE(s.map->map_texture);
  EXPECT_EQ(s.state->mapTexture.get(), s.map->map_texture.get());
  EXPECT_EQ(s.map->map_texture->width(), 1280);
  EXPECT_EQ(s.map->map_texture->height(), 720);
  ASSERT_TRUE(s.map->map_render);
  EXPECT_EQ(s.camera->targetTexture(), s.map->map_render.get());
  EXPECT_EQ(s.map->map_render->width(), 1280);
  EXPECT_EQ(s.map->map_render->height(), 720);
  EXPECT_EQ(s.map->gameController.get(), s.state);

  struct Case {
    int x, y;
    Color want;
  } cases[] = {
      {784, 432, kTerrain}, {749, 397, kTerrain}, {818, 466, kTerrain},
      {744, 432, kClear},   {824, 432, kClear},   {784, 392, kClear}, {784, 472, kClear},
      {496, 432, kClear},  // the decoration: not a layer of the map camera
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_TRUE(colorsEqual(s.at(c.x, c.y), c.want));
  }
  s.g.run(3);
  EXPECT_EQ(s.probe->renders, 1);  // only on request
}

TEST(PrototypeMapUpdate, ARequestRecapturesInItsFrameAndTwoRequestsGiveOneCapture) {
  MapScene s;
  s.g.run(2);
  // Moved terrain is not seen until a capture is asked for.
  s.g.obj("Terrain")->setPosition({-2, -2, 0});
  s.g.run(1);
  EXPECT_TRUE(colorsEqual(s.at(784, 432), kTerrain));
  s.map->UpdateMap();
  s.map->UpdateMap();
  EXPECT_TRUE(s.camera->enabled());
  s.g.run(1);
  EXPECT_EQ(s.probe->renders, 2);
  EXPECT_FALSE(s.camera->enabled());
  EXPECT_TRUE(colorsEqual(s.at(784, 432), kClear));
  EXPECT_TRUE(colorsEqual(s.at(640 - 144, 360 - 144), kTerrain));
  // The same image object is refilled, so what the characters hold stays current.
  EXPECT_EQ(s.state->mapTexture.get(), s.map->map_texture.get());
}

// --- a built level ---

TEST(PrototypeBuiltLevel, TheFirstFrameBuildsPrimesAndCapturesTheLevel) {
  ProtoLevel lv({{{{-4, 0}, "#3366CC", {-4, 3}}, {{4, 0}, "#CC3333", {4, 3}}}});
  lv.run(1);
  EXPECT_EQ(lv.state().numberOfStars, 2);
  // The builder left the timer at its end: the drawer stands hidden after the first frame.
  GameObject* drawer = lv.engine().find("drawer");
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(lv.drawer().drawer.get(), drawer);
  EXPECT_FLOAT_EQ(drawer->position().y, -8.5f);
  EXPECT_TRUE(lv.drawer().transitionFinished);
  EXPECT_TRUE(lv.drawer().hidden);
  // The capture of the first frame saw the background drawn by the builder.
  const Image& map = *lv.state().mapTexture.get();
  EXPECT_TRUE(colorsEqual(map.getPixel(640 - 4 * 72, 100), Color::fromBytes(0x33, 0x66, 0xCC)));
  EXPECT_TRUE(colorsEqual(map.getPixel(640 + 4 * 72, 100), Color::fromBytes(0xCC, 0x33, 0x33)));
  EXPECT_TRUE(colorsEqual(map.getPixel(640, 100), Color(0, 0, 0, 1)));
}

TEST(PrototypeBuiltLevel, EachCaughtStarCountsAndTheLastFinishesTheLevel) {
  ProtoLevel lv({{{{-4, 0}, "#3366CC", {-4, 3}}, {{4, 0}, "#CC3333", {4, 3}}}, 0});
  lv.run(2);
  EXPECT_EQ(lv.state().starsCaught, 0);
  // Touching another character's star does nothing.
  lv.player(0).position = {4, 3};
  lv.run(2);
  EXPECT_FALSE(lv.player(0).caughtStar);
  lv.player(0).position = {-4, 3};
  lv.run(2);
  EXPECT_TRUE(lv.player(0).caughtStar);
  EXPECT_EQ(lv.state().starsCaught, 1);
  EXPECT_FALSE(lv.state().levelFinished);
  lv.player(1).position = {4, 3};
  lv.run(2);
  EXPECT_EQ(lv.state().starsCaught, 2);
  EXPECT_TRUE(lv.state().levelFinished);
  EXPECT_GE(lv.logCount("Level Finished!!!"), 1);
}

TEST(PrototypeBuiltLevel, ACharacterBuiltOnItsStarCatchesItInTheFirstFrame) {
  // The contact begins in the physics step of the frame that builds the level, before the
  // character's behaviour has started.
  ProtoLevel lv({{{{-4, 0}, "#3366CC", {-4, 0}}, {{4, 0}, "#CC3333", {4, 3}}}, 0});
  lv.run(2);
  EXPECT_TRUE(lv.player(0).caughtStar);
  EXPECT_EQ(lv.state().starsCaught, 1);
  EXPECT_FALSE(lv.player(1).caughtStar);
}

}  // namespace
}  // namespace hs::test
