#include "characters/indicator.h"

#include "platform/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(indicator)

namespace {
// The marker stops widening once it has been growing this long (seconds); its height is fixed.
constexpr float kFullSize = 0.4f;
// How far above the character's centre the marker sits, world units.
constexpr float kHeightAbove = 0.75f;
}  // namespace

void indicator::describe(Describer& d) {
  d.field("indicatorObj", indicatorObj);
  d.field("poses", poses);
  d.field("destinationPos", destinationPos);
  d.field("currentPos", currentPos);
  d.field("startingPos", startingPos);
  d.field("t", t);
  d.field("tScale", tScale);
  d.field("finished", finished);
  d.field("startScaling", startScaling);
  d.field("num", num);
}

void indicator::start() {
  finished = true;
  poses = {Vec2{0, 0}, Vec2{5, 0}, Vec2{-5, -2}};
}

void indicator::update() {
  if (startScaling && tScale < kFullSize) {
    tScale = tScale + time().deltaTime();
    // Full height at once, the width follows the time since the placement.
    indicatorObj->setLocalScale({tScale, kFullSize, 1});
  }
}

void indicator::press(Vec2 destPos) {
  destinationPos = destPos + Vec2{0, kHeightAbove};
  startScaling = true;
  tScale = 0;
  indicatorObj->setLocalScale({0, 0, 0});
  indicatorObj->setPosition({destinationPos.x, destinationPos.y, 0});
}

}  // namespace hs
