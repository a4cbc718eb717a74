// The level's small presentation helpers: the film grain and the follower of the vignette.
#include <gtest/gtest.h>

#include "flow/activeWith.h"
#include "flow/filmGrain.h"
#include "platform/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/TestScene.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiRawImage.h"

namespace hs::test {
namespace {

constexpr const char* kGrainScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
    {"name": "grain", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      {"type": "UiRawImage"},
      {"type": "filmGrain", "grain": "./", "pixelScale": 2, "jitterRate": 10, "strength": 0.5}]}]}
]})";

// The picture is there before the first frame is drawn, covers the screen in grain pixels
// with room to move, is faint by its own pixels' alpha, and the part shown moves at the
// chosen rate, always inside the picture.
TEST(FilmGrain, MakesAFaintPictureLargerThanTheScreenAndMovesIt) {
  TestGame g;
  g.load(kGrainScene);
  UiRawImage& raw = *g.get<UiRawImage>("Canvas/grain");
  ASSERT_TRUE(raw.image);
  const Texture& picture = *raw.image->texture();
  const int w = g.engine().screenWidth(), h = g.engine().screenHeight();
  EXPECT_GE(picture.width() * 2, w);
  EXPECT_GE(picture.height() * 2, h);
  EXPECT_FALSE(picture.opaque());
  EXPECT_EQ(raw.color.a, 1.0f) << "the overlay itself stays opaque; the pixels are faint";

  filmGrain& grain = *g.get<filmGrain>("Canvas/grain");
  const Rect first = grain.shownPart();
  EXPECT_NEAR(first.width, w / 2.0f / picture.width(), 1e-5f);
  EXPECT_NEAR(first.height, h / 2.0f / picture.height(), 1e-5f);
  int moves = 0;
  Rect last = first;
  for (int frame = 0; frame < 60; ++frame) {
    g.run(1);
    const Rect now = grain.shownPart();
    if (!(now == last)) ++moves;
    last = now;
    EXPECT_GE(now.x, 0.0f);
    EXPECT_GE(now.y, 0.0f);
    EXPECT_LE(now.x + now.width, 1.0f + 1e-6f);
    EXPECT_LE(now.y + now.height, 1.0f + 1e-6f);
  }
  EXPECT_NEAR(moves, 10, 1) << "ten placements a second";
}

TEST(ActiveWith, FollowerIsActiveExactlyWhileTheSourceIs) {
  TestGame g;
  g.load(R"({"objects": [
    {"name": "source", "active": false},
    {"name": "follower", "active": false},
    {"name": "keeper", "components": [{"type": "activeWith", "source": "source", "follower": "follower"}]}
  ]})");
  g.run(1);
  EXPECT_FALSE(g.obj("follower")->activeSelf());
  g.obj("source")->setActive(true);
  g.run(1);
  EXPECT_TRUE(g.obj("follower")->activeSelf());
  g.obj("source")->setActive(false);
  g.run(1);
  EXPECT_FALSE(g.obj("follower")->activeSelf());
}

}  // namespace
}  // namespace hs::test
