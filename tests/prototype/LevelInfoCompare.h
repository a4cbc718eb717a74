/*
 * Gives the level tests one shared example, as a record and as its file text, and a comparison
 * that explains its first mismatch. sameRecord() checks the count, the two point lists and then
 * the colours, and stops at the first difference, so a failure names a single field or element.
 * exampleRecord() and kExampleText describe the same level and must be changed together.
 */
#pragma once
// Exact comparison of two level records for the prototype level tests: floats compare by
// their bits, so -0 differs from 0 and a value one ulp off is caught.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "prototype/LevelInfo.h"

namespace hs::test {

// NaNs with the same bits count as equal here, which == would deny.
inline bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline ::testing::AssertionResult sameRecord(const LevelInfo& a, const LevelInfo& b) {
  if (a.numberOfPlayers != b.numberOfPlayers)
    return ::testing::AssertionFailure()
           << "numberOfPlayers " << a.numberOfPlayers << " != " << b.numberOfPlayers;
  auto points = [](const char* name, const std::vector<Vec2>& p, const std::vector<Vec2>& q)
      -> ::testing::AssertionResult {
    // Sizes are compared first so that the loop can index both lists up to p.size().
    if (p.size() != q.size())
      return ::testing::AssertionFailure() << name << " has " << p.size() << " != " << q.size();
    for (std::size_t i = 0; i < p.size(); ++i)
      if (!sameBits(p[i].x, q[i].x) || !sameBits(p[i].y, q[i].y))
        return ::testing::AssertionFailure() << name << "[" << i << "] (" << p[i].x << ", "
                                             << p[i].y << ") != (" << q[i].x << ", " << q[i].y << ")";
    return ::testing::AssertionSuccess();
  };
  // !r is true for a failed AssertionResult, and returning r carries its message out to the
  // calling EXPECT_TRUE.
  if (auto r = points("positions_player", a.positions_player, b.positions_player); !r) return r;
  if (auto r = points("positions_stars", a.positions_stars, b.positions_stars); !r) return r;
  if (a.colors.size() != b.colors.size())
    return ::testing::AssertionFailure() << "colors has " << a.colors.size() << " != " << b.colors.size();
  for (std::size_t i = 0; i < a.colors.size(); ++i) {
    const Color& c = a.colors[i];
    const Color& d = b.colors[i];
    if (!sameBits(c.r, d.r) || !sameBits(c.g, d.g) || !sameBits(c.b, d.b) || !sameBits(c.a, d.a))
      return ::testing::AssertionFailure() << "colors[" << i << "] (" << c.r << ", " << c.g << ", "
                                           << c.b << ", " << c.a << ") != (" << d.r << ", " << d.g
                                           << ", " << d.b << ", " << d.a << ")";
  }
  return ::testing::AssertionSuccess();
}

/// The record of the level file's own example: one character at (-2, 0.5), its star at
/// (3, 1), opaque red.
inline LevelInfo exampleRecord() {
  LevelInfo r;
  r.numberOfPlayers = 1;
  r.positions_player = {Vec2(-2, 0.5f)};
  r.positions_stars = {Vec2(3, 1)};
  r.colors = {Color(1, 0, 0, 1)};
  return r;
}

// Without inline, this non-const pointer would be defined in each including source file and the
// test program would not link.
inline const char* kExampleText =
    R"({"numberOfPlayers":1,"positions_player":[{"x":-2.0,"y":0.5}],"positions_stars":[{"x":3.0,"y":1.0}],"colors":[{"r":1.0,"g":0.0,"b":0.0,"a":1.0}]})";

}  // namespace hs::test
