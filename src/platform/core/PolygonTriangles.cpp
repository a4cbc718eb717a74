/*
 * Both public functions first run the outline through cleaned, so their loops work on a copy wound
 * counter-clockwise, where a positive cross means a convex corner. Triangulation then cuts one ear
 * per pass from that copy, until fewer than three corners remain or no ear is found. The convexity
 * test only looks for a corner that turns the other way.
 */
#include "platform/core/PolygonTriangles.h"

#include <cmath>

namespace hs {

namespace {

// Compared with cross, which is twice a triangle's area.
constexpr float kMinArea = 1e-6f;

// Twice the signed area of triangle oab, positive when b lies left of the line from o to a: (0,0),
// (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float signedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Counter-clockwise, without repeated corners or corners on a line with their neighbours.
std::vector<Vec2> cleaned(const std::vector<Vec2>& polygon) {
  std::vector<Vec2> p;
  for (Vec2 v : polygon)
    if (std::isfinite(v.x) && std::isfinite(v.y) && (p.empty() || (v - p.back()).length() > 1e-6f)) p.push_back(v);
  while (p.size() > 1 && (p.front() - p.back()).length() <= 1e-6f) p.pop_back();
  if (signedArea(p) < 0) std::vector<Vec2>(p.rbegin(), p.rend()).swap(p);
  for (std::size_t i = 0; p.size() >= 3 && i < p.size();) {
    const Vec2 prev = p[(i + p.size() - 1) % p.size()], next = p[(i + 1) % p.size()];
    if (std::fabs(cross(prev, p[i], next)) <= kMinArea) {
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      // Removing a corner gives its neighbours new neighbours, so corners already passed must be
      // tested again.
      i = 0;
    } else {
      ++i;
    }
  }
  return p;
}

}  // namespace

bool isConvexPolygon(const std::vector<Vec2>& polygon) {
  const std::vector<Vec2> p = cleaned(polygon);
  if (p.size() < 3) return false;
  for (std::size_t i = 0; i < p.size(); ++i)
    if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
  return true;
}

std::vector<std::array<Vec2, 3>> triangulatePolygon(const std::vector<Vec2>& polygon) {
  std::vector<std::array<Vec2, 3>> out;
  std::vector<Vec2> p = cleaned(polygon);
  while (p.size() >= 3) {
    const std::size_t n = p.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      const Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      if (cross(a, b, c) <= kMinArea) continue;  // a reflex corner is no ear
      bool empty = true;
      for (std::size_t k = 0; k < n && empty; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        empty = !inTriangle(p[k], a, b, c);
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      // From here n is out of date; setting clipped ends the scan before it is used again.
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) break;  // crosses itself: keep what was cut
  }
  return out;
}

}  // namespace hs
