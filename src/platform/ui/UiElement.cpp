/*
 * Enters elements in the engine's UiSystem while they are attached, and draws their rectangles as
 * two blended triangles.
 */
#include "platform/ui/UiElement.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/ui/UiSystem.h"

namespace hs {

const Vec2 UiElement::kFullUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// An override has to call this too, or the element never joins the UiSystem.
void UiElement::onAttached() { engine().ui().add(this); }
void UiElement::onDetaching() { engine().ui().remove(this); }

void UiElement::drawQuad(GraphicsDevice& g, const Texture* texture, const UiPlacement& placement,
                         const Rect& r, const Vec2 uvs[4], Color color, bool snapCorners) {
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  Vec2 c[4];
  placement.corners(r, c);
  // Works on final screen pixels: 99.99 becomes 100, but 99.98 is more than 1/64 away and stays.
  if (snapCorners)
    for (Vec2& p : c)
      for (float* v : {&p.x, &p.y})
        if (const float whole = std::round(*v); std::fabs(*v - whole) < 1.0f / 64) *v = whole;
  // On the stack: the fades change colours every frame, and drawing must not allocate.
  GraphicsDevice::Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {c[i], uvs[i], color};
  g.drawTriangles(texture, v, 4, kIndices, 6, BlendMode::Blend);
}

}  // namespace hs
