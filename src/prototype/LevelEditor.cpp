#include "prototype/LevelEditor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/JsonRead.h"
#include "platform/scene/TypeRegistry.h"
#include "prototype/LevelInfoFile.h"

namespace hs {

HS_REGISTER(LevelEditor)

namespace {

std::string lastError() { return std::strerror(errno); }

// Reads the whole file (a level's record is small: a huge one is refused); false with the
// reason in `why`.
bool readWholeFile(const std::string& file, std::string* text, std::string* why) {
  std::string message;
  if (readTextFile(file, 1u << 20, text, &message)) return true;
  *why = message.substr(std::min(message.size(), file.size() + 2));  // the caller names the file
  return false;
}

// Replaces `file` with `text` through a sibling temporary file and a rename, so a failed or
// interrupted write leaves any earlier file whole. The folder must exist: it is not created.
bool writeWholeFile(const std::string& file, const std::string& text, std::string* why) {
  const std::string tmp = file + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) {
    *why = lastError();
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
  if (!ok) *why = "writing \"" + tmp + "\" failed: " + lastError();
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    *why = "writing \"" + tmp + "\" failed: " + lastError();
  }
  if (ok && std::rename(tmp.c_str(), file.c_str()) != 0) {
    ok = false;
    *why = "cannot replace it: " + lastError();
  }
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

}  // namespace

void LevelEditor::describe(Describer& d) {
  d.field("levelNumber", levelNumber);
  d.field("levelInfo", levelInfo);
  d.field("loadInfo", loadInfo);
  d.field("saveInfo", saveInfo);
}

void LevelEditor::start() {
  path = engine().assetsDir() + "/Resources/Levels/level_" + std::to_string(levelNumber) +
         "/info.json";
  if (saveInfo && !save()) return;  // the read of a failed save's start does not happen
  if (loadInfo) load();
}

bool LevelEditor::save() {
  const std::string text = toCompactJson(levelInfo);
  // The editor keeps what the file will hold, not the record it was given.
  LevelInfo written;
  std::string why;
  if (!parseLevelInfo(text, &written, &why)) {
    // Only a NaN or infinite value gets here; a file that cannot be read back is not written.
    report("write", "the record does not read back: " + why);
    return false;
  }
  levelInfo = std::move(written);
  if (!writeWholeFile(path, text, &why)) {
    report("write", why);
    return false;
  }
  return true;
}

void LevelEditor::load() {
  std::string text, why;
  if (!readWholeFile(path, &text, &why)) {
    report("read", why);
    return;
  }
  // parseLevelInfo leaves levelInfo as it was when the text does not parse.
  if (!parseLevelInfo(text, &levelInfo, &why)) report("read", why);
}

void LevelEditor::report(const char* action, const std::string& why) {
  engine().log().error(std::string("LevelEditor: cannot ") + action + " \"" + path + "\": " + why);
}

}  // namespace hs
