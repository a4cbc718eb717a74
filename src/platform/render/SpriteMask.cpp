/*
 * Keeps a mask listed with the renderer while it is attached and turns its sprite's quad into a
 * convex outline. The renderer asks for that outline when a camera first meets a drawing that
 * depends on masks, and cuts the drawing's quad with it.
 */
#include "platform/render/SpriteMask.h"

#include <array>
#include <cmath>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(SpriteMask)

namespace {

// Unit circle corners, computed once: every mask of every frame uses the same ones.
const std::array<Vec2, SpriteMask::kEllipseSegments>& unitPolygon() {
  static const std::array<Vec2, SpriteMask::kEllipseSegments> corners = [] {
    std::array<Vec2, SpriteMask::kEllipseSegments> pts;
    for (int i = 0; i < SpriteMask::kEllipseSegments; ++i) {
      // Angles grow with i, so corners run counter-clockwise from (1, 0); i = 16 is a quarter
      // turn, about (0, 1).
      double a = 2.0 * 3.14159265358979323846 * i / SpriteMask::kEllipseSegments;
      pts[i] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
    }
    return pts;
  }();
  return corners;
}

}  // namespace

void SpriteMask::describe(Describer& d) {
  d.field("sprite", sprite_);
  d.field("shape", shape_);
}

void SpriteMask::onAttached() {
  if (shape_ != "Ellipse" && shape_ != "Rect")
    engine().log().error("SpriteMask on \"" + gameObject().path() + "\": unknown shape \"" + shape_ +
                         "\" (Ellipse or Rect); used as Ellipse");
  engine().renderer().add(this);
}

// The renderer's list holds a plain pointer, so it must be dropped before this component goes
// away.
void SpriteMask::onDetaching() { engine().renderer().remove(this); }

void SpriteMask::appendOutline(const Affine2& toTarget, std::vector<Vec2>& out) const {
  const Sprite* s = sprite_.get();
  if (!s) return;
  Vec2 q[4];
  s->quadCorners(q);
  if (shape() == MaskShape::Rect) {
    for (const Vec2& p : q) out.push_back(toTarget.apply(p));
    return;
  }
  // The centre is the local origin only for a centred pivot: a 2 x 1 quad with pivot (0, 0) has
  // centre and half both (1, 0.5).
  const Vec2 centre = (q[0] + q[2]) * 0.5f;
  const Vec2 half = (q[2] - q[0]) * 0.5f;
  const auto& unit = unitPolygon();
  for (int i = 0; i < kEllipseSegments; ++i)
    out.push_back(toTarget.apply({centre.x + half.x * unit[i].x, centre.y + half.y * unit[i].y}));
}

}  // namespace hs
