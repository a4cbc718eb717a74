// The prototype characters' motion against a map image made in code, and their control by
// keys and on-screen buttons in a level built through LevelLoader.
//
// Geometry: the screen is 1280 x 720 and "PlayerCamera" stands at the origin with
// orthographic size 5: one world unit is 72 pixels, the world origin is pixel (640, 360). A
// character's box is 1 x 1 (half size 0.5 = 36 pixels): at world (0, y) its bottom sample point
// (4) lies on screen row 360 + 72 (y - 0.5) and the probe below it (5) one row lower.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/ColorMath.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/TestMapImage.h"
#include "platform/TestScene.h"
#include "prototype/GameController.h"
#include "prototype/Player.h"
#include "prototype/PlayerController.h"
#include "prototype/PrototypeLevelFixture.h"

namespace hs::test {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kGravity = 13;

const Color kBlue = Color::fromBytes(0x33, 0x66, 0xCC);
const Color kRed = Color::fromBytes(0xCC, 0x33, 0x33);

/// World y of the character's centre whose bottom sample point lies on screen row `row`.
float centreForBottomRow(float row) { return (row - kHeight / 2.0f) / 72.0f + 0.5f; }

// A map image of the screen's size.
class ScreenMap : public MapImage {
 public:
  ScreenMap() : MapImage(kWidth, kHeight) {}
};

// One blue character "player_0" at (x, y) with the level state and the player camera; no
// character control, so tests set `direction` themselves. It starts in the first frame with
// gravity 0 on the transparent placeholder, so that frame moves nothing.
class Walker {
 public:
  explicit Walker(Vec2 at = {0, 0}, float scale = 1) {
    game_.engine().log().setSink([](Log::Level, const std::string&) {});
    game_.load(R"({"objects": [
      {"name": "PlayerCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 5, "cullingMask": 0}]},
      {"name": "ScriptHolder", "components": [{"type": "GameController", "numberOfStars": 1}]},
      {"name": "player_0", "tag": "Player", "position": [)" +
               protoNum(at.x) + ", " + protoNum(at.y) + R"(], "scale": )" + protoNum(scale) + R"(, "components": [
        {"type": "SpriteRenderer", "color": "#3366CC"},
        {"type": "BoxCollider", "size": [1, 1]},
        {"type": "Animator"},
        {"type": "Player", "maxSpeed": 3, "maxAcceleration": 12, "jumpSpeed": 5, "gravity": 0,
         "anim": "./", "starName": "star_0"}]}]})");
    game_.run(1);
  }
  TestGame& game() { return game_; }
  Player& p() { return *game_.get<Player>("player_0"); }
  Camera& cam() { return *game_.get<Camera>("PlayerCamera"); }
  /// Hands over the map and turns gravity on.
  void play(std::shared_ptr<Image> map) {
    game_.get<GameController>("ScriptHolder")->mapTexture = std::move(map);
    p().gravity = kGravity;
  }
  void standWithBottomAt(float row) { p().position = {p().position.x, centreForBottomRow(row)}; }
  void run(int frames = 1) { game_.run(frames); }
  /// Screen row and column of the bottom sample point for the current position.
  Vec2 bottom() { return cam().worldToScreenPoint({p().position.x, p().position.y - 0.5f, 0}).xy(); }
  float rightEdge() { return cam().worldToScreenPoint({p().position.x + 0.5f, 0, 0}).x; }
  float top() { return cam().worldToScreenPoint({0, p().position.y + 0.5f, 0}).y; }
  /// Centre y that puts the bottom exactly on `row`, as the character's own conversion gives it.
  float centreOnRow(int row) {
    return 0.5f + cam().screenToWorldPoint({bottom().x, static_cast<float>(row), 0}).y;
  }
  bool jumpingFlag() { return game_.get<Animator>("player_0")->getBool("jumping"); }

 private:
  TestGame game_;
};

// --- Player: start ---

TEST(PrototypePlayer, StartTakesItsColourBoxCameraAndPosition) {
  struct Case {
    float scale;
    Vec2 half;
  } cases[] = {{1, {0.5f, 0.5f}}, {2, {1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Walker w({1.5f, -2}, c.scale);
    Player& p = w.p();
    EXPECT_TRUE(colorsEqual(p.playerColor, kBlue));
    EXPECT_TRUE(w.game().engine().log().contains("RGBA(0.200, 0.400, 0.800, 1.000)"));
    EXPECT_EQ(p.scaledBox, c.half);
    EXPECT_EQ(p.position, Vec2(1.5f, -2));
    EXPECT_EQ(p.playerCam.get(), &w.cam());
    EXPECT_EQ(p.gameController.get(), w.game().get<GameController>("ScriptHolder"));
    EXPECT_EQ(p.box.get(), w.game().get<BoxCollider>("player_0"));
  }
}

// --- Player: falling, landing, colour ---

TEST(PrototypePlayer, FallsFreelyThroughEveryColourButItsOwn) {
  struct Case {
    const char* name;
    Color ground;
    bool lands;
  } cases[] = {{"own colour", kBlue, true}, {"other colour", kRed, false}, {"no terrain", Color(0, 0, 0, 0), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walker w;
    w.play(ScreenMap().ground(200, c.ground).done());
    w.run(1);
    // One frame of gravity from rest, with no clamp on the fall speed.
    EXPECT_NEAR(w.p().velocity.y, -kGravity * kDt, 1e-5f);
    w.run(119);
    EXPECT_EQ(w.p().isGrounded, c.lands);
    EXPECT_EQ(w.jumpingFlag(), c.lands);  // "jumping" mirrors isGrounded
    if (c.lands) {
      // The bottom rests on the first free row above the ground.
      EXPECT_EQ(static_cast<int>(w.bottom().y), 201);
      EXPECT_EQ(w.p().velocity.y, 0);
    } else {
      EXPECT_LT(w.bottom().y, 0);
      EXPECT_NEAR(w.p().velocity.y, -kGravity * 120 * kDt, 0.01f);
    }
    EXPECT_EQ(w.game().obj("player_0")->position(), Vec3(w.p().position.x, w.p().position.y, 0));
  }
}

// A plank (rows 200..229, a third of a unit thick, as the game's planks) under a character
// falling at 8 units a second: one frame of a third of a second is walked in short steps and
// lands on it as short frames do, where one long step would carry the character 2.7 units,
// through the plank.
TEST(PrototypePlayer, ALongFrameLandsOnAPlankInsteadOfPassingThrough) {
  for (float dt : {1.0f / 60, 1.0f / 3}) {
    SCOPED_TRACE("frame of " + std::to_string(dt) + " s");
    Walker w;
    w.play(ScreenMap().rect(0, 200, kWidth - 1, 229, kBlue).done());
    w.standWithBottomAt(300);
    w.p().velocity = {0, -8};
    w.game().engine().clock().setFixedStep(dt);
    w.run(dt < 0.05f ? 20 : 1);
    w.game().engine().clock().setFixedStep(kDt);
    w.run(3);
    EXPECT_TRUE(w.p().isGrounded);
    EXPECT_EQ(static_cast<int>(w.bottom().y), 230) << "rests on the plank's top";
  }
}

TEST(PrototypePlayer, FeetInsideTheGroundAreLiftedUpToThirtyNineRowsInOneFrame) {
  struct Case {
    int depth;  // own-colour rows from the bottom sample point's row upwards
    bool lifted;
  } cases[] = {{1, true}, {12, true}, {39, true}, {40, false}, {60, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    Walker w;
    w.standWithBottomAt(300.5f);
    w.play(ScreenMap().ground(300 + c.depth - 1, kBlue).done());
    const float before = w.p().position.y;
    w.run(1);
    EXPECT_TRUE(w.p().isGrounded);
    if (c.lifted) {
      EXPECT_FLOAT_EQ(w.p().position.y, w.centreOnRow(300 + c.depth));
      EXPECT_EQ(static_cast<int>(w.bottom().y), 300 + c.depth);
    } else {
      EXPECT_EQ(w.p().position.y, before);
    }
  }
}

TEST(PrototypePlayer, WalkingClimbsLowStepsAndIsStoppedByHighOnes) {
  // Ground top row 299 everywhere; from x 700 a step `height` rows higher. The right probe sits
  // at the box's mid-height, 36 rows above the bottom, so a step below that is climbed.
  struct Case {
    int height;
    bool climbs;
  } cases[] = {{12, true}, {30, true}, {40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    Walker w;
    w.standWithBottomAt(300);
    w.play(ScreenMap().ground(299, kBlue).rect(700, 300, kWidth - 1, 299 + c.height, kBlue).done());
    w.run(2);
    ASSERT_TRUE(w.p().isGrounded);
    bool everAirborne = false;
    for (int i = 0; i < 60; ++i) {
      w.p().direction = 1;
      w.run(1);
      everAirborne = everAirborne || !w.p().isGrounded;
    }
    EXPECT_FALSE(everAirborne);
    if (c.climbs) {
      EXPECT_GT(w.bottom().x, 700);
      EXPECT_EQ(static_cast<int>(w.bottom().y), 300 + c.height);
    } else {
      EXPECT_LT(w.rightEdge(), 700 + 4);
      EXPECT_EQ(w.p().velocity.x, 0);
      EXPECT_EQ(static_cast<int>(w.bottom().y), 300);
    }
  }
}

TEST(PrototypePlayer, WalkingOffAnEdgeSnapsDownNineRowsButNotTen) {
  // Upper ground to x 700 with its top at row 299 (the bottom point stands on row 300); lower
  // ground everywhere with its top `gap` rows below the bottom point.
  struct Case {
    int gap;
    bool staysGrounded;
  } cases[] = {{1, true}, {9, true}, {10, false}, {20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    Walker w;
    w.standWithBottomAt(300);
    w.play(ScreenMap().ground(300 - c.gap, kBlue).rect(0, 0, 700, 299, kBlue).done());
    w.run(2);
    ASSERT_TRUE(w.p().isGrounded);
    bool everAirborne = false;
    for (int i = 0; i < 60; ++i) {
      w.p().direction = 1;
      w.run(1);
      everAirborne = everAirborne || !w.p().isGrounded;
    }
    EXPECT_GT(w.bottom().x, 720);
    EXPECT_EQ(everAirborne, !c.staysGrounded);
    // Either way it ends standing on the lower ground.
    EXPECT_TRUE(w.p().isGrounded);
    EXPECT_EQ(static_cast<int>(w.bottom().y), 301 - c.gap);
  }
}

TEST(PrototypePlayer, WallsAndCeilingsStopOnlyInTheCharactersColour) {
  struct Case {
    const char* name;
    int direction;   // 1 right, -1 left, 0 a jump
    Color obstacle;
    bool stopped;
  } cases[] = {
      {"right wall, own colour", 1, kBlue, true},    {"right wall, other colour", 1, kRed, false},
      {"left wall, own colour", -1, kBlue, true},    {"left wall, other colour", -1, kRed, false},
      {"ceiling, own colour", 0, kBlue, true},       {"ceiling, other colour", 0, kRed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Walker w;
    w.standWithBottomAt(300);
    ScreenMap m;
    m.ground(299, kBlue);
    // Walls 20 pixels off the box's sides; the ceiling 20 rows above its top (row 372).
    if (c.direction == 1) m.rect(696, 300, 716, kHeight - 1, c.obstacle);
    if (c.direction == -1) m.rect(564, 300, 584, kHeight - 1, c.obstacle);
    if (c.direction == 0) m.rect(0, 392, kWidth - 1, 400, c.obstacle);
    w.play(m.done());
    w.run(2);
    ASSERT_TRUE(w.p().isGrounded);
    float highestTop = 0;
    for (int i = 0; i < 60; ++i) {
      w.p().direction = c.direction;
      if (c.direction == 0 && i == 0) w.p().Jump();
      w.run(1);
      highestTop = std::max(highestTop, w.top());
    }
    const float x = w.bottom().x;
    if (c.direction == 1) {
      EXPECT_EQ(w.rightEdge() < 700, c.stopped) << w.rightEdge();
    } else if (c.direction == -1) {
      EXPECT_EQ(x - 36 > 560, c.stopped) << x;
    } else {
      EXPECT_EQ(highestTop < 396, c.stopped) << highestTop;
    }
  }
}

TEST(PrototypePlayer, WalksAtMostMaxSpeedAndStopsDeadWithoutInput) {
  Walker w;
  w.standWithBottomAt(300);
  w.play(ScreenMap().ground(299, kBlue).done());
  w.run(2);
  for (int i = 0; i < 30; ++i) {
    w.p().direction = -1;
    w.run(1);
  }
  EXPECT_EQ(w.p().velocity.x, -3);
  const float x = w.p().position.x;
  w.p().direction = -1;
  w.run(1);
  EXPECT_NEAR(w.p().position.x, x - 3 * kDt, 1e-5f);
  // No damping: the first frame without a direction stops it where it stands.
  w.p().direction = 0;
  const float before = w.p().position.x;
  w.run(1);
  EXPECT_EQ(w.p().velocity.x, 0);
  EXPECT_EQ(w.p().acceleration.x, 0);
  EXPECT_EQ(w.p().position.x, before);
}

TEST(PrototypePlayer, JumpsOnlyFromTheGround) {
  Walker w;
  w.standWithBottomAt(300);
  w.play(ScreenMap().ground(299, kBlue).done());
  w.run(2);
  ASSERT_TRUE(w.p().isGrounded);
  ASSERT_TRUE(w.jumpingFlag());
  w.p().Jump();
  EXPECT_EQ(w.p().velocity.y, 5);
  EXPECT_FALSE(w.p().isGrounded);
  EXPECT_FALSE(w.p().wasGrounded);
  EXPECT_FALSE(w.jumpingFlag());
  w.run(1);
  const float vy = w.p().velocity.y;
  EXPECT_NEAR(vy, 5 - kGravity * kDt, 1e-5f);
  // In the air a jump does nothing.
  w.p().Jump();
  EXPECT_EQ(w.p().velocity.y, vy);
  w.run(120);
  EXPECT_TRUE(w.p().isGrounded);
  EXPECT_EQ(static_cast<int>(w.bottom().y), 300);
}

TEST(PrototypePlayer, ACharacterThatCaughtItsStarNoLongerMoves) {
  Walker w;
  w.play(ScreenMap().done());
  w.run(3);
  w.p().caughtStar = true;
  const Vec2 at = w.p().position;
  for (int i = 0; i < 10; ++i) {
    w.p().direction = 1;
    w.run(1);
  }
  EXPECT_EQ(w.p().position, at);
  // Its position is still written to the object every frame.
  w.p().position = {2, 1};
  w.run(1);
  EXPECT_EQ(w.game().obj("player_0")->position(), Vec3(2, 1, 0));
}

// --- PlayerController in a built level ---

// Three characters standing still (gravity 0) on the placeholder map.
ProtoLevelDef threeStill() {
  return {{{{-4, 0}, "#3366CC", {-4, 4}}, {{0, 1}, "#CC3333", {0, 4}}, {{4, 2}, "#33CC66", {4, 4}}}, 0};
}

TEST(PrototypePlayerController, StartBuildsTheChosenLevelAndListsItsCharacters) {
  struct Case {
    int level;
    int characters;
    Vec2 first;
  } cases[] = {{1, 3, {-4, 0}}, {2, 1, {6, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ProtoLevelDef def = threeStill();
    def.secondLevel = true;
    def.levelTolLoad = c.level;
    ProtoLevel lv(def);
    lv.run(1);
    PlayerController& pc = lv.control();
    EXPECT_EQ(pc.choosenPlayer, 0);
    EXPECT_EQ(pc.numberOfPlayers, c.characters);
    ASSERT_EQ(pc.player.size(), static_cast<std::size_t>(c.characters));
    for (int i = 0; i < c.characters; ++i) EXPECT_EQ(pc.player[static_cast<std::size_t>(i)].get(), &lv.player(i));
    EXPECT_EQ(lv.engine().find("player_0")->position(), Vec3(c.first.x, c.first.y, 0));
    EXPECT_EQ(pc.gameController.get(), &lv.state());
  }
}

TEST(PrototypePlayerController, ALevelThatCannotBeBuiltLeavesTheControlIdle) {
  ProtoLevelDef def = threeStill();
  def.levelTolLoad = 7;  // not in the database
  ProtoLevel lv(def);
  lv.run(5);
  EXPECT_EQ(lv.control().numberOfPlayers, 0);
  EXPECT_TRUE(lv.control().player.empty());
  EXPECT_EQ(lv.logCount("following"), 0);
  EXPECT_EQ(lv.engine().find("player_0"), nullptr);
}

TEST(PrototypePlayerController, TheMainCameraEasesTowardsTheCurrentCharacter) {
  ProtoLevel lv(threeStill());
  float x = 0, y = 0;
  // From the first frame on (the control's first step follows the character just built).
  for (int frame = 1; frame <= 20; ++frame) {
    lv.run(1);
    // Five hundredths of the remaining distance per frame, whatever the frame time.
    x = x + (-4 - x) * 0.05f;
    y = y + (0 - y) * 0.05f;
  }
  EXPECT_NEAR(lv.control().x, x, 1e-5f);
  EXPECT_NEAR(lv.control().y, y, 1e-5f);
  EXPECT_EQ(lv.game().obj("View")->position(), Vec3(lv.control().x, lv.control().y, -10));
  EXPECT_EQ(lv.logCount("following"), 20);
  // After a switch it heads for the next character, at (0, 1), from where it is.
  lv.input().keyDown('s');
  lv.run(1);
  ASSERT_EQ(lv.control().choosenPlayer, 1);
  lv.input().keyUp('s');
  const float x0 = lv.control().x, y0 = lv.control().y;
  lv.run(1);
  EXPECT_NEAR(lv.control().x, x0 + (0 - x0) * 0.05f, 1e-5f);
  EXPECT_NEAR(lv.control().y, y0 + (1 - y0) * 0.05f, 1e-5f);
}

TEST(PrototypePlayerController, KeysWalkTheCurrentCharacterForAsLongAsTheyAreHeld) {
  struct Case {
    char key;
    int direction;
    float facing;
    int walkLines;  // "walk" is logged by walkRight only
  } cases[] = {{'a', -1, -1, 5}, {'d', 1, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ProtoLevel lv(threeStill());
    lv.run(2);
    const float x0 = lv.player(0).position.x;
    lv.input().keyDown(c.key);
    for (int i = 0; i < 5; ++i) {
      lv.run(1);
      SCOPED_TRACE(i);
      EXPECT_EQ(lv.player(0).direction, c.direction);
      EXPECT_EQ(lv.engine().find("player_0")->localScale(), Vec3(c.facing, 1, 1));
      EXPECT_EQ(lv.engine().find("player_0")->getComponent<Animator>()->getInteger("walking"), -1);
    }
    EXPECT_EQ(lv.logCount("walk"), c.key == 'd' ? c.walkLines : 0);
    EXPECT_NE(lv.player(0).position.x, x0);
    EXPECT_EQ((lv.player(0).position.x - x0) > 0, c.direction > 0);
    // The others are not steered.
    EXPECT_EQ(lv.player(1).direction, 0);
    lv.input().keyUp(c.key);
    lv.run(1);
    EXPECT_EQ(lv.player(0).direction, 0);
    EXPECT_EQ(lv.player(0).velocity.x, 0);
    EXPECT_EQ(lv.engine().find("player_0")->getComponent<Animator>()->getInteger("walking"), 0);
    // The facing stays as the last walk left it.
    EXPECT_EQ(lv.engine().find("player_0")->localScale(), Vec3(c.facing, 1, 1));
  }
}

TEST(PrototypePlayerController, HoldingWJumpsOnceAndAgainOnEachLanding) {
  // Gravity on: the characters drop onto their ground strips (top at y -3) first.
  ProtoLevel lv({{{{-4, -2}, "#3366CC", {-4, 4}}, {{4, -2}, "#CC3333", {4, 4}}}, kGravity});
  lv.run(60);
  ASSERT_TRUE(lv.player(0).isGrounded);
  lv.input().keyDown('w');
  int takeOffs = 0, landings = 0;
  bool wasGrounded = true;
  for (int i = 0; i < 150; ++i) {
    lv.run(1);
    const bool g = lv.player(0).isGrounded;
    takeOffs += wasGrounded && !g;
    landings += !wasGrounded && g;
    // While in the air the held key does not add a second jump.
    if (!g) {
      EXPECT_LE(lv.player(0).velocity.y, 5 - kGravity * kDt + 1e-4f);
    }
    wasGrounded = g;
  }
  EXPECT_GE(takeOffs, 2);
  EXPECT_GE(takeOffs, landings);
  EXPECT_LE(takeOffs - landings, 1);
  EXPECT_TRUE(lv.player(1).isGrounded);  // only the current character jumps
}

TEST(PrototypePlayerController, SCyclesTheControlThroughEveryCharacter) {
  ProtoLevel lv(threeStill());
  lv.run(2);
  std::vector<int> seen{lv.control().choosenPlayer};
  lv.input().keyDown('d');
  for (int i = 0; i < 3; ++i) {
    lv.input().keyDown('s');
    lv.run(1);
    lv.input().keyUp('s');
    lv.run(1);
    seen.push_back(lv.control().choosenPlayer);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
  // A held key does not switch again.
  lv.input().keyDown('s');
  lv.run(4);
  EXPECT_EQ(lv.control().choosenPlayer, 1);
  // Only the current character walks.
  EXPECT_EQ(lv.player(1).direction, 1);
  EXPECT_EQ(lv.player(0).direction, 0);
  EXPECT_EQ(lv.player(2).direction, 0);
}

TEST(PrototypePlayerController, ACatchPassesControlOnOneCharacterPerFrame) {
  ProtoLevel lv(threeStill());
  lv.run(2);
  lv.input().keyDown('d');
  lv.run(1);
  // Put the current character onto its star: the contact begins in the next frame's physics,
  // and the control's step of that same frame passes control on.
  lv.player(0).position = {-4, 4};
  lv.run(2);
  EXPECT_TRUE(lv.player(0).caughtStar);
  EXPECT_EQ(lv.state().starsCaught, 1);
  EXPECT_EQ(lv.control().choosenPlayer, 1);
  EXPECT_EQ(lv.player(0).direction, 0);
  const Vec2 frozen = lv.player(0).position;
  lv.run(3);
  EXPECT_EQ(lv.player(0).position, frozen);
  EXPECT_EQ(lv.control().choosenPlayer, 1);  // character 1 has not caught its star
  EXPECT_EQ(lv.player(1).direction, 1);      // and walks on the held key
  lv.player(1).position = {0, 4};
  lv.run(2);
  EXPECT_TRUE(lv.player(1).caughtStar);
  EXPECT_EQ(lv.control().choosenPlayer, 2);
  EXPECT_FALSE(lv.state().levelFinished);
  lv.player(2).position = {4, 4};
  lv.run(2);
  EXPECT_EQ(lv.state().starsCaught, 3);
  EXPECT_TRUE(lv.state().levelFinished);
  // With every character caught, control moves on every frame for good.
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    lv.run(1);
    seen.push_back(lv.control().choosenPlayer);
  }
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 3);
}

TEST(PrototypePlayerController, OnScreenButtonsSteerOnTheFirstFrameAndWhileHeld) {
  struct Case {
    const char* button;
    int direction;
    float facing;
    int chosenAfter;
  } cases[] = {
      {"View/Left", -1, -1, 0},
      {"View/Right", 1, 1, 0},
      {"View/Switch", 0, 1, 1},  // switches once on the press, not while held
      {"View/Plain", 0, 1, 0},   // an untagged collider does nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ProtoLevel lv(threeStill());
    lv.run(2);
    const Vec2 at = lv.onScreen(c.button);
    lv.input().mouseDown(at);
    for (int i = 0; i < 4; ++i) {
      lv.run(1);
      SCOPED_TRACE(i);
      EXPECT_EQ(lv.player(0).direction, c.direction);
      EXPECT_EQ(lv.engine().find("player_0")->localScale().x, c.facing);
      EXPECT_EQ(lv.control().choosenPlayer, c.chosenAfter);
    }
    const std::string tag = lv.game().obj(c.button)->tag();
    EXPECT_TRUE(lv.engine().log().contains("Hit: " + tag));
    EXPECT_EQ(lv.logCount("walk"), 0);  // the right button walks without walkRight's line
    lv.input().mouseUp(at);
    lv.run(1);
    EXPECT_EQ(lv.player(0).direction, 0);
  }
}

TEST(PrototypePlayerController, TheJumpButtonJumpsFromTheGroundAndAMissIsLogged) {
  ProtoLevel lv({{{{-4, -2}, "#3366CC", {-4, 4}}}, kGravity});
  lv.run(60);
  ASSERT_TRUE(lv.player(0).isGrounded);
  const Vec2 at = lv.onScreen("View/Jump");
  lv.input().mouseDown(at);
  lv.run(1);
  EXPECT_FALSE(lv.player(0).isGrounded);
  EXPECT_GT(lv.player(0).velocity.y, 0);
  EXPECT_TRUE(lv.engine().log().contains("Hit: Button_jump"));
  lv.input().mouseUp(at);
  lv.run(1);
  // A press on empty space picks nothing.
  lv.engine().log().clear();
  lv.input().mouseDown({640, 500});
  lv.run(1);
  EXPECT_TRUE(lv.engine().log().contains("Hit: nothing"));
  EXPECT_EQ(lv.player(0).direction, 0);
}

}  // namespace
}  // namespace hs::test
