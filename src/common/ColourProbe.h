#pragma once
#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace hs {

class Camera;
class Image;
struct ScreenProjection;

/// A colour as the four bytes a map pixel equal to it holds (colorsEqual), so pixels are
/// compared as one 32-bit word. A colour no 8-bit colour equals matches no pixel.
class PixelColour {
 public:
  explicit PixelColour(Color colour);
  /// Whether the map pixel at (x, y) equals the colour; reads outside follow the edge mode.
  bool at(const Image& map, int x, int y) const;

 private:
  std::uint32_t packed_ = 0;  // the bytes in memory order
  bool matchable_ = false;
};

/// The eight edge probes of a character's box, in screen pixels through `camera` (floats, not
/// rounded): 0 top centre, 1 one pixel above it, 2 right centre, 3 one pixel right of it,
/// 4 bottom centre, 5 one pixel below it, 6 left centre, 7 one pixel left of it.
/// `centre` and `halfSize` are world units.
std::array<Vec2, 8> edgeProbes(const Camera& camera, Vec2 centre, Vec2 halfSize);
/// The same through a projection taken once for the whole step.
std::array<Vec2, 8> edgeProbes(const ScreenProjection& projection, Vec2 centre, Vec2 halfSize);

/// Whether the map pixel under `screenPoint` equals `colour` (colorsEqual). The point is
/// truncated toward zero; reads outside the image follow its edge mode.
bool colourAt(const Image& map, Vec2 screenPoint, Color colour);
bool colourAt(const Image& map, Vec2 screenPoint, const PixelColour& colour);

/// Walks the pixel column x from row y by `step` rows at a time (+1 up, -1 down) for `rows`
/// pixels and returns the first k in [0, rows) whose pixel (x, y + k * step) equals `colour`
/// when `match` is true, or differs from it when `match` is false; -1 if none does.
int scanColumn(const Image& map, int x, int y, int step, int rows, Color colour, bool match);
int scanColumn(const Image& map, int x, int y, int step, int rows, const PixelColour& colour,
               bool match);

}  // namespace hs
