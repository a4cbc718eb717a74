#include "common/ColourProbe.h"

#include "common/ColorMath.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"

namespace hs {

std::array<Vec2, 8> edgeProbes(const Camera& camera, Vec2 centre, Vec2 halfSize) {
  auto screen = [&](Vec2 w) { return camera.worldToScreenPoint({w.x, w.y, 0}).xy(); };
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
  // Casts truncate toward zero, as every read of the map image does.
  return colorsEqual(map.getPixel(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y)),
                     colour);
}

int scanColumn(const Image& map, int x, int y, int step, int rows, Color colour, bool match) {
  for (int k = 0; k < rows; ++k)
    if (colorsEqual(map.getPixel(x, y + k * step), colour) == match) return k;
  return -1;
}

}  // namespace hs
