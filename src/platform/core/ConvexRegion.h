#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace hs {

/// A region of the plane kept as non-overlapping convex polygons: sprite quads cut by sprite
/// masks without a stencil buffer, drawn afterwards as triangle fans. Storage is reused, so a
/// region that is cleared and rebuilt every frame stops allocating once warm.
///
/// Neighbouring pieces are cut along the same line, and a cut through an edge gives the same
/// point whichever piece it is computed for, so pieces drawn side by side meet without gaps.
class ConvexRegion {
 public:
  void clear();
  /// Adds a convex polygon (either winding; one with fewer than 3 corners or no area adds
  /// nothing). Pieces added must not overlap the region.
  void add(const Vec2* corners, int count);
  /// Adds every piece of `other`.
  void append(const ConvexRegion& other);
  /// Keeps only the part inside the convex polygon `clip` (counter-clockwise, >= 3 corners).
  void intersect(const Vec2* clip, int count);
  /// Removes the part inside the convex polygon `hole` (counter-clockwise, >= 3 corners).
  void subtract(const Vec2* hole, int count);
  /// Adds the part of `src` (another region) inside the box x0..x1, y0..y1.
  void addInsideBox(const ConvexRegion& src, float x0, float y0, float x1, float y1);

  bool empty() const { return pieceCount() == 0; }
  int pieceCount() const { return static_cast<int>(starts_.size()) - 1; }
  const Vec2* piece(int i) const { return points_.data() + starts_[i]; }
  int pieceSize(int i) const { return starts_[i + 1] - starts_[i]; }

  /// Signed area of a polygon: positive when counter-clockwise.
  static float signedArea(const Vec2* corners, int count);

 private:
  void addTo(std::vector<Vec2>& points, std::vector<int>& starts, const std::vector<Vec2>& poly);
  void takeNext();

  std::vector<Vec2> points_;
  std::vector<int> starts_{0};
  std::vector<Vec2> nextPoints_;  // the region being built by intersect / subtract
  std::vector<int> nextStarts_{0};
  std::vector<Vec2> a_, b_;  // clipping scratch
};

}  // namespace hs
