// The colour-blind aid on the shipped level template: a symbol per character colour on the
// character, its star, its terrain and its stickers, switched by the stored "ColourMarks"
// (default on), and never seen by the map the characters stand on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "characters/colourMarks.h"
#include "platform/render/SpriteRenderer.h"
#include "stickers/TemplateLevel.h"

namespace hs::test {
namespace {

// A blue character with a blue floor piece beside the red hero's, so two colours show.
TemplateLevelExtras twoColours(const std::string& settings) {
  TemplateLevelExtras x;
  x.settingsJson = settings;
  x.objects = R"(
    {"template": "templates/terrain.json", "parent": "levelHolder", "name": "blueFloor", "position": [4, 0.5],
     "scale": [4, 0.4], "components": [{"type": "SpriteRenderer", "color": "#4D96FFFF"}]},
    {"template": "templates/character.json", "name": "mate", "position": [4, 1.2],
     "components": [{"type": "SpriteRenderer", "color": "#4D96FFFF"}, {"type": "scPlayer", "starName": "mateStar"}]},
    {"template": "templates/star.json", "name": "mateStar", "position": [-2, 3],
     "components": [{"type": "SpriteRenderer", "color": "#4D96FFFF"}]})";
  return x;
}

std::vector<GameObject*> marksUnder(GameObject& o) {
  std::vector<GameObject*> out;
  for (GameObject* c : o.children())
    if (c->name() == colourMarks::kMarkName) out.push_back(c);
  return out;
}

const Sprite* markPicture(GameObject& o) {
  const auto m = marksUnder(o);
  return m.empty() ? nullptr : m.front()->getComponent<SpriteRenderer>()->sprite();
}

// With the marks on, each character wears its colour's symbol, its star and its terrain carry
// the same one, a sticker carries the one its picture's colour names, and the two colours'
// symbols differ; with them off there is none. The map the characters stand on is the same
// pixel for pixel either way.
TEST(ColourMarks, MarkEachColourAndLeaveTheMapAlone) {
  TemplateLevel on({6, 3}, twoColours(""));
  TemplateLevel off({6, 3}, twoColours(R"({"ColourMarks": 0})"));

  EXPECT_GT(on.obj("ScriptHolder").getComponent<colourMarks>()->marksShown, 0);
  EXPECT_EQ(off.obj("ScriptHolder").getComponent<colourMarks>()->marksShown, 0);
  for (const char* path : {"hero", "star", "mate", "mateStar", "floor", "blueFloor", "plank"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(marksUnder(on.obj(path)).empty());
    EXPECT_TRUE(marksUnder(off.obj(path)).empty());
  }
  const Sprite* red = markPicture(on.obj("hero"));
  const Sprite* blue = markPicture(on.obj("mate"));
  ASSERT_NE(red, nullptr);
  EXPECT_NE(red, blue);
  EXPECT_EQ(markPicture(on.obj("star")), red);
  EXPECT_EQ(markPicture(on.obj("floor")), red);
  EXPECT_EQ(markPicture(on.obj("mateStar")), blue);
  EXPECT_EQ(markPicture(on.obj("blueFloor")), blue);
  EXPECT_EQ(markPicture(on.obj("plank")), blue) << "plank_blue.svg";
  // A long piece carries a row of them, evenly along it.
  EXPECT_GT(marksUnder(on.obj("floor")).size(), 5u);

  const Image& a = *on.obj("ScriptHolder").getComponent<scGameController>()->mapTexture.get();
  const Image& b = *off.obj("ScriptHolder").getComponent<scGameController>()->mapTexture.get();
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  int differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differ += colorsEqual(a.getPixel(x, y), b.getPixel(x, y)) ? 0 : 1;
  EXPECT_EQ(differ, 0) << "the marks changed the map";

  // After a drop (the map captured again with a marked sticker on it) still the same.
  on.play(kPlaceClear);
  off.play(kPlaceClear);
  on.run(120);
  off.run(120);
  ASSERT_TRUE(on.plank().isPlaced);
  differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differ += colorsEqual(a.getPixel(x, y), b.getPixel(x, y)) ? 0 : 1;
  EXPECT_EQ(differ, 0) << "the placed sticker's marks reached the map";

  // A placed sticker draws over the terrain's marks as over its colour: one laid over another
  // colour's floor shows no symbol of that floor on it.
  auto* planted = on.obj("plank").getComponent<SpriteRenderer>();
  for (const char* piece : {"floor", "blueFloor"})
    for (GameObject* m : marksUnder(on.obj(piece))) {
      SCOPED_TRACE(piece);
      auto* sr = m->getComponent<SpriteRenderer>();
      const std::pair<int, int> mark{sr->drawingLayerIndex(), sr->sortingOrder()};
      const std::pair<int, int> plank{planted->drawingLayerIndex(), planted->sortingOrder()};
      EXPECT_LT(mark, plank) << "a terrain mark draws over the sticker that covers it";
    }
}

// A terrain symbol shows only where the map holds its colour: not where a piece of another
// colour covers its own (from the start), nor under a sticker laid over it (after the drop's
// capture); the rest stay.
TEST(ColourMarks, TerrainSymbolsShowOnlyWhereTheirColourIs) {
  TemplateLevelExtras x = twoColours("");
  x.objects += R"(,
    {"template": "templates/terrain.json", "parent": "levelHolder", "name": "blueCover", "position": [-7, -2.6],
     "scale": [4, 0.6], "components": [{"type": "SpriteRenderer", "color": "#4D96FFFF"}]},
    {"template": "templates/terrain.json", "parent": "levelHolder", "name": "redShelf", "position": [-2, 1.5],
     "scale": [4.8, 0.6], "components": [{"type": "SpriteRenderer", "color": "#FF6B6BFF"}]})";
  TemplateLevel lv({6, 3}, x);
  // Symbols of `piece` between x `from` and `to`: how many show, how many not.
  auto shown = [&](const char* piece, float from, float to) {
    std::pair<int, int> count{0, 0};
    for (GameObject* m : marksUnder(lv.obj(piece))) {
      const float at = m->position().x;
      if (at > from && at < to) ++(m->getComponent<SpriteRenderer>()->enabled() ? count.first : count.second);
    }
    return count;
  };
  const auto covered = shown("floor", -8.9f, -5.1f), open = shown("floor", -4.0f, 3.0f);
  EXPECT_EQ(covered.first, 0) << "a red symbol over the blue cover";
  EXPECT_GT(covered.second, 0);
  EXPECT_EQ(open.second, 0) << "a symbol hidden on bare red floor";
  EXPECT_GT(open.first, 0);
  EXPECT_EQ(shown("redShelf", -5, 1), std::make_pair(3, 0));

  // The plank laid over the shelf: its symbols go, the others stay.
  lv.play("0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n"
          "30 touch down 0 world 0 -2.9\n35 touch move 0 world -2 0.7\n40 touch up 0 world -2 0.7\n");
  lv.run(120);
  ASSERT_TRUE(lv.plank().isPlaced);
  EXPECT_EQ(shown("redShelf", -5, 1), std::make_pair(0, 3)) << "red symbols on the blue plank";
  EXPECT_EQ(shown("floor", -4.0f, 3.0f), open);
}

// A hat fades and hides with its character: once the hero has caught its star and gone, so
// has its hat.
TEST(ColourMarks, AHatGoesWithItsCharacter) {
  TemplateLevel lv({-3, -2.0f});
  lv.play(std::string(kPlaceClear) + "100 key down d\n101 key up d\n");
  int frames = 0;
  while (!lv.hero().caughtStar && frames < 200) lv.run(1), ++frames;
  ASSERT_TRUE(lv.hero().caughtStar);
  lv.run(30);
  auto* hat = marksUnder(lv.obj("hero")).front()->getComponent<SpriteRenderer>();
  auto* body = lv.obj("hero").getComponent<SpriteRenderer>();
  EXPECT_NEAR(hat->color().a, body->color().a, 0.1f) << "a frame behind at most";
  EXPECT_LT(hat->color().a, 1.0f);
  lv.run(40);
  EXPECT_FALSE(body->enabled());
  EXPECT_FALSE(hat->enabled());
}

}  // namespace
}  // namespace hs::test
