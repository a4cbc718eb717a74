#include "common/ColourProbe.h"

#include <cstring>

#include "common/ColorMath.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Image.h"

namespace hs {

PixelColour::PixelColour(Color colour) {
  // Only the nearest 8-bit colour can be within colorsEqual's reach (one step apart is far
  // outside it), so the colour matches exactly the pixels holding these bytes, if it matches
  // those at all.
  const std::uint8_t bytes[4] = {colorByte(colour.r), colorByte(colour.g), colorByte(colour.b),
                                 colorByte(colour.a)};
  matchable_ = colorsEqual(colour, Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]));
  std::memcpy(&packed_, bytes, 4);
}

bool PixelColour::at(const Image& map, int x, int y) const {
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, map.pixelAt(x, y), 4);
  return matchable_ && pixel == packed_;
}

std::array<Vec2, 8> edgeProbes(const Camera& camera, Vec2 centre, Vec2 halfSize) {
  return edgeProbes(camera.projection(), centre, halfSize);
}

std::array<Vec2, 8> edgeProbes(const ScreenProjection& projection, Vec2 centre, Vec2 halfSize) {
  auto screen = [&](Vec2 w) { return projection.worldToScreen({w.x, w.y, 0}).xy(); };
  std::array<Vec2, 8> p{};
  // Even points lie on the box; each odd one is one pixel further out.
  p[0] = screen(centre + Vec2{0, halfSize.y});
  p[1] = p[0] + Vec2{0, 1};
  p[2] = screen(centre + Vec2{halfSize.x, 0});
  p[3] = p[2] + Vec2{1, 0};
  p[4] = screen(centre + Vec2{0, -halfSize.y});
  p[5] = p[4] - Vec2{0, 1};
  p[6] = screen(centre + Vec2{-halfSize.x, 0});
  p[7] = p[6] - Vec2{1, 0};
  return p;
}

bool colourAt(const Image& map, Vec2 screenPoint, Color colour) {
  return colourAt(map, screenPoint, PixelColour(colour));
}

bool colourAt(const Image& map, Vec2 screenPoint, const PixelColour& colour) {
  // Casts truncate toward zero, as every read of the map image does.
  return colour.at(map, toPixel(screenPoint.x), toPixel(screenPoint.y));
}

int scanColumn(const Image& map, int x, int y, int step, int rows, Color colour, bool match) {
  return scanColumn(map, x, y, step, rows, PixelColour(colour), match);
}

int scanColumn(const Image& map, int x, int y, int step, int rows, const PixelColour& colour,
               bool match) {
  for (int k = 0; k < rows; ++k)
    if (colour.at(map, x, y + k * step) == match) return k;
  return -1;
}

}  // namespace hs
