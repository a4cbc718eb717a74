#include "platform/core/ConvexRegion.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hs {

namespace {

// Pieces thinner than this (square pixels) cover no pixel centre worth a triangle.
constexpr float kMinArea = 1e-4f;

// A line through `o` along `d`; side() > 0 on its left.
struct Line {
  Vec2 o, d;
  float side(Vec2 x) const { return d.x * (x.y - o.y) - d.y * (x.x - o.x); }
};

// Where `l` crosses the segment p-q. The ends are put in a fixed order first, so the
// neighbouring piece, which walks the same edge the other way, gets the very same point.
Vec2 crossing(Vec2 p, Vec2 q, const Line& l) {
  if (q.x < p.x || (q.x == p.x && q.y < p.y)) std::swap(p, q);
  const float dp = l.side(p), dq = l.side(q);
  const float t = dp / (dp - dq);
  Vec2 x{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
  // On an axis-parallel cut the point lies on the line exactly: the corner where two such
  // cuts meet then comes out the same in every cell that has it.
  if (l.d.x == 0) x.x = l.o.x;
  if (l.d.y == 0) x.y = l.o.y;
  return x;
}

// Sutherland-Hodgman against one half-plane: keeps the left of `l` (its right if `right`).
void clipHalf(const std::vector<Vec2>& in, const Line& l, bool right, std::vector<Vec2>& out) {
  out.clear();
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 cur = in[i], next = in[(i + 1) % n];
    float dc = l.side(cur), dn = l.side(next);
    if (right) {
      dc = -dc;
      dn = -dn;
    }
    if (dc >= 0) out.push_back(cur);
    // A corner exactly on the line is kept once, not once more as a crossing.
    if ((dc > 0 && dn < 0) || (dc < 0 && dn > 0)) out.push_back(crossing(cur, next, l));
  }
}

struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

Box boxOf(const Vec2* p, int n) {
  Box b{p[0].x, p[0].y, p[0].x, p[0].y};
  for (int i = 1; i < n; ++i) {
    b.x0 = std::min(b.x0, p[i].x);
    b.y0 = std::min(b.y0, p[i].y);
    b.x1 = std::max(b.x1, p[i].x);
    b.y1 = std::max(b.y1, p[i].y);
  }
  return b;
}

// True when an edge of the counter-clockwise `hull` has all of `pts` on its outer side.
bool separatedBy(const Vec2* hull, int hn, const Vec2* pts, int pn) {
  for (int j = 0; j < hn; ++j) {
    const Line l{hull[j], hull[(j + 1) % hn] - hull[j]};
    bool allOutside = true;
    for (int i = 0; i < pn && allOutside; ++i) allOutside = l.side(pts[i]) <= 0;
    if (allOutside) return true;
  }
  return false;
}

bool allInside(const Vec2* hull, int hn, const Vec2* pts, int pn) {
  for (int j = 0; j < hn; ++j) {
    const Line l{hull[j], hull[(j + 1) % hn] - hull[j]};
    for (int i = 0; i < pn; ++i)
      if (l.side(pts[i]) < 0) return false;
  }
  return true;
}

}  // namespace

float ConvexRegion::signedArea(const Vec2* p, int n) {
  float twice = 0;
  for (int i = 0; i < n; ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

void ConvexRegion::clear() {
  points_.clear();
  starts_.assign(1, 0);
}

void ConvexRegion::addTo(std::vector<Vec2>& points, std::vector<int>& starts,
                         const std::vector<Vec2>& poly) {
  const int n = static_cast<int>(poly.size());
  if (n < 3 || std::fabs(signedArea(poly.data(), n)) < kMinArea) return;
  points.insert(points.end(), poly.begin(), poly.end());
  starts.push_back(static_cast<int>(points.size()));
}

void ConvexRegion::add(const Vec2* corners, int count) {
  a_.assign(corners, corners + std::max(count, 0));
  addTo(points_, starts_, a_);
}

void ConvexRegion::append(const ConvexRegion& other) {
  for (int i = 0; i < other.pieceCount(); ++i) add(other.piece(i), other.pieceSize(i));
}

void ConvexRegion::addInsideBox(const ConvexRegion& src, float x0, float y0, float x1, float y1) {
  const Box box{x0, y0, x1, y1};
  const Line sides[4] = {{{x0, y0}, {1, 0}}, {{x1, y0}, {0, 1}}, {{x1, y1}, {-1, 0}}, {{x0, y1}, {0, -1}}};
  for (int i = 0; i < src.pieceCount(); ++i) {
    const Vec2* p = src.piece(i);
    const int n = src.pieceSize(i);
    if (!box.overlaps(boxOf(p, n))) continue;
    a_.assign(p, p + n);
    for (int j = 0; j < 4 && a_.size() >= 3; ++j) {
      clipHalf(a_, sides[j], false, b_);
      std::swap(a_, b_);
    }
    addTo(points_, starts_, a_);
  }
}

void ConvexRegion::takeNext() {
  std::swap(points_, nextPoints_);
  std::swap(starts_, nextStarts_);
  nextPoints_.clear();
  nextStarts_.assign(1, 0);
}

void ConvexRegion::intersect(const Vec2* clip, int count) {
  if (count < 3) {
    clear();
    return;
  }
  const Box clipBox = boxOf(clip, count);
  for (int i = 0; i < pieceCount(); ++i) {
    const Vec2* p = piece(i);
    const int n = pieceSize(i);
    if (!clipBox.overlaps(boxOf(p, n))) continue;
    a_.assign(p, p + n);
    for (int j = 0; j < count && a_.size() >= 3; ++j) {
      clipHalf(a_, {clip[j], clip[(j + 1) % count] - clip[j]}, false, b_);
      std::swap(a_, b_);
    }
    addTo(nextPoints_, nextStarts_, a_);
  }
  takeNext();
}

void ConvexRegion::subtract(const Vec2* hole, int count) {
  if (count < 3) return;
  const Box holeBox = boxOf(hole, count);
  Vec2 centre{0, 0};
  for (int j = 0; j < count; ++j) centre += hole[j];
  centre = centre / static_cast<float>(count);
  for (int i = 0; i < pieceCount(); ++i) {
    const Vec2* p = piece(i);
    const int n = pieceSize(i);
    if (!holeBox.overlaps(boxOf(p, n)) || separatedBy(hole, count, p, n)) {
      a_.assign(p, p + n);
      addTo(nextPoints_, nextStarts_, a_);
      continue;
    }
    if (allInside(hole, count, p, n)) continue;
    // The outside of a convex hole, split into wedges from its centre: in wedge j only
    // edge j bounds the hole, so each wedge's share is the piece cut by three lines.
    for (int j = 0; j < count; ++j) {
      const Vec2 pj = hole[j], pk = hole[(j + 1) % count];
      a_.assign(p, p + n);
      clipHalf(a_, {centre, pj - centre}, false, b_);
      if (b_.size() < 3) continue;
      clipHalf(b_, {centre, pk - centre}, true, a_);
      if (a_.size() < 3) continue;
      clipHalf(a_, {pj, pk - pj}, true, b_);
      addTo(nextPoints_, nextStarts_, b_);
    }
  }
  takeNext();
}

}  // namespace hs
