/*
 * Builds one list of coloured triangles in screen pixels and submits it in a single blended draw.
 * World points go through the camera first and the small helpers then add quads around them, so
 * line widths and square sizes stay the same at any zoom. Triangles appended later cover earlier
 * ones, which makes the order of the loops the drawing order.
 */
#include "tools/ReachOverlay.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(ReachOverlay)

namespace {

using Vertex = GraphicsDevice::Vertex;

constexpr Color kReached = Color::fromBytes(0x1B, 0xC4, 0x4A);
constexpr Color kMissed = Color::fromBytes(0xE0, 0x1E, 0x1E);
constexpr Color kOutline = Color::fromBytes(0x2B, 0x2D, 0x42);

void quad(std::vector<Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color colour) {
  for (Vec2 p : {a, b, c, a, c, d}) out.push_back({p, {0, 0}, colour});
}

void square(std::vector<Vertex>& out, Vec2 centre, float half, Color colour) {
  quad(out, centre + Vec2{-half, -half}, centre + Vec2{half, -half}, centre + Vec2{half, half},
       centre + Vec2{-half, half}, colour);
}

void segment(std::vector<Vertex>& out, Vec2 a, Vec2 b, float width, Color colour) {
  const Vec2 d = b - a;
  const float len = d.length();
  // Ends that coincide on screen give no direction, and len divides on the next line.
  if (len < 1e-3f) return;
  // The normal scaled to half the width: d = (10, 0) with width 2 gives (0, 1), one pixel to each
  // side.
  const Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
  quad(out, a + n, b + n, b - n, a - n, colour);
}

}  // namespace

void ReachOverlay::onPostRender(Camera& camera) {
  std::vector<Vertex> v;
  auto screen = [&](Vec2 w) { return camera.worldToScreenPoint({w.x, w.y, 0}).xy(); };
  for (const Character& c : characters) {
    const Color faint{c.colour.r, c.colour.g, c.colour.b, 0.3f};
    const Color line{c.colour.r, c.colour.g, c.colour.b, 0.8f};
    for (const auto* group : {&c.flights, &c.paths})
      for (const std::vector<Vec2>& path : *group)
        for (std::size_t i = 1; i < path.size(); ++i)
          segment(v, screen(path[i - 1]), screen(path[i]), group == &c.paths ? 1.5f : 1.0f,
                  group == &c.paths ? line : faint);
  }
  // A second pass, so that the squares and rings of all characters lie over everyone's lines.
  for (const Character& c : characters) {
    const Color fill{c.colour.r, c.colour.g, c.colour.b, 1};
    for (Vec2 p : c.places) {
      square(v, screen(p), 4, kOutline);
      square(v, screen(p), 3, fill);
    }
    if (c.star.radius > 0) {
      // A ring a little outside the star's collider, in screen pixels.
      const Vec2 centre = screen(c.star.centre);
      // Projecting a point on the collider's edge turns the world radius into pixels. If that
      // gives 20, r is 28 and the band runs from 25.5 to 30.5.
      const float r = (screen(c.star.centre + Vec2{c.star.radius, 0}) - centre).length() + 8;
      constexpr int kSegments = 40;
      for (int i = 0; i < kSegments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
        const Vec2 u0{std::cos(a0), std::sin(a0)}, u1{std::cos(a1), std::sin(a1)};
        quad(v, centre + u0 * (r - 2.5f), centre + u1 * (r - 2.5f), centre + u1 * (r + 2.5f),
             centre + u0 * (r + 2.5f), c.starReached ? kReached : kMissed);
      }
    }
  }
  if (!v.empty())
    engine().graphics().drawTriangles(nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0, BlendMode::Blend);
}

}  // namespace hs
