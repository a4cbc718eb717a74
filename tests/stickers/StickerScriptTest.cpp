/*
 * Exercises the sticker component on small JSON scenes: what it records at start, how contact
 * notices change its touching flag, and how it gets back to its place in the drawer. The scene
 * text is loaded and run for one frame before a test looks, so the start-up values are already
 * there. Tests then call the component's methods directly and read its public fields and its
 * object's transform. The return flight also needs frames to be run, because it is a routine that
 * the game steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/TestScene.h"
#include "stickers/StickerScript.h"
#include "stickers/scInputScript.h"

namespace hs::test {
namespace {

// A drawer holding one sticker, two characters and a piece of terrain; "ScriptHolder" carries
// the sticker input unless `withInput` is false.
std::string stickerScene(bool withInput, bool inputIgnores, bool stickerIgnores) {
  // Both variants end in a comma, because the text is placed in front of the drawer's entry in the
  // same array. Without the input the holder object still exists, so only the component is
  // missing.
  const std::string holder =
      withInput ? std::string(R"({"name": "ScriptHolder", "components": [{"type": "scInputScript",
         "ignorePlayerSticker": )") + (inputIgnores ? "true" : "false") + "}]},"
                : std::string(R"({"name": "ScriptHolder"},)");
  return R"({"objects": [)" + holder + R"(
    {"name": "drawer", "position": [0, -2.9, 0], "children": [
      {"name": "sticker", "tag": "sticker", "layer": 12, "position": [1.5, 0.25, -1],
       "components": [{"type": "StickerScript", "ignorePlayerSticker": )" +
         (stickerIgnores ? "true" : "false") + R"(}], "children": [{"name": "border"}]}]},
    {"name": "hero", "tag": "Player"},
    {"name": "friend", "tag": "Player"},
    {"name": "rock"}
  ]})";
}

struct Sticker {
  TestGame game;
  explicit Sticker(bool withInput = true, bool inputIgnores = false, bool stickerIgnores = false) {
    game.load(stickerScene(withInput, inputIgnores, stickerIgnores));
    game.run(1);
  }
  StickerScript& s() { return *game.get<StickerScript>("drawer/sticker"); }
  GameObject& obj(const char* name) { return *game.obj(name); }
};

TEST(StickerScript, StartRecordsInputDrawerAndDrawerPlace) {
  // The input says true and the sticker's own entry says false, so a true below can only be the
  // input's value.
  Sticker st(true, true, false);
  EXPECT_EQ(st.s().inputController.get(), st.game.get<scInputScript>("ScriptHolder"));
  EXPECT_TRUE(st.s().ignorePlayerSticker);  // copied from the input
  EXPECT_EQ(st.s().drawer.get(), st.game.obj("drawer"));
  // This is the place relative to the drawer: with the drawer at y -2.9 the world y would be
  // -2.65, not 0.25. The sticker's z of -1 is not part of it.
  EXPECT_EQ(st.s().defaultPositionInDrawer, Vec2(1.5f, 0.25f));
}

TEST(StickerScript, WithoutAnInputTheStickerKeepsItsOwnSetting) {
  Sticker st(false, false, true);
  EXPECT_FALSE(st.s().inputController);
  EXPECT_TRUE(st.s().ignorePlayerSticker);
  EXPECT_EQ(st.s().drawer.get(), st.game.obj("drawer"));
  EXPECT_EQ(st.s().defaultPositionInDrawer, Vec2(1.5f, 0.25f));
}

TEST(StickerScript, TouchingPlayerIsAFlagNotACount) {
  Sticker st;
  StickerScript& s = st.s();
  s.onContactBegin(st.obj("hero"));
  EXPECT_TRUE(s.touchingPlayer);
  s.onContactBegin(st.obj("friend"));
  s.onContactBegin(st.obj("rock"));
  s.onContactEnd(st.obj("rock"));  // terrain neither sets nor clears
  EXPECT_TRUE(s.touchingPlayer);
  s.onContactEnd(st.obj("hero"));  // the friend still touches, yet the flag is clear
  EXPECT_FALSE(s.touchingPlayer);
  // A stay notice follows the same rule as a begin: terrain leaves the flag as it is and a player
  // sets it. That is how the flag comes back for the friend who never left.
  s.onContactStay(st.obj("rock"));
  EXPECT_FALSE(s.touchingPlayer);
  s.onContactStay(st.obj("friend"));
  EXPECT_TRUE(s.touchingPlayer);
}

TEST(StickerScript, IgnoringCharactersEveryContactNoticeLeavesTheFlagClear) {
  Sticker st(true, true, false);
  StickerScript& s = st.s();
  using Notice = void (StickerScript::*)(GameObject&);
  for (Notice n : {&StickerScript::onContactBegin, &StickerScript::onContactStay,
                   &StickerScript::onContactEnd}) {
    for (const char* other : {"hero", "rock"}) {
      SCOPED_TRACE(other);
      // Set again before each call, so a false afterwards shows that this very notice cleared it.
      // While characters are ignored even the rock clears the flag, unlike in the test above.
      s.touchingPlayer = true;
      (s.*n)(st.obj(other));
      EXPECT_FALSE(s.touchingPlayer);
    }
  }
}

struct ReturnCase {
  const char* name;
  float firstZ;
  float turnFrom;  // the angle actually flown back from
};

// Angles above 180 are taken as negative: 270 becomes 270 - 360 = -90 and turns up to 0. Exactly
// 180 is the boundary and keeps its sign.
const ReturnCase kReturns[] = {
    {"270 turns back through -90", 270, -90},
    {"exactly 180 turns down from 180", 180, 180},
    {"90 turns down from 90", 90, 90},
};

TEST(StickerScript, ReturnFlightPosesElevenFramesTheShortWayThenRests) {
  for (const ReturnCase& c : kReturns) {
    SCOPED_TRACE(c.name);
    Sticker st;
    StickerScript& s = st.s();
    GameObject& o = st.obj("drawer/sticker");
    const Vec3 first(-2.5f, 4.25f, -1);
    o.setLocalPosition(first);
    o.setRotationZ(c.firstZ);
    o.setLayer(5);
    s.outOfDrawer = true;
    s.touchingPlayer = true;
    s.isPlaced = true;  // left alone by the flight
    // The first pose is checked before any further frame is run, so starting the routine must
    // already apply it.
    s.startRoutine("returning", s.returning(first, c.firstZ));
    for (int i = 0; i <= 10; ++i) {
      SCOPED_TRACE("pose " + std::to_string(i));
      const float f = i == 10 ? 1.0f : i * 0.1f;
      ASSERT_TRUE(s.isReturning);
      // From (-2.5, 4.25, -1) to the rest place (1.5, 0.25, 0) the sticker moves by (4, -4, 1).
      // Pose 5 is therefore at (-0.5, 2.25, -0.5).
      EXPECT_NEAR(o.localPosition().x, -2.5f + 4.0f * f, 1e-4f);
      EXPECT_NEAR(o.localPosition().y, 4.25f - 4.0f * f, 1e-4f);
      EXPECT_NEAR(o.localPosition().z, -1 + f, 1e-4f);
      EXPECT_NEAR(o.rotationZ(), c.turnFrom * (1 - f), 1e-3f);
      // The layer holds throughout the flight and changes only with the final step to rest.
      EXPECT_EQ(o.layer(), 5);
      st.game.run(1);
    }
    // The frame after the eleventh pose: at rest in the drawer.
    EXPECT_FALSE(s.isReturning);
    EXPECT_FALSE(s.isRoutineRunning("returning"));
    // Compared exactly, since the end place is the recorded one, with z 0 and not the -1 the scene
    // gave it.
    EXPECT_EQ(o.localPosition(), Vec3(1.5f, 0.25f, 0));
    EXPECT_EQ(o.rotationZ(), 0.0f);
    EXPECT_EQ(o.layer(), StickerScript::kDrawerLayer);
    EXPECT_FALSE(s.outOfDrawer);
    EXPECT_FALSE(s.touchingPlayer);
    EXPECT_TRUE(s.isPlaced);
  }
}

TEST(StickerScript, BackToDrawerRestsTheStickerAndLeavesIsPlaced) {
  // Both values are tried, so code that forced isPlaced either way would fail one of the rounds.
  for (bool placed : {false, true}) {
    SCOPED_TRACE(placed ? "placed" : "not placed");
    Sticker st;
    StickerScript& s = st.s();
    GameObject& o = st.obj("drawer/sticker");
    st.obj("drawer").setRotationZ(10);  // world rotation 0 means local -10 here
    o.setLocalPosition(Vec3(3, 3, 3));
    o.setRotationZ(200);
    o.setLayer(9);
    s.outOfDrawer = s.touchingPlayer = s.isReturning = true;
    s.isPlaced = placed;
    s.BackToDrawer();
    EXPECT_EQ(o.localPosition(), Vec3(1.5f, 0.25f, 0));
    // Read as a world angle through the drawer's 10 degrees, hence the small tolerance.
    EXPECT_NEAR(o.rotationZ(), 0.0f, 1e-4f);
    EXPECT_EQ(o.layer(), 12);
    EXPECT_FALSE(s.outOfDrawer);
    EXPECT_FALSE(s.touchingPlayer);
    EXPECT_FALSE(s.isReturning);
    EXPECT_EQ(s.isPlaced, placed);
  }
}

}  // namespace
}  // namespace hs::test
