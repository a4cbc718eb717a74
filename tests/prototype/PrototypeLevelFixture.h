#pragma once
// A prototype level built at run time through LevelLoader, headless: the shared scene
// (cameras, "LevelInfo", "ScriptHolder" with the level state, drawer controller, sticker input
// and character control, the on-screen buttons under the main camera) plus the three templates
// and a background picture that gives every character a strip of ground in its own colour.
//
// Geometry: the screen is 1280 x 720, "PlayerCamera" and "Camera_map" stand at the origin with
// orthographic size 5, so one world unit is 72 pixels and the world origin is pixel (640, 360).
// The background is 1800 x 1000 pixels at 100 per unit: it covers x -9..9, y -5..5.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/input/InputCollector.h"
#include "platform/input/InputSystem.h"
#include "platform/TestScene.h"
#include "prototype/DrawerController.h"
#include "prototype/GameController.h"
#include "prototype/Player.h"
#include "prototype/PlayerController.h"

namespace hs::test {

struct ProtoCharacter {
  Vec2 at;
  std::string colour;  // "#RRGGBB"
  Vec2 star;
};

struct ProtoLevelDef {
  std::vector<ProtoCharacter> characters;
  float gravity = 13;
  /// World y of the top of each character's ground strip (the strip spans x +- 1.5 round it).
  float groundTop = -3;
  /// A second, flat level in the database (for levelTolLoad 2) with one character.
  bool secondLevel = false;
  int levelTolLoad = 1;
};

inline std::string protoNum(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

inline std::string protoPoint(Vec2 p) { return "[" + protoNum(p.x) + ", " + protoNum(p.y) + "]"; }

inline std::string protoRecord(const std::vector<ProtoCharacter>& cs) {
  std::string players, stars, colours;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const char* sep = i ? ", " : "";
    players += sep + protoPoint(cs[i].at);
    stars += sep + protoPoint(cs[i].star);
    colours += sep + ("\"" + cs[i].colour + "\"");
  }
  return R"({"numberOfPlayers": )" + std::to_string(cs.size()) + R"(, "positions_player": [)" + players +
         R"(], "positions_stars": [)" + stars + R"(], "colors": [)" + colours + "]}";
}

inline std::string protoBackground(const ProtoLevelDef& def) {
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='1800' height='1000' viewBox='0 0 1800 1000'>";
  for (const ProtoCharacter& c : def.characters) {
    const float x0 = (c.at.x - 1.5f + 9) * 100;
    const float top = (5 - def.groundTop) * 100;
    svg += "<rect x='" + protoNum(x0) + "' y='" + protoNum(top) + "' width='300' height='" +
           protoNum(1000 - top) + "' fill='" + c.colour + "'/>";
  }
  return svg + "</svg>";
}

inline std::string protoScene(const ProtoLevelDef& def) {
  std::string levels = protoRecord(def.characters);
  if (def.secondLevel) levels += ", " + protoRecord({{{6, 2}, "#CC9933", {6, 4}}});
  // The buttons ride on the main camera, as an on-screen control panel does.
  return R"({"objects": [
    {"name": "View", "tag": "MainCamera", "position": [0, 0, -10], "components": [
      {"type": "Camera", "orthographicSize": 5}],
     "children": [
      {"name": "Left", "tag": "Button_left", "position": [-7, -4, 10], "components": [{"type": "BoxCollider", "size": [1, 1]}]},
      {"name": "Right", "tag": "Button_right", "position": [-5, -4, 10], "components": [{"type": "BoxCollider", "size": [1, 1]}]},
      {"name": "Jump", "tag": "Button_jump", "position": [7, -4, 10], "components": [{"type": "BoxCollider", "size": [1, 1]}]},
      {"name": "Switch", "tag": "Button_switch", "position": [5, -4, 10], "components": [{"type": "BoxCollider", "size": [1, 1]}]},
      {"name": "Plain", "tag": "Untagged", "position": [0, 4, 10], "components": [{"type": "BoxCollider", "size": [1, 1]}]}]},
    {"name": "PlayerCamera", "position": [0, 0, -10], "components": [
      {"type": "Camera", "orthographicSize": 5, "cullingMask": 0}]},
    {"name": "Camera_map", "position": [0, 0, -10], "components": [
      {"type": "Camera", "enabled": false, "orthographicSize": 5, "cullingMask": 512, "backgroundColor": "#000000"},
      {"type": "MapUpdate"}]},
    {"name": "LevelInfo", "components": [{"type": "LevelInfoDatabase", "levels": [)" +
         levels + R"(]}]},
    {"name": "DrawerButton", "tag": "Button_drawer", "position": [7.5, -3.92], "components": [
      {"type": "BoxCollider", "size": [0.5, 0.5]}]},
    {"name": "ScriptHolder", "components": [
      {"type": "GameController", "drawerController": "ScriptHolder"},
      {"type": "DrawerController", "drawerButton": "DrawerButton", "buttonPosition": [7.5, 0]},
      {"type": "InputScript", "view": "View"},
      {"type": "PlayerController", "levelTolLoad": )" +
         std::to_string(def.levelTolLoad) + R"(}]}]})";
}

inline std::string protoPlayerTemplate(float gravity) {
  return R"({"objects": [{"name": "player", "tag": "Player", "components": [
    {"type": "SpriteRenderer"},
    {"type": "BoxCollider", "size": [1, 1]},
    {"type": "Animator"},
    {"type": "Player", "maxSpeed": 3, "maxAcceleration": 12, "jumpSpeed": 5, "gravity": )" +
         protoNum(gravity) + R"(, "anim": "./"}]}]})";
}

/// The level, loaded and not yet run: its first frame builds it.
class ProtoLevel {
 public:
  explicit ProtoLevel(const ProtoLevelDef& def)
      : game_({{"build.json", R"({"scenes": ["scenes/proto.json"]})"},
               {"scenes/proto.json", protoScene(def)},
               {"Resources/player_prefab.json", protoPlayerTemplate(def.gravity)},
               {"Resources/star_prefab.json", R"({"objects": [{"name": "star", "components": [
                  {"type": "SpriteRenderer"}, {"type": "CircleCollider", "radius": 0.3}]}]})"},
               {"Resources/drawer_prefab.json", R"({"objects": [{"name": "drawer", "position": [0, -2.9], "components": [
                  {"type": "SpriteRenderer"}]}]})"},
               // Rasterised at its own size: 1800 x 1000 image pixels.
               {"Resources/Levels/level_1/Graphics/background.svg", protoBackground(def)},
               {"Resources/Levels/level_1/Graphics/background.svg.json", R"({"svgScale": 1})"},
               {"Resources/Levels/level_2/Graphics/background.svg", protoBackground(def)},
               {"Resources/Levels/level_2/Graphics/background.svg.json", R"({"svgScale": 1})"}}) {
    game_.engine().log().setSink([](Log::Level, const std::string&) {});
    std::string err;
    EXPECT_TRUE(game_.engine().loadSceneNow(0, &err)) << err;
  }

  TestGame& game() { return game_; }
  Engine& engine() { return game_.engine(); }
  void run(int frames = 1) { game_.run(frames); }
  InputCollector& input() { return game_.engine().inputSystem().collector(); }

  GameController& state() { return *game_.get<GameController>("ScriptHolder"); }
  PlayerController& control() { return *game_.get<PlayerController>("ScriptHolder"); }
  DrawerController& drawer() { return *game_.get<DrawerController>("ScriptHolder"); }
  Player& player(int i) {
    GameObject* o = engine().find("player_" + std::to_string(i));
    EXPECT_NE(o, nullptr) << "player_" << i;
    return *o->getComponent<Player>();
  }
  Camera& view() { return *game_.get<Camera>("View"); }
  /// Screen pixel of an object through the main camera (where a click hits it).
  Vec2 onScreen(const std::string& path) {
    return view().worldToScreenPoint(game_.obj(path)->position()).xy();
  }
  int logCount(const std::string& line) {
    int n = 0;
    for (const std::string& l : game_.engine().log().lines()) n += l == line;
    return n;
  }

 private:
  TestGame game_;
};

}  // namespace hs::test
