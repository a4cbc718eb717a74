/*
 * Explores a level for its characters and reports where each can stand and whether it can touch
 * its star. LevelRun opens the level and brings it to a starting state, either by playing a replay
 * to its last drop or by running 60 frames, and only then is it explored. The results go into one
 * JSON document while a summary is printed to `out`; the JSON and the picture come last, each only
 * if a file was named for it. A failed step ends the run with status 1, but a character that could
 * not be explored is held back until the output is written.
 */
#include "tools/ReachTool.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "stickers/scInputScript.h"
#include "tools/ColourText.h"
#include "tools/LevelRun.h"

namespace hs {

namespace {

using Json = nlohmann::ordered_json;

Json point(Vec2 p) {
  // Hundredths of a unit are finer than a pixel on any screen the game runs on.
  auto round2 = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
  return Json::array({round2(p.x), round2(p.y)});
}

Json moveJson(const ReachMove& m) {
  Json j;
  j["text"] = m.text();
  j["walk"] = m.walkDir;
  j["walkFrames"] = m.walkFrames;
  j["jump"] = m.jump;
  j["air"] = m.airDir;
  // Both air values count from the jump frame, and airTo is exclusive. A hold that lasts until the
  // landing has a real end by now, because ReachExplorer::run closes it on landing or on touching
  // the star, and only moves that end in one of those ways get into a result.
  j["airFrom"] = m.airFrom;
  j["airTo"] = m.airTo;
  j["frames"] = m.frames;
  return j;
}

// An empty list means the star was touched before a move was made, hence the fallback text.
std::string movesText(const std::vector<ReachMove>& moves) {
  std::string s;
  for (const ReachMove& m : moves) s += (s.empty() ? "" : "; ") + m.text();
  return s.empty() ? "it starts there" : s;
}

}  // namespace

int ReachTool::run(const Request& request, std::ostream& out, std::ostream& err) {
  const auto began = std::chrono::steady_clock::now();
  auto fail = [&](const std::string& line) {
    err << "huestick: " << line << "\n";
    return 1;
  };
  std::string replay = request.replayFile;
  // A replay named in the request wins; the lookup by scene happens only when stickers are wanted
  // and no name was given.
  if (request.placed && replay.empty()) {
    replay = findLevelReplay(request.replaysDir, request.scene);
    if (replay.empty())
      return fail("--stickers placed: no replay for build index " + std::to_string(request.scene) +
                  " in " + request.replaysDir + " (name one with --replay)");
  }
  LevelRun run;
  LevelRun::Config config{request.assetsDir, request.width, request.height, !request.pngFile.empty()};
  std::string error;
  if (!run.open(config, request.scene, request.placed ? replay : "", &error)) return fail(error);
  LevelRun::Played played;
  if (request.placed) {
    if (!run.playToLastDrop(replay, &played, &error)) return fail(error);
  } else {
    run.runFrames(60);  // the level's first second: the characters land on their ground
  }
  // Read after the replay or the first second has run, since the replay lines made below are
  // numbered from this frame.
  const long long firstFrame = run.engine().clock().frameCount();
  const std::vector<LevelRun::Reach> reach = run.explore(ReachExplorer::Settings{});
  // Indexed side by side with `reach` below, so both must list the characters in the same order.
  const std::vector<scPlayer*> characters = run.characters();
  const int chosen = run.control().choosenPlayer;
  const ReachButtons buttons = run.buttons();

  // Json is ordered_json, which keeps insertion order, so the order of these assignments is the
  // key order in the written file.
  Json doc;
  doc["scene"] = request.scene;
  doc["file"] = run.engine().scenePath(request.scene);
  doc["stickers"] = request.placed ? "placed" : "none";
  if (request.placed) {
    doc["replay"] = replay;
    doc["drops"] = played.drops;
    doc["drawerStickers"] = run.stickers();
    // Where each drop landed and how it was turned, so a sweep of drops can tell them apart.
    Json laid = Json::array();
    if (const scInputScript* input = run.input())
      for (const Ref<GameObject>& sticker : input->stickersHistory)
        if (GameObject* st = sticker.get()) {
          const Vec3 at = st->position();
          Json one;
          one["name"] = st->name();
          one["position"] = point({at.x, at.y});
          one["rotation"] = std::round(static_cast<double>(st->rotationZ()) * 10.0) / 10.0;
          laid.push_back(one);
        }
    doc["laid"] = laid;
    // A refused drop (on a character, off the level) is easy to miss in the picture.
    if (played.drops < run.stickers())
      out << "stickers: " << played.drops << " of the drawer's " << run.stickers()
          << " in place when exploring (the rest not dropped by the replay, or refused)\n";
  }
  doc["screenSize"] = Json::array({request.width, request.height});
  doc["firstFrame"] = firstFrame;
  Json list = Json::array();
  const int n = static_cast<int>(reach.size());
  for (int i = 0; i < n; ++i) {
    const LevelRun::Reach& r = reach[static_cast<std::size_t>(i)];
    Json c;
    c["name"] = r.name;
    c["colour"] = colourText(r.colour);
    // Although read after the search, this is still the start: ReachExplorer::explore puts the
    // character back as it found it.
    c["start"] = point(characters[static_cast<std::size_t>(i)]->position);
    c["starReached"] = r.result.starReached;
    if (r.caughtBefore) c["caughtBefore"] = true;
    Json places = Json::array();
    for (const ReachExplorer::Place& p : r.result.places) places.push_back(point(p.position));
    c["places"] = places;
    Json moves = Json::array();
    for (const ReachMove& m : r.result.moves) moves.push_back(moveJson(m));
    c["moves"] = moves;
    if (r.result.starReached && !r.caughtBefore) {
      Json lines = Json::array();
      // The switch count is the number of steps forward from the chosen character to this one,
      // wrapping round. C++ remainders can be negative, so n is added before the second one: with
      // n = 3, chosen = 2 and i = 0, -2 % 3 is -2, plus 3 is 1, so one press.
      for (const std::string& line : reachReplayLines(r.result.moves, firstFrame, ((i - chosen) % n + n) % n, buttons))
        lines.push_back(line);
      c["replay"] = lines;
    }
    if (!r.error.empty()) c["error"] = r.error;
    c["steps"] = r.result.steps;
    if (r.result.cutShort) c["cutShort"] = true;
    list.push_back(c);

    out << r.name << " (" << colourText(r.colour) << "): " << r.result.places.size() << " places, ";
    if (!r.error.empty()) out << "not explored: " << r.error << "\n";
    else if (r.caughtBefore) out << "star caught during the replay\n";
    else if (r.result.starReached) out << "star reached in " << r.result.moves.size() << " moves: " << movesText(r.result.moves) << "\n";
    else out << "star not reached" << (r.result.cutShort ? " (search cut short)" : "") << "\n";
  }
  doc["characters"] = list;

  if (!request.jsonFile.empty()) {
    // If the file can't be opened the stream is already in a failed state and the write does
    // nothing, so the single test after it covers that case too.
    std::ofstream f(request.jsonFile);
    f << doc.dump(1) << "\n";
    if (!f.good()) return fail("cannot write " + request.jsonFile);
  }
  if (!request.pngFile.empty() && !run.picture(reach, request.pngFile, &error)) return fail(error);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  out << "explored in " << static_cast<int>(seconds * 1000) << " ms\n";
  int status = 0;
  // Here `fail` supplies the status instead of ending the run, so each unexplored character gets
  // its own line on `err`.
  for (const LevelRun::Reach& r : reach)
    if (!r.error.empty()) status = fail(r.name + " could not be explored: " + r.error);
  return status;
}

}  // namespace hs
