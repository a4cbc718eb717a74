#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace hs {
namespace {

using Id = PhysicsWorld::BodyId;
using Phase = ContactEvent::Phase;

// User pointers point at these, so events read as text.
struct Named {
  const char* name;
};

std::string nameOf(void* user) { return user ? static_cast<Named*>(user)->name : "null"; }

std::string describe(const std::vector<ContactEvent>& events) {
  std::string out;
  for (const ContactEvent& e : events) {
    if (!out.empty()) out += ", ";
    out += e.phase == Phase::Begin ? "Begin " : e.phase == Phase::Stay ? "Stay " : "End ";
    out += nameOf(e.a) + "-" + nameOf(e.b);
  }
  return out;
}

// A 2x2 box at the origin and a ball of radius 0.5 on its right, touching it.
struct BoxAndBall {
  Named boxName{"box"}, ballName{"ball"};
  PhysicsWorld world;
  Id box = world.createBody(&boxName);
  Id ball = world.createBody(&ballName);
  BoxAndBall() {
    world.setBox(box, {2, 2});
    world.setCircle(ball, 0.5f);
    world.setPose(ball, {1.2f, 0}, 0);
    world.step();
  }
};

TEST(PhysicsWorldTest, ContactsBeginStayAndEndWithTheOverlap) {
  BoxAndBall s;
  s.world.setPose(s.ball, {3, 0}, 0);
  s.world.step();
  EXPECT_EQ(describe(s.world.events()), "End box-ball");  // it started out touching
  // A long idle stretch: Box2D would put still bodies to sleep and then miss contacts.
  for (int i = 0; i < 200; ++i) s.world.step();

  struct Row {
    float ballX, boxDegrees;
    const char* events;
  };
  const Row rows[] = {
      {3.0f, 0, ""},
      {1.505f, 0, ""},  // 0.005 apart: boxes have no skin
      {1.4f, 0, "Begin box-ball"},
      {0.0f, 0, "Stay box-ball"},
      {1.5f, 0, "Stay box-ball"},  // meeting at the edge still touches
      {1.6f, 0, "End box-ball"},
      {1.8f, 0, ""},
      {1.8f, 45, "Begin box-ball"},  // the turned box's corner reaches x = 1.414
      {1.8f, 0, "End box-ball"},
  };
  for (const Row& r : rows) {
    s.world.setPose(s.ball, {r.ballX, 0}, 0);
    s.world.setPose(s.box, {0, 0}, r.boxDegrees);
    s.world.step();
    EXPECT_EQ(describe(s.world.events()), r.events) << "ball at " << r.ballX << ", box turned " << r.boxDegrees;
  }
}

TEST(PhysicsWorldTest, ChangesToATouchingBodyBetweenSteps) {
  struct Row {
    const char* name;
    void (*change)(BoxAndBall&);
    const char* next;   // events of the step after the change
    const char* later;  // and of the one after that
  };
  const Row rows[] = {
      {"ball disabled", [](BoxAndBall& s) { s.world.setEnabled(s.ball, false); }, "End box-ball", ""},
      {"ball destroyed", [](BoxAndBall& s) { s.world.destroyBody(s.ball); }, "End box-ball", ""},
      {"box destroyed", [](BoxAndBall& s) { s.world.destroyBody(s.box); }, "End box-ball", ""},
      {"shape moved off", [](BoxAndBall& s) { s.world.setCircle(s.ball, 0.5f, {5, 0}); }, "End box-ball", ""},
      {"shape removed", [](BoxAndBall& s) { s.world.setCircle(s.ball, 0); }, "End box-ball", ""},
      {"shape replaced, still overlapping", [](BoxAndBall& s) { s.world.setBox(s.ball, {1, 1}); },
       "Stay box-ball", "Stay box-ball"},
      {"disabled and enabled again",
       [](BoxAndBall& s) {
         s.world.setEnabled(s.ball, false);
         s.world.setEnabled(s.ball, true);
       },
       "Stay box-ball", "Stay box-ball"},
  };
  for (const Row& r : rows) {
    BoxAndBall s;
    ASSERT_EQ(describe(s.world.events()), "Begin box-ball");
    r.change(s);
    s.world.step();
    EXPECT_EQ(describe(s.world.events()), r.next) << r.name;
    s.world.step();
    EXPECT_EQ(describe(s.world.events()), r.later) << r.name;
  }
}

TEST(PhysicsWorldTest, ReenabledBodyBeginsAgain) {
  BoxAndBall s;
  s.world.setEnabled(s.ball, false);
  s.world.step();
  EXPECT_FALSE(s.world.isEnabled(s.ball));
  s.world.setEnabled(s.ball, true);
  s.world.step();
  EXPECT_EQ(describe(s.world.events()), "Begin box-ball");
}

// Three overlapping circles; shapes and poses are given against creation order so that only
// the documented rule can produce the expected order.
struct ThreeOverlapping {
  Named na{"a"}, nb{"b"}, nc{"c"};
  PhysicsWorld world;
  Id a = world.createBody(&na);
  Id b = world.createBody(&nb);
  Id c = world.createBody(&nc);
  ThreeOverlapping() {
    for (Id id : {c, b, a}) {
      world.setCircle(id, 1);
      world.setPose(id, {0.1f * static_cast<float>(id), 0}, 0);
    }
    world.step();
  }
};

TEST(PhysicsWorldTest, EventsFollowCreationOrder) {
  ThreeOverlapping s;
  EXPECT_EQ(describe(s.world.events()), "Begin a-b, Begin a-c, Begin b-c");
  s.world.setPose(s.b, {10, 0}, 0);
  s.world.step();
  EXPECT_EQ(describe(s.world.events()), "End a-b, Stay a-c, End b-c");
}

TEST(PhysicsWorldTest, ChangesMadeWhileReadingEventsShowAtTheNextStep) {
  ThreeOverlapping s;
  const std::string before = describe(s.world.events());
  for (const ContactEvent& e : s.world.events()) {
    (void)e;
    s.world.destroyBody(s.c);
    s.world.setEnabled(s.b, false);
  }
  EXPECT_EQ(describe(s.world.events()), before);
  EXPECT_EQ(s.world.bodyCount(), 2u);
  s.world.step();
  // c is gone, yet its End events still name it.
  EXPECT_EQ(describe(s.world.events()), "End a-b, End a-c, End b-c");
}

TEST(PhysicsWorldTest, PointAndRayQueries) {
  Named ballName{"ball"}, boxName{"box"}, offName{"off"};
  PhysicsWorld world;
  // Ball body at (1, 1), its circle offset to centre (2, 1).
  Id ball = world.createBody(&ballName);
  world.setCircle(ball, 0.5f, {1, 0});
  world.setPose(ball, {1, 1}, 0);
  // Box body at (-2, 0) turned 90 degrees: the offset (0, 1) turns to (-1, 0), so the box
  // covers x -3.5..-2.5, y -1..1 (unturned it would cover x -3..-1, y 0.5..1.5).
  Id box = world.createBody(&boxName);
  world.setBox(box, {2, 1}, {0, 1});
  world.setPose(box, {-2, 0}, 90);
  Id off = world.createBody(&offName);
  world.setCircle(off, 1);
  world.setPose(off, {0, -3}, 0);
  world.setEnabled(off, false);

  struct Row {
    Vec2 origin, direction;
    float maxDistance;
    const char* hit;
  };
  const float far = PhysicsWorld::kMaxRayDistance;
  const Row rows[] = {
      {{2, 1}, {0, 0}, far, "ball"},
      {{2.49f, 1}, {0, 0}, far, "ball"},
      {{2.51f, 1}, {0, 0}, far, "null"},
      {{1, 1}, {0, 0}, far, "null"},  // the body's position, not its offset shape
      {{-3.4f, -0.9f}, {0, 0}, far, "box"},
      {{-2.5f, 0}, {0, 0}, far, "box"},  // edge
      {{-2, 1.4f}, {0, 0}, far, "null"},
      {{0, -3}, {0, 0}, far, "null"},  // disabled
      {{2, 1}, {1e-7f, 0}, far, "ball"},
      {{5, 1}, {-1, 0}, far, "ball"},
      {{5, 0}, {-3, 0}, far, "box"},  // passes under the ball
      {{5, 1}, {1, 0}, far, "null"},
      {{5, 1}, {-1, 0}, 2.0f, "null"},  // the ball starts 2.5 away
      {{2, 1}, {1, 0}, far, "ball"},    // starting inside
      {{0, -6}, {0, 1}, far, "null"},   // through the disabled body
  };
  for (const Row& r : rows) {
    EXPECT_EQ(nameOf(world.rayCastFirst(r.origin, r.direction, r.maxDistance)), r.hit)
        << "from (" << r.origin.x << ", " << r.origin.y << ") along (" << r.direction.x << ", "
        << r.direction.y << ") up to " << r.maxDistance;
  }
}

TEST(PhysicsWorldTest, OverlappingShapesUnderAPointGiveTheEarliestBody) {
  Named firstName{"first"}, secondName{"second"}, nearName{"near"};
  PhysicsWorld world;
  Id first = world.createBody(&firstName);
  Id second = world.createBody(&secondName);
  world.setCircle(second, 1);
  world.setCircle(first, 1);
  EXPECT_EQ(nameOf(world.rayCastFirst({0, 0}, {0, 0})), "first");
  EXPECT_EQ(nameOf(world.rayCastFirst({5, 0}, {-1, 0})), "first");  // same distance along a ray

  world.setCircle(first, 2);  // a new fixture must not change who wins
  world.setPose(second, {0.5f, 0}, 0);
  EXPECT_EQ(nameOf(world.rayCastFirst({0.5f, 0}, {0, 0})), "first");

  // Along a ray the nearest wins over the earliest.
  Id nearer = world.createBody(&nearName);
  world.setCircle(nearer, 0.5f);
  world.setPose(nearer, {3, 0}, 0);
  EXPECT_EQ(nameOf(world.rayCastFirst({5, 0}, {-1, 0})), "near");

  world.destroyBody(first);
  EXPECT_EQ(nameOf(world.rayCastFirst({0.5f, 0}, {0, 0})), "second");
}

TEST(PhysicsWorldTest, ShapeSizes) {
  struct Row {
    const char* name;
    void (*shape)(PhysicsWorld&, Id);
    bool hitNearEdge;  // (0.9, 0)
  };
  const Row rows[] = {
      {"negative box size", [](PhysicsWorld& w, Id id) { w.setBox(id, {-2, 2}); }, true},
      {"negative radius", [](PhysicsWorld& w, Id id) { w.setCircle(id, -1); }, true},
      {"zero width box", [](PhysicsWorld& w, Id id) { w.setBox(id, {0, 2}); }, false},
      {"zero radius", [](PhysicsWorld& w, Id id) { w.setCircle(id, 0); }, false},
      {"infinite box", [](PhysicsWorld& w, Id id) { w.setBox(id, {INFINITY, 2}); }, false},
      {"NaN radius", [](PhysicsWorld& w, Id id) { w.setCircle(id, std::nanf("")); }, false},
  };
  for (const Row& r : rows) {
    Named n{"it"};
    PhysicsWorld world;
    Id id = world.createBody(&n);
    r.shape(world, id);
    EXPECT_EQ(world.rayCastFirst({0.9f, 0}, {0, 0}) != nullptr, r.hitNearEdge) << r.name;
  }
}

TEST(PhysicsWorldTest, StaleIdsAndNonFinitePosesAreIgnored) {
  Named n{"it"};
  PhysicsWorld world;
  Id gone = world.createBody(nullptr);
  world.destroyBody(gone);
  Id id = world.createBody(&n);
  world.setCircle(id, 1);
  world.setPose(id, {4, 0}, 0);

  for (Id bad : {gone, PhysicsWorld::kNoBody, 999}) {
    world.destroyBody(bad);
    world.setBox(bad, {1, 1});
    world.setPose(bad, {0, 0}, 0);
    world.setEnabled(bad, true);
    EXPECT_FALSE(world.isEnabled(bad));
  }
  EXPECT_NE(id, gone);
  EXPECT_EQ(world.bodyCount(), 1u);

  world.setPose(id, {std::nanf(""), 0}, 0);
  world.setPose(id, {0, 0}, INFINITY);
  world.step();
  EXPECT_EQ(nameOf(world.rayCastFirst({4, 0}, {0, 0})), "it");
}


// An L-shaped polygon (cut into convex parts) touches a box only where its bars are: not in
// the empty corner of the L, and a box touching both bars at once is one pair, reported once
// and ended once.
TEST(PhysicsWorld, PolygonTouchesOnlyWhereItsShapeIs) {
  PhysicsWorld w;
  Named hook{"hook"}, box{"box"};
  Id h = w.createBody(&hook);
  w.setPolygon(h, {{-1, -0.8f}, {1, -0.8f}, {1, -0.4f}, {-0.6f, -0.4f}, {-0.6f, 0.8f}, {-1, 0.8f}});
  Id b = w.createBody(&box);
  w.setBox(b, {0.5f, 0.5f});
  struct Case {
    Vec2 at;
    const char* events;
  } cases[] = {
      {{0.3f, 0.3f}, ""},                // the empty corner of the L
      {{-0.55f, -0.35f}, "Begin hook-box"},  // in the corner, on both bars
      {{0.6f, -0.6f}, "Stay hook-box"},  // on the foot alone
      {{0.6f, 0.6f}, "End hook-box"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.events);
    w.setPose(b, k.at, 0);
    w.step();
    EXPECT_EQ(describe(w.events()), k.events);
  }
  EXPECT_EQ(w.rayCastFirst({0.3f, 0.3f}, {0, 0}), nullptr);
  EXPECT_EQ(w.rayCastFirst({-0.8f, 0.5f}, {0, 0}), &hook);
}

}  // namespace
}  // namespace hs
