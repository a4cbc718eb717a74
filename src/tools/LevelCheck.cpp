/*
 * Collects faults of a level as text lines and goes on after each one, so a single run names them
 * all. ofScene first sorts the scene's objects into characters and stars, then holds the stored
 * counts, the player list, star names, colours, places and stickers against those two lists. The
 * palette comes in from the caller, and characterPalette can supply it from a file or from two
 * built-in colours. standing reads what frames have worked out, so it needs a run that has been
 * stepped, while ofScene needs only the loaded scene.
 */
#include "tools/LevelCheck.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "common/ColorMath.h"
#include "level/scGameController.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/core/JsonRead.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "stickers/StickerScript.h"
#include "tools/ColourText.h"
#include "tools/LevelRun.h"
#include "tools/StickerSlots.h"

namespace hs {

namespace {

std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

// An empty palette matches nothing, so ofScene then reports each character's colour.
bool inPalette(Color c, const std::vector<Color>& palette) {
  for (Color p : palette)
    if (colorsEqual(c, p)) return true;
  return false;
}

// A fault line when the world box [lo, hi] leaves the safe area.
void checkInside(std::vector<std::string>& faults, const std::string& what, Vec2 lo, Vec2 hi) {
  constexpr float kX = LevelCheck::kSafeX, kY = LevelCheck::kSafeY;
  // Touching the border still passes: a box that ends at x = 8.9 is inside, one that ends at 9.1
  // is not. A NaN coordinate fails these comparisons and is reported as well.
  if (lo.x >= -kX && hi.x <= kX && lo.y >= -kY && hi.y <= kY) return;
  faults.push_back(what + " lies outside what every screen shows (x " + number(lo.x) + ".." +
                   number(hi.x) + ", y " + number(lo.y) + ".." + number(hi.y) + "; the safe area is x -" +
                   number(kX) + ".." + number(kX) + ", y -" + number(kY) + ".." + number(kY) + ")");
}

bool isStar(const GameObject& o) {
  auto* sprite = o.getComponent<SpriteRenderer>();
  // A star is told by its circle collider and sorting layer, not by its name. The sprite pointer
  // is tested before its layer is read, so an object without a renderer is simply no star.
  return o.activeInHierarchy() && o.getComponent<CircleCollider>() && sprite && sprite->sortingLayer() == "Stars";
}

// The colour a sticker lays into the map: its picture's most common opaque pixel, tinted.
bool stickerColour(Engine& engine, const GameObject& sticker, Color* out) {
  auto* sprite = sticker.getComponent<SpriteRenderer>();
  if (!sprite || !sprite->sprite()) return false;
  std::string err;
  auto image = std::dynamic_pointer_cast<Image>(
      engine.resources().loadAsset(AssetKind::Image, sprite->sprite()->path(), &err));
  if (!image) return false;
  std::map<std::uint32_t, int> counts;
  for (int y = 0; y < image->height(); ++y)
    for (int x = 0; x < image->width(); ++x) {
      const std::uint8_t* p = image->pixelAt(x, y);
      // Half-transparent edge pixels do not vote. The key packs the colour as 0xRRGGBB, which the
      // shifts below take apart again.
      if (p[3] == 255) ++counts[(std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]];
    }
  if (counts.empty()) return false;
  // The strict comparison keeps the first of equal counts, and the map is ordered by key, so a tie
  // goes to the smaller packed value: with 40 pixels each, 0x4D96FF wins over 0xFF6B6B.
  auto best = counts.begin();
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it->second > best->second) best = it;
  const Color texel = Color::fromBytes(int(best->first >> 16), int((best->first >> 8) & 255), int(best->first & 255));
  // The picture's colour channels are multiplied by the tint and rounded to bytes. Alpha comes
  // from the tint alone, since the counted pixels are all fully opaque.
  const Color tint = sprite->color();
  *out = Color::fromBytes(int(std::lround(texel.r * tint.r * 255)), int(std::lround(texel.g * tint.g * 255)),
                          int(std::lround(texel.b * tint.b * 255)), int(std::lround(tint.a * 255)));
  return true;
}

}  // namespace

std::vector<Color> LevelCheck::characterPalette(const std::string& assetsDir, std::string* error) {
  std::error_code ec;
  // The built-in pair stands in only when no file is found. A file that exists but cannot be read
  // gives an empty list and an error instead.
  if (!std::filesystem::exists(assetsDir + "/palette.json", ec))
    return {Color::fromBytes(0xFF, 0x6B, 0x6B), Color::fromBytes(0x4D, 0x96, 0xFF)};
  nlohmann::json doc;
  std::string why;
  const bool read = readJsonFile(assetsDir + "/palette.json", assetsDir + "/palette.json",
                                 JsonLimits{1u << 20, 8}, &doc, &why);
  std::vector<Color> out;
  if (!read) {
    if (error) *error = why;
  } else if (doc.is_object() && doc.contains("colours") && doc["colours"].is_object()) {
    for (const auto& [name, value] : doc["colours"].items()) {
      Color c;
      // Tested before the value is looked at, so a scenery entry is never reported, whatever it
      // holds.
      if (name.rfind("sky", 0) == 0) continue;
      // A bad entry is left out and the loop goes on. The good colours are still returned and
      // error names the last bad one, so a list with colours in it does not mean that error stayed
      // untouched.
      if (value.is_string() && parseColourText(value.get<std::string>(), &c)) out.push_back(c);
      else if (error) *error = assetsDir + "/palette.json: colour \"" + name + "\" is not #RRGGBB or #RRGGBBAA";
    }
  } else if (error) {
    *error = assetsDir + "/palette.json: not {\"colours\": {name: \"#RRGGBBAA\", ...}}";
  }
  return out;
}

std::vector<std::string> LevelCheck::ofScene(const LevelRun& run, const std::vector<Color>& palette) {
  std::vector<std::string> faults;
  Engine& engine = run.engine();
  const scGameController& state = run.level();
  const scPlayerController& control = run.control();

  std::vector<GameObject*> found;
  std::vector<GameObject*> stars;
  std::vector<GameObject*> all;
  engine.scene().collectObjects(all);
  for (GameObject* o : all) {
    if (o->activeInHierarchy() && o->getComponent<scPlayer>()) found.push_back(o);
    if (isStar(*o)) stars.push_back(o);
  }
  const int characters = static_cast<int>(found.size());
  // Compares a number stored in the scene with the one counted here; the two components each keep
  // their own number of characters, so both are checked.
  auto countFault = [&](const std::string& field, int value, int actual, const char* what) {
    if (value != actual)
      faults.push_back(field + " is " + std::to_string(value) + ", but the scene has " +
                       std::to_string(actual) + " " + what);
  };
  countFault("scGameController.numberOfPlayers", state.numberOfPlayers, characters, "characters");
  countFault("scPlayerController.numberOfPlayers", control.numberOfPlayers, characters, "characters");
  countFault("scGameController.numberOfStars", state.numberOfStars, static_cast<int>(stars.size()), "stars");
  // A set, so that empty and repeated entries fall away: a player list of A, A and an empty entry
  // has size 3 but leaves 1 here, which the size comparison below reports.
  std::set<const GameObject*> listed;
  for (const Ref<scPlayer>& p : control.player)
    if (p) listed.insert(&p->gameObject());
  for (GameObject* c : found)
    if (!listed.count(c)) faults.push_back(c->name() + " is not in scPlayerController.player");
  if (static_cast<int>(control.player.size()) != static_cast<int>(listed.size()))
    faults.push_back("scPlayerController.player has empty or repeated entries");

  // Names of the stars that characters have claimed. It serves twice: a failed insert shows a
  // shared star, and the star loop afterwards finds the ones nobody claimed, so the character loop
  // must come first.
  std::set<std::string> starNames;
  for (GameObject* c : found) {
    const scPlayer& p = *c->getComponent<scPlayer>();
    auto* sprite = c->getComponent<SpriteRenderer>();
    const Color colour = sprite ? sprite->color() : Color{};
    if (!inPalette(colour, palette))
      faults.push_back(c->name() + "'s colour " + colourText(colour) + " is not a character colour of the palette");
    GameObject* star = p.starName.empty() ? nullptr : engine.find(p.starName);
    // This test comes before the insert, so a name enters the set only if it leads to a real star.
    if (!star || !isStar(*star)) {
      faults.push_back(c->name() + " has no star (starName \"" + p.starName + "\" names no star of the scene)");
    } else if (!starNames.insert(p.starName).second) {
      faults.push_back(c->name() + " shares its star \"" + p.starName + "\" with another character");
    }
    if (auto* box = c->getComponent<BoxCollider>()) {
      // A mirrored object has a negative scale; the absolute values keep the scale handed to the
      // collider positive, so the box's low corner does not end up above its high one.
      const Vec3 s = c->lossyScale();
      const Collider::Shape shape = box->scaledShape({std::fabs(s.x), std::fabs(s.y)});
      const Vec2 centre = c->position().xy() + shape.offset;
      checkInside(faults, c->name(), centre - shape.size * 0.5f, centre + shape.size * 0.5f);
    }
  }
  for (GameObject* s : stars) {
    if (!starNames.count(s->name())) faults.push_back("star " + s->name() + " belongs to no character");
    const ReachExplorer::Star circle = [&] {
      const Vec3 sc = s->lossyScale();
      const Collider::Shape shape =
          s->getComponent<CircleCollider>()->scaledShape({std::fabs(sc.x), std::fabs(sc.y)});
      return ReachExplorer::Star{s->position().xy() + shape.offset, shape.radius};
    }();
    // The circle is checked by the square around it: a star centred at x = 8.5 with radius 0.5
    // reaches 9.0 and is reported against the limit of 8.9.
    const Vec2 r{circle.radius, circle.radius};
    checkInside(faults, "star " + s->name(), circle.centre - r, circle.centre + r);
  }

  // This count was taken when the level was loaded, by the same test as the loop below: the tag
  // and a StickerScript.
  if (run.stickers() > kDrawerSlots)
    faults.push_back(std::to_string(run.stickers()) + " stickers, but the drawer has " +
                     std::to_string(kDrawerSlots) + " slots");
  for (GameObject* s : engine.findAllWithTag("sticker")) {
    if (!s->getComponent<StickerScript>()) continue;
    Color c;
    if (!stickerColour(engine, *s, &c)) {
      faults.push_back("sticker " + s->name() + " has no picture to tell its colour by");
      continue;
    }
    // Compared with the characters in this scene, not with the palette, so a palette colour that
    // no character here wears is still a fault.
    bool owned = false;
    for (GameObject* ch : found)
      if (auto* sprite = ch->getComponent<SpriteRenderer>()) owned = owned || colorsEqual(sprite->color(), c);
    if (!owned) faults.push_back("sticker " + s->name() + " is " + colourText(c) + ", a colour no character has");
  }
  return faults;
}

std::vector<std::string> LevelCheck::standing(const LevelRun& run) {
  std::vector<std::string> faults;
  for (scPlayer* p : run.characters())
    if (!p->isGrounded && !p->caughtStar)
      faults.push_back(p->gameObject().name() + " does not stand on its own colour after its first second (it is at " +
                       number(p->position.x) + ", " + number(p->position.y) + ")");
  return faults;
}

}  // namespace hs
