// The level's small presentation helpers: the film grain and the follower of the vignette.
#include <gtest/gtest.h>

#include "flow/activeWith.h"
#include <cmath>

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

// The picture is there before the first frame is drawn, repeats over the screen in grain
// pixels, is faint by its own pixels' alpha, and moves at the chosen rate by whole grain pixels
// (so its copies meet on whole screen pixels).
TEST(FilmGrain, MakesAFaintRepeatedPictureAndMovesIt) {
  TestGame g;
  g.load(kGrainScene);
  UiRawImage& raw = *g.get<UiRawImage>("Canvas/grain");
  ASSERT_TRUE(raw.image);
  EXPECT_TRUE(raw.repeat);
  const Texture& picture = *raw.image->texture();
  const int w = g.engine().screenWidth(), h = g.engine().screenHeight();
  EXPECT_LT(picture.width(), w) << "smaller than the screen: it repeats";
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
    for (float corner : {now.x * picture.width(), now.y * picture.height()}) {
      EXPECT_GE(corner, 0.0f);
      EXPECT_LT(corner, static_cast<float>(picture.width()));
      EXPECT_NEAR(corner, std::round(corner), 1e-3f) << "a whole grain pixel";
    }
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
