/*
 * Spawns a ring of small sprites under one holder object and animates them until they vanish. The
 * burst call builds the pieces and starts a coroutine, which moves the holder's children each
 * frame and finally destroys the holder. Each burst has its own holder, so several can overlap.
 */
#include "characters/starBurst.h"

#include <cmath>
#include <string>

#include "common/Angles.h"
#include "common/Interpolation.h"
#include "platform/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(starBurst)

void starBurst::describe(Describer& d) {
  d.field("particle", particle);
  d.field("count", count);
  d.field("speed", speed);
  d.field("seconds", seconds);
  d.field("size", size);
  d.field("bursts", bursts);
}

void starBurst::burst(Vec2 at, Color colour) {
  // The negated test also rejects a NaN duration; past this point the divisions by count and
  // seconds are defined.
  if (count <= 0 || !(seconds > 0)) return;
  Scene& scene = engine().scene();
  GameObject* holder = scene.createObject(kHolderName);
  holder->setPosition({at.x, at.y, 0});
  for (int32_t i = 0; i < count; ++i) {
    GameObject* piece = scene.createObject("piece" + std::to_string(i), holder);
    auto* sprite = piece->addComponent<SpriteRenderer>();
    sprite->setSprite(particle.shared());
    sprite->setSortingLayer("Stars");
    sprite->setColor(colour);
    piece->setLocalScale({size, size, 1});
  }
  ++bursts;
  // The running number gives each burst its own routine name.
  startRoutine("burst" + std::to_string(bursts), fly(holder, colour));
}

Routine starBurst::fly(GameObject* holder, Color colour) {
  const auto n = static_cast<float>(count);
  float t = 0;
  while (t < seconds) {
    // Progress from 0 towards 1. The reach below starts at `speed` units a second and ends at half
    // of speed times seconds: 3.5 * 0.7 / 2 = 1.225 units.
    const float u = t / seconds;
    // Fast out, easing to a stop, as a firework's sparks do.
    const float reach = speed * seconds * (1 - (1 - u) * (1 - u)) / 2;
    for (std::size_t i = 0; i < holder->childCount(); ++i) {
      GameObject* piece = holder->child(i);
      // Even spacing, 36 degrees for ten pieces, with odd ones turned 0.3 radians further and,
      // below, kept to 70% of the reach.
      const float a = 2 * kPi * static_cast<float>(i) / n + 0.3f * static_cast<float>(i % 2);
      const float r = reach * (i % 2 == 0 ? 1.0f : 0.7f);
      piece->setLocalPosition({r * std::cos(a), r * std::sin(a), 0});
      piece->setRotationZ(360 * u * (i % 2 == 0 ? 1.0f : -1.0f));
      // Shrinks towards 40% of the starting size, 0.3 to 0.12.
      const float s = size * (1 - 0.6f * u);
      piece->setLocalScale({s, s, 1});
      if (auto* sprite = piece->getComponent<SpriteRenderer>())
        sprite->setColor({colour.r, colour.g, colour.b, colour.a * (1 - u)});
    }
    co_await nextFrame();
    t += time().deltaTime();
  }
  engine().destroy(holder);
}

}  // namespace hs
