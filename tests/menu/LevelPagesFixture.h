/*
 * Turns a MenuSetup into scene and build JSON, starts a test game on those files and gives tests
 * shortcuts to drive its menu frame by frame. Settings go in once the engine exists but before the
 * menu scene loads, so the menu's components start with them in place. Each reload looks the
 * components up again, so a test that loads the scene by other means is left with old references.
 * The object paths and the camera size in the JSON are also relied on by the helpers at the end,
 * so both must change together.
 */
#pragma once
// A small main menu over the real engine: the menu scene at build index 0, a one-object level
// scene at the built level indices, and the 16 thumbnail slots laid out 4 x 4.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "menu/allMenu.h"
#include "menu/drawerMenu.h"
#include "menu/holderScript.h"
#include "menu/levelLoader.h"
#include "platform/Engine.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/Settings.h"
#include "platform/TestScene.h"

namespace hs::test {

struct MenuSetup {
  int numOfLevels = 60;
  int page = 1;
  bool deletePrefs = false;
  bool ignoreStoredProgress = false;
  bool selectInput = false;      ///< a levelsSelectInput on the menu object
  std::set<int> missing;         ///< build indices listed without a scene file
  std::map<std::string, int> stored;  ///< settings stored before the menu starts
  // A "build.json" given here replaces the generated scene list, and `missing` then has no effect;
  // the menu and level scenes are overwritten regardless.
  std::map<std::string, std::string> files;  ///< more files under the assets folder
};

inline std::string menuSceneJson(const MenuSetup& s) {
  std::string slots, slotRefs;
  for (int k = 0; k < 16; ++k) {
    // Columns come from k % 4 and rows from the integer division k / 4, which must happen before
    // the cast. Slot 6 is column 2, row 1: x = -4.5 + 6 = 1.5, y = 3 - 2 = 1.
    const float x = -4.5f + 3.0f * static_cast<float>(k % 4);
    const float y = 3.0f - 2.0f * static_cast<float>(k / 4);
    // Names count from 0 but tags from 1, so Slot0 has tag "1". Lock stays the second child, the
    // place where the built menu's slots carry theirs too.
    slots += std::string(k ? ",\n" : "") + R"({"name": "Slot)" + std::to_string(k) + R"(", "tag": ")" +
             std::to_string(k + 1) + R"(", "position": [)" + std::to_string(x) + ", " +
             std::to_string(y) + R"(], "scale": 0.15, "components": [
        {"type": "SpriteRenderer", "sortingOrder": 3},
        {"type": "BoxCollider", "size": [10, 10]},
        {"type": "holderScript", "loader": "Menu", "infoMenu": "Menu"}],
       "children": [{"name": "Frame"}, {"name": "Lock", "components": [{"type": "SpriteRenderer"}]}]})";
    slotRefs += std::string(k ? ", " : "") + "\"LevelsObjects/Slot" + std::to_string(k) + "\"";
  }
  // std::to_string would turn a bool into 1 or 0, while JSON needs the words.
  const auto flag = [](bool v) { return v ? "true" : "false"; };
  // The page buttons start in the state that fits the starting page: page 1 hides BtnPrev, page 4
  // hides BtnNext. That last page is fixed at 4 (60 levels at 16 a page) and does not follow
  // numOfLevels.
  return std::string(R"({"objects": [
  {"name": "View", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Menu", "components": [
    {"type": "allMenu", "fader": "Canvas/Fader", "glowingButton": "Glow", "mainObjects": "Main",
     "levelsUI": "LevelsUI", "levelsObjects": "LevelsObjects", "aboutObjects": "About",
     "pageNum": "Canvas/PageNum", "thumbHolders": [)") + slotRefs + R"(],
     "numOfLevels": )" + std::to_string(s.numOfLevels) + R"(, "page": )" + std::to_string(s.page) + R"(,
     "btnPrev": "LevelsUI/BtnPrev", "btnNext": "LevelsUI/BtnNext", "pageFader": "Canvas/PageFader",
     "drawerControll": "DrawerMenu", "deletePrefs": )" + flag(s.deletePrefs) +
         R"(, "ignoreStoredProgress": )" + flag(s.ignoreStoredProgress) + R"(},
    {"type": "levelLoader", "fader": "Canvas/Fader", "drawerControl": "DrawerMenu"})" +
         (s.selectInput ? R"(,
    {"type": "levelsSelectInput", "loader": "Menu", "infoMenu": "Menu"})" : "") + R"(]},
  {"name": "DrawerMenu", "components": [{"type": "AudioSource"},
    {"type": "drawerMenu", "drawer": "DrawerPanel", "drawerButton": "DrawerButton", "logo": "Logo",
     "audioSource": "DrawerMenu", "hidden": false, "transitionFinished": true}]},
  {"name": "DrawerPanel", "position": [0, -2.9]},
  {"name": "DrawerButton", "position": [0, -0.6], "children": [{"name": "Icon"}]},
  {"name": "Logo", "position": [0, 2.4]},
  {"name": "Glow", "components": [{"type": "SpriteRenderer"}]},
  {"name": "Main"},
  {"name": "LevelsUI", "active": false, "children": [
    {"name": "BtnPrev", "active": )" + flag(s.page > 1) + R"(}, {"name": "BtnNext", "active": )" +
         flag(s.page < 4) + R"(}]},
  {"name": "LevelsObjects", "active": false, "children": [)" + slots + R"(]},
  {"name": "About", "active": false},
  {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
    {"name": "PageFader", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]},
      {"type": "UiImage", "color": "#2E2E2E00"}]},
    {"name": "PageNum", "components": [{"type": "UiRect"}, {"type": "UiText", "text": "?"}]},
    {"name": "Fader", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]},
      {"type": "UiImage", "color": "#000000"}]}]}]})";
}

inline std::string menuBuildJson(const std::set<int>& missing) {
  std::string list = "\"scenes/menu.json\"";
  // An entry's position in the list is its build index, so a missing level still needs an entry or
  // later ones would shift. With missing = {2}, the third entry names a scene file that menuFiles
  // does not write.
  for (int i = 1; i <= 60; ++i)
    list += missing.count(i) ? ", \"scenes/missing.json\"" : ", \"scenes/level.json\"";
  return "{\"scenes\": [" + list + "]}";
}

inline std::map<std::string, std::string> menuFiles(const MenuSetup& s) {
  std::map<std::string, std::string> files = s.files;
  if (!files.count("build.json")) files["build.json"] = menuBuildJson(s.missing);
  files["scenes/menu.json"] = menuSceneJson(s);
  files["scenes/level.json"] = R"({"objects": [{"name": "LevelRoot"}]})";
  return files;
}

/// The running menu; the menu starts with the first frame.
struct MenuGame {
  // Declared before the references so that it is constructed first and destroyed last.
  TestGame game;
  Ref<allMenu> menu;
  Ref<levelLoader> loader;

  explicit MenuGame(const MenuSetup& s = {}) : game(menuFiles(s)) {
    for (auto& [key, value] : s.stored) settings().setInt(key, value);
    reload();
  }
  /// Loads the menu scene again, as a return from a level does.
  void reload() {
    std::string err;
    EXPECT_TRUE(game.engine().loadSceneNow(0, &err)) << err;
    // Loading builds the scene's objects anew, so references into the previous one must be
    // replaced.
    menu = game.get<allMenu>("Menu");
    loader = game.get<levelLoader>("Menu");
  }
  Engine& engine() { return game.engine(); }
  Settings& settings() { return engine().settings(); }
  InputCollector& input() { return engine().inputSystem().collector(); }
  void run(int frames = 1) { game.run(frames); }
  GameObject* slot(int k) { return game.obj("LevelsObjects/Slot" + std::to_string(k)); }
  drawerMenu* drawer() { return game.get<drawerMenu>("DrawerMenu"); }

  /// The main page's levels button, and the 21 frames of the change.
  void openLevelsPage() {
    menu->goToLevels();
    run(21);
  }
  /// The next-page button, and the 21 frames of the change.
  void turnPages(int count) {
    for (int i = 0; i < count; ++i) {
      menu->nextPage();
      run(21);
    }
  }
  /// Screen pixel of a world point (a 1280 x 720 screen, 72 pixels a unit).
  static Vec2 px(Vec2 world) { return {640 + 72 * world.x, 360 + 72 * world.y}; }
  // Slot0 at (-4.5, 3) gives pixel (640 - 324, 360 + 216) = (316, 576), with y growing upwards.
  // The 72 pixels a unit follow from the camera's orthographicSize of 5: 720 / (2 * 5).
  Vec2 slotPixel(int k) {
    Vec3 p = slot(k)->position();
    return px({p.x, p.y});
  }
};

}  // namespace hs::test
