/*
 * Checks where stickers are laid out, first as plain slot arithmetic and then through the two
 * components that apply it to a running scene. The first test compares slotFor with a table for
 * zero to seven stickers. The second finds each component's operation by name through describe(),
 * calls it, and checks which objects moved, which stayed and what home position was recorded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/FieldCopy.h"
#include "platform/scene/FieldJson.h"
#include "platform/TestScene.h"
#include "stickers/StickerScript.h"
#include "tools/StickerSlots.h"

namespace hs::test {
namespace {

TEST(StickerSlots, SlotOfEachStickerDependsOnlyOnHowManyThereAre) {
  struct Case {
    int n;
    std::vector<Vec2> slots;
  };
  // Long enough for the seven-sticker row; the six-sticker row takes its first six elements.
  const std::vector<Vec2> middle(7, Vec2(0, 0));
  const Case cases[] = {
      {0, {}},
      {1, {{0, 0}}},
      {2, {{-3.5f, 0}, {3.5f, 0}}},
      {3, {{-6, 0}, {0, 0}, {6, 0}}},
      {4, {{-5, -1}, {5, -1}, {-5, 1}, {5, 1}}},  // 2 x 2, the first two on the lower row
      {5, {{-5.9f, -1}, {5.9f, -1}, {-5.9f, 1}, {5.9f, 1}, {0, 0}}},
      {6, {middle.begin(), middle.begin() + 6}},  // six and more pile up in the middle
      {7, middle},
  };
  for (const auto& c : cases) {
    // Guards the indexing below against a table row whose slot list does not match its n.
    ASSERT_EQ(c.slots.size(), static_cast<std::size_t>(c.n));
    for (int i = 0; i < c.n; ++i) {
      // Exact floats: the tool writes these into scene files as typed ("5.9", "-3.5").
      const Vec2 got = slotFor(i, c.n);
      EXPECT_EQ(got.x, c.slots[static_cast<std::size_t>(i)].x) << "sticker " << i << " of " << c.n;
      EXPECT_EQ(got.y, c.slots[static_cast<std::size_t>(i)].y) << "sticker " << i << " of " << c.n;
    }
  }
}

// Calls an operation by the name scene data binds it with.
void callOperation(Component& c, const std::string& name) {
  // A component lists its operations by calling back into a Describer. This one ignores the
  // fields, asks for operations and keeps the function whose name matches.
  struct Finder : Describer {
    std::string wanted;
    std::function<void()> found;
    void onField(const char*, FieldRef) override {}
    bool wantsOperations() const override { return true; }
    void onOperation(const char* n, std::function<void()> fn) override {
      if (wanted == n) found = std::move(fn);
    }
  } finder;
  finder.wanted = name;
  c.describe(finder);
  // A failed ASSERT leaves this helper but not the calling test. It also prevents calling an empty
  // std::function, which would throw.
  ASSERT_TRUE(finder.found) << c.typeName() << " declares no operation " << name;
  finder.found();
}

// Returns null when no component has that type name. The object keeps ownership of the result.
Component* componentNamed(GameObject& o, const std::string& type) {
  for (auto& c : o.components())
    if (type == c->typeName()) return c.get();
  return nullptr;
}

TEST(StickerLayout, BothOperationsLayOutTheActiveStickersAndRecordTheirHome) {
  struct Case {
    const char* type;
    const char* operation;
  };
  // Both components must give identical results, so one scene and one set of expectations serve
  // for both.
  for (const Case& c : {Case{"stickerPlacement", "placeStickers"}, Case{"thumbnailsAdd", "addThumbnails"}}) {
    SCOPED_TRACE(c.type);
    TestGame g;
    // Each odd object tests one condition: hidden is inactive, bare has no script, plain has no
    // tag and loose lies outside the drawer.
    g.load(std::string(R"({"objects": [
      {"name": "Author", "components": [{"type": ")") + c.type + R"("}]},
      {"name": "drawer", "position": [0, -2.9], "children": [
        {"name": "s0", "tag": "sticker", "position": [3, 4, 2], "rotation": 30,
         "components": [{"type": "StickerScript"}]},
        {"name": "s1", "tag": "sticker", "components": [{"type": "StickerScript", "defaultPositionInDrawer": [8, 8]}]},
        {"name": "hidden", "tag": "sticker", "active": false, "position": [1, 1],
         "components": [{"type": "StickerScript"}]},
        {"name": "bare", "tag": "sticker", "position": [2, 2]},
        {"name": "plain", "position": [7, 7], "components": [{"type": "StickerScript"}]}
      ]},
      {"name": "loose", "tag": "sticker", "position": [-1, -1], "components": [{"type": "StickerScript"}]}
    ]})");
    g.run(3);
    // Nothing in the game runs the layout by itself.
    EXPECT_EQ(g.obj("drawer/s0")->localPosition(), Vec3(3, 4, 2));

    Component* author = componentNamed(*g.obj("Author"), c.type);
    ASSERT_NE(author, nullptr);
    callOperation(*author, c.operation);

    // The active stickers in scene order: four of them, so the 2 x 2 grid.
    std::string found;
    for (auto& [name, ref] : listFields(*author))
      if (name == "stickers") found = writeField(ref).dump();
    // The tag and the active state decide, so bare is listed without a script and loose without
    // being in the drawer.
    EXPECT_EQ(found, R"(["drawer/s0","drawer/s1","drawer/bare","loose"])");
    struct Expect {
      const char* path;
      Vec3 position;
    };
    // With four stickers, s0 takes slot 0 at (-5, -1) and loose takes slot 3 at (5, 1). The z of 2
    // on s0 is reset to 0, while hidden and plain keep their places.
    for (const Expect& e : {Expect{"drawer/s0", {-5, -1, 0}}, Expect{"drawer/s1", {5, -1, 0}},
                            Expect{"drawer/bare", {-5, 1, 0}}, Expect{"loose", {5, 1, 0}},
                            Expect{"drawer/hidden", {1, 1, 0}}, Expect{"drawer/plain", {7, 7, 0}}}) {
      GameObject* o = g.obj(e.path);
      EXPECT_EQ(o->localPosition(), e.position) << e.path;
      // The null check lets bare through, since it has no script to record a home in.
      if (auto* s = o->getComponent<StickerScript>(); s && o->tag() == "sticker" && o->activeSelf()) {
        EXPECT_EQ(s->defaultPositionInDrawer, Vec2(e.position.x, e.position.y)) << e.path;
      }
    }
    // The scene gives plain no home, yet after the frames above it equals its own position; the
    // layout has not replaced it with a slot.
    EXPECT_EQ(g.get<StickerScript>("drawer/plain")->defaultPositionInDrawer, Vec2(7, 7));
    // The layout sets the position and leaves the rotation of 30 degrees from the scene.
    EXPECT_FLOAT_EQ(g.obj("drawer/s0")->localEulerAngles().z, 30);

    // The recorded slot is where a sticker goes back to.
    g.obj("drawer/s0")->setLocalPosition(Vec3(0, 6, 0));
    // The sticker was moved to (0, 6, 0) first, so ending at (-5, -1, 0) shows that this call
    // moved it back.
    g.get<StickerScript>("drawer/s0")->BackToDrawer();
    EXPECT_EQ(g.obj("drawer/s0")->localPosition(), Vec3(-5, -1, 0));
  }
}

}  // namespace
}  // namespace hs::test
