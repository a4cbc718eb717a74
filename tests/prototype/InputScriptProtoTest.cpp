#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Angles.h"
#include "common/ColorMath.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/TestScene.h"
#include "platform/TestWav.h"
#include "platform/scene/TypeRegistry.h"
#include "prototype/DrawerController.h"
#include "prototype/InputScript.h"
#include "prototype/Player.h"
#include "stickers/StickerScript.h"

namespace hs::test {
namespace {

/// On "Camera_map": counts the map camera's renders, i.e. the captures asked for.
class InputProtoMapProbe : public Behaviour {
  HS_COMPONENT(InputProtoMapProbe)
 public:
  int renders = 0;
  void onPostRender(Camera&) override { ++renders; }
};
HS_REGISTER(InputProtoMapProbe)


// Three stickers in a shown drawer, at world (-3, -2.5), (0, -2.5) and (3, -2.5).
std::string stickerJson(int i) {
  return R"({"name": "sticker_)" + std::to_string(i) + R"(", "tag": "sticker", "layer": 5,
     "position": [)" + std::to_string(3 * i - 3) + R"(, 0.4, 0], "components": [
       {"type": "SpriteRenderer", "color": [0.9, 1, 1, 1], "sortingOrder": 7},
       {"type": "BoxCollider", "size": [1, 1]}, {"type": "StickerScript"}]})";
}

// `history` primes stickerOrder and playerPositions the way the level builder does.
std::string protoScene(const std::string& history) {
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "ScriptHolder", "components": [
      {"type": "GameController", "drawerController": "DrawerCtl", "numberOfStars": 2},
      {"type": "PlayerController", "enabled": false, "player": ["player_0", "player_1"]},
      {"type": "AudioSource"},
      {"type": "InputScript", "view": "Main Camera", "bigShadow": "bigShadow",
       "sticksSound": ["sounds/stick.wav"])" + history + R"(}]},
    {"name": "Camera_map", "position": [0, 0, -10], "components": [
      {"type": "Camera", "enabled": false}, {"type": "MapUpdate"}, {"type": "InputProtoMapProbe"}]},
    {"name": "DrawerCtl", "components": [{"type": "DrawerController", "drawer": "drawer",
       "drawerButton": "drawerButton", "transitionFinished": true, "buttonPosition": [6, 0]}]},
    {"name": "drawer", "tag": "drawer", "position": [0, -2.9, 0], "children": [)" +
         stickerJson(0) + "," + stickerJson(1) + "," + stickerJson(2) + R"(]},
    {"name": "drawerButton", "tag": "Button_drawer", "position": [6, -0.6, 0],
     "components": [{"type": "BoxCollider", "size": [1, 1]}]},
    {"name": "levelHolder"},
    {"name": "bigShadow", "active": false, "components": [{"type": "SpriteRenderer"}]},
    {"name": "player_0", "tag": "Player", "position": [-5, 3, 0], "components": [
      {"type": "Player", "enabled": false, "position": [-5, 3]},
      {"type": "BoxCollider", "size": [0.5, 0.5]}]},
    {"name": "player_1", "tag": "Player", "position": [5, 3, 0], "components": [
      {"type": "Player", "enabled": false, "position": [5, 3]},
      {"type": "BoxCollider", "size": [0.5, 0.5]}]}
  ]})";
}

// As the builder primes it: one entry per sticker, one (0, 0) per character.
const char* kBuilderHistory = R"(, "layer": -1, "moveCount": 0,
  "stickerOrder": ["", "", ""],
  "playerPositions": [[[0, 0], [0, 0]], [[0, 0], [0, 0]], [[0, 0], [0, 0]]])";

const Vec2 kClear{0, 1.5f};  // on the level, away from both characters
const Vec2 kOnHero{-5, 3};   // over player_0
const Vec2 kOnFriend{5, 3};  // over player_1

struct Level {
  TestGame g;
  explicit Level(const std::string& history = kBuilderHistory)
      : g({{"sounds/stick.wav", silentWav(0.2)}}) {
    g.load(protoScene(history));
    g.run(1);
  }
  InputScript& in() { return *g.get<InputScript>("ScriptHolder"); }
  DrawerController& drawer() { return *g.get<DrawerController>("DrawerCtl"); }
  AudioSource& audio() { return *g.get<AudioSource>("ScriptHolder"); }
  int captures() { return g.get<InputProtoMapProbe>("Camera_map")->renders; }
  Camera& view() { return *g.get<Camera>("Main Camera"); }
  // Active objects by name wherever they hang; inactive ones at the root by path.
  GameObject& o(const std::string& name) {
    GameObject* f = g.engine().find(name);
    return f ? *f : *g.obj(name);
  }
  StickerScript& info(const std::string& name) { return *o(name).getComponent<StickerScript>(); }
  SpriteRenderer& sr(const std::string& name) { return *o(name).getComponent<SpriteRenderer>(); }
  Player& player(int i) { return *o("player_" + std::to_string(i)).getComponent<Player>(); }
  InputCollector& input() { return g.engine().inputSystem().collector(); }
  Vec2 px(Vec2 world) {
    const Vec3 s = view().worldToScreenPoint(Vec3(world.x, world.y, 0));
    return Vec2(s.x, s.y);
  }
  Vec2 at(const std::string& name) { return o(name).position().xy(); }
  void down(Vec2 w) { input().mouseDown(px(w)), g.run(1); }
  void move(Vec2 w) { input().mouseMove(px(w)), g.run(1); }
  void up(Vec2 w) { input().mouseUp(px(w)), g.run(1); }
  // A key tap: down in one frame, up in the next.
  void key(char c) {
    input().keyDown(c);
    g.run(1);
    input().keyUp(c);
    g.run(1);
  }
  // Grabs the sticker where it lies, drags it to `w`, waits a frame there (so that contacts
  // begun or ended by the move are reported) and lets go.
  void drop(const std::string& name, Vec2 w) {
    down(at(name));
    move(w);
    g.run(1);
    up(w);
  }
  void settle() { g.run(40); }  // longer than the placement and the zoom-out together
  void expectHome(const std::string& name) {
    GameObject& s = o(name);
    EXPECT_EQ(s.parent(), &o("drawer"));
    const Vec2 home = info(name).defaultPositionInDrawer;
    EXPECT_EQ(s.localPosition(), Vec3(home.x, home.y, 0));
    EXPECT_NEAR(deltaAngle(0, s.rotationZ()), 0, 1e-4);
    EXPECT_EQ(sr(name).sortingOrder(), 7);
    EXPECT_EQ(s.layer(), 5);
  }
};

TEST(InputScriptProto, AGrabLiftsTheStickerAndFadesTheShadowInToSevenTenths) {
  Level lv;
  const Vec2 from = lv.at("sticker_0");
  lv.down(from);
  InputScript& in = lv.in();
  GameObject& s = lv.o("sticker_0");
  EXPECT_TRUE(in.HoldingSticker);
  EXPECT_EQ(in.sticker.get(), &s);
  EXPECT_EQ(in.stickerInfo.get(), &lv.info("sticker_0"));
  EXPECT_EQ(s.parent(), nullptr);
  EXPECT_EQ(s.position().xy(), from);
  EXPECT_EQ(s.layer(), 5);
  EXPECT_EQ(lv.sr("sticker_0").sortingOrder(), 8);
  EXPECT_EQ(in.defaultStickerPosition, from);
  EXPECT_NEAR(in.startPosition.x, from.x, 1e-4);
  EXPECT_NEAR(in.startPosition.y, from.y, 1e-4);
  EXPECT_TRUE(lv.g.engine().log().contains("Hit: sticker"));
  GameObject& shadow = lv.o("bigShadow");
  EXPECT_TRUE(shadow.activeSelf());
  EXPECT_EQ(shadow.layer(), 5);
  EXPECT_EQ(shadow.parent(), &s);  // rides with the sticker
  EXPECT_EQ(shadow.position().xy(), from);
  // One alpha step per frame from the grab on; single-precision sums stop it at 0.7.
  const float want[] = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.7f, 0.7f};
  for (float a : want) {
    EXPECT_NEAR(shadow.getComponent<SpriteRenderer>()->color().a, a, 1e-5);
    lv.g.run(1);
  }
  // Dragging moves the sticker by the pointer's movement.
  lv.move(from + Vec2(1, 0.5f));
  EXPECT_NEAR(in.deltaPosition.x, 1, 1e-3);
  EXPECT_NEAR(in.deltaPosition.y, 0.5f, 1e-3);
  EXPECT_NEAR(s.position().x, from.x + 1, 1e-3);
  EXPECT_NEAR(s.position().y, from.y + 0.5f, 1e-3);
}

TEST(InputScriptProto, APressGrabsOnlyAStickerThatIsNotPlaced) {
  struct Case {
    const char* what;
    bool placed;
    bool grabbed;
  } cases[] = {
      {"lying in the drawer", false, true},
      {"placed", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv;
    lv.info("sticker_1").isPlaced = c.placed;
    const Vec2 from = lv.at("sticker_1");
    lv.down(from);
    // The press takes it as the current sticker either way.
    EXPECT_EQ(lv.in().sticker.get(), &lv.o("sticker_1"));
    EXPECT_EQ(lv.in().HoldingSticker, c.grabbed);
    EXPECT_EQ(lv.o("bigShadow").activeSelf(), c.grabbed);
    EXPECT_EQ(lv.o("sticker_1").parent() == nullptr, c.grabbed);
    lv.move(from + Vec2(0, 1));
    EXPECT_EQ(lv.at("sticker_1") != from, c.grabbed);
  }
  Level lv;
  lv.down(kClear);  // nothing there
  EXPECT_TRUE(lv.g.engine().log().contains("Hit: nothing"));
  EXPECT_FALSE(lv.in().HoldingSticker);
  EXPECT_FALSE(lv.in().sticker);
}

TEST(InputScriptProto, AReleaseOverTheDrawerSendsTheStickerHomeUnturned) {
  struct Case {
    const char* what;
    std::vector<Vec2> path;  // pointer points after the grab; the last is the release
  } cases[] = {
      {"never above 0", {{-1, -1.5f}, {-2, -0.1f}}},
      {"up into the level and back below -4", {{-1, 2}, {-2, -4.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv;
    lv.down(lv.at("sticker_0"));
    lv.input().scroll(3);  // turned while held
    for (Vec2 p : c.path) lv.move(p);
    EXPECT_FALSE(lv.drawer().hidden);  // shown again, or never hidden
    lv.up(c.path.back());
    lv.expectHome("sticker_0");
    EXPECT_FALSE(lv.in().HoldingSticker);
    EXPECT_FALSE(lv.info("sticker_0").outOfDrawer);
    EXPECT_EQ(lv.in().layer, -1);
    EXPECT_EQ(lv.in().moveCount, 0);
    lv.settle();
    EXPECT_FALSE(lv.info("sticker_0").isPlaced);
    EXPECT_EQ(lv.o("sticker_0").parent(), &lv.o("drawer"));
  }
}

TEST(InputScriptProto, DraggingAcrossTheThresholdsSlidesTheDrawerOnceEachWay) {
  Level lv;
  lv.down(lv.at("sticker_0"));
  const float dt = 1.0f / 60.0f;
  struct Step {
    float y;          // pointer (and sticker) world y
    bool out;         // the sticker's outOfDrawer afterwards
    bool hidden;      // the drawer's target state afterwards
    bool freshSlide;  // a slide began this frame (one frame of the timer run)
  } steps[] = {
      {-1.0f, false, false, false},  // still over the drawer
      {0.5f, true, true, true},      // above 0: the drawer hides
      {2.0f, true, true, false},     // no second hide
      {-2.0f, true, true, false},    // between -4 and 0 nothing changes
      {-3.9f, true, true, false},
      {-4.2f, false, false, true},   // below -4: the drawer comes back
      {-2.0f, false, false, false},
      {-0.5f, false, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.y);
    lv.move(Vec2(-3, s.y));
    EXPECT_NEAR(lv.at("sticker_0").y, s.y, 1e-3);
    EXPECT_EQ(lv.info("sticker_0").outOfDrawer, s.out);
    EXPECT_EQ(lv.drawer().hidden, s.hidden);
    if (s.freshSlide)
      EXPECT_NEAR(lv.drawer().transitionTimer, dt, 1e-6);
    else
      EXPECT_GT(std::abs(lv.drawer().transitionTimer - dt), 1e-6);
  }
}

TEST(InputScriptProto, APlacementAnimatesSixteenFramesThenMakesTheStickerTerrain) {
  Level lv;
  const int capturesBefore = lv.captures();
  const float pitchBefore = lv.audio().pitch();
  lv.drop("sticker_0", kClear);
  // The release frame.
  InputScript& in = lv.in();
  GameObject& s = lv.o("sticker_0");
  EXPECT_FALSE(in.HoldingSticker);
  EXPECT_EQ(s.layer(), 9);
  EXPECT_EQ(lv.o("bigShadow").layer(), 4);
  EXPECT_EQ(in.layer, 0);
  EXPECT_EQ(in.moveCount, 0);
  EXPECT_FALSE(lv.info("sticker_0").isPlaced);
  const Vec2 releasedAt = lv.at("sticker_0");

  float smallestView = 5, biggestScale = 1;
  int frames = 0;
  while (!lv.info("sticker_0").isPlaced && frames < 40) {
    EXPECT_EQ(lv.captures(), capturesBefore) << frames;  // no capture before it is terrain
    smallestView = std::min(smallestView, lv.view().orthographicSize);
    biggestScale = std::max(biggestScale, s.localScale().x);
    lv.g.run(1);
    ++frames;
  }
  EXPECT_EQ(frames, 16);
  EXPECT_NEAR(smallestView, 4.95f, 1e-4);
  EXPECT_NEAR(biggestScale, 1.09f, 1e-3);
  // Terrain now, in the same frame as its capture, the sound and the start of the zoom-out.
  EXPECT_EQ(s.parent(), &lv.o("levelHolder"));
  EXPECT_EQ(lv.sr("sticker_0").sortingOrder(), 0);  // the `layer` counter
  EXPECT_NEAR(s.localScale().x, 1 + 0.09f * std::sin(3.0f), 1e-4);  // kept at its last swell
  EXPECT_NEAR(s.position().x, releasedAt.x, 1e-3);
  EXPECT_NEAR(s.position().y, releasedAt.y, 1e-3);
  EXPECT_FALSE(in.sticker);
  EXPECT_EQ(lv.captures(), capturesBefore + 1);
  EXPECT_NEAR(lv.audio().pitch(), pitchBefore + 0.2f, 1e-6);
  EXPECT_EQ(lv.g.engine().audio().oneShotCount(lv.audio().voice()), 1);
  GameObject& shadow = lv.o("bigShadow");
  EXPECT_FALSE(shadow.activeSelf());
  EXPECT_EQ(shadow.parent(), nullptr);
  EXPECT_EQ(shadow.localScale(), Vec3(1, 1, 1));
  EXPECT_NEAR(deltaAngle(0, shadow.rotationZ()), 0, 1e-4);
  // The zoom-out: eleven frames, leaving the view a little above 5.
  float biggestView = 0;
  for (int k = 0; k < 11; ++k) {
    biggestView = std::max(biggestView, lv.view().orthographicSize);
    lv.g.run(1);
  }
  EXPECT_NEAR(biggestView, 5 + 0.095f * std::sin(2 * 0.75f), 1e-4);
  EXPECT_NEAR(lv.view().orthographicSize, 5 + 0.095f * std::sin(3.0f), 1e-4);
  lv.g.run(5);
  EXPECT_NEAR(lv.view().orthographicSize, 5 + 0.095f * std::sin(3.0f), 1e-4);
  EXPECT_FALSE(in.isRoutineRunning("bgSize"));
  // Placed for good: a press no longer grabs it.
  lv.down(lv.at("sticker_0"));
  EXPECT_FALSE(in.HoldingSticker);
}

TEST(InputScriptProto, EachPlacementRaisesLayerAndPitchButRecordsNoMove) {
  Level lv;
  const float pitchBefore = lv.audio().pitch();
  const char* names[] = {"sticker_0", "sticker_1", "sticker_2"};
  for (int k = 0; k < 3; ++k) {
    lv.drop(names[k], kClear + Vec2(2.0f * k - 2, 0));
    lv.settle();
    EXPECT_EQ(lv.in().layer, k);
    EXPECT_EQ(lv.sr(names[k]).sortingOrder(), k);
    EXPECT_TRUE(lv.info(names[k]).isPlaced);
  }
  EXPECT_EQ(lv.in().moveCount, 0);
  EXPECT_NEAR(lv.audio().pitch(), pitchBefore + 0.6f, 1e-5);
  // No move to take back: "b" changes nothing.
  lv.key('b');
  EXPECT_EQ(lv.in().layer, 2);
  EXPECT_TRUE(lv.info("sticker_2").isPlaced);
}

TEST(InputScriptProto, TheScrollAxisTurnsTheHeldStickerTwentyDegreesPerUnit) {
  struct Case {
    float notches;  // the axis reads 0.1 per notch
    float degrees;
  } cases[] = {{1, 2}, {-1, -2}, {3, 6}, {0.5f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notches);
    Level lv;
    lv.down(lv.at("sticker_0"));
    lv.input().scroll(c.notches);
    lv.g.run(1);
    EXPECT_NEAR(deltaAngle(0, lv.o("sticker_0").rotationZ()), c.degrees, 1e-4);
    lv.g.run(1);  // the axis is back to 0
    EXPECT_NEAR(deltaAngle(0, lv.o("sticker_0").rotationZ()), c.degrees, 1e-4);
  }
  Level lv;  // not held: the wheel turns nothing
  lv.input().scroll(5);
  lv.g.run(1);
  EXPECT_NEAR(deltaAngle(0, lv.o("sticker_0").rotationZ()), 0, 1e-4);
}

TEST(InputScriptProto, ADropOntoACharacterRecordsAMoveAndBlocksTheDrawerUntilTakenBack) {
  enum class Toggle { KeyQ, Button };
  enum class Unblock { UndoB, PlacedElsewhere };
  struct Case {
    const char* what;
    Toggle toggle;
    Unblock unblock;
  } cases[] = {
      {"q, undone", Toggle::KeyQ, Unblock::UndoB},
      {"button, undone", Toggle::Button, Unblock::UndoB},
      {"q, placed elsewhere", Toggle::KeyQ, Unblock::PlacedElsewhere},
      {"button, placed elsewhere", Toggle::Button, Unblock::PlacedElsewhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv;
    auto toggle = [&] {
      if (c.toggle == Toggle::KeyQ) {
        lv.key('q');
      } else {
        const Vec2 b = lv.at("drawerButton");
        lv.down(b);
        lv.up(b);
      }
    };
    lv.down(lv.at("sticker_0"));
    lv.move(kOnHero);
    lv.g.run(1);  // the contact with the character is reported
    EXPECT_TRUE(lv.info("sticker_0").touchingPlayer);
    EXPECT_TRUE(colorsEqual(lv.sr("sticker_0").color(), Color(0.9f, 0.7f, 0.7f, 0.5f)));
    lv.up(kOnHero);
    InputScript& in = lv.in();
    GameObject& s = lv.o("sticker_0");
    EXPECT_EQ(in.moveCount, 1);
    EXPECT_EQ(in.layer, 0);
    EXPECT_TRUE(in.drawerBlocked);
    EXPECT_EQ(in.stickerOrder[0], "sticker_0");
    EXPECT_EQ(in.playerPositions[0], (std::vector<Vec2>{{-5, 3}, {5, 3}}));
    EXPECT_EQ(s.layer(), 9);
    EXPECT_EQ(s.parent(), &lv.o("levelHolder"));
    EXPECT_EQ(lv.sr("sticker_0").sortingOrder(), 6);
    EXPECT_FALSE(lv.info("sticker_0").isPlaced);
    EXPECT_NEAR(s.position().x, kOnHero.x, 1e-3);
    EXPECT_NEAR(s.position().y, kOnHero.y, 1e-3);
    lv.g.run(30);  // the hide slide begun by the drag is over
    ASSERT_TRUE(lv.drawer().transitionFinished);
    ASSERT_TRUE(lv.drawer().hidden);
    toggle();
    EXPECT_TRUE(lv.drawer().hidden);
    EXPECT_TRUE(lv.drawer().transitionFinished);

    if (c.unblock == Unblock::UndoB) {
      lv.key('b');
    } else {
      lv.drop("sticker_0", kClear);  // grabbed off the character again
      lv.settle();
      EXPECT_TRUE(lv.info("sticker_0").isPlaced);
      EXPECT_EQ(in.moveCount, 1);  // the move stays recorded
    }
    EXPECT_FALSE(in.drawerBlocked);
    lv.g.run(30);
    ASSERT_TRUE(lv.drawer().transitionFinished);
    toggle();
    EXPECT_FALSE(lv.drawer().hidden);
    EXPECT_FALSE(lv.drawer().transitionFinished);
  }
}

TEST(InputScriptProto, AnUndoPutsTheStickerHomeAndTheCharactersWhereTheyStood) {
  Level lv;
  const int capturesBefore = lv.captures();
  lv.drop("sticker_0", kOnHero);
  ASSERT_EQ(lv.in().moveCount, 1);
  lv.player(0).position = Vec2(-1, -1);  // walked away since
  lv.player(1).position = Vec2(2, 2);
  lv.key('b');
  lv.expectHome("sticker_0");
  StickerScript& info = lv.info("sticker_0");
  EXPECT_FALSE(info.isPlaced);
  EXPECT_FALSE(info.outOfDrawer);
  EXPECT_FALSE(info.touchingPlayer);
  EXPECT_TRUE(colorsEqual(lv.sr("sticker_0").color(), Color(1, 1, 1, 1)));
  EXPECT_EQ(lv.player(0).position, Vec2(-5, 3));
  EXPECT_EQ(lv.player(1).position, Vec2(5, 3));
  EXPECT_EQ(lv.in().moveCount, 0);
  EXPECT_EQ(lv.in().layer, -1);
  EXPECT_FALSE(lv.in().drawerBlocked);
  EXPECT_EQ(lv.captures(), capturesBefore + 1);
  EXPECT_TRUE(lv.g.engine().log().contains("(-5.00, 3.00)   (5.00, 3.00)"));
  // Nothing left to undo.
  lv.key('b');
  EXPECT_EQ(lv.in().moveCount, 0);
  EXPECT_EQ(lv.in().layer, -1);
  EXPECT_EQ(lv.captures(), capturesBefore + 1);
  // Grabbable again from its home, once the drawer is open.
  lv.key('q');
  lv.g.run(30);
  lv.down(lv.at("sticker_0"));
  EXPECT_TRUE(lv.in().HoldingSticker);
}

TEST(InputScriptProto, UndoWithoutAMoveChangesNothing) {
  Level lv;
  const int capturesBefore = lv.captures();
  lv.key('b');
  EXPECT_EQ(lv.in().moveCount, 0);
  EXPECT_EQ(lv.in().layer, -1);
  EXPECT_EQ(lv.captures(), capturesBefore);
  EXPECT_EQ(lv.player(0).position, Vec2(-5, 3));
  EXPECT_EQ(lv.player(1).position, Vec2(5, 3));
  lv.expectHome("sticker_0");
}

// The positions a move saves are the characters' at that move, and each undo reads its own.
TEST(InputScriptProto, UndosInARowEachRestoreThePositionsOfTheirOwnMove) {
  Level lv;
  const std::vector<Vec2> atMove1{{-5, 3}, {5, 3}}, atMove2{{-4, 1}, {6, 2}},
      later{{0, 0}, {1, 1}};
  lv.drop("sticker_0", kOnHero);
  lv.player(0).position = atMove2[0];
  lv.player(1).position = atMove2[1];
  lv.drop("sticker_0", kOnFriend);  // the same sticker, off one character onto the other
  ASSERT_EQ(lv.in().moveCount, 2);
  EXPECT_EQ(lv.in().stickerOrder, (std::vector<std::string>{"sticker_0", "sticker_0", ""}));
  lv.player(0).position = later[0];
  lv.player(1).position = later[1];

  lv.key('b');
  EXPECT_EQ(lv.player(0).position, atMove2[0]);
  EXPECT_EQ(lv.player(1).position, atMove2[1]);
  lv.key('b');
  EXPECT_EQ(lv.player(0).position, atMove1[0]);
  EXPECT_EQ(lv.player(1).position, atMove1[1]);
  EXPECT_EQ(lv.in().moveCount, 0);
  EXPECT_EQ(lv.in().layer, -1);
  lv.expectHome("sticker_0");
}

TEST(InputScriptProto, ADropOntoACharacterWithAFullHistoryGrowsIt) {
  struct Case {
    const char* what;
    std::string history;
    std::size_t primed;
  } cases[] = {
      {"one entry per sticker", kBuilderHistory, 3},
      {"no entries at all", R"(, "stickerOrder": [], "playerPositions": [])", 0},
      {"entries without points", R"(, "stickerOrder": [""], "playerPositions": [[]])", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv(c.history);
    const std::size_t moves = c.primed + 2;
    std::vector<std::vector<Vec2>> saved;
    for (std::size_t k = 0; k < moves; ++k) {
      const float f = static_cast<float>(k);
      lv.player(0).position = Vec2(-5 + f, 3);
      lv.player(1).position = Vec2(5, 3 - f);
      saved.push_back({lv.player(0).position, lv.player(1).position});
      lv.drop("sticker_0", k % 2 ? kOnFriend : kOnHero);
      ASSERT_EQ(lv.in().moveCount, static_cast<int32_t>(k + 1));
    }
    ASSERT_EQ(lv.in().stickerOrder.size(), moves);
    ASSERT_EQ(lv.in().playerPositions.size(), moves);
    for (std::size_t k = 0; k < moves; ++k) {
      EXPECT_EQ(lv.in().stickerOrder[k], "sticker_0") << k;
      EXPECT_EQ(lv.in().playerPositions[k], saved[k]) << k;
    }
    // Undone newest first through the grown entries.
    for (std::size_t k = moves; k-- > 0;) {
      lv.key('b');
      EXPECT_EQ(lv.player(0).position, saved[k][0]) << k;
      EXPECT_EQ(lv.player(1).position, saved[k][1]) << k;
    }
    EXPECT_EQ(lv.in().moveCount, 0);
    lv.expectHome("sticker_0");
  }
}

// A grab while another sticker's placement animates: each keeps its own fate.
TEST(InputScriptProto, AGrabDuringAPlacementLeavesBothStickersTheirOwnFate) {
  Level lv;
  lv.drop("sticker_0", kClear);
  lv.g.run(3);
  // The sticker being placed cannot be taken back into the hand.
  lv.down(lv.at("sticker_0"));
  EXPECT_FALSE(lv.in().HoldingSticker);
  lv.up(lv.at("sticker_0"));
  // Another one can.
  lv.down(lv.at("sticker_1"));
  ASSERT_TRUE(lv.in().HoldingSticker);
  lv.settle();
  EXPECT_TRUE(lv.info("sticker_0").isPlaced);
  EXPECT_EQ(lv.o("sticker_0").parent(), &lv.o("levelHolder"));
  EXPECT_TRUE(lv.in().HoldingSticker);
  EXPECT_EQ(lv.in().sticker.get(), &lv.o("sticker_1"));
  EXPECT_FALSE(lv.info("sticker_1").isPlaced);
  EXPECT_EQ(lv.o("sticker_1").parent(), nullptr);
  EXPECT_EQ(lv.o("sticker_1").localScale(), Vec3(1, 1, 1));
  lv.up(lv.at("sticker_1"));  // never out of the drawer: home again
  lv.expectHome("sticker_1");
}

TEST(InputScriptProto, AnUndoDuringThePlacementOfItsStickerStopsThePlacement) {
  Level lv;
  lv.drop("sticker_0", kOnHero);        // move 1
  lv.drop("sticker_0", kClear);         // off the character: placement animates
  EXPECT_EQ(lv.in().layer, 1);
  lv.g.run(4);
  lv.key('b');                          // takes move 1 back, sticker and all
  lv.settle();
  StickerScript& info = lv.info("sticker_0");
  EXPECT_FALSE(info.isPlaced);
  lv.expectHome("sticker_0");
  EXPECT_EQ(lv.o("sticker_0").localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(lv.view().orthographicSize, 5.0f);
  EXPECT_FALSE(lv.o("bigShadow").activeSelf());
  EXPECT_EQ(lv.in().layer, 0);
  EXPECT_EQ(lv.in().moveCount, 0);
  EXPECT_FALSE(lv.in().isRoutineRunning("stickerDrop"));
  // And it can be taken and placed again.
  lv.drop("sticker_0", kClear);
  lv.settle();
  EXPECT_TRUE(info.isPlaced);
}

}  // namespace
}  // namespace hs::test
