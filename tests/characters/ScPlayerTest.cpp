/*
 * These tests drive a scene character through a small generated level and check its motion state,
 * sounds, star catching and undo after single frames. Level builds the scene from JSON, loads it
 * and runs one frame with gravity off; play() then hands over a painted map and turns gravity on,
 * and each run() moves the clock on by a frame. Terrain is just pixels: a character stands on or
 * is blocked by pixels of its own colour and passes through those of another. The star and undo
 * tests mostly leave out play(), so that the character hangs still where the scene put it.
 * Expected values are worked out from the constants below, so changing one shifts row numbers and
 * frame counts in many tests.
 */
#include "characters/scPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/ColorMath.h"
#include "flow/nextLevel.h"
#include "level/scGameController.h"
#include "platform/audio/AudioDevice.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Image.h"
#include "platform/storage/Settings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/TestMapImage.h"
#include "platform/TestScene.h"
#include "platform/TestWav.h"

namespace hs::test {
namespace {

// The test screen is 1280 x 720 and "PlayerCamera" sits at the origin with orthographic size
// 5, so one world unit is 72 pixels and the world origin is pixel (640, 360). A character of
// box size 1 at world (0, 0) has its bottom centre (point 4) at pixel (640, 324) and the probe
// below it (point 5) on row 323.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kPixelsPerUnit = 72;
constexpr float kDt = 1.0f / 60.0f;
// World units and seconds. In one frame of 1/60 s a fall gains 13 / 60, about 0.217, in speed and
// a walk gains 12 / 60 = 0.2, so the speed limit of 3 is reached on the 15th frame of walking. The
// scene data holds the other three values but a gravity of 0; play() supplies this one.
constexpr float kGravity = 13;
constexpr float kMaxSpeed = 3;
constexpr float kMaxAcceleration = 12;
constexpr float kJumpSpeed = 5;

// The byte forms of "#3366CC" and "#CC3333", the sprite colours given to the characters. They have
// to stay equal to those strings, since terrain painted in a colour carries only the character of
// that colour.
const Color kBlue = Color::fromBytes(0x33, 0x66, 0xCC);
const Color kRed = Color::fromBytes(0xCC, 0x33, 0x33);

// World y of the lower edge of a pixel row: row 324 gives (324 - 360) / 72 = -0.5, the bottom of a
// character at y = 0. This holds for orthographic size 5 only; the test that changes the scale has
// its own conversion.
float worldYOfRow(float row) { return (row - kHeight / 2.0f) / kPixelsPerUnit; }


// Nine significant digits are enough for a float to survive the trip through text unchanged, so
// tests may compare positions read from the scene with exact equality.
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// The scene refers to objects by name: `star` has to equal the name of a StarDef for the character
// to have a star it can catch, and tests look characters up by `name`.
struct CharacterDef {
  std::string name;
  Vec2 at;
  std::string colour;  // "#RRGGBB"
  std::string star;    // its starName
};

// A star becomes a white sprite with a circle collider of radius 0.3. Its white matters to the
// catch tests, which tell a recoloured star from an untouched one.
struct StarDef {
  std::string name;
  Vec2 at;
};

// A level scene: "PlayerCamera", "ScriptHolder" (level state and scene transitions, its fade
// cover under "Canvas"), the characters and their stars. Characters start with gravity 0 so
// that the first frame, which still reads the transparent placeholder map, moves nobody.
std::string levelJson(const std::vector<CharacterDef>& chars, const std::vector<StarDef>& stars,
                      int numberOfStars, float orthographicSize = 5) {
  // numberOfPlayers follows from the list, while numberOfStars is passed on its own, because it
  // decides whether a catch counts as the last one of the level.
  std::string s = R"({"objects": [
    {"name": "PlayerCamera", "position": [0, 0], "components": [
      {"type": "Camera", "orthographicSize": )" + num(orthographicSize) + R"(, "cullingMask": 0}]},
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Fader", "active": false, "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "UiImage", "color": "#00000000"}]}]},
    {"name": "ScriptHolder", "components": [
      {"type": "scGameController", "numberOfPlayers": )" +
                  std::to_string(chars.size()) + R"(, "numberOfStars": )" +
                  std::to_string(numberOfStars) + R"(},
      {"type": "nextLevel", "fader": "Canvas/Fader"}]})";
  // Each character and star begins with its own comma. That is valid JSON even for empty lists,
  // because the three fixed objects come before them. playerColor is set to white on purpose,
  // unlike the sprite's colour, so that a test can see which of the two is used.
  for (const CharacterDef& c : chars) {
    s += R"(,
    {"name": ")" + c.name + R"(", "tag": "Player", "position": [)" + num(c.at.x) + ", " +
         num(c.at.y) + R"(], "components": [
      {"type": "SpriteRenderer", "color": ")" + c.colour + R"("},
      {"type": "BoxCollider", "size": [1, 1]},
      {"type": "AudioSource"},
      {"type": "Animator"},
      {"type": "scPlayer", "landing": "sounds/land.wav", "jumpAudio": "sounds/jump.wav",
       "endLevel": "sounds/star.wav", "maxSpeed": )" + num(kMaxSpeed) +
         R"(, "maxAcceleration": )" + num(kMaxAcceleration) + R"(, "jumpSpeed": )" +
         num(kJumpSpeed) + R"(, "gravity": 0, "anim": "./", "playerColor": "#FFFFFF",
       "starName": ")" + c.star + R"("}]})";
  }
  for (const StarDef& st : stars) {
    s += R"(,
    {"name": ")" + st.name + R"(", "position": [)" + num(st.at.x) + ", " + num(st.at.y) +
         R"(], "components": [
      {"type": "SpriteRenderer", "color": "#FFFFFF"},
      {"type": "CircleCollider", "radius": 0.3}]})";
  }
  // Closes the object list and the document opened in the first literal; anything added to the
  // scene has to be appended before this.
  return s + "]}";
}

// A map image of the screen's size.
class ScreenMap : public MapImage {
 public:
  // Same size as the test screen, so a map column or row has the same number as the screen pixel
  // it stands for.
  ScreenMap() : MapImage(kWidth, kHeight) {}
};

// A level with build index 1 (so that the restart reloads it), started by one frame.
class Level {
 public:
  // The defaults give a one-star level at 72 pixels a unit with no "Sound" value stored; a
  // soundSetting of 0 or more is stored as it is.
  Level(const std::vector<CharacterDef>& chars, const std::vector<StarDef>& stars = {},
        int numberOfStars = 1, int soundSetting = -1, float orthographicSize = 5)
      : game_({{"build.json", R"({"scenes": ["scenes/menu.json", "scenes/level.json"]})"},
               {"scenes/menu.json", R"({"objects": []})"},
               {"scenes/level.json", levelJson(chars, stars, numberOfStars, orthographicSize)},
               {"sounds/land.wav", silentWav(0.2)},
               {"sounds/jump.wav", silentWav(0.2)},
               {"sounds/star.wav", silentWav(0.2)}}) {
    // Has to come before the load: the character takes the setting over into soundOn when it
    // starts, so a value stored later would not be seen by these tests.
    if (soundSetting >= 0) game_.engine().settings().setInt("Sound", soundSetting);
    std::string err;
    EXPECT_TRUE(game_.engine().loadSceneNow(1, &err)) << err;
    // This frame runs the components' start with gravity still 0, so a test begins with the
    // character exactly at the position in its CharacterDef.
    game_.run(1);
  }

  TestGame& game() { return game_; }
  scPlayer& player(const std::string& name = "player_0") {
    auto* p = game_.get<scPlayer>(name);
    EXPECT_NE(p, nullptr) << name;
    return *p;
  }
  GameObject& object(const std::string& name) { return *game_.obj(name); }
  scGameController& controller() { return *game_.get<scGameController>("ScriptHolder"); }
  nextLevel& transitions() { return *game_.get<nextLevel>("ScriptHolder"); }

  /// Hands the characters a map and turns gravity on, as the level does after its first frame.
  void play(std::shared_ptr<Image> map) {
    // The map goes in before gravity, and no frame runs in between, so the first falling frame
    // already sees the terrain. A test can later replace mapTexture directly to change the ground
    // under a standing character.
    controller().mapTexture = std::move(map);
    for (GameObject* o : game_.engine().findAllWithTag("Player"))
      o->getComponent<scPlayer>()->gravity = kGravity;
  }
  void run(int frames = 1) { game_.run(frames); }
  /// Runs frames until `p` is grounded (at most `limit`); returns its inAirTimer just before.
  float runUntilGrounded(scPlayer& p, int limit = 300) {
    // Landing sets inAirTimer back to 0, so the value is saved ahead of each frame. What comes
    // back is the time the landing volume is computed from. If `p` is already grounded no frame
    // runs and the current timer is returned.
    float before = p.inAirTimer;
    for (int i = 0; i < limit && !p.isGrounded; ++i) {
      before = p.inAirTimer;
      run();
    }
    EXPECT_TRUE(p.isGrounded) << "never landed";
    return before;
  }
  // Counts what reached the audio device on this character's voice, whereas soundsAsked counts
  // requests made by the character. Tests check both, so a sound that was asked for but not played
  // shows up.
  int oneShotsOn(const scPlayer& p) {
    return game_.engine().audio().oneShotCount(p.audioSource->voice());
  }

 private:
  TestGame game_;
};

// The usual subject: its bottom lies on row 324, so ground with top row 323 is met by point 5
// without overlapping the body, and the character rests at exactly y = 0.
const CharacterDef kBlueAtOrigin{"player_0", {0, 0}, "#3366CC", "star_0"};
// Far enough from the origin that no test catches it by accident; the catch tests move it onto the
// character themselves.
const StarDef kStarAway{"star_0", {6, 3}};

// --- start ---

TEST(ScPlayerStart, ReadsColourBoxCameraLevelAndSoundSetting) {
  // With nothing stored the sound counts as on (soundOn is 1); only the stored 0 turns it off
  // here.
  for (int sound : {-1, 0}) {
    Level level({kBlueAtOrigin}, {kStarAway}, 1, sound);
    scPlayer& p = level.player();
    SCOPED_TRACE(sound < 0 ? "no stored Sound" : "Sound = 0");
    EXPECT_TRUE(colorsEqual(p.playerColor, kBlue)) << "the sprite's colour wins over scene data";
    EXPECT_FLOAT_EQ(p.scaledBox.x, 0.5f);
    EXPECT_FLOAT_EQ(p.scaledBox.y, 0.5f);
    EXPECT_EQ(p.playerCam.get(), level.game().get<Camera>("PlayerCamera"));
    EXPECT_EQ(p.gameController.get(), &level.controller());
    EXPECT_EQ(p.sceneController.get(), &level.transitions());
    EXPECT_EQ(p.lastPos, scPlayer::kNoDropYet);
    EXPECT_TRUE(p.lastPoses.empty());
    EXPECT_EQ(p.soundOn, sound < 0 ? 1 : 0);
    EXPECT_FALSE(p.playSound);
  }
}

// --- horizontal drive ---

TEST(ScPlayerMotion, AcceleratesUpToMaxSpeedAndStopsDeadAtDirectionZero) {
  for (int dir : {+1, -1}) {
    SCOPED_TRACE(dir > 0 ? "walking right" : "walking left");
    Level level({kBlueAtOrigin}, {kStarAway});
    scPlayer& p = level.player();
    // The ground touches the feet, so one frame is enough to be grounded and the walk below is
    // measured without any fall mixed in.
    level.play(ScreenMap().ground(323, kBlue).done());
    level.run();
    ASSERT_TRUE(p.isGrounded);
    p.direction = dir;
    float speed = 0;
    for (int frame = 1; frame <= 20; ++frame) {
      const float x0 = p.position.x;
      level.run();
      // The expected speed is built up step by step as the character does it, 0.2, 0.4 and so on
      // to 3 at frame 15. The remaining five of the 20 frames show that the limit holds.
      speed = std::fmin(speed + kMaxAcceleration * kDt, kMaxSpeed);
      ASSERT_FLOAT_EQ(p.velocity.x, dir * speed) << "frame " << frame;
      // The move uses the speed already raised in this frame, not the one before: the first frame
      // moves 0.2 / 60 units.
      ASSERT_FLOAT_EQ(p.position.x - x0, p.velocity.x * kDt) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(std::fabs(p.velocity.x), kMaxSpeed) << "the limit is reached and held";
    p.direction = 0;
    const float x0 = p.position.x;
    level.run();
    EXPECT_EQ(p.velocity.x, 0) << "no deceleration";
    EXPECT_EQ(p.acceleration.x, 0);
    EXPECT_EQ(p.position.x, x0);
    EXPECT_TRUE(p.isGrounded);
    EXPECT_EQ(level.object("player_0").position(), Vec3(p.position.x, p.position.y, 0));
  }
}

// A character in the air at (x, 0), driven one frame toward `dir`. Point 3 (right) is at
// x = 677 and point 7 (left) at x = 603 for x = 0; the head corners 9 and 11 are on row 396.
TEST(ScPlayerMotion, WallsAndScreenEdgesStopOnlyTheHorizontalMotion) {
  struct Case {
    const char* what;
    float x;
    int dir;
    // Inclusive pixel bounds of the wall. The edge cases pass 1 and 0 as columns to get an empty
    // map, so that only the screen's edge can stop the character.
    int wallX0, wallX1, wallY0, wallY1;  // wallX1 < wallX0: no wall
    Color wallColour;
    bool stops;
  };
  // Half a box is 36 pixels, so the sides of a character at x = 0 lie at 604 and 676 and the side
  // points one pixel further out. At x = 8.375 point 3 moves 603 columns, from 677 to 1280, the
  // first column outside the screen; at 8.36 it is still at about 1278.9.
  const Case cases[] = {
      {"own wall right", 0, +1, 677, 690, 0, kHeight - 1, kBlue, true},
      {"own wall left", 0, -1, 590, 603, 0, kHeight - 1, kBlue, true},
      {"own wall right, only at head height (corner 9)", 0, +1, 677, 690, 380, 450, kBlue, true},
      {"own wall left, only at head height (corner 11)", 0, -1, 590, 603, 380, 450, kBlue, true},
      {"walking away from an own wall", 0, -1, 677, 690, 0, kHeight - 1, kBlue, false},
      {"another character's wall", 0, +1, 677, 690, 0, kHeight - 1, kRed, false},
      {"own wall one pixel too far", 0, +1, 678, 690, 0, kHeight - 1, kBlue, false},
      {"point 3 at x = 677.5 reads column 677", 0.5f / kPixelsPerUnit, +1, 677, 677, 0,
       kHeight - 1, kBlue, true},
      {"point 3 at x = 677.5 does not read column 678", 0.5f / kPixelsPerUnit, +1, 678, 678, 0,
       kHeight - 1, kBlue, false},
      {"right edge: point 3 at x = 1280", 8.375f, +1, 1, 0, 0, 0, kBlue, true},
      {"right edge: point 3 just inside", 8.36f, +1, 1, 0, 0, 0, kBlue, false},
      {"right edge, walking left", 8.375f, -1, 1, 0, 0, 0, kBlue, false},
      {"left edge: point 7 at x = 0", -8.375f, -1, 1, 0, 0, 0, kBlue, true},
      {"left edge: point 7 just inside", -8.36f, -1, 1, 0, 0, 0, kBlue, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level level({kBlueAtOrigin}, {kStarAway});
    scPlayer& p = level.player();
    ScreenMap map;
    if (c.wallX1 >= c.wallX0) map.rect(c.wallX0, c.wallY0, c.wallX1, c.wallY1, c.wallColour);
    level.play(map.done());
    // The position is set after play() and before the frame, so exactly one frame of motion starts
    // from here, in the air and at rest.
    p.position = {c.x, 0};
    p.direction = c.dir;
    level.run();
    // A blocked character keeps no horizontal speed at all, while a free one has its first step of
    // 0.2. The sign comes from the direction.
    const float expectedVx = c.stops ? 0.0f : c.dir * kMaxAcceleration * kDt;
    EXPECT_FLOAT_EQ(p.velocity.x, expectedVx);
    EXPECT_FLOAT_EQ(p.position.x, c.x + expectedVx * kDt);
    // Speed is changed first and then used for the move, so the drop after one frame is 13 / 60 /
    // 60, about 0.0036 units. Both values must be the same whether or not a wall was hit.
    EXPECT_FLOAT_EQ(p.velocity.y, -kGravity * kDt) << "the fall goes on";
    EXPECT_FLOAT_EQ(p.position.y, -kGravity * kDt * kDt);
    EXPECT_FALSE(p.isGrounded);
  }
}

// --- ground ---

// Own-colour terrain whose top row is `top` fills the box from point 4 (row 324) upward.
TEST(ScPlayerGround, PushUpLiftsOutOfTerrainWithinFortyRowsOnly) {
  struct Case {
    int top;
    bool lifted;
  };
  // The forty rows read are 324 to 363. With the terrain's top at 362 the last of them is free and
  // the character is lifted so that its bottom is at row 363, y = 0.5 + 3 / 72. With the top at
  // 363 no free row is found.
  const Case cases[] = {{324, true}, {343, true}, {362, true}, {363, false}, {420, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("terrain top row " + std::to_string(c.top));
    Level level({kBlueAtOrigin}, {kStarAway});
    scPlayer& p = level.player();
    level.play(ScreenMap().ground(c.top, kBlue).done());
    level.run();
    // Grounded in both outcomes: failing to find a free row stops the lift, not the contact with
    // the terrain.
    EXPECT_TRUE(p.isGrounded);
    EXPECT_TRUE(p.collisions[4]);
    EXPECT_EQ(p.velocity.y, 0);
    if (c.lifted) {
      // The bottom rests on the first free row above the terrain.
      EXPECT_NEAR(p.position.y, 0.5f + worldYOfRow(c.top + 1.0f), 1e-5f);
    } else {
      EXPECT_EQ(p.position.y, 0) << "all forty rows are terrain: left where it is";
    }
  }
}

// The row limits hold for 72 pixels a unit; at other scales they scale with it, so the same
// climb and the same step down work on every screen: 80 and 20 rows at twice the scale, 20
// and 5 at half of it. Just within each reach and one row beyond it.
TEST(ScPlayerGround, RowLimitsScaleWithPixelsPerUnit) {
  struct Case {
    float orthographicSize;
    int pushRows, snapRows;
  };
  // Orthographic size 2.5 shows 5 units on 720 rows, 144 pixels a unit, and size 10 shows 20
  // units, 36 a unit. The limits of 40 and 10 rows at 72 therefore double and halve.
  const Case cases[] = {{2.5f, 80, 20}, {10, 20, 5}};
  for (const Case& c : cases) {
    const float ppu = kHeight / (2 * c.orthographicSize);
    const int bottom = static_cast<int>(kHeight / 2.0f - 0.5f * ppu);  // point 4's row
    // Lower edge of a row at this case's scale; worldYOfRow() would be wrong here because it has
    // 72 built in.
    auto rowY = [&](int row) { return (static_cast<float>(row) - kHeight / 2.0f) / ppu; };
    for (int beyond : {0, 1}) {
      SCOPED_TRACE("scale " + std::to_string(ppu) + (beyond ? ", one row beyond" : ", within"));
      {
        Level level({kBlueAtOrigin}, {kStarAway}, 1, -1, c.orthographicSize);
        scPlayer& p = level.player();
        // At 144 pixels a unit the bottom is on row 288 and rows 288 to 367 are read. A top of 288
        // + 80 - 2 = 366 leaves row 367 free; one row more and the whole reach is terrain.
        const int top = bottom + c.pushRows - 2 + beyond;  // the free row is the last one read
        level.play(ScreenMap().ground(top, kBlue).done());
        level.run();
        ASSERT_TRUE(p.isGrounded);
        if (beyond)
          EXPECT_EQ(p.position.y, 0) << "out of the push-up's reach";
        else
          EXPECT_NEAR(p.position.y, 0.5f + rowY(top + 1), 1e-5f) << "lifted out";
      }
      {
        Level level({kBlueAtOrigin}, {kStarAway}, 1, -1, c.orthographicSize);
        scPlayer& p = level.player();
        // The character has to stand for a frame first, because the snap down applies to one that
        // was grounded and not to one already falling.
        level.play(ScreenMap().ground(bottom - 1, kBlue).done());
        level.run();
        ASSERT_TRUE(p.isGrounded);
        // The last top row within reach: 288 - 20 + 1 = 269 at the larger scale, 342 - 5 + 1 = 338
        // at the smaller one. `beyond` lowers it by one row, and the character falls instead.
        level.controller().mapTexture = ScreenMap().ground(bottom - c.snapRows + 1 - beyond, kBlue).done();
        level.run();
        EXPECT_EQ(p.isGrounded, beyond == 0) << "snap-down reach";
      }
    }
  }
}

// Standing on ground topped at row 323, the ground drops to top row `top` under the feet.
TEST(ScPlayerGround, SnapsDownOntoGroundWithinTenRowsAndFallsBeyond) {
  struct Case {
    int top;
    bool snaps;
  };
  // The ten rows from the feet down are 324 to 315, so a top row of 315 is the last one caught and
  // 314 the first one missed.
  const Case cases[] = {{322, true}, {319, true}, {315, true}, {314, false}, {250, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("new ground top row " + std::to_string(c.top));
    Level level({kBlueAtOrigin}, {kStarAway});
    scPlayer& p = level.player();
    level.play(ScreenMap().ground(323, kBlue).done());
    level.run();
    ASSERT_TRUE(p.isGrounded);
    // wasGrounded is what lets the next frame follow the ground downward; without it the drop
    // would be treated as a fall.
    ASSERT_TRUE(p.wasGrounded);
    level.controller().mapTexture = ScreenMap().ground(c.top, kBlue).done();
    level.run();
    if (c.snaps) {
      EXPECT_TRUE(p.isGrounded);
      // Snapped onto the row above the ground; the frame's small fall speed still applies.
      EXPECT_NEAR(p.position.y, 0.5f + worldYOfRow(c.top + 1.0f) - kGravity * kDt * kDt, 1e-5f);
      EXPECT_FALSE(p.startTimer);
      // The snap frame ends 0.0036 units, about a quarter of a pixel, below the resting height.
      // The following frames have to take that back and not let it grow.
      level.run(5);
      EXPECT_TRUE(p.isGrounded);
      EXPECT_NEAR(p.position.y, 0.5f + worldYOfRow(c.top + 1.0f), 1e-5f) << "settles there";
    } else {
      EXPECT_FALSE(p.isGrounded);
      // Beyond the reach nothing is adjusted: the frame is a plain first frame of falling, with
      // the timer at one frame.
      EXPECT_FLOAT_EQ(p.position.y, -kGravity * kDt * kDt);
      EXPECT_TRUE(p.startTimer) << "the fall timer starts";
      EXPECT_FLOAT_EQ(p.inAirTimer, kDt);
    }
  }
}

// The character's bottom starts over row 324; the ground's top row is 318. One frame of
// `dt` falls onto it: a long frame is walked in short steps and lands like short frames do,
// where one long step would sink the character 80 rows deep, out of the push-up's reach.
TEST(ScPlayerGround, ALongFrameLandsOnTheGroundInsteadOfSinkingIn) {
  for (float dt : {1.0f / 60, 0.1f, 1.0f / 3}) {
    SCOPED_TRACE("frame of " + std::to_string(dt) + " s");
    Level level({kBlueAtOrigin}, {kStarAway});
    scPlayer& p = level.player();
    level.play(ScreenMap().ground(318, kBlue).done());
    level.game().engine().clock().setFixedStep(dt);
    // Short frames need several to fall the five rows, so they get 30, half a second; a long frame
    // has to do its falling within the one call.
    level.run(dt < 0.05f ? 30 : 1);
    level.game().engine().clock().setFixedStep(kDt);
    // A few normal frames finish a fall that the long frame left incomplete and let the push-up
    // settle the character. The tolerance of two pixels allows for where in a row it comes to
    // rest.
    level.run(3);
    EXPECT_TRUE(p.isGrounded);
    EXPECT_NEAR(p.position.y, 0.5f + worldYOfRow(319), 2.0f / kPixelsPerUnit)
        << "rests on the ground's top";
  }
}

// Guards against jitter: a character that sank and was lifted again, or left the ground for one
// frame, would fail the exact comparisons or ask for a landing sound in one of the 120 frames.
TEST(ScPlayerGround, StandingStillOnOwnColourStaysGroundedSilently) {
  Level level({kBlueAtOrigin}, {kStarAway});
  scPlayer& p = level.player();
  Animator* anim = level.game().get<Animator>("player_0");
  level.play(ScreenMap().ground(323, kBlue).done());
  level.run();
  ASSERT_TRUE(p.isGrounded);
  p.playSound = true;  // landings would be heard from now on
  for (int frame = 0; frame < 120; ++frame) {
    level.run();
    ASSERT_TRUE(p.isGrounded) << "frame " << frame;
    ASSERT_EQ(p.position.y, 0) << "frame " << frame;
    ASSERT_EQ(p.velocity.y, 0) << "frame " << frame;
    ASSERT_EQ(p.inAirTimer, 0) << "frame " << frame;
    ASSERT_TRUE(anim->getBool("jumping")) << "the flag follows isGrounded";
  }
  EXPECT_EQ(p.soundsAsked, 0);
  EXPECT_EQ(level.oneShotsOn(p), 0);
}

// Both characters share one red ground, so the colour is the only difference between them. In 30
// frames a free fall covers about 1.7 units, well past the 0.5 asked for below.
TEST(ScPlayerGround, FallsThroughAnotherCharactersTerrain) {
  Level level({{"player_0", {-3, 0}, "#3366CC", "star_0"}, {"player_1", {3, 0}, "#CC3333", "star_1"}},
              {{"star_0", {-6, 3}}, {"star_1", {6, 3}}}, 2);
  scPlayer& blue = level.player("player_0");
  scPlayer& red = level.player("player_1");
  level.play(ScreenMap().ground(323, kRed).done());
  level.run(30);
  EXPECT_TRUE(red.isGrounded);
  EXPECT_EQ(red.position.y, 0);
  EXPECT_FALSE(blue.isGrounded);
  EXPECT_LT(blue.position.y, -0.5f) << "fell through the red ground";
  EXPECT_GT(blue.inAirTimer, 0);
  EXPECT_FALSE(level.game().get<Animator>("player_0")->getBool("jumping"));
}

// --- landing sound ---

// The character starts 0.2 above ground topped at row 323 and falls onto it.
TEST(ScPlayerLanding, VolumeFollowsTheFallTimeOnlyAfterTheFirstJump) {
  struct Case {
    const char* what;
    bool playSound;
    int soundSetting;  // -1: nothing stored
    float presetTimer;
    bool heard;
    // For a heard case, a value of 0 or more is the expected volume itself and a negative one
    // means it is computed from the measured timer. Silent cases leave the loop body before it is
    // read.
    float clampedVolume;  // < 0: from the timer
  };
  const Case cases[] = {
      {"no jump yet: the landing is silent", false, -1, 5, false, 0},
      {"a short fall", true, -1, 0, true, -1},
      {"twelve seconds in the air", true, -1, 12, true, -1},
      {"capped at 0.8 x 1.2", true, -1, 40, true, 0.96f},
      {"a negative timer gives volume 0", true, -1, -3, true, 0},
      {"Sound off", true, 0, 12, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level level({{"player_0", {0, 0.2f}, "#3366CC", "star_0"}}, {kStarAway}, 1, c.soundSetting);
    scPlayer& p = level.player();
    level.play(ScreenMap().ground(323, kBlue).done());
    p.playSound = c.playSound;
    // Presetting the timer stands for a long fall without running it; the real fall of 0.2 units
    // adds less than a fifth of a second. The preset of -3 is thus still negative at the landing.
    p.inAirTimer = c.presetTimer;
    const float timer = level.runUntilGrounded(p);
    EXPECT_GT(timer, c.presetTimer) << "the timer ran while falling";
    EXPECT_EQ(p.inAirTimer, 0);
    EXPECT_FALSE(p.startTimer);
    if (!c.heard) {
      EXPECT_EQ(p.soundsAsked, 0);
      EXPECT_EQ(level.oneShotsOn(p), 0);
      continue;
    }
    ASSERT_EQ(p.soundsAsked, 1);
    EXPECT_EQ(p.lastSound.clip, p.landing.get());
    // The time over 30 is limited to 0 to 0.8 before the factor 1.2 is applied: about 12 s gives
    // roughly 0.48, and from 24 s on the result stays at 0.96. Applying the factor first would
    // move the cap.
    const float expected =
        c.clampedVolume >= 0 ? c.clampedVolume : std::fmin(std::fmax(timer / 30, 0.0f), 0.8f) * 1.2f;
    EXPECT_FLOAT_EQ(p.lastSound.volume, expected);
    EXPECT_EQ(level.oneShotsOn(p), 1) << "the device plays it";
  }
}

// --- jumping ---

TEST(ScPlayerJump, GroundJumpRisesWithSoundAndEnablesLandingSounds) {
  Level level({{"player_0", {0, 0.2f}, "#3366CC", "star_0"}}, {kStarAway});
  scPlayer& p = level.player();
  Animator* anim = level.game().get<Animator>("player_0");
  level.play(ScreenMap().ground(323, kBlue).done());
  level.runUntilGrounded(p);
  EXPECT_EQ(p.soundsAsked, 0) << "the first landing of the level is silent";
  ASSERT_TRUE(anim->getBool("jumping"));

  // Jump() takes effect at once, so the state below is checked before any frame has run.
  p.Jump();
  EXPECT_TRUE(p.playSound);
  EXPECT_FALSE(p.isGrounded);
  EXPECT_FALSE(p.wasGrounded);
  EXPECT_EQ(p.velocity.y, kJumpSpeed);
  EXPECT_FALSE(anim->getBool("jumping"));
  ASSERT_EQ(p.soundsAsked, 1);
  EXPECT_EQ(p.lastSound.clip, p.jumpAudio.get());
  EXPECT_FLOAT_EQ(p.lastSound.volume, 0.1f);

  const float y0 = p.position.y;
  // One frame rises (5 - 13 / 60) / 60, about 0.08 units or not quite six rows. The ground is
  // still within the ten-row snap, so it is the cleared wasGrounded that keeps the character from
  // being pulled back.
  level.run();
  EXPECT_GT(p.position.y, y0) << "not snapped back onto the ground it left";
  EXPECT_FALSE(p.isGrounded);
  EXPECT_FALSE(anim->getBool("jumping"));

  const float timer = level.runUntilGrounded(p);
  // The jump sound was the first request and the landing is the second. A jump lasts under a
  // second, so the volume needs no cap in the expectation.
  ASSERT_EQ(p.soundsAsked, 2);
  EXPECT_EQ(p.lastSound.clip, p.landing.get());
  EXPECT_FLOAT_EQ(p.lastSound.volume, timer / 30 * 1.2f);
  // Landed as soon as point 5 reached the ground row: the bottom rests within that pixel.
  EXPECT_GE(p.position.y, 0);
  EXPECT_LT(p.position.y, 1 / kPixelsPerUnit);
}

// A jump request in the air changes no motion and makes no sound, but it still sets playSound.
TEST(ScPlayerJump, InTheAirOnlyAllowsLandingSounds) {
  Level level({{"player_0", {0, 0.2f}, "#3366CC", "star_0"}}, {kStarAway});
  scPlayer& p = level.player();
  level.play(ScreenMap().ground(323, kBlue).done());
  // Three frames fall about 0.022 units, or 1.6 rows, of the 14 rows to the ground, so the
  // character has speed but is still in the air.
  level.run(3);
  ASSERT_FALSE(p.isGrounded);
  const Vec2 v = p.velocity;
  const Vec2 at = p.position;
  p.Jump();
  EXPECT_TRUE(p.playSound);
  EXPECT_EQ(p.velocity, v);
  EXPECT_EQ(p.position, at);
  EXPECT_FALSE(p.isGrounded);
  EXPECT_EQ(p.soundsAsked, 0);
  level.runUntilGrounded(p);
  ASSERT_EQ(p.soundsAsked, 1) << "so this first landing is heard";
  EXPECT_EQ(p.lastSound.clip, p.landing.get());
}

// --- falling out of the level ---

// Point 5 of a character at y = -14.25 is on row -703, below the -700 limit.
TEST(ScPlayerFallOut, RestartsBeforeAnyDropAndPutsBackAfterOne) {
  struct Case {
    const char* what;
    float lastPosZ;
    bool restarts;
  };
  // The z of lastPos tells a marker from a real position: above 200 there is no drop to go back to
  // and the level restarts, while 200 itself still counts as a drop.
  const Case cases[] = {
      {"no drop yet (the marker)", 500, true},
      {"z just above 200", 200.5f, true},
      {"z = 200 is a recorded drop", 200, false},
      {"a recorded drop", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level level({kBlueAtOrigin}, {kStarAway});
    scPlayer* p = &level.player();
    level.play(ScreenMap().done());
    p->lastPos = {2, 1, c.lastPosZ};
    p->direction = +1;
    // Builds up a horizontal speed of 0.6, so the put-back case can show that x motion survives
    // while y motion is cleared: the frame after it moves from x = 2 at speed 0.8.
    level.run(3);
    p->position = {1, -14.25f};
    const float vx = p->velocity.x;
    level.run();
    if (c.restarts) {
      GameObject& fader = level.object("Canvas/Fader");
      // The frame that triggered the restart is the first pass, hence the run only between passes.
      // Each frame below the limit adds one more routine, and none has ended by the fifth.
      for (std::size_t frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_TRUE(fader.activeSelf());
        EXPECT_EQ(level.transitions().routineCount(), frame) << "restart is called every frame";
        EXPECT_FALSE(p->isGrounded) << "it keeps falling";
        EXPECT_LT(p->position.y, -14.25f);
        if (frame < 5) level.run();
      }
      level.run(2);  // the first fade ends and the scene reloads
      // The reload builds a new scene, so the character has to be looked up again; `p` belongs to
      // the old scene and must not be used from here on.
      scPlayer& fresh = level.player();
      EXPECT_EQ(fresh.position, Vec2(0, 0));
      EXPECT_EQ(fresh.lastPos, scPlayer::kNoDropYet);
      EXPECT_EQ(level.transitions().routineCount(), 0u);
    } else {
      EXPECT_TRUE(p->isGrounded);
      EXPECT_EQ(p->velocity.y, 0);
      EXPECT_EQ(p->acceleration.y, 0);
      EXPECT_FLOAT_EQ(p->velocity.x, vx + kMaxAcceleration * kDt) << "horizontal speed kept";
      EXPECT_FLOAT_EQ(p->position.x, 2 + p->velocity.x * kDt);
      EXPECT_EQ(p->position.y, 1);
      EXPECT_EQ(level.object("player_0").position(), Vec3(p->position.x, 1, 0));
      EXPECT_EQ(level.transitions().routineCount(), 0u);
      EXPECT_FALSE(level.object("Canvas/Fader").activeSelf());
      EXPECT_EQ(p->soundsAsked, 0);
    }
  }
}

// --- star catching ---

float spriteAlpha(GameObject& o) { return o.getComponent<SpriteRenderer>()->color().a; }

// The level has two stars, so the first catch takes fadeAndScaleCaught and only the second, when
// starsCaught reaches numberOfStars, takes fadeAndScaleCaughtEnd. Gravity stays 0, so both
// characters keep the places the stars are moved to.
TEST(ScPlayerStar, CatchesOnlyItsOwnStarAndTheLastCatchTakesTheEndVariant) {
  Level level({{"player_0", {-3, 0}, "#3366CC", "star_0"}, {"player_1", {3, 0}, "#CC3333", "star_1"}},
              {{"star_0", {6, 3}}, {"star_1", {-3, 0}}}, 2);
  scPlayer& blue = level.player("player_0");
  scPlayer& red = level.player("player_1");
  GameObject& blueStar = level.object("star_0");
  GameObject& redStar = level.object("star_1");
  level.run(3);
  EXPECT_FALSE(blue.caughtStar) << "the red star lies on the blue character";
  EXPECT_EQ(level.controller().starsCaught, 0);
  EXPECT_TRUE(redStar.getComponent<CircleCollider>()->enabled());

  // The offset of 0.3 overlaps the character without matching its centre, so colStarPos can be
  // told from the character's own position.
  blueStar.setPosition({-3, 0.3f, 0});
  level.run();
  EXPECT_TRUE(blue.caughtStar);
  EXPECT_FALSE(red.caughtStar);
  EXPECT_EQ(level.controller().starsCaught, 1);
  EXPECT_EQ(blue.colStar.get(), &blueStar);
  EXPECT_EQ(blue.colStarPos, Vec3(-3, 0.3f, 0));
  EXPECT_FALSE(blueStar.getComponent<CircleCollider>()->enabled());
  EXPECT_TRUE(redStar.getComponent<CircleCollider>()->enabled());
  EXPECT_EQ(blue.lastSound.clip, blue.endLevel.get());
  EXPECT_FLOAT_EQ(blue.lastSound.volume, 0.3f);
  EXPECT_TRUE(blue.isRoutineRunning("fadeAndScaleCaught"));
  EXPECT_FALSE(blue.isRoutineRunning("fadeAndScaleCaughtEnd"));
  level.run();
  EXPECT_FALSE(level.controller().levelFinished);

  redStar.setPosition({3, 0.3f, 0});
  level.run();
  EXPECT_TRUE(red.caughtStar);
  EXPECT_EQ(level.controller().starsCaught, 2);
  EXPECT_EQ(red.lastSound.clip, red.endLevel.get());
  EXPECT_FLOAT_EQ(red.lastSound.volume, 0.3f);
  EXPECT_TRUE(red.isRoutineRunning("fadeAndScaleCaughtEnd"));
  EXPECT_FALSE(red.isRoutineRunning("fadeAndScaleCaught"));
}

// One character of a two-star level, frozen and fading after its catch.
TEST(ScPlayerStar, CatchAnimationRunsSixtyOneShowStepsThenHidesCharacterAndStar) {
  // The second star exists so that this catch is not the last one; with a numberOfStars of 1 the
  // other variant would run.
  Level level({kBlueAtOrigin}, {kStarAway, {"star_1", {-6, 3}}}, 2);
  scPlayer& p = level.player();
  GameObject& self = level.object("player_0");
  GameObject& star = level.object("star_0");
  level.play(ScreenMap().done());  // nothing under it: it would fall if it were free
  p.direction = +1;
  star.setPosition({0, 0.3f, 0});
  // `f` is added up in the same steps of 0.05 as the animation, so both collect the same rounding
  // error. That matters at the end, where the 61st value, nominally 4, must still count as not
  // above 4.
  float f = 1;
  for (int step = 1; step <= 61; ++step) {
    SCOPED_TRACE("show step " + std::to_string(step));
    level.run();
    ASSERT_TRUE(p.caughtStar);
    // The character grows a third as fast as the star. At step 21, with f = 2, the star has scale
    // 2, a turn of 25 degrees and alpha 1, while the character has scale 1.33 and alpha 0.
    const float size = (f - 1) / 3 + 1;
    EXPECT_FLOAT_EQ(star.localScale().x, f);
    EXPECT_EQ(self.localScale(), Vec3(size, size, size));
    EXPECT_FLOAT_EQ(star.rotationZ(), (f - 1) * 75 / 3);
    const Color starColour = star.getComponent<SpriteRenderer>()->color();
    // The star was white in the scene, so it has taken its character's colour. Alpha is replaced
    // by 1 here because it fades and is compared on its own in the next check.
    EXPECT_TRUE(colorsEqual({starColour.r, starColour.g, starColour.b, 1}, kBlue));
    EXPECT_FLOAT_EQ(starColour.a, 3 - f);
    EXPECT_FLOAT_EQ(spriteAlpha(self), 2 - f);
    EXPECT_TRUE(self.getComponent<SpriteRenderer>()->enabled());
    EXPECT_TRUE(self.getComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(star.activeSelf());
    EXPECT_EQ(p.position, Vec2(0, 0)) << "frozen";
    f += 0.05f;
  }
  EXPECT_GT(f, 4) << "the 61st step was the last one at or under 4";
  // Hiding takes a frame of its own after the last show step, so it is the 62nd frame that
  // switches things off.
  level.run();
  EXPECT_FALSE(self.getComponent<SpriteRenderer>()->enabled());
  EXPECT_FALSE(self.getComponent<BoxCollider>()->enabled());
  EXPECT_FALSE(star.activeSelf());
  EXPECT_FALSE(p.isRoutineRunning("fadeAndScaleCaught"));
}

// With one star in the level the catch is the last one. Size and fading of the character follow
// the same steps as in the other variant, but the star only grows: no turn, no recolouring and no
// fade.
TEST(ScPlayerStar, LastStarVariantLeavesTheStarsLooksAndTheColliderAndIgnoresStop) {
  Level level({kBlueAtOrigin}, {kStarAway}, 1);
  scPlayer& p = level.player();
  GameObject& self = level.object("player_0");
  GameObject& star = level.object("star_0");
  star.setPosition({0, 0.3f, 0});
  float f = 1;
  for (int step = 1; step <= 61; ++step) {
    SCOPED_TRACE("show step " + std::to_string(step));
    level.run();
    if (step == 10) p.stop();  // stops only the other variant
    EXPECT_FLOAT_EQ(star.localScale().x, f);
    EXPECT_FLOAT_EQ(self.localScale().x, (f - 1) / 3 + 1);
    EXPECT_EQ(star.rotationZ(), 0);
    EXPECT_EQ(star.getComponent<SpriteRenderer>()->color(), Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(spriteAlpha(self), 2 - f);
    EXPECT_TRUE(star.activeSelf());
    f += 0.05f;
  }
  level.run();
  EXPECT_FALSE(self.getComponent<SpriteRenderer>()->enabled());
  EXPECT_TRUE(self.getComponent<BoxCollider>()->enabled()) << "the box collider stays";
  EXPECT_FALSE(star.activeSelf());
  EXPECT_TRUE(level.controller().levelFinished);
}

// The animation is cut off in the middle and must leave both objects as they are, neither finished
// nor reset.
TEST(ScPlayerStar, StopFreezesTheCatchAnimationWhereItIs) {
  Level level({kBlueAtOrigin}, {kStarAway, {"star_1", {-6, 3}}}, 2);
  scPlayer& p = level.player();
  GameObject& self = level.object("player_0");
  GameObject& star = level.object("star_0");
  star.setPosition({0, 0.3f, 0});
  // After ten steps f is 1.45 and the character's scale is 1.15, so there is a visible state in
  // between to hold on to.
  level.run(10);
  p.stop();
  EXPECT_FALSE(p.isRoutineRunning("fadeAndScaleCaught"));
  const Vec3 selfScale = self.localScale();
  const Vec3 starScale = star.localScale();
  const float starTurn = star.rotationZ();
  const Color selfColour = self.getComponent<SpriteRenderer>()->color();
  const Color starColour = star.getComponent<SpriteRenderer>()->color();
  EXPECT_GT(selfScale.x, 1);
  // Longer than the 52 frames the animation still needed, so a routine that went on would have
  // hidden both objects by now.
  level.run(80);
  EXPECT_EQ(self.localScale(), selfScale);
  EXPECT_EQ(star.localScale(), starScale);
  EXPECT_EQ(star.rotationZ(), starTurn);
  EXPECT_EQ(self.getComponent<SpriteRenderer>()->color(), selfColour);
  EXPECT_EQ(star.getComponent<SpriteRenderer>()->color(), starColour);
  EXPECT_TRUE(self.getComponent<SpriteRenderer>()->enabled());
  EXPECT_TRUE(self.getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(star.activeSelf());
  EXPECT_TRUE(p.caughtStar) << "only the undo gives the star back";
}

// --- undo ---

TEST(ScPlayerUndo, UndoPosTakesTheNewestRecordedPositionBack) {
  Level level({kBlueAtOrigin}, {kStarAway});
  scPlayer& p = level.player();
  // Oldest first: the newest drop is at the back, and lastPos repeats it. The test sets up both,
  // because the undo reads the list and updates lastPos.
  p.lastPoses = {{1, 2, 0}, {3, 4, 0}};
  p.lastPos = {3, 4, 0};
  p.velocity = {0.5f, -1};
  p.isGrounded = true;

  p.undoPos({0, 0});
  EXPECT_EQ(p.position, Vec2(3, 4));
  ASSERT_EQ(p.lastPoses.size(), 1u);
  EXPECT_EQ(p.lastPoses[0], Vec3(1, 2, 0));
  EXPECT_EQ(p.lastPos, Vec3(1, 2, 0)) << "the entry before the undone one";
  EXPECT_EQ(p.velocity, Vec2(0.5f, -1)) << "motion state untouched";
  EXPECT_TRUE(p.isGrounded);

  p.undoPos({7, 7});
  EXPECT_EQ(p.position, Vec2(1, 2)) << "the argument plays no part";
  EXPECT_TRUE(p.lastPoses.empty());
  // With the list empty lastPos keeps its z of 0, which is not above 200, so a later fall out of
  // the level would put the character back there and not restart.
  EXPECT_EQ(p.lastPos, Vec3(1, 2, 0)) << "kept, not back to the marker";

  // undoPos() changes only the character's own position; the object follows in the next frame.
  // Without the freeze that frame would also run the motion.
  p.caughtStar = true;  // frozen, so the frame only writes the position to the object
  level.run();
  EXPECT_EQ(level.object("player_0").position(), Vec3(1, 2, 0));
}

}  // namespace
}  // namespace hs::test
