/*
 * Checks the cutting of convex polygons by sampling points and comparing a region's pieces with
 * the shapes they were cut from. Each test adds a quad, then subtracts or intersects 64-sided
 * ellipses, and passes a lambda that says how many pieces should hold a point. The grid walk in
 * expectCovers counts the pieces around each sample through locate, which the lambdas also use on
 * the source shapes. Total area gives a second check that does not depend on the grid.
 */
#include "platform/core/ConvexRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hs {
namespace {

enum class Where { Inside, Outside, Edge };

// Where `p` lies against a convex polygon of either winding, with a margin for the edge.
Where locate(const Vec2* poly, int n, Vec2 p, float margin = 1e-3f) {
  // The sign of the area flips the cross product below, so that a positive distance means inside
  // for both windings.
  const float orient = ConvexRegion::signedArea(poly, n) > 0 ? 1.0f : -1.0f;
  bool edge = false;
  for (int i = 0; i < n; ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % n];
    const Vec2 d = b - a;
    // Dividing by the edge length turns the cross product into a distance, so the margin is a
    // length. For the edge (0,0) to (40,0) and the point (5,3) this is 40 * 3 / 40 = 3.
    const float dist = orient * (d.x * (p.y - a.y) - d.y * (p.x - a.x)) / d.length();
    // One edge is enough to rule a point out, but a near edge is only remembered, since a later
    // edge may still exclude the point. (50,0) lies on the line of a 40 wide quad's bottom edge,
    // yet 10 outside its right one.
    if (dist < -margin) return Where::Outside;
    if (dist < margin) edge = true;
  }
  return edge ? Where::Edge : Where::Inside;
}

std::vector<Vec2> ellipse(Vec2 c, float rx, float ry, float turnDegrees) {
  // The first point is not repeated at the end; callers pass the count as a literal 64, which must
  // match the loop below.
  std::vector<Vec2> pts;
  const float t = turnDegrees * 3.14159265f / 180.0f;
  for (int i = 0; i < 64; ++i) {
    const float a = 2.0f * 3.14159265f * i / 64.0f;
    const Vec2 local{rx * std::cos(a), ry * std::sin(a)};
    pts.push_back({c.x + local.x * std::cos(t) - local.y * std::sin(t), c.y + local.x * std::sin(t) + local.y * std::cos(t)});
  }
  return pts;
}

float totalArea(const ConvexRegion& r) {
  float sum = 0;
  // The absolute value keeps pieces of opposite winding from cancelling. Overlapping pieces would
  // be counted twice.
  for (int i = 0; i < r.pieceCount(); ++i) sum += std::fabs(ConvexRegion::signedArea(r.piece(i), r.pieceSize(i)));
  return sum;
}

// Every sample point away from the cut lines lies in exactly as many pieces as expected
// (0 or 1): no gaps, no overlaps.
template <class Expect>
void expectCovers(const ConvexRegion& r, float x0, float y0, float x1, float y1, Expect expected) {
  for (float y = y0; y <= y1; y += 0.37f)
    for (float x = x0; x <= x1; x += 0.37f) {
      int count = 0;
      bool onEdge = false;
      for (int i = 0; i < r.pieceCount(); ++i) {
        Where w = locate(r.piece(i), r.pieceSize(i), {x, y});
        onEdge = onEdge || w == Where::Edge;
        count += w == Where::Inside;
      }
      int want = expected(Vec2{x, y});
      // A sample on a border between pieces is inside neither of them, so its count says nothing.
      // A negative answer from the lambda skips samples on the borders of the source shapes.
      if (onEdge || want < 0) continue;
      ASSERT_EQ(count, want) << "at " << x << ", " << y;
    }
}

}  // namespace

TEST(ConvexRegion, SubtractingAConvexHoleLeavesExactlyTheOutside) {
  const Vec2 quad[4] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
  struct Case {
    Vec2 centre;
    float rx, ry, turn;
    const char* what;
  } cases[] = {
      {{20, 15}, 10, 6, 30, "inside the quad"},
      {{38, 5}, 12, 9, 0, "over a corner"},
      {{80, 80}, 5, 5, 0, "far away"},
      {{20, 15}, 60, 60, 0, "covering all"},
  };
  for (const auto& c : cases) {
    const std::vector<Vec2> hole = ellipse(c.centre, c.rx, c.ry, c.turn);
    ConvexRegion r;
    r.add(quad, 4);
    r.subtract(hole.data(), 64);
    expectCovers(r, -5, -5, 45, 35, [&](Vec2 p) {
      Where inQuad = locate(quad, 4, p), inHole = locate(hole.data(), 64, p);
      if (inQuad == Where::Edge || inHole == Where::Edge) return -1;
      return inQuad == Where::Inside && inHole == Where::Outside ? 1 : 0;
    });
    // The outside and the inside add up to the quad.
    ConvexRegion in;
    in.add(quad, 4);
    in.intersect(hole.data(), 64);
    // The quad is 40 by 30, so what is cut away and what is kept must add up to 1200, also when
    // the hole misses the quad or covers it.
    EXPECT_NEAR(totalArea(r) + totalArea(in), 1200.0f, 0.05f) << c.what;
  }
}

TEST(ConvexRegion, DisjointAndCoveringHolesNeedNoCutting) {
  const Vec2 quad[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The far ellipse starts at 26 on both axes, well past the quad's 10. The big one has radius 20
  // about the quad's centre, whose corners are only about 7.1 away.
  const std::vector<Vec2> far = ellipse({30, 30}, 4, 4, 0), big = ellipse({5, 5}, 20, 20, 0);
  ConvexRegion r;
  r.add(quad, 4);
  r.subtract(far.data(), 64);
  EXPECT_EQ(r.pieceCount(), 1);
  EXPECT_EQ(r.pieceSize(0), 4);
  r.subtract(big.data(), 64);
  EXPECT_TRUE(r.empty());
}

TEST(ConvexRegion, TwoHolesAndAnIntersectionKeepThePartsApart) {
  const Vec2 quad[4] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
  // The two ellipses overlap, so the second cut has to work on pieces already left by the first.
  const std::vector<Vec2> a = ellipse({15, 15}, 10, 10, 0), b = ellipse({25, 15}, 10, 8, 45);
  ConvexRegion outside;
  outside.add(quad, 4);
  outside.subtract(a.data(), 64);
  outside.subtract(b.data(), 64);
  expectCovers(outside, -2, -2, 42, 32, [&](Vec2 p) {
    Where q = locate(quad, 4, p), ia = locate(a.data(), 64, p), ib = locate(b.data(), 64, p);
    if (q == Where::Edge || ia == Where::Edge || ib == Where::Edge) return -1;
    return q == Where::Inside && ia == Where::Outside && ib == Where::Outside ? 1 : 0;
  });
  // Inside either: a, then b less a, as the renderer builds it.
  ConvexRegion either, part;
  either.add(quad, 4);
  either.intersect(a.data(), 64);
  part.add(quad, 4);
  part.intersect(b.data(), 64);
  // Taking a out of this part first keeps the overlap from lying in a piece of both halves, where
  // the count would be 2 instead of 1.
  part.subtract(a.data(), 64);
  either.append(part);
  expectCovers(either, -2, -2, 42, 32, [&](Vec2 p) {
    Where q = locate(quad, 4, p), ia = locate(a.data(), 64, p), ib = locate(b.data(), 64, p);
    if (q == Where::Edge || ia == Where::Edge || ib == Where::Edge) return -1;
    return q == Where::Inside && (ia == Where::Inside || ib == Where::Inside) ? 1 : 0;
  });
}

}  // namespace hs
