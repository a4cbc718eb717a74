/*
 * Maps between world units and pixels for an orthographic view. The pixel size comes from the
 * render target if there is one, otherwise from the screen; with the authored size and minimum
 * aspect it gives the visible half height, from which the scale of both the projection and the
 * matrix follows. Nothing is cached, so a resize or a moved object counts at the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(Camera)

void Camera::describe(Describer& d) {
  d.field("orthographicSize", orthographicSize);
  d.field("minAspect", minAspect);
  d.field("depth", depth);
  d.field("cullingMask", cullingMask);
  d.field("drawingLayers", drawingLayers);
  d.field("backgroundColor", backgroundColor);
  d.field("clearToColor", clearToColor);
  d.field("ignoreMasks", ignoreMasks);
}

// Every conversion divides by the size: 0 would make pixels infinite.
bool Camera::checkFields(std::string* why) const {
  if (std::isfinite(orthographicSize) && orthographicSize > 0) return true;
  *why = "orthographicSize: expected a number above 0, got " + std::to_string(orthographicSize);
  return false;
}

void Camera::onAttached() { engine().renderer().add(this); }
void Camera::onDetaching() { engine().renderer().remove(this); }

int Camera::pixelWidth() const { return target_ ? target_->width() : engine().screenWidth(); }
int Camera::pixelHeight() const { return target_ ? target_->height() : engine().screenHeight(); }

float Camera::aspect() const {
  int h = pixelHeight();
  // Zero height reads as a square view instead of dividing by zero.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

float Camera::viewHalfHeight() const {
  const float a = aspect();
  // Within rounding of minAspect (1280 x 720 against 16/9) the size stays exactly as authored.
  if (minAspect <= 0 || a <= 0 || a >= minAspect * (1 - 1e-5f)) return orthographicSize;
  // Grows the height so the width never falls below the authored one: size 5 and minAspect 16/9 on
  // a 4:3 view give 6.67, whose half width is still 8.89.
  return orthographicSize * minAspect / a;
}

// With a minimum aspect set, this width stays the same on wider views, which show more at the
// sides.
float Camera::fitHalfWidth() const {
  return minAspect > 0 ? orthographicSize * minAspect : viewHalfHeight() * aspect();
}

float Camera::pixelsPerUnit() const {
  return static_cast<float>(pixelHeight()) / (2.0f * viewHalfHeight());
}

ScreenProjection Camera::projection() const {
  ScreenProjection p;
  p.centre = gameObject().position();
  p.height = static_cast<float>(pixelHeight());
  p.width = static_cast<float>(pixelWidth());
  const float halfHeight = viewHalfHeight();
  p.unitsToPixels = p.height / (2.0f * halfHeight);
  p.pixelsToUnits = (2.0f * halfHeight) / p.height;
  return p;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const { return projection().worldToScreen(world); }

Affine2 Camera::worldToScreenMatrix() const {
  Vec3 c = gameObject().position();
  float h = static_cast<float>(pixelHeight());
  float w = static_cast<float>(pixelWidth());
  float unitsToPixels = h / (2.0f * viewHalfHeight());
  Affine2 m;
  m.a = m.d = unitsToPixels;
  // At 1280 x 720 and half height 5 a unit is 72 pixels; a camera at x = 1 gives 568, putting
  // world x = 1 at pixel 640, the centre.
  m.tx = w * 0.5f - c.x * unitsToPixels;
  m.ty = h * 0.5f - c.y * unitsToPixels;
  m.z = -c.z;
  return m;
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const { return projection().screenToWorld(screen); }

Ray Camera::screenPointToRay(Vec2 screen) const {
  Vec3 origin = screenToWorldPoint({screen.x, screen.y, 0});
  // Orthographic rays are parallel, so only the origin depends on the pixel.
  return {origin, {0, 0, 1}};
}

bool Camera::drawsLayer(const std::string& drawingLayer) const {
  // An empty list means every layer is drawn.
  return drawingLayers.empty() ||
         std::find(drawingLayers.begin(), drawingLayers.end(), drawingLayer) != drawingLayers.end();
}

}  // namespace hs
