/*
 * Tests how scene objects are placed, reparented, searched, destroyed, cloned and kept across
 * loads. The tests build a tree from JSON, reach objects through slash-separated paths and compare
 * the results with values worked out by hand. References held in FieldZoo fields show what becomes
 * of a link when its target is destroyed or copied. Destruction is deferred, so its test steps a
 * frame before the object is gone, whereas reparenting, cloning and loading show their effect
 * without one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/TestBehaviours.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

// Compares each axis with an absolute tolerance of 1e-4, which absorbs float rounding from the
// rotations; what tells the calls apart in a failure message.
void expectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(GameObject, WorldPlacementGoesThroughTheParentChain) {
  TestGame g;
  g.load(R"({"objects": [{"name": "P", "position": [2, 1, -1], "rotation": 90, "scale": [2, 2],
    "children": [{"name": "C", "position": [1, 0, 0.5]}]}]})");
  GameObject* c = g.obj("P/C");
  // The local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2), then moved by (2,
  // 1) to (2, 3). Depth is simply added: -1 + 0.5 = -0.5.
  expectNear(c->position(), {2, 3, -0.5f}, "rotated and scaled parent");
  EXPECT_NEAR(c->rotationZ(), 90, 1e-5);
  expectNear(c->lossyScale(), {2, 2, 1}, "lossy scale");

  c->setPosition({0, 0, 0});
  expectNear(c->position(), {0, 0, 0}, "set world position");
  // The way back: (0, 0) - (2, 1) = (-2, -1), turned by -90 degrees to (-1, 2), halved to (-0.5,
  // 1). Depth is 0 - (-1) = 1.
  expectNear(c->localPosition(), {-0.5f, 1, 1}, "local after world set");

  c->rotateZ(30);
  EXPECT_NEAR(c->rotationZ(), 120, 1e-5);
  c->setRotationZ(45);
  // World 45 under a parent at 90 leaves a local angle of -45, reported signed and not as 315.
  EXPECT_NEAR(c->localEulerAngles().z, -45, 1e-5);
}

TEST(GameObject, ReparentingKeepsTheWorldPlacementUnlessAsked) {
  // Both modes start from a fresh tree, because setParent changes it.
  for (bool keep : {true, false}) {
    TestGame g;
    g.load(R"({"objects": [
      {"name": "A", "position": [5, 0], "rotation": 30, "scale": [2, 2]},
      {"name": "B", "position": [-3, 2], "rotation": 45, "scale": [0.5, 0.5],
       "children": [{"name": "M", "position": [1, 1]}]}]})");
    GameObject* m = g.obj("B/M");
    Vec3 before = m->position();
    float rotBefore = m->rotationZ();
    Vec3 localBefore = m->localPosition();
    m->setParent(g.obj("A"), keep);
    ASSERT_EQ(g.obj("A/M"), m);
    EXPECT_EQ(g.obj("B")->childCount(), 0u);
    if (keep) {
      expectNear(m->position(), before, "world kept");
      EXPECT_NEAR(m->rotationZ(), rotBefore, 1e-4);
      // Keeping the world scale of 0.5 under A, which scales by 2, needs a local scale of 0.25.
      expectNear(m->lossyScale(), {0.5f, 0.5f, 1}, "scale kept");
    } else {
      expectNear(m->localPosition(), localBefore, "local kept");
    }
    m->setParent(nullptr);
    // Leaving the parent keeps the world placement by default. In the second mode that placement
    // is M's old local point seen through A, which has not moved.
    expectNear(m->position(), keep ? before : g.obj("A")->localToWorld().apply(localBefore.xy()),
               "to the root");
  }
}

// Accepting this would make A its own ancestor, and a walk up the parents would not end. The call
// leaves both links as they were.
TEST(GameObject, ParentingIntoItsOwnSubtreeIsRefused) {
  TestGame g;
  g.load(R"({"objects": [{"name": "A", "children": [{"name": "B"}]}]})");
  g.obj("A")->setParent(g.obj("A/B"));
  EXPECT_EQ(g.obj("A")->parent(), nullptr);
  EXPECT_EQ(g.obj("A/B")->parent(), g.obj("A"));
}

TEST(GameObject, FindsActiveObjectsByNameAndTagInSceneOrder) {
  TestGame g;
  g.load(R"({"objects": [
    {"name": "One", "tag": "Player", "children": [{"name": "Deep", "tag": "Player"}]},
    {"name": "Off", "tag": "Player", "active": false},
    {"name": "Two", "tag": "Player"},
    {"name": "Deep"}]})");
  Engine& e = g.engine();
  // Two objects are called Deep. The search goes down into One before it reaches the later root,
  // so the nested one wins.
  EXPECT_EQ(e.find("Deep"), g.obj("One/Deep"));
  EXPECT_EQ(e.find("Off"), nullptr);
  EXPECT_EQ(e.findWithTag("Player"), g.obj("One"));
  auto all = e.findAllWithTag("Player");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], g.obj("One"));
  EXPECT_EQ(all[1], g.obj("One/Deep"));
  EXPECT_EQ(all[2], g.obj("Two"));
  EXPECT_NE(g.obj("Off"), nullptr);  // paths reach inactive objects
}

TEST(GameObject, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesReferences) {
  TestGame g;
  g.load(R"({"objects": [{"name": "Keep", "components": [{"type": "FieldZoo", "target": "Gone/Child"}]},
                          {"name": "Gone", "children": [{"name": "Child"}]}]})");
  auto* zoo = g.get<FieldZoo>("Keep");
  ASSERT_TRUE(zoo->target.valid());
  // Only the parent is named here, yet the reference points at its child: destroying an object
  // takes its subtree along.
  g.engine().destroy(g.obj("Gone"));
  EXPECT_NE(g.obj("Gone/Child"), nullptr);  // still there for the rest of the frame
  EXPECT_TRUE(zoo->target.valid());
  g.run(1);
  EXPECT_EQ(g.obj("Gone"), nullptr);
  EXPECT_FALSE(zoo->target.valid());
  // Dereferencing an emptied reference throws, so a stale link cannot be followed silently.
  EXPECT_THROW(zoo->target->name(), NullReference);
}

TEST(GameObject, CloneCopiesFieldsAndPointsInnerReferencesAtTheCopy) {
  TestGame g;
  g.load(R"({"objects": [
    {"name": "Outside"},
    {"name": "Proto", "position": [1, 2], "tag": "Star", "layer": 3, "children": [
      {"name": "Inner", "components": [{"type": "FieldZoo", "count": 42, "label": "x",
        "target": "Proto", "other": "Proto/Inner", "targets": ["Outside", "Proto"],
        "numbers": [1, 2]}]}]}]})");
  GameObject* copy = g.engine().instantiate(*g.obj("Proto"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->tag(), "Star");
  EXPECT_EQ(copy->layer(), 3);
  expectNear(copy->position(), {1, 2, 0}, "clone placement");
  auto* z = copy->findChild("Inner")->getComponent<FieldZoo>();
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->count, 42);
  EXPECT_EQ(z->label, "x");
  EXPECT_EQ(z->numbers, (std::vector<int32_t>{1, 2}));
  // The data named Proto, the root being copied. A plain field copy would still point at the
  // original.
  EXPECT_EQ(z->target.get(), copy);
  EXPECT_EQ(z->other.get(), z);
  ASSERT_EQ(z->targets.size(), 2u);
  EXPECT_EQ(z->targets[0].get(), g.obj("Outside"));  // outside the copied subtree: unchanged
  EXPECT_EQ(z->targets[1].get(), copy);
}

TEST(GameObject, KeptObjectsSurviveASceneLoad) {
  TestGame g;
  g.load(R"({"objects": [{"name": "Music", "children": [{"name": "Src"}]}, {"name": "Level"}]})");
  g.engine().keepAcrossLoads(g.obj("Music/Src"));  // keeps the whole root
  Ref<GameObject> level = g.obj("Level");
  g.load(R"({"objects": [{"name": "Menu"}]})");
  // Level was not kept, so the load removes it and empties the reference held from outside the
  // scene.
  EXPECT_FALSE(level.valid());
  EXPECT_NE(g.engine().find("Src"), nullptr);
  EXPECT_NE(g.engine().find("Menu"), nullptr);
}

TEST(GameObject, GetOrAddComponent) {
  TestGame g;
  g.load(R"({"objects": [{"name": "A"}]})");
  GameObject* a = g.obj("A");
  EXPECT_EQ(a->getComponent<FieldZoo>(), nullptr);
  auto* z = a->getOrAddComponent<FieldZoo>();
  EXPECT_EQ(a->getOrAddComponent<FieldZoo>(), z);
  // The second getOrAddComponent returned the existing component, so the object holds one and not
  // two.
  EXPECT_EQ(a->getComponents<Behaviour>().size(), 1u);
}

}  // namespace
}  // namespace hs::test
