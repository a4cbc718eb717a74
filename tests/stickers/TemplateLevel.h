#pragma once
// A small level on the shipped level template (build/assets): one red character "hero" on a red
// floor, its star, one plank in the drawer, played by replayed touches and keys as a player
// would. Extra scene entries and template overrides can be added for a test's own case.
#include <memory>
#include <stdexcept>
#include <string>

#include "characters/scPlayer.h"
#include "common/ColorMath.h"
#include "level/scGameController.h"
#include "platform/Engine.h"
#include "platform/TestScene.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "stickers/StickerScript.h"
#include "stickers/scDrawerController.h"
#include "stickers/scInputScript.h"

namespace hs::test {

/// On the main camera: after it has drawn, reads the screen pixel at `at` (pixels).
class ScreenProbe : public Behaviour {
  HS_COMPONENT(ScreenProbe)
 public:
  Vec2 at;
  Color seen;
  void onPostRender(Camera&) override;
};

extern const Color kTemplateRed;

/// What a TemplateLevel adds to the basic level.
struct TemplateLevelExtras {
  /// More scene entries, each a JSON object, comma-separated.
  std::string objects;
  /// More "path": {...} template overrides, comma-separated (after "view" and "ScriptHolder").
  std::string overrides;
  /// Stored settings in place before the level loads.
  std::string settingsJson;
  /// The components of "ScriptHolder"'s override (empty: one character, "hero").
  std::string scriptHolder;
  /// The level's name (the template's "name").
  std::string name;
  /// The build index the level stands at.
  int buildIndex = 0;
};

class TemplateLevel {
 public:
  explicit TemplateLevel(Vec2 star = {6, 3}, const TemplateLevelExtras& extras = {});
  /// Feeds `lines` ("FRAME touch down 0 world X Y", ...) from the next frame on, FRAME counted
  /// from there.
  void play(const std::string& lines);
  void run(int frames);
  Engine& engine() const { return *engine_; }
  GameObject& obj(const std::string& path) const;
  scInputScript& input() const { return *obj("ScriptHolder").getComponent<scInputScript>(); }
  scDrawerController& drawer() const { return *obj("ScriptHolder").getComponent<scDrawerController>(); }
  StickerScript& plank() const { return *obj("plank").getComponent<StickerScript>(); }
  scPlayer& hero() const { return *obj("hero").getComponent<scPlayer>(); }
  GameObject& shadow() const { return obj("bigShadow"); }
  ScreenProbe& probe() const { return *obj("view").getComponent<ScreenProbe>(); }
  Vec2 screenOf(Vec2 world) const;
  Color mapAt(Vec2 world) const;

 private:
  TempDir dir_;
  std::unique_ptr<Engine> engine_;
};

// Screen pixels of the template's buttons on a 1280 x 720 screen.
inline const char* const kWalkRight = "254 102";
inline const char* const kUndo = "182 646";
// The drawer button, then the plank lifted out of the drawer and laid on the hero (refused).
inline const char* const kRefuseOnHero =
    "0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n"
    "30 touch down 0 world 0 -2.9\n35 touch move 0 world 0 1\n"
    "40 touch move 0 world -5 -2.8\n45 touch up 0 world -5 -2.8\n";
// The drawer button, then the plank laid clear of the hero at (3, 1) (accepted).
inline const char* const kPlaceClear =
    "0 touch down 0 world 0 -3.92\n2 touch up 0 world 0 -3.92\n"
    "30 touch down 0 world 0 -2.9\n35 touch move 0 world 3 1\n40 touch up 0 world 3 1\n";

}  // namespace hs::test
