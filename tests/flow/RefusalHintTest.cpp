// What to do with a refused sticker, on the shipped level template: while one lies refused (the
// drawer shut, the controls away) the cancel corner pulses and a line says how to go on, until
// the player has taken a refused sticker up once; that is stored and the line shows no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flow/refusalHint.h"
#include "platform/storage/Settings.h"
#include "stickers/TemplateLevel.h"

namespace hs::test {
namespace {

refusalHint& hint(TemplateLevel& lv) { return *lv.obj("refusalHint").getComponent<refusalHint>(); }

// The refused plank taken up again near its end (off the hero) and held there.
std::string takeUpRefused(TemplateLevel& lv) {
  const Vec2 lying = lv.plank().gameObject().position().xy();
  return "0 touch down 0 world " + std::to_string(lying.x + 1.5f) + " " + std::to_string(lying.y) + "\n";
}

TEST(RefusalHint, TheCornerPulsesAndTheLineShowsUntilARefusedStickerIsTakenUp) {
  struct Case {
    const char* what;
    const char* settings;
    bool line;
  } cases[] = {{"never taken up before", "", true},
               {"taken up once before", R"({"hintRefused": 1})", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateLevelExtras x;
    x.settingsJson = c.settings;
    TemplateLevel lv({6, 3}, x);
    GameObject& corner = lv.obj("cancelMark");
    const Vec3 rest = corner.localScale();
    EXPECT_FALSE(lv.obj("Canvas/refusalLine").activeSelf()) << "shown before any refusal";
    lv.play(kRefuseOnHero);
    lv.run(47);
    ASSERT_TRUE(lv.plank().refused);
    float biggest = 0;
    for (int f = 0; f < 60; ++f) {
      lv.run(1);
      biggest = std::max(biggest, corner.localScale().x / rest.x);
      EXPECT_EQ(lv.obj("Canvas/refusalLine").activeSelf(), c.line) << "frame " << f;
    }
    EXPECT_TRUE(corner.activeInHierarchy()) << "the pulsing corner is not on screen";
    EXPECT_GT(biggest, 1.1f) << "the corner did not pulse";
    EXPECT_EQ(hint(lv).shown, c.line);

    lv.play(takeUpRefused(lv));
    lv.run(2);
    ASSERT_TRUE(lv.input().HoldingSticker);
    EXPECT_FALSE(lv.obj("Canvas/refusalLine").activeSelf()) << "the line outlived the pick-up";
    EXPECT_FLOAT_EQ(corner.localScale().x, rest.x) << "the corner stays swollen";
    EXPECT_EQ(lv.engine().settings().getInt("hintRefused", 0), 1);
  }
}

// Once the player has taken a refused sticker up, a later refusal pulses the corner but says
// nothing.
TEST(RefusalHint, OnceTakenUpTheLineStaysAwayForLaterRefusals) {
  TemplateLevel lv;
  const Vec3 rest = lv.obj("cancelMark").localScale();
  lv.play(kRefuseOnHero);
  lv.run(60);
  ASSERT_TRUE(hint(lv).shown);
  // Taken up and laid on the hero again.
  lv.play(takeUpRefused(lv) + "5 touch move 0 world -5 -2.8\n10 touch up 0 world -5 -2.8\n");
  lv.run(40);
  ASSERT_TRUE(lv.plank().refused);
  float biggest = 0;
  for (int f = 0; f < 60; ++f) {
    lv.run(1);
    biggest = std::max(biggest, lv.obj("cancelMark").localScale().x / rest.x);
    EXPECT_FALSE(lv.obj("Canvas/refusalLine").activeSelf()) << "frame " << f;
  }
  EXPECT_GT(biggest, 1.0f) << "the corner did not pulse";
  EXPECT_TRUE(hint(lv).done);
}

}  // namespace
}  // namespace hs::test
