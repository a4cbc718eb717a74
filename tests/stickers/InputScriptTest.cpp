/*
 * Drives the sticker input script through simulated touches in a small two-character level and
 * checks what becomes of the stickers, the drawer, the undo history and the map capture. Each test
 * builds its own level from scene text, sends touches in world coordinates that are converted to
 * screen points, and runs frames so the scripts react. A sticker is touched in the drawer, held
 * above the finger and let go; it is then accepted and animated into terrain, refused and left on
 * the level, or sent home. Undo is called directly on the script. Character flags, positions and
 * caught stars are mostly written by hand, so order matters: set the state first, then run the
 * frame that reads it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "common/ColorMath.h"
#include "level/scGameController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/physics/CircleCollider.h"
#include "platform/Engine.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/TestScene.h"
#include "platform/scene/TypeRegistry.h"
#include "stickers/StickerScript.h"
#include "stickers/scDrawerController.h"
#include "stickers/scInputScript.h"

namespace hs::test {
namespace {

/// Beside the map camera, after "ScriptHolder": notes in each frame whether the camera is on
/// and whether sticker A has become terrain.
class InputMapProbe : public Behaviour {
  // Both lists get one entry per update, so the same index in each means the same frame. `aPlaced`
  // gets false when A cannot be found, which keeps the two in step.
  HS_COMPONENT(InputMapProbe)
 public:
  std::vector<bool> cameraOn, aPlaced;
  void update() override {
    cameraOn.push_back(gameObject().getComponent<Camera>()->enabled());
    GameObject* a = find("A");
    aPlaced.push_back(a && a->getComponent<StickerScript>()->isPlaced);
  }
};
// The scene text names this type as a string, so it has to be registered before a level is loaded.
HS_REGISTER(InputMapProbe)

std::string stickerJson(const char* name, float x) {
  // The position is local to the parent: x = -3 under the drawer at y = -2.9 gives a world
  // position of (-3, -3.4). The red of 0.9 differs from the other channels so the colour checks
  // can tell that tinting leaves it alone. The border must stay the first child, because
  // `borderSr` takes child 0.
  return std::string(R"({"name": ")") + name + R"(", "tag": "sticker", "layer": 12, "position": [)" +
         std::to_string(x) + R"(, -0.5, 0], "components": [{"type": "SpriteRenderer", "color": [0.9, 1, 1, 1]},
     {"type": "BoxCollider", "size": [1, 1]}, {"type": "StickerScript"}],
     "children": [{"name": "border", "components": [{"type": "SpriteRenderer"}]}]})";
}

// `inputExtra` is pasted behind the last field of scInputScript, so it must be empty or begin with
// a comma. The drawer starts shown and at rest: its panel is at -2.9, its button at -0.6 and
// `transitionFinished` is true. The characters and their controller start disabled, and the tests
// set positions and flags themselves. ScriptHolder stands before Camera_map, and the probe relies
// on that order to see a placement in the frame it happens.
std::string levelScene(const std::string& inputExtra) {
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "ScriptHolder", "components": [
      {"type": "scGameController", "numberOfPlayers": 2, "numberOfStars": 5,
       "drawerController": "DrawerCtl"},
      {"type": "scPlayerController", "enabled": false, "gameController": "ScriptHolder",
       "numberOfPlayers": 2, "player": ["hero", "friend"]},
      {"type": "scInputScript", "gameController": "ScriptHolder", "playerController": "ScriptHolder",
       "view": "Main Camera", "bigShadow": "bigShadow", "cancelMark": "cancelMark",
       "dy1": 0.5, "dy2": 1.0)" + inputExtra + R"(}]},
    {"name": "Camera_map", "position": [0, 0, -10], "components": [
      {"type": "Camera", "enabled": false}, {"type": "scMapUpdate"}, {"type": "InputMapProbe"}]},
    {"name": "DrawerCtl", "components": [{"type": "scDrawerController", "drawer": "drawer",
       "drawerButton": "drawerButton", "transitionFinished": true, "buttonPosition": [6, 0]}]},
    {"name": "drawer", "position": [0, -2.9, 0], "children": [)" +
         stickerJson("A", -3) + "," + stickerJson("B", 3) + R"(]},
    {"name": "drawerButton", "tag": "Button_drawer", "position": [6, -0.6, 0],
     "components": [{"type": "BoxCollider", "size": [1, 1]}], "children": [{"name": "arrow"}]},
    {"name": "levelHolder"},
    {"name": "bigShadow", "active": false, "components": [{"type": "SpriteRenderer"}]},
    {"name": "cancelMark", "active": false},
    {"name": "hero", "tag": "Player", "position": [-5, 3, 0], "components": [
      {"type": "scPlayer", "enabled": false, "colStar": "star0", "playerColor": [1, 0, 0, 1]},
      {"type": "SpriteRenderer"}, {"type": "BoxCollider", "size": [0.5, 0.5]}]},
    {"name": "friend", "tag": "Player", "position": [5, 3, 0], "components": [
      {"type": "scPlayer", "enabled": false, "colStar": "star1", "playerColor": [0, 0, 1, 1]},
      {"type": "SpriteRenderer"}, {"type": "BoxCollider", "size": [0.5, 0.5]}]},
    {"name": "star0", "position": [-6, 4.5, 0], "components": [
      {"type": "SpriteRenderer"}, {"type": "CircleCollider", "radius": 0.2}]},
    {"name": "star1", "position": [6, 4.5, 0], "components": [
      {"type": "SpriteRenderer"}, {"type": "CircleCollider", "radius": 0.2}]}
  ]})";
}

// One freshly loaded level. The constructor runs a frame, so every test begins after the scripts
// have started. The accessors look their object up on each call and dereference the result without
// a check, so a wrong name crashes instead of failing an expectation.
struct Level {
  TestGame g;
  explicit Level(double dt = 1.0 / 60.0, const std::string& inputExtra = "") : g({}, dt) {
    g.load(levelScene(inputExtra));
    g.run(1);
  }
  scInputScript& in() { return *g.get<scInputScript>("ScriptHolder"); }
  scDrawerController& drawer() { return *g.get<scDrawerController>("DrawerCtl"); }
  scGameController& state() { return *g.get<scGameController>("ScriptHolder"); }
  // Active objects by name wherever they hang; inactive ones at the root by path.
  GameObject& o(const char* name) {
    // The engine search comes first because a sticker changes its parent when it is held, dropped
    // or returned, so a fixed path would soon be stale.
    GameObject* f = g.engine().find(name);
    return f ? *f : *g.obj(name);
  }
  StickerScript& info(const char* name) { return *o(name).getComponent<StickerScript>(); }
  SpriteRenderer& sr(const char* name) { return *o(name).getComponent<SpriteRenderer>(); }
  SpriteRenderer& borderSr(const char* name) {
    return *o(name).child(0)->getComponent<SpriteRenderer>();
  }
  scPlayer& player(const char* name) { return *o(name).getComponent<scPlayer>(); }
  InputCollector& touches() { return g.engine().inputSystem().collector(); }
  // Converts through the main camera as it is at the moment of the call. A drop animation zooms
  // that camera, so a point computed before it may not match the same world point during it.
  Vec2 px(Vec2 world) {
    const Vec3 s = g.engine().renderer().mainCamera()->worldToScreenPoint(Vec3(world.x, world.y, 0));
    return Vec2(s.x, s.y);
  }
  Vec2 at(const char* name) { return o(name).position().xy(); }
  // Each of these three helpers queues one touch event and then runs one frame, so two calls can
  // never land in the same frame. Tests that need simultaneous fingers use `touches()` directly
  // and run the frame themselves.
  void down(int id, Vec2 w) { touches().touchDown(id, px(w)), g.run(1); }
  void move(int id, Vec2 w) { touches().touchMove(id, px(w)), g.run(1); }
  void up(int id, Vec2 w) { touches().touchUp(id, px(w)), g.run(1); }
  // Takes a sticker from where it lies, drags it to `w` and lets go there.
  void drop(const char* name, Vec2 w) {
    // The start point is read at call time, so this works wherever the drawer slide has carried
    // the sticker. The whole gesture takes three frames, and the sticker ends up `dy1` = 0.5 above
    // `w`, not on it.
    down(0, at(name));
    move(0, w);
    up(0, w);
  }
  // At 1/60 s a frame, 40 frames are about 0.67 s. This also covers the drawer's 0.3 s slide and
  // the flight home.
  void settle() { g.run(40); }  // longer than the 0.52 s drop animation
  // Every history list and every character's lastPoses hold `n` entries.
  void expectHistory(std::size_t n) {
    EXPECT_EQ(in().stickersHistory.size(), n);
    // `caughtStarHistory` has one list per character, and each list grows by one entry per
    // accepted drop. If these lengths drifted apart, an undo would pair a sticker with the wrong
    // character state.
    ASSERT_EQ(in().caughtStarHistory.size(), 2u);
    for (auto& list : in().caughtStarHistory) EXPECT_EQ(list.size(), n);
    EXPECT_EQ(player("hero").lastPoses.size(), n);
    EXPECT_EQ(player("friend").lastPoses.size(), n);
  }
};

const Vec2 kClear{0, 1.5f};  // on the level, away from both characters

// The value -1 for `layer` is the empty state. Each accepted drop adds two to it, one drawing
// order for the border and one for the sticker, so the first sticker gets 1 and its border 0.
TEST(scInputScript, StartClearsTheIgnoreFlagAndSizesTheHistoryByTheCharacters) {
  Level lv(1.0 / 60.0, R"(, "ignorePlayerSticker": true)");
  // The stickers of the scene copied the scene-data value before it was cleared.
  EXPECT_TRUE(lv.info("A").ignorePlayerSticker);
  EXPECT_TRUE(lv.info("B").ignorePlayerSticker);
  EXPECT_FALSE(lv.in().ignorePlayerSticker);
  EXPECT_EQ(lv.in().numOfPlayers, 2);
  EXPECT_EQ(lv.in().caughtPlayersUndo.size(), 2u);
  lv.expectHistory(0);
  EXPECT_FALSE(lv.in().undoActive);
  EXPECT_EQ(lv.in().layer, -1);
}

// Being touched, showing the shadow and being picked up are three separate results. An accepted
// sticker that is still animating shows the shadow but is not picked up, while one that is out of
// the drawer can be taken again only if it was refused.
TEST(scInputScript, PickUpDependsOnTheStickerFlags) {
  struct Case {
    const char* what;
    bool outOfDrawer, touchingPlayer, isPlaced, isReturning, refused;
    bool picked, shadowShown;
  } cases[] = {
      {"resting in the drawer", false, false, false, false, false, true, true},
      {"refused on the level", true, true, false, false, true, true, true},
      {"refused, its character walked off", true, false, false, false, true, true, true},
      {"placed", false, false, true, false, false, false, false},
      {"flying back", false, false, false, true, false, false, false},
      {"accepted, still animating", true, false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv;
    StickerScript& s = lv.info("A");
    // The flags are written straight onto a sticker that otherwise still lies in the drawer, with
    // its collider on. That is why the touch finds it even in the "placed" row, whereas a sticker
    // placed by a real drop has its collider off.
    s.outOfDrawer = c.outOfDrawer;
    s.touchingPlayer = c.touchingPlayer;
    s.isPlaced = c.isPlaced;
    s.isReturning = c.isReturning;
    s.refused = c.refused;
    const Vec2 before = lv.at("A");
    lv.down(0, before);
    EXPECT_EQ(lv.in().sticker.get(), &lv.o("A"));  // touched, whatever its state
    EXPECT_EQ(lv.in().HoldingSticker, c.picked);
    EXPECT_EQ(lv.o("bigShadow").activeSelf(), c.shadowShown);
    if (c.picked) {
      EXPECT_EQ(lv.o("A").layer(), 12);
      EXPECT_EQ(lv.o("A").parent(), nullptr);  // detached while held
      // The held sticker is drawn one step above its own border, the same spacing it has in the
      // drawer (6 over 5) and on the level (1 over 0).
      EXPECT_EQ(lv.sr("A").sortingOrder(), 8);
      EXPECT_EQ(lv.borderSr("A").sortingOrder(), 7);
      // Already on the touch-down frame the sticker sits at its offset above the finger.
      EXPECT_NEAR(lv.at("A").y, before.y + 0.5f, 1e-3);
      // The stored position is the one from before the lift: A is touched at y = -3.4 and shown at
      // -2.9, but -3.4 is kept.
      EXPECT_EQ(lv.in().defaultStickerPosition, before);
    } else {
      EXPECT_EQ(lv.at("A"), before);
    }
  }
}

// Covers two ways of cancelling: the sticker never leaves the drawer, or it is taken out, which
// closes the drawer, and is then brought to the lower left corner, which opens it again.
TEST(scInputScript, ReleasedOverTheDrawerTheStickerFliesBackPoseByPose) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;  // finger points after the touch-down, the last one is the release
  } cases[] = {
      {"never lifted out", {{-2, -3.5f}}},
      {"out and back into the corner", {{-2, 2}, {-7.5f, -4.2f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv;
    lv.down(0, lv.at("A"));
    for (Vec2 p : c.path) lv.move(0, p);
    EXPECT_FALSE(lv.info("A").outOfDrawer);
    EXPECT_FALSE(lv.drawer().hidden);  // reopened by the corner, or never closed
    // The last path point was already sent as a move, so the release adds no movement of its own.
    lv.touches().touchUp(0, lv.px(c.path.back()));
    lv.g.run(1);
    GameObject& a = lv.o("A");
    ASSERT_EQ(a.parent(), &lv.o("drawer"));
    EXPECT_TRUE(lv.info("A").isReturning);
    // Measured relative to the drawer because the drawer may still be sliding open in the second
    // case, where a world position would mix both movements.
    const Vec3 first = a.localPosition();
    const Vec3 home(-3, -0.5f, 0);
    for (int k = 1; k <= 10; ++k) {
      lv.g.run(1);
      // Each frame covers a tenth of the way from where the flight began, so at k = 5 the sticker
      // is halfway and at k = 10 it is home. The steps are equal, not a fraction of what is left.
      // The `isReturning` flag is checked one frame after that.
      const Vec3 want = first + (home - first) * (0.1f * static_cast<float>(k));
      EXPECT_NEAR(a.localPosition().x, want.x, 1e-4) << k;
      EXPECT_NEAR(a.localPosition().y, want.y, 1e-4) << k;
    }
    lv.g.run(1);
    EXPECT_FALSE(lv.info("A").isReturning);
    EXPECT_EQ(a.localPosition(), home);
    EXPECT_EQ(a.layer(), 12);
    EXPECT_FALSE(lv.o("bigShadow").activeSelf());  // faded away: it touched nobody
    lv.expectHistory(0);
    // Pickable again right away.
    lv.down(1, lv.at("A"));
    EXPECT_TRUE(lv.in().HoldingSticker);
  }
}

TEST(scInputScript, ARefusedDropTintsKeepsTheStickerAndBlocksTheDrawerButtonUntilAnAccept) {
  Level lv;
  lv.down(0, lv.at("A"));
  lv.move(0, kClear);
  lv.info("A").touchingPlayer = true;  // a character walked under it
  // The tint is checked after a further frame with the flag set. Red stays at 0.9 while green and
  // blue fall to 0.7 and alpha to 0.5.
  lv.move(0, kClear + Vec2(0.5f, 0));
  EXPECT_TRUE(colorsEqual(lv.sr("A").color(), Color(0.9f, 0.7f, 0.7f, 0.5f)));
  lv.up(0, kClear + Vec2(0.5f, 0));
  EXPECT_FALSE(lv.in().HoldingSticker);
  EXPECT_EQ(lv.o("A").parent(), &lv.o("levelHolder"));
  // Tag and layer stay as they were in the drawer, unlike those of an accepted sticker
  // ("Untagged", layer 9). Together with the collider, this is what lets the refused one be taken
  // again.
  EXPECT_EQ(lv.o("A").tag(), "sticker");
  EXPECT_EQ(lv.o("A").layer(), 12);
  EXPECT_TRUE(colorsEqual(lv.sr("A").color(), Color(0.9f, 0.7f, 0.7f, 0.5f)));
  lv.expectHistory(0);
  lv.g.run(30);  // the closing slide is over
  // Both states are pinned down first, so that finding them unchanged after the press shows the
  // button was ignored and not that a slide was still under way.
  ASSERT_TRUE(lv.drawer().transitionFinished);
  ASSERT_TRUE(lv.drawer().hidden);
  // The drawer button does nothing while blocked.
  lv.down(1, lv.at("drawerButton"));
  lv.up(1, lv.at("drawerButton"));
  EXPECT_TRUE(lv.drawer().hidden);
  EXPECT_TRUE(lv.drawer().transitionFinished);
  // Picked up again and dropped clear of the characters: accepted, the button works again.
  lv.down(0, lv.at("A"));
  EXPECT_TRUE(lv.in().HoldingSticker);
  lv.info("A").touchingPlayer = false;
  lv.move(0, kClear + Vec2(1, 0));
  EXPECT_TRUE(colorsEqual(lv.sr("A").color(), Color(0.9f, 1, 1, 1)));
  lv.up(0, kClear + Vec2(1, 0));
  // Only the accepted drop is recorded; the refused one before it left the history empty.
  lv.expectHistory(1);
  lv.settle();
  lv.down(1, lv.at("drawerButton"));
  // The button acts on touch-down, so no release is needed here.
  EXPECT_FALSE(lv.drawer().hidden);
}

// Brought home through the cancel corner, a refused sticker no longer blocks the drawer
// button: the drawer it opened can be shut again and the controls come back.
TEST(scInputScript, ARefusedStickerSentHomeFreesTheDrawerButton) {
  // The way out here is the flight home, not an accepted drop as in the test before, so the block
  // has to be lifted on that path too.
  Level lv;
  lv.down(0, lv.at("A"));
  lv.move(0, kClear);
  lv.info("A").touchingPlayer = true;
  lv.up(0, kClear);
  ASSERT_TRUE(lv.info("A").refused);
  // 30 frames are 0.5 s, longer than the 0.3 s the drawer needs to close.
  lv.g.run(30);
  lv.down(0, lv.at("A"));
  ASSERT_TRUE(lv.in().HoldingSticker);
  lv.info("A").touchingPlayer = false;
  const Vec2 corner{-8, -4.4f};
  lv.move(0, corner);
  EXPECT_FALSE(lv.drawer().hidden) << "the corner opens the drawer";
  lv.up(0, corner);
  lv.g.run(30);
  ASSERT_EQ(lv.o("A").parent(), &lv.o("drawer"));
  ASSERT_TRUE(lv.drawer().transitionFinished);
  lv.down(1, lv.at("drawerButton"));
  lv.up(1, lv.at("drawerButton"));
  EXPECT_TRUE(lv.drawer().hidden) << "the drawer button stayed dead";
}

TEST(scInputScript, PlacedStickersStackTheirDrawingOrdersAndBecomeTerrain) {
  Level lv;
  lv.drop("A", kClear);
  // The first drop has to finish before B is touched, because no other sticker can be taken while
  // a drop animation runs.
  lv.settle();
  lv.drop("B", kClear + Vec2(2, 0));
  lv.settle();
  struct Case {
    const char* name;
    // Each sticker takes two orders, the border below its sticker: 0 and 1 for A, 2 and 3 for B.
    // The later sticker therefore covers the earlier one completely, border included.
    int order, borderOrder;
  } cases[] = {{"A", 1, 0}, {"B", 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& s = lv.o(c.name);
    EXPECT_EQ(lv.sr(c.name).sortingOrder(), c.order);
    EXPECT_EQ(lv.borderSr(c.name).sortingOrder(), c.borderOrder);
    EXPECT_EQ(lv.sr(c.name).sortingLayer(), "StickersOnMap");
    EXPECT_EQ(lv.borderSr(c.name).sortingLayer(), "StickersOnMap");
    EXPECT_EQ(s.parent(), &lv.o("levelHolder"));
    EXPECT_EQ(s.tag(), "Untagged");
    EXPECT_EQ(s.layer(), 9);
    // With its collider off, a placed sticker can no longer be hit by a touch, which the end of
    // this test relies on.
    EXPECT_FALSE(s.getComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(lv.info(c.name).isPlaced);
  }
  EXPECT_EQ(lv.in().layer, 3);
  EXPECT_FALSE(lv.in().sticker);
  EXPECT_TRUE(lv.in().undoActive);
  EXPECT_EQ(lv.o("bigShadow").parent(), nullptr);
  // A placed sticker is no longer found by touches.
  lv.down(0, lv.at("A"));
  EXPECT_FALSE(lv.in().HoldingSticker);
}

// With 0.25 s frames the 0.52 s animation is over in about three updates, so a phase end is
// overshot by a large step. Size, zoom and timer must still finish on their rest values and not on
// whatever the last step computed.
TEST(scInputScript, TheDropAnimationEndsExactlyAtRestEvenAtAVeryLowFrameRate) {
  for (double dt : {1.0 / 60.0, 0.25}) {
    SCOPED_TRACE(dt);
    Level lv(dt);
    lv.drop("A", kClear);
    EXPECT_TRUE(lv.in().doDrop);
    lv.g.run(1);
    if (dt < 0.1) {  // in the middle of phase 1 the sticker is swollen and the view zoomed in
      EXPECT_GT(lv.o("A").localScale().x, 1.0f);
      EXPECT_LT(lv.g.engine().renderer().mainCamera()->orthographicSize, 5.0f);
    }
    // The loop is bounded, so a sticker that never becomes terrain fails the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 60 && !lv.info("A").isPlaced; ++i) lv.g.run(1);
    ASSERT_TRUE(lv.info("A").isPlaced);
    EXPECT_EQ(lv.g.engine().renderer().mainCamera()->orthographicSize, 5.0f);
    EXPECT_EQ(lv.o("A").localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(lv.in().stickerTimer, 0.0f);
    EXPECT_FALSE(lv.in().doDrop);
    EXPECT_FALSE(lv.in().doBgSize);
    EXPECT_FALSE(lv.o("bigShadow").activeSelf());
  }
}

// The map camera is normally off and is switched on for a capture. It must be on in the very frame
// in which the sticker turns into terrain, since an earlier capture would not contain it.
TEST(scInputScript, PlacementAsksForANewMapInTheSameFrame) {
  Level lv;
  lv.drop("A", kClear);
  lv.settle();
  auto& probe = *lv.g.get<InputMapProbe>("Camera_map");
  std::size_t placedAt = 0;
  while (placedAt < probe.aPlaced.size() && !probe.aPlaced[placedAt]) ++placedAt;
  ASSERT_LT(placedAt, probe.aPlaced.size());
  EXPECT_TRUE(probe.cameraOn[placedAt]);
  // `placedAt` cannot be 0 here, because A is still unplaced in the first recorded frames;
  // otherwise the subtraction would wrap around.
  EXPECT_FALSE(probe.cameraOn[placedAt - 1]);  // not before: the drop alone captures nothing
  EXPECT_FALSE(probe.cameraOn.back());          // and off again after its render
}

// In the first row the finger goes from about 357.14 to 2.86 degrees. The plain difference is
// -354.28, but the sticker must turn by the short way, +5.72.
TEST(scInputScript, ASecondFingerTurnsByTheShortDifference) {
  struct Case {
    const char* what;
    Vec2 from, to;  // second finger, relative to the holding finger (world units)
    float turn;     // degrees, counter-clockwise
  } cases[] = {
      {"up across 0/360", {2, -0.1f}, {2, 0.1f}, 5.7248f},
      {"down across 0/360", {2, 0.1f}, {2, -0.1f}, -5.7248f},
      {"a quarter turn", {2, 0}, {0, 2}, 90},
      {"from the same point", {0, 0}, {0, 2}, 90},  // coincident fingers read as angle 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv;
    const Vec2 hold = lv.at("A") + Vec2(0, 2.5f);
    lv.down(0, lv.at("A"));
    lv.move(0, hold);
    lv.down(1, hold + c.from);
    EXPECT_EQ(lv.in().rotId, 1);
    EXPECT_NEAR(lv.o("A").rotationZ(), 0, 1e-3);  // a finger that just landed turns nothing
    lv.move(1, hold + c.to);
    // The rotation is read back in the range 0 to 360, so a turn of -5.7248 is expected as
    // 354.2752.
    const float want = c.turn < 0 ? 360 + c.turn : c.turn;
    EXPECT_NEAR(lv.o("A").rotationZ(), want, 0.01);
    lv.g.run(1);
    EXPECT_NEAR(lv.in().rot, want, 0.01);
  }
}

TEST(scInputScript, ThreeFingersPickUpNothingAndTurnNothing) {
  {
    Level lv;
    // All three fingers go down before a single frame runs. With `down` the first finger would be
    // alone for a frame and would pick the sticker up.
    for (int id = 0; id < 3; ++id) lv.touches().touchDown(id, lv.px(lv.at("A")));
    lv.g.run(1);
    EXPECT_FALSE(lv.in().HoldingSticker);
    EXPECT_FALSE(lv.in().sticker);
  }
  Level lv;
  lv.down(0, lv.at("A"));
  lv.move(0, kClear);
  lv.touches().touchDown(1, lv.px(kClear + Vec2(2, 0)));
  lv.touches().touchDown(2, lv.px(kClear + Vec2(-2, 0)));
  lv.g.run(1);
  // Finger 1 swings round while the holding finger moves by 1, so their direction changes from 0
  // to about 117 degrees. Any turn that was applied would show clearly in the angle.
  lv.touches().touchMove(1, lv.px(kClear + Vec2(0, 2)));
  lv.touches().touchMove(0, lv.px(kClear + Vec2(1, 0)));
  lv.g.run(1);
  EXPECT_NEAR(lv.o("A").rotationZ(), 0, 1e-3);
  EXPECT_NEAR(lv.at("A").x, 1, 1e-3);  // still following the holding finger
  EXPECT_NEAR(lv.at("A").y, kClear.y + 0.5f, 1e-3);
}

TEST(scInputScript, DuringADropAnimationNoOtherStickerIsTakenAndNoUndoRuns) {
  Level lv;
  lv.drop("A", kClear);
  ASSERT_TRUE(lv.in().doDrop);
  lv.down(0, lv.at("B"));  // B still lies in the drawer
  EXPECT_FALSE(lv.in().HoldingSticker);
  // The script still refers to A, so the running animation finishes on A and not on the sticker
  // touched meanwhile.
  EXPECT_EQ(lv.in().sticker.get(), &lv.o("A"));
  lv.up(0, lv.at("B"));
  lv.settle();
  EXPECT_TRUE(lv.info("A").isPlaced);
  EXPECT_EQ(lv.o("A").parent(), &lv.o("levelHolder"));
  EXPECT_FALSE(lv.info("B").isPlaced);
  EXPECT_EQ(lv.o("B").parent(), &lv.o("drawer"));
  EXPECT_EQ(lv.o("B").localScale(), Vec3(1, 1, 1));
  // From the second drop on, an undo waits for the sticker to become terrain.
  lv.drop("B", kClear + Vec2(2, 0));
  ASSERT_TRUE(lv.in().doDrop);
  // The first drop had made undo available; the second takes it away again until B is terrain.
  EXPECT_FALSE(lv.in().undoActive);
  lv.in().undoOnce();
  lv.expectHistory(2);
  // The history entry and the drawing orders are taken at release, not at placement. The ignored
  // undo must therefore leave two entries and a counter of 3.
  EXPECT_EQ(lv.in().layer, 3);
  lv.settle();
  EXPECT_TRUE(lv.info("B").isPlaced);
  EXPECT_TRUE(lv.in().undoActive);
  lv.in().undoOnce();
  lv.expectHistory(1);
  EXPECT_FALSE(lv.info("B").isPlaced);
}

// The undo has to reverse everything a placement changes: parent, tag, layer, collider, drawing
// orders and sorting layer, plus the characters' positions saved at the drop.
TEST(scInputScript, UndoingTheOnlyDropEmptiesTheHistoryAndPutsEverythingBack) {
  Level lv;
  lv.drop("A", kClear);
  lv.expectHistory(1);
  EXPECT_EQ(lv.player("hero").lastPos, Vec3(-5, 3, 0));
  EXPECT_FALSE(lv.in().undoActive);  // not before the sticker is terrain
  lv.settle();
  ASSERT_TRUE(lv.in().undoActive);
  // The characters are moved after the drop, so the check below can tell a restored position from
  // one that never changed.
  lv.player("hero").position = Vec2(1, 1);  // walked away since
  lv.player("friend").position = Vec2(2, -1);
  lv.in().undoOnce();
  lv.expectHistory(0);
  EXPECT_FALSE(lv.in().undoActive);
  EXPECT_EQ(lv.in().lastItem, -1);
  EXPECT_EQ(lv.in().layer, -1);
  EXPECT_EQ(lv.player("hero").position, Vec2(-5, 3));
  EXPECT_EQ(lv.player("friend").position, Vec2(5, 3));
  GameObject& a = lv.o("A");
  EXPECT_TRUE(a.activeSelf());
  EXPECT_EQ(a.parent(), &lv.o("drawer"));
  EXPECT_EQ(a.localPosition(), Vec3(-3, -0.5f, 0));
  EXPECT_EQ(a.tag(), "sticker");
  EXPECT_EQ(a.layer(), 12);
  EXPECT_TRUE(a.getComponent<BoxCollider>()->enabled());
  EXPECT_EQ(lv.sr("A").sortingOrder(), 6);
  EXPECT_EQ(lv.borderSr("A").sortingOrder(), 5);
  EXPECT_EQ(lv.sr("A").sortingLayer(), "All");
  EXPECT_FALSE(lv.info("A").isPlaced);
  // Nothing left to undo.
  lv.in().undoOnce();
  // An undo on an empty history must change nothing; taking two off the counter again would give
  // -3.
  EXPECT_EQ(lv.in().layer, -1);
  // And the sticker can be taken again at once.
  lv.down(0, lv.at("A"));
  EXPECT_TRUE(lv.in().HoldingSticker);
}

// The undo goes by who had caught a star at the time of the drop. The friend already had, so its
// star stays caught; the hero had not, so its star comes back and `starsCaught` falls from 2 to 1.
TEST(scInputScript, AStarCaughtAfterTheUndoneDropComesBackLockedForAMoment) {
  Level lv;
  scPlayer& friendP = lv.player("friend");
  friendP.caughtStar = true;  // caught before the drop: stays caught
  lv.o("star1").setActive(false);
  lv.state().starsCaught = 1;
  lv.drop("A", kClear);
  lv.settle();
  // The hero catches its star after the drop.
  scPlayer& hero = lv.player("hero");
  GameObject& star = lv.o("star0");
  hero.caughtStar = true;
  // `colStarPos` holds the place the star returns to. The lines below move, shrink, turn, fade and
  // disable the star, so that each property has to be restored to pass.
  hero.colStarPos = Vec3(-6, 4.5f, 0);
  star.setPosition(Vec3(-5, 3.4f, 0));
  star.setLocalScale(Vec3(0.3f, 0.3f, 1));
  star.setRotationZ(40);
  star.getComponent<SpriteRenderer>()->setColor(Color(1, 1, 1, 0.2f));
  star.getComponent<CircleCollider>()->setEnabled(false);
  star.setActive(false);
  hero.gameObject().getComponent<SpriteRenderer>()->setEnabled(false);
  hero.gameObject().getComponent<BoxCollider>()->setEnabled(false);
  lv.state().starsCaught = 2;

  lv.in().undoOnce();
  EXPECT_FALSE(hero.caughtStar);
  EXPECT_TRUE(star.activeSelf());
  EXPECT_EQ(star.localPosition(), Vec3(-6, 4.5f, 0));
  EXPECT_EQ(star.localScale(), Vec3(1, 1, 1));
  EXPECT_NEAR(star.rotationZ(), 0, 1e-4);
  // The star comes back in the hero's `playerColor`, fully opaque.
  EXPECT_TRUE(colorsEqual(star.getComponent<SpriteRenderer>()->color(), Color(1, 0, 0, 1)));
  EXPECT_TRUE(colorsEqual(hero.gameObject().getComponent<SpriteRenderer>()->color(),
                          Color(1, 0, 0, 1)));
  EXPECT_TRUE(hero.gameObject().getComponent<SpriteRenderer>()->enabled());
  EXPECT_TRUE(hero.gameObject().getComponent<BoxCollider>()->enabled());
  EXPECT_EQ(lv.state().starsCaught, 1);
  EXPECT_TRUE(friendP.caughtStar);
  EXPECT_FALSE(lv.o("star1").activeSelf());
  // Locked for 0.2 s (twelve frames at 1/60), then catchable again.
  lv.g.run(8);
  EXPECT_FALSE(star.getComponent<CircleCollider>()->enabled());
  lv.g.run(8);
  EXPECT_TRUE(star.getComponent<CircleCollider>()->enabled());
}

// B is dropped a second time after its undo, which shows that the counter and the lists can be
// reused: the counter runs 1, 3, 1, 3, 1, -1.
TEST(scInputScript, ThreeDropsAndThreeUndosRestoreTheCounterAndEmptyEveryHistory) {
  Level lv;
  struct Step {
    const char* drop;  // nullptr: undo
    int layer;
    std::size_t entries;
  } steps[] = {{"A", 1, 1}, {"B", 3, 2}, {nullptr, 1, 1},
               {"B", 3, 2}, {nullptr, 1, 1}, {nullptr, -1, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.drop ? s.drop : "undo");
    if (s.drop) {
      // A and B land four units apart, so neither lies on the other, and both stay clear of the
      // characters at x = -5 and 5.
      lv.drop(s.drop, kClear + Vec2(s.drop[0] == 'A' ? -2.0f : 2.0f, 0));
      lv.settle();
    } else {
      // No waiting is needed after an undo: it is complete when the call returns, and the next row
      // can act at once.
      lv.in().undoOnce();
    }
    EXPECT_EQ(lv.in().layer, s.layer);
    lv.expectHistory(s.entries);
    EXPECT_EQ(lv.in().undoActive, s.entries > 0);
  }
  EXPECT_TRUE(lv.o("A").activeSelf());
  EXPECT_EQ(lv.o("A").parent(), &lv.o("drawer"));
  EXPECT_EQ(lv.o("B").parent(), &lv.o("drawer"));
}


// Terrain exists only where the map capture sees; a sticker let go beyond it (replay points
// are not bounded) goes home instead of becoming terrain nobody can reach.
TEST(scInputScript, ReleasedBeyondTheLevelTheStickerGoesHome) {
  const struct {
    const char* what;
    Vec2 release;
  } cases[] = {{"just past the side", {10, 1.5f}}, {"far away", {1e7f, 1.5f}}, {"far below", {0, -1e9f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv;
    lv.down(0, lv.at("A"));
    lv.move(0, kClear);
    // The sticker must really have left the drawer first; otherwise the release would only repeat
    // the cancel case tested above.
    ASSERT_TRUE(lv.info("A").outOfDrawer);
    lv.move(0, c.release);
    lv.up(0, c.release);
    EXPECT_EQ(lv.o("A").parent(), &lv.o("drawer"));
    EXPECT_TRUE(lv.info("A").isReturning);
    // The flight home takes about eleven frames, well within these 40, and a drop animation would
    // also be over by then, so `isPlaced` is checked late enough to matter.
    lv.settle();
    EXPECT_EQ(lv.o("A").localPosition(), Vec3(-3, -0.5f, 0));
    EXPECT_FALSE(lv.info("A").isPlaced);
    lv.expectHistory(0);
  }
}

}  // namespace
}  // namespace hs::test
