/*
 * Builds a JSON snapshot of the engine and can write it to a file. dumpState records the
 * engine-wide values, gathers the objects of both scenes into one list and passes each to
 * dumpObject, which adds its transform, screen point and component fields. The main camera is
 * looked up once and shared by all objects; it may be null, in which case objects without a UI
 * rectangle get a null screen point.
 */
#include "platform/StateDump.h"

#include <fstream>
#include <map>

#include "platform/audio/AudioDevice.h"
#include "platform/render/Camera.h"
#include "platform/Engine.h"
#include "platform/scene/FieldCopy.h"
#include "platform/scene/FieldJson.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UiRect.h"

namespace hs {

namespace {

nlohmann::json vec3(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// Where the object shows on the screen, in pixels from the bottom-left: a UI rectangle's
// centre, else its position through the main camera; null with neither.
nlohmann::json screenPoint(GameObject& o, const Camera* camera) {
  if (auto* rect = o.getComponent<UiRect>()) {
    Vec2 c = rect->screenRect().center();
    return nlohmann::json::array({c.x, c.y});
  }
  if (!camera) return nullptr;
  Vec3 s = camera->worldToScreenPoint(o.position());
  return nlohmann::json::array({s.x, s.y});
}

nlohmann::json dumpObject(GameObject& o, const Camera* camera) {
  nlohmann::json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["layer"] = o.layer();
  j["active"] = o.activeSelf();
  j["activeInHierarchy"] = o.activeInHierarchy();
  j["position"] = vec3(o.position());
  j["localPosition"] = vec3(o.localPosition());
  // Only the local angle about z is written, unlike "position", which has a separate local
  // counterpart.
  j["rotation"] = o.localEulerAngles().z;
  j["localScale"] = vec3(o.localScale());
  j["screen"] = screenPoint(o, camera);
  nlohmann::json behaviours = nlohmann::json::object();
  nlohmann::json components = nlohmann::json::object();
  std::map<std::string, int> seen;
  for (auto& c : o.components()) {
    nlohmann::json fields = nlohmann::json::object();
    for (auto& [name, ref] : listFields(*c)) fields[name] = writeField(ref);
    // Set after the declared fields, so it replaces a declared field that is also called
    // "enabled".
    fields["enabled"] = c->enabled();
    // A second component of one class gets "#2", a third "#3", ...
    std::string key = c->typeName();
    // Counted per object and in component order, because JSON keys must differ: three of class
    // Door become "Door", "Door#2" and "Door#3". Reordering components changes which one each key
    // names.
    int n = ++seen[key];
    if (n > 1) key += "#" + std::to_string(n);
    (c->isBehaviour() ? behaviours : components)[key] = std::move(fields);
  }
  j["behaviours"] = std::move(behaviours);
  j["components"] = std::move(components);
  return j;
}

}  // namespace

nlohmann::json dumpState(const Engine& engine) {
  nlohmann::json j;
  j["buildIndex"] = engine.activeBuildIndex();
  j["frame"] = engine.clock().frameCount();  // index of the last frame run, from 0
  // A count rather than an index: when frame is 9, ten frames have run.
  j["framesRun"] = engine.clock().frameCount() + 1;
  j["time"] = engine.clock().time();
  j["screenSize"] = nlohmann::json::array({engine.screenWidth(), engine.screenHeight()});
  j["soundMuted"] = engine.audio().muted();
  j["musicPlaying"] = engine.audio().musicPlaying();
  nlohmann::json settings = nlohmann::json::object();
  for (auto& [k, v] : engine.settings().all()) settings[k] = v;
  j["settings"] = std::move(settings);
  nlohmann::json objects = nlohmann::json::array();
  std::vector<GameObject*> all;
  engine.scene().collectObjects(all);
  // Both calls append to the same list, which puts the kept objects after those of the active
  // scene.
  engine.keptScene().collectObjects(all);
  const Camera* camera = engine.renderer().mainCamera();
  for (GameObject* o : all) objects.push_back(dumpObject(*o, camera));
  j["objects"] = std::move(objects);
  return j;
}

bool writeStateDump(const Engine& engine, const std::string& file, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = "cannot write the state dump " + file;
    return false;
  }
  out << dumpState(engine).dump(1) << "\n";
  // Flushing pushes buffered text out before the check below, so a write that fails late, as on a
  // full disk, is still reported. The file was truncated on opening, so by then the previous dump
  // is gone.
  out.flush();
  if (!out) {
    if (error) *error = "cannot write the state dump " + file;
    return false;
  }
  return true;
}

}  // namespace hs
