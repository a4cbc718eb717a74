/*
 * Builds a small level as JSON text, loads it into an engine of its own and steps it frame by
 * frame under replayed input. The constructor loads the scene and lets it settle; after that
 * play() hands over input and run() advances the frames that consume it. The lookups and pixel
 * helpers go through obj(), so they depend on the object names used in the JSON.
 */
#include "stickers/TemplateLevel.h"

#include <cstdint>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/storage/Settings.h"

#include <gtest/gtest.h>

namespace hs::test {

// `seen` belongs to the last frame drawn: after changing `at`, run one more frame before reading
// it. Fractions of a pixel are cut off.
void ScreenProbe::onPostRender(Camera&) {
  std::uint8_t p[4] = {0, 0, 0, 0};
  engine().graphics().readPixels({static_cast<int>(at.x), static_cast<int>(at.y), 1, 1}, p);
  seen = Color::fromBytes(p[0], p[1], p[2], p[3]);
}
HS_REGISTER(ScreenProbe)

const Color kTemplateRed = Color::fromBytes(0xFF, 0x6B, 0x6B, 0xFF);

namespace {

// The red floor's top is at y -2.4; the hero settles on it with its centre at -2.0.
std::string levelJson(Vec2 star, const TemplateLevelExtras& x) {
  // The extras are pasted in unescaped. The joining commas are added here, so `objects` and
  // `overrides` must not start or end with one. A given `scriptHolder` replaces both default
  // controllers. The floor's top is -2.6 + 0.4 / 2 = -2.4.
  return R"({"objects": [
    {"template": "templates/level.json", "with": {"name": ")" + x.name + R"("}, "overrides": {
      "view": {"components": [{"type": "ScreenProbe"}]},
      "ScriptHolder": {"components": [)" +
         (x.scriptHolder.empty() ? R"({"type": "scGameController", "numberOfPlayers": 1, "numberOfStars": 1},
        {"type": "scPlayerController", "numberOfPlayers": 1, "player": ["hero"]})" : x.scriptHolder) + R"(]})" +
         (x.overrides.empty() ? "" : ", " + x.overrides) + R"(}},
    {"template": "templates/terrain.json", "parent": "levelHolder", "name": "floor", "position": [0, -2.6],
     "scale": [24, 0.4], "components": [{"type": "SpriteRenderer", "color": "#FF6B6BFF"}]},
    {"template": "templates/sticker.json", "parent": "drawer", "name": "plank", "position": [0, 0],
     "components": [{"type": "SpriteRenderer", "sprite": "sprites/stickers/plank_blue.svg"},
       {"type": "BoxCollider", "size": [4.0, 0.45]}],
     "overrides": {"sticker/border": {"components": [{"type": "SpriteRenderer", "sprite": "sprites/stickers/plank_blue_border.svg"}]}}},
    {"template": "templates/character.json", "name": "hero", "position": [-5, -1.9],
     "components": [{"type": "SpriteRenderer", "color": "#FF6B6BFF"}, {"type": "scPlayer", "starName": "star"}]},
    {"template": "templates/star.json", "name": "star", "position": [)" +
         std::to_string(star.x) + ", " + std::to_string(star.y) + R"(],
     "components": [{"type": "SpriteRenderer", "color": "#FF6B6BFF"}]})" +
         (x.objects.empty() ? "" : ",\n" + x.objects) + R"(
  ]})";
}

}  // namespace

TemplateLevel::TemplateLevel(Vec2 star, const TemplateLevelExtras& extras) {
  if (!extras.settingsJson.empty()) dir_.write("data/settings.json", extras.settingsJson);
  engine_ = std::make_unique<Engine>(shippedGameConfig(dir_));
  engine_->log().setSink([](Log::Level, const std::string&) {});
  std::string err;
  // ASSERT_ macros cannot be used in a constructor, so a failure here is recorded and construction
  // goes on.
  EXPECT_TRUE(engine_->init(&err)) << err;
  EXPECT_TRUE(engine_->loadSceneTextNow(levelJson(star, extras), "template-level", &err,
                                       extras.buildIndex)) << err;
  run(30);  // the hero has settled on its floor, the drawer rests closed
}

// Frame 0 is the next frame run, so an event at frame 45 has acted only after run(46).
void TemplateLevel::play(const std::string& lines) {
  dir_.write("input.txt", lines);
  std::string err;
  ASSERT_TRUE(engine_->inputSystem().loadReplay((dir_.path() / "input.txt").string(), &err)) << err;
}

void TemplateLevel::run(int frames) {
  for (int i = 0; i < frames; ++i) engine_->runFrame();
}

// Throws rather than returning null, so callers can use the reference unchecked.
GameObject& TemplateLevel::obj(const std::string& path) const {
  GameObject* o = engine_->scene().findByPath(path);
  if (!o) o = engine_->find(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

Vec2 TemplateLevel::screenOf(Vec2 world) const {
  const Vec3 s = obj("PlayerCamera").getComponent<Camera>()->worldToScreenPoint({world.x, world.y, 0});
  return {s.x, s.y};
}

// Uses the point's screen pixel as the map pixel, which relies on both having the same size and
// origin.
Color TemplateLevel::mapAt(Vec2 world) const {
  const Vec2 px = screenOf(world);
  return obj("ScriptHolder").getComponent<scGameController>()->mapTexture->getPixel(int(px.x), int(px.y));
}

}  // namespace hs::test
