#include "tools/PlaceStickersTool.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <sstream>
#include <vector>

#include "platform/core/JsonRead.h"
#include "platform/scene/Asset.h"
#include "platform/scene/AssetSource.h"
#include "platform/audio/AudioClip.h"
#include "platform/Engine.h"
#include "platform/scene/FieldCopy.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/GameObject.h"
#include "platform/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "stickers/StickerScript.h"
#include "tools/SceneEntryMap.h"
#include "tools/SceneFileText.h"
#include "tools/StickerSlots.h"

namespace hs {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct Failure {
  std::string line;
};

struct Located {
  fs::path file;
  fs::path assets;
};

bool holdsBuildList(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "build.json", ec);
}

bool isInside(const fs::path& file, const fs::path& dir) {
  fs::path rel = file.lexically_relative(dir);
  return !rel.empty() && *rel.begin() != "..";
}

Located locate(const std::string& name, const std::string& assetsOption) {
  std::string lookIn = assetsOption;
  if (lookIn.empty()) {
    const char* env = std::getenv("HUESTICK_ASSETS");
    lookIn = env && *env ? env : HUESTICK_SOURCE_ASSETS;
  }
  std::error_code ec;
  fs::path given(name);
  Located at;
  if (fs::is_regular_file(given, ec))
    at.file = fs::weakly_canonical(fs::absolute(given));
  else if (given.is_relative() && fs::is_regular_file(fs::path(lookIn) / given, ec))
    at.file = fs::weakly_canonical(fs::absolute(fs::path(lookIn) / given));
  else
    throw Failure{name + ": no such scene file (looked in the working folder and in " + lookIn + ")"};

  if (!assetsOption.empty()) {
    at.assets = fs::weakly_canonical(fs::absolute(assetsOption));
    if (!isInside(at.file, at.assets))
      throw Failure{name + ": not inside the assets folder " + assetsOption};
    return at;
  }
  // Templates and sprites come from the assets folder the file belongs to.
  for (fs::path dir = at.file.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (holdsBuildList(dir)) {
      at.assets = dir;
      return at;
    }
    if (dir == dir.parent_path()) break;
  }
  throw Failure{name + ": not inside an assets folder (one that holds build.json); name it from "
                "the assets folder or give --assets"};
}

std::string readText(const fs::path& file, const std::string& name) {
  std::string text, why;
  if (!readTextFile(file.string(), JsonLimits{}.maxBytes, &text, &why))
    throw Failure{name + why.substr(file.string().size())};
  return text;
}

// Sound files are made by the build and are missing from the source tree; the layout needs
// none, so a missing one is stood in by silence instead of failing the load.
class StandInSounds : public AssetSource {
 public:
  StandInSounds(AssetSource& real, fs::path assets) : real_(real), assets_(std::move(assets)) {}
  std::shared_ptr<Asset> loadAsset(AssetKind kind, const std::string& path,
                                   std::string* error) override {
    std::error_code ec;
    if (kind == AssetKind::AudioClip && !fs::exists(assets_ / path, ec)) {
      auto silence = std::make_shared<AudioClip>(std::vector<int16_t>{}, 1, 44100);
      silence->setPath(path);
      return silence;
    }
    return real_.loadAsset(kind, path, error);
  }

 private:
  AssetSource& real_;
  fs::path assets_;
};

// The engine wants a data folder; the tool must not touch the player's stored settings.
// Its name carries the process id, so a run can tell the folders of killed runs from those of
// runs still going, and removes the former.
struct ScratchFolder {
  static constexpr const char* kPrefix = "huestick-tool-";
  fs::path path;
  ScratchFolder() {
    removeStale();
    static std::atomic<int> counter{0};
    std::random_device rd;
    path = fs::temp_directory_path() / (kPrefix + std::to_string(::getpid()) + "-" +
                                        std::to_string(rd()) + "-" + std::to_string(counter++));
    fs::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  static void removeStale() {
    std::error_code ec;
    for (fs::directory_iterator it(fs::temp_directory_path(ec), ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.rfind(kPrefix, 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + std::strlen(kPrefix), nullptr, 10);
      // A folder of the old naming (no pid) or of a process that is gone is left over.
      const bool gone = pid <= 0 || pid > std::numeric_limits<pid_t>::max() ||
                        (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
      if (gone && it->is_directory(ec)) {
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
      }
    }
  }
};

// Shortest decimal that reads back as the same float, so the file gets "5.9", not
// "5.900000095367432".
std::string shortest(float v) {
  if (v == 0) return "0";
  char buf[32];
  for (int p = 1; p <= 9; ++p) {
    std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

Json number(float v) {
  if (std::nearbyint(v) == v && std::fabs(v) < 1e9f) return Json(static_cast<int64_t>(v));
  return Json(std::strtod(shortest(v).c_str(), nullptr));
}

std::string shown(Vec3 p, bool withZ) {
  std::string s = "[" + shortest(p.x) + ", " + shortest(p.y);
  if (withZ) s += ", " + shortest(p.z);
  return s + "]";
}

// Sets `key` in `patch`; a new key goes before the keys that usually close an entry, so the
// entry still reads name, placement, components, children.
void put(Json& patch, const std::string& key, Json value, std::initializer_list<const char*> before) {
  if (!patch.is_object()) patch = Json::object();
  if (patch.contains(key)) {
    patch[key] = std::move(value);
    return;
  }
  Json out = Json::object();
  bool placed = false;
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    if (!placed)
      for (const char* b : before)
        if (it.key() == b) {
          out[key] = value;
          placed = true;
          break;
        }
    out[it.key()] = it.value();
  }
  if (!placed) out[key] = std::move(value);
  patch = std::move(out);
}

void putPosition(Json& patch, Vec3 p) {
  // Keep a written z; a missing or two-number position reads z as 0, which the slots use.
  bool withZ = patch.contains("position") && patch["position"].is_array() && patch["position"].size() == 3;
  Json v = Json::array({number(p.x), number(p.y)});
  if (withZ) v.push_back(number(p.z));
  put(patch, "position", std::move(v), {"rotation", "scale", "components", "children", "overrides"});
}

void putHome(Json& patch, Vec2 home) {
  Json v = Json::array({number(home.x), number(home.y)});
  if (!patch.contains("components")) put(patch, "components", Json::array(), {"children", "overrides"});
  Json& list = patch["components"];
  // The first StickerScript listed in a patch is the object's first StickerScript.
  for (auto& c : list)
    if (c.is_object() && c.value("type", "") == "StickerScript") {
      put(c, "defaultPositionInDrawer", std::move(v), {});
      return;
    }
  list.push_back(Json{{"type", "StickerScript"}, {"defaultPositionInDrawer", std::move(v)}});
}

// What loading decides about one object: enough to tell two loads of a file apart.
nlohmann::json stateOf(GameObject& o) {
  auto vec = [](Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); };
  nlohmann::json comps = nlohmann::json::array();
  for (auto& c : o.components()) {
    nlohmann::json fields = nlohmann::json::object();
    for (auto& [name, ref] : listFields(*c)) fields[name] = writeField(ref);
    comps.push_back({{"type", c->typeName()}, {"enabled", c->enabled()}, {"fields", fields}});
  }
  return {{"path", o.path()},          {"tag", o.tag()},
          {"layer", o.layer()},        {"active", o.activeSelf()},
          {"position", vec(o.localPosition())}, {"rotation", vec(o.localEulerAngles())},
          {"scale", vec(o.localScale())},        {"components", comps}};
}

// The first object whose state differs, or empty when both scenes hold the same.
std::string firstDifference(const Scene& a, const Scene& b) {
  std::vector<GameObject*> x, y;
  a.collectObjects(x);
  b.collectObjects(y);
  for (std::size_t i = 0; i < x.size() || i < y.size(); ++i) {
    if (i >= x.size()) return y[i]->path();
    if (i >= y.size()) return x[i]->path();
    if (stateOf(*x[i]) != stateOf(*y[i])) return x[i]->path();
  }
  return {};
}

// The scene file is replaced by a rename, which gives it a new inode: refuse what that would
// get wrong instead of doing it silently.
void checkReplaceable(const fs::path& file, const std::string& name) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) throw Failure{name + ": cannot read the file"};
  // Root may write anything; a file without any write permission is still meant read-only.
  if (::access(file.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    throw Failure{name + ": the file is read-only; it is unchanged"};
  if (st.st_nlink > 1)
    throw Failure{name + ": the file has " + std::to_string(st.st_nlink) +
                  " hard links, which replacing it would split; it is unchanged"};
}

// Makes a rename in `dir` durable; best effort, as some file systems refuse to sync a folder.
void syncFolder(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void writeAtomically(const fs::path& file, const std::string& text, const std::string& name) {
  checkReplaceable(file, name);
  fs::path tmp = file;
  tmp += ".place-stickers.tmp";
  std::error_code ec;
  struct stat st {};
  ::stat(file.c_str(), &st);
  auto fail = [&](const std::string& what) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    throw Failure{name + ": " + what + "; the file is unchanged"};
  };
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
  if (fd < 0) fail("cannot write " + tmp.string() + " (" + std::strerror(errno) + ")");
  const char* p = text.data();
  std::size_t left = text.size();
  bool ok = true;
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) p += n, left -= static_cast<std::size_t>(n);
  }
  // The new contents must be on disk before the rename publishes them, or a crash could leave
  // an empty scene file where the old one was.
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) fail("cannot write " + tmp.string() + " (" + std::strerror(errno) + ")");
  syncFolder(file.parent_path());
  fs::rename(tmp, file, ec);
  if (ec) fail("cannot replace the file (" + ec.message() + ")");
  syncFolder(file.parent_path());
}

int layOut(const PlaceStickersTool::Request& req, std::ostream& out) {
  const std::string& name = req.sceneFile;
  Located at = locate(name, req.assetsDir);
  const std::string text = readText(at.file, name);
  Json doc;
  std::string parseError;
  if (!parseJson(text, name, JsonLimits{}, &doc, &parseError)) throw Failure{parseError};

  ScratchFolder data;
  EngineConfig cfg;
  cfg.assetsDir = at.assets.string();
  cfg.dataDir = data.path.string();
  cfg.headless = true;
  cfg.fixedDt = 1.0 / 60.0;
  Engine engine(cfg);
  engine.log().setSink([](Log::Level, const std::string&) {});
  std::string error;
  if (!engine.init(&error)) throw Failure{error};
  StandInSounds assets(engine.resources(), at.assets);

  // Built but never live: no behaviour wakes or starts, so what is laid out is exactly what
  // the file says.
  auto load = [&](const std::string& json, Scene& into) {
    SceneLoader loader(cfg.assetsDir, &assets);
    std::string why;
    if (!loader.loadText(json, name, into, &why)) throw Failure{why};
  };
  Scene scene(&engine, 0, name);
  load(text, scene);

  std::map<std::string, Json> templates;
  auto readTemplate = [&](const std::string& path, std::string* why) -> const Json* {
    auto it = templates.find(path);
    if (it != templates.end()) return &it->second;
    std::error_code ec;
    if (!isAssetPath(path) || !fs::is_regular_file(at.assets / path, ec)) {
      *why = "cannot read template " + path;
      return nullptr;
    }
    Json tpl;
    if (!readJsonFile((at.assets / path).string(), path, JsonLimits{}, &tpl, why)) return nullptr;
    return &templates.emplace(path, std::move(tpl)).first->second;
  };
  SceneEntryMap entries;
  if (!entries.build(doc, scene, readTemplate, &error)) throw Failure{name + ": " + error};
  SceneFileText file(text);

  std::vector<GameObject*> stickers;
  scene.findAllWithTag("sticker", stickers);
  struct Before {
    Vec3 position;
    Vec2 home;
  };
  std::vector<Before> before;
  for (GameObject* s : stickers) {
    auto* script = s->getComponent<StickerScript>();
    before.push_back({s->localPosition(), script ? script->defaultPositionInDrawer : Vec2()});
  }
  layOutStickers(stickers);

  Json edited = doc;
  std::map<std::size_t, Json> changedEntries;
  std::vector<std::string> report;
  for (std::size_t i = 0; i < stickers.size(); ++i) {
    GameObject* s = stickers[i];
    auto* script = s->getComponent<StickerScript>();
    const bool moved = !(before[i].position == s->localPosition());
    const bool rehomed = script && !(before[i].home == script->defaultPositionInDrawer);
    if (!moved && !rehomed) continue;
    std::size_t entry = 0;
    entries.entryOf(s, &entry);
    const int line = file.entryLine(entry);
    const std::string where = line > 0 ? name + ":" + std::to_string(line)
                                       : name + ": entry " + std::to_string(entry + 1);
    SceneEntryMap::Site site;
    std::string why;
    if (!entries.siteOf(s, &site, &why)) throw Failure{where + ": sticker \"" + s->path() + "\": " + why};
    Json& patch = edited[site.patch];
    std::string change = where + ": \"" + s->path() + "\":";
    if (moved) {
      putPosition(patch, s->localPosition());
      const bool z = before[i].position.z != 0;
      change += " position " + shown(before[i].position, z) + " -> " + shown(s->localPosition(), z);
    }
    if (script) {
      putHome(patch, script->defaultPositionInDrawer);
      change += std::string(moved ? "," : "") + " defaultPositionInDrawer " +
                shown(Vec3(before[i].home.x, before[i].home.y, 0), false) + " -> " +
                shown(Vec3(script->defaultPositionInDrawer.x, script->defaultPositionInDrawer.y, 0), false);
    }
    changedEntries[entry] = Json();  // filled below, once every sticker of it is done
    report.push_back(change);
  }
  for (auto& [entry, value] : changedEntries) value = edited["objects"][entry];

  const std::string count = std::to_string(stickers.size()) + (stickers.size() == 1 ? " sticker" : " stickers");
  if (report.empty()) {
    out << name << ": "
        << (stickers.empty() ? "no active object tagged \"sticker\""
                             : count + (stickers.size() == 1 ? ", already in its slot" : ", all in their slots"))
        << "; nothing to change\n";
    return 0;
  }

  // Rewrite only the changed entries where they stand; if the result does not read back as
  // the edited document, write the whole document instead.
  std::string newText;
  bool inPlace = file.replaceEntries(changedEntries, &newText);
  if (inPlace) {
    Json back;
    inPlace = parseJson(newText, name, JsonLimits{}, &back, nullptr) && back == edited;
  }
  if (!inPlace) newText = SceneFileText::document(edited);

  Scene check(&engine, 0, name);
  load(newText, check);
  if (std::string differs = firstDifference(scene, check); !differs.empty())
    throw Failure{name + ": the new file would not load to the laid-out scene (object \"" + differs +
                  "\"); nothing written"};

  for (const auto& r : report) out << r << "\n";
  const std::string moved = std::to_string(report.size()) + " of " + count;
  if (req.dryRun) {
    out << "dry run: " << moved << " would change; " << name << " not written\n";
    return 0;
  }
  writeAtomically(at.file, newText, name);
  out << "wrote " << name << " (" << moved << " changed"
      << (inPlace ? "" : "; the whole file was rewritten, 2-space indentation, one entry a line") << ")\n";
  return 0;
}

}  // namespace

int PlaceStickersTool::run(const Request& request, std::ostream& out, std::ostream& err) {
  try {
    return layOut(request, out);
  } catch (const Failure& f) {
    err << "huestick: " << f.line << "\n";
  } catch (const std::exception& e) {
    err << "huestick: " << request.sceneFile << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace hs
