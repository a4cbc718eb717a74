/*
 * Runs the sticker placing tool over temporary assets folders and checks its exit status, its
 * messages and the files it leaves behind. ToolRun sets up the folder with a build list, templates
 * and one scene; the tool is then called directly with string streams, or through runApp where the
 * command line itself matters. The main test also loads the scene in a headless game before and
 * after, so a rewrite is judged by what the game sees as well as by its bytes. The last test
 * covers the text rewriter alone, with no files involved.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/StateDump.h"
#include "platform/TestScene.h"
#include "tools/PlaceStickersTool.h"
#include "tools/SceneFileText.h"

namespace hs::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A sticker as the level template makes one: tagged, with its script and a border child.
const char* kStickerTemplate = R"({"objects": [{"name": "sticker", "tag": "sticker", "layer": 12,
  "components": [{"type": "BoxCollider", "size": [2, 0.5]}, {"type": "StickerScript"}],
  "children": [{"name": "border"}]}]})";
// Two stickers that only a template defines, reachable through "overrides".
const char* kRackTemplate = R"({"objects": [{"name": "rack", "children": [
  {"template": "templates/sticker.json", "name": "left"},
  {"template": "templates/sticker.json", "name": "right", "position": [1, 1]}]}]})";

// Five stickers written five ways; lines without a sticker must come back byte for byte.
const std::vector<std::string> kKeptLines = {
    "{",
    "  \"objects\": [",
    "    {\"name\": \"drawer\", \"position\": [0, -2.9]},",
    "    {\"name\": \"ground\", \"tag\": \"Ground\", \"position\": [0.1, -4], \"scale\": [18, 1], "
    "\"components\": [{\"type\": \"BoxCollider\", \"size\": [1, 1]}]},",
    "  ]",
};
const char* kScene = R"({
  "objects": [
    {"name": "drawer", "position": [0, -2.9]},
    {"template": "templates/sticker.json", "parent": "drawer", "name": "plank", "position": [0, 0]},
    {"template": "templates/sticker.json", "parent": "drawer", "name": "beam", "components": [{"type": "StickerScript", "ignorePlayerSticker": true}]},
    {"name": "ground", "tag": "Ground", "position": [0.1, -4], "scale": [18, 1], "components": [{"type": "BoxCollider", "size": [1, 1]}]},
    {"name": "inline", "parent": "drawer", "tag": "sticker", "position": [2, 2, 1], "components": [
      {"type": "StickerScript", "defaultPositionInDrawer": [9, 9]}
    ]},
    {"template": "templates/rack.json", "parent": "drawer", "overrides": {"rack/right": {"layer": 12}}}
  ]
}
)";

// An assets folder holding the templates and a scene, and the tool run over it.
struct ToolRun {
  // The assets folder is a subfolder of this one, which leaves room beside it for files that must
  // lie outside the assets.
  TempDir dir;
  // Overwritten by each run(), so a test has to check them before it runs the tool again.
  std::string out, err;
  explicit ToolRun(const std::string& scene = kScene) {
    write("build.json", R"({"scenes": ["scenes/level.json"]})");
    write("templates/sticker.json", kStickerTemplate);
    write("templates/rack.json", kRackTemplate);
    write("scenes/level.json", scene);
  }
  void write(const std::string& rel, const std::string& text) const { dir.write("assets/" + rel, text); }
  std::string read(const std::string& rel) const { return dir.read("assets/" + rel); }
  std::string assets() const { return (dir.path() / "assets").string(); }
  // Runs the tool inside the test process and returns its exit status. The file may be given
  // relative to the assets folder or as a full path.
  int run(const std::string& file, bool dryRun = false) {
    std::ostringstream o, e;
    int status = PlaceStickersTool::run({file, assets(), dryRun}, o, e);
    out = o.str();
    err = e.str();
    return status;
  }
};

// The objects as a headless game loads them, before any frame runs.
json loadedObjects(const std::string& sceneText) {
  // These are the same template texts that ToolRun writes to disk, so the game expands the scene
  // from the same input as the tool.
  TestGame g({{"templates/sticker.json", kStickerTemplate}, {"templates/rack.json", kRackTemplate}});
  g.load(sceneText);
  return dumpState(g.engine())["objects"];
}

// The added slash keeps longer sibling names out: with the root drawer/plank, drawer/plank/border
// matches but drawer/plank2 does not.
bool isUnder(const std::string& path, const std::vector<std::string>& roots) {
  for (const auto& r : roots)
    if (path == r || path.rfind(r + "/", 0) == 0) return true;
  return false;
}

// Paths after templates are expanded, which is why the two rack stickers appear although the scene
// text never spells them out as entries. The list serves lookups, so its order has no effect.
const std::vector<std::string> kStickers = {"drawer/plank", "drawer/beam", "drawer/inline",
                                            "drawer/rack/left", "drawer/rack/right"};

TEST(PlaceStickersTool, WritesTheSlotsBackAndChangesNothingElse) {
  ToolRun t;
  const json before = loadedObjects(kScene);
  // Through the real command line, as an author runs it, with the file named by its real path.
  const std::string file = (t.dir.path() / "assets/scenes/level.json").string();
  // runApp prints to the process's own stdout, so it has to be captured; the string streams of
  // ToolRun are not involved here.
  testing::internal::CaptureStdout();
  const int status = runApp({"--tool", "place-stickers", file, "--assets", t.assets()}, "");
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0);
  EXPECT_NE(out.find("wrote " + file + " (5 of 5 stickers changed)"), std::string::npos) << out;

  const std::string text = t.read("scenes/level.json");
  // The newline put in front of the text lets its first line match too, and the newlines around
  // each kept line force a match on a whole line rather than on part of a longer one.
  for (const auto& line : kKeptLines)
    EXPECT_NE(("\n" + text).find("\n" + line + "\n"), std::string::npos) << "lost: " << line << "\n" << text;
  // The last "}" and its newline must be the final two characters, so the closing newline is
  // neither lost nor doubled.
  EXPECT_EQ(text.rfind("}\n"), text.size() - 2);

  // The five stickers sit in the five-sticker slots (scene order), with their homes recorded.
  const json after = loadedObjects(text);
  // Kept as floats because json widens them to double: 5.9f widened is not equal to the double
  // 5.9, and the comparison below is exact.
  const std::map<std::string, std::vector<float>> slots = {
      {"drawer/plank", {-5.9f, -1}}, {"drawer/beam", {5.9f, -1}}, {"drawer/inline", {-5.9f, 1}},
      {"drawer/rack/left", {5.9f, 1}}, {"drawer/rack/right", {0, 0}}};
  ASSERT_EQ(after.size(), before.size());
  for (const auto& o : after) {
    auto slot = slots.find(o["path"].get<std::string>());
    // Objects that are not stickers are skipped, so a sticker missing from the dump would go
    // unnoticed in this loop. The size check above and the full comparison below catch that.
    if (slot == slots.end()) continue;
    const float x = slot->second[0], y = slot->second[1];
    EXPECT_EQ(o["localPosition"], json({x, y, 0.0f})) << slot->first;
    EXPECT_EQ(o["behaviours"]["StickerScript"]["defaultPositionInDrawer"], json({x, y})) << slot->first;
  }

  // Everything else loads as it did: the same objects, the same fields.
  auto strip = [](json objects) {
    // The objects were passed by value, so fields are erased from a copy and the dumps themselves
    // stay whole.
    for (auto& o : objects) {
      const std::string path = o["path"];
      if (isUnder(path, kStickers)) o.erase("position");  // world place follows the sticker
      // A sticker's border moves in the world but not relative to its parent. Its localPosition
      // therefore stays in the comparison, and just the stickers themselves lose theirs.
      if (std::find(kStickers.begin(), kStickers.end(), path) != kStickers.end()) {
        o.erase("localPosition");
        o["behaviours"]["StickerScript"].erase("defaultPositionInDrawer");
      }
    }
    return objects;
  };
  EXPECT_EQ(strip(after), strip(before));

  // A second run finds everything in place and leaves the file alone.
  ASSERT_EQ(t.run("scenes/level.json"), 0) << t.err;
  // The tool prints the file name as it was given: relative here, the full path in the first run.
  EXPECT_EQ(t.out, "scenes/level.json: 5 stickers, all in their slots; nothing to change\n");
  EXPECT_EQ(t.read("scenes/level.json"), text);
}

TEST(PlaceStickersTool, DryRunReportsEachChangeAndWritesNothing) {
  ToolRun t;
  ASSERT_EQ(t.run("scenes/level.json", true), 0) << t.err;
  EXPECT_EQ(t.read("scenes/level.json"), kScene);
  EXPECT_EQ(t.err, "");
  // The plank entry has no defaultPositionInDrawer of its own, and the report shows the old value
  // as [0, 0]. A position written with two numbers is also replaced by two.
  EXPECT_NE(t.out.find("scenes/level.json:4: \"drawer/plank\": position [0, 0] -> [-5.9, -1], "
                       "defaultPositionInDrawer [0, 0] -> [-5.9, -1]\n"),
            std::string::npos)
      << t.out;
  EXPECT_NE(t.out.find("scenes/level.json:7: \"drawer/inline\": position [2, 2, 1] -> [-5.9, 1, 0], "
                       "defaultPositionInDrawer [9, 9] -> [-5.9, 1]\n"),
            std::string::npos)
      << t.out;
  // The old position [1, 1] comes from the rack template, while the line number is that of the
  // scene entry that brings the rack in.
  EXPECT_NE(t.out.find("scenes/level.json:10: \"drawer/rack/right\": position [1, 1] -> [0, 0]"),
            std::string::npos)
      << t.out;
  EXPECT_NE(t.out.find("dry run: 5 of 5 stickers would change; scenes/level.json not written\n"),
            std::string::npos)
      << t.out;
}

TEST(PlaceStickersTool, FailuresNameTheFileAndLeaveItUntouched) {
  struct Case {
    const char* what;
    std::string scene;  // written to scenes/level.json (empty: none)
    std::string file;   // as the author names it
    std::string message;
  };
  // Neither child has a name of its own, so both take the name sticker from the template and end
  // up with the same path, drawer/rack/sticker.
  const std::string twins = R"({"objects": [{"name": "rack", "children": [
    {"template": "templates/sticker.json", "position": [3, 0]},
    {"template": "templates/sticker.json", "position": [4, 0]}]}]})";
  const Case cases[] = {
      {"missing file", "", "scenes/none.json", "huestick: scenes/none.json: no such scene file"},
      {"bad JSON", "{\"objects\": [\n  {\"name\": }\n]}", "scenes/level.json",
       "huestick: scenes/level.json: not valid JSON: parse error at line 2"},
      {"load error", R"({"objects": [{"name": "s", "components": [{"type": "StickerScript", "speed": 3}]}]})",
       "scenes/level.json", "huestick: scenes/level.json: object \"s\": StickerScript.speed: unknown field"},
      {"sticker a template names twice",
       "{\"objects\": [\n  {\"name\": \"drawer\"},\n  {\"template\": \"templates/twins.json\", \"parent\": \"drawer\"}\n]}",
       "scenes/level.json",
       "huestick: scenes/level.json:3: sticker \"drawer/rack/sticker\": it comes from template "
       "templates/twins.json nested too deep to map back to an entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ToolRun t;
    t.write("templates/twins.json", twins);
    // The ToolRun constructor has already written a scene, so the case without one has to delete
    // it.
    if (c.scene.empty())
      fs::remove(t.dir.path() / "assets/scenes/level.json");
    else
      t.write("scenes/level.json", c.scene);
    EXPECT_EQ(t.run(c.file), 1);
    EXPECT_EQ(t.err.rfind(c.message, 0), 0u) << t.err;
    // Exactly one newline means the whole error is a single finished line.
    EXPECT_EQ(std::count(t.err.begin(), t.err.end(), '\n'), 1) << t.err;
    if (!c.scene.empty()) {
      EXPECT_EQ(t.read("scenes/level.json"), c.scene);
    }
    // A leftover file of this name would mean that a failed run had begun a replacement and not
    // tidied up after itself.
    EXPECT_EQ(fs::exists(t.dir.path() / "assets/scenes/level.json.place-stickers.tmp"), false);
  }

  // A real file outside the assets folder given cannot be loaded with its templates.
  ToolRun t;
  // The scene text is the valid kScene, so its location is what makes this run fail.
  t.dir.write("elsewhere/level.json", kScene);
  EXPECT_EQ(t.run((t.dir.path() / "elsewhere/level.json").string()), 1);
  EXPECT_NE(t.err.find("not inside the assets folder " + t.assets()), std::string::npos) << t.err;
  EXPECT_EQ(t.dir.read("elsewhere/level.json"), kScene);
}

TEST(PlaceStickersTool, BadCommandLinesExitWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--tool", "place-stickers"}, "huestick: --tool place-stickers needs one scene file"},
      {{"--tool", "place-stickers", "a.json", "b.json"}, "huestick: --tool place-stickers needs one scene file, got 2"},
      {{"--tool", "glue", "a.json"}, "huestick: unknown tool \"glue\" (known: place-stickers, reach, check-levels)"},
      {{"--dry-run"}, "huestick: --dry-run goes with --tool"},
      {{"a.json"}, "huestick: unknown option \"a.json\""},
  };
  for (const Case& c : cases) {
    // Google Test allows one stderr capture at a time, so each pass must fetch its text before the
    // next one starts.
    testing::internal::CaptureStderr();
    // Usage errors give status 2, while scenes the tool refuses give 1. The scene names here need
    // no real files behind them.
    EXPECT_EQ(runApp(c.args, ""), 2) << c.message;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
  }
}

// The game's own levels each hold one sticker in the middle of the drawer: already laid out.
TEST(PlaceStickersTool, TheGamesLevelsAreAlreadyLaidOut) {
  // The tool gets a copy to work on, so a failing test cannot alter the source assets.
  TempDir copy;
  fs::copy(HUESTICK_SOURCE_ASSETS, copy.path() / "assets", fs::copy_options::recursive);
  for (const char* level : {"scenes/levels/level01.json", "scenes/levels/level02.json",
                            "scenes/levels/level03.json"}) {
    SCOPED_TRACE(level);
    const std::string original = copy.read(std::string("assets/") + level);
    std::ostringstream out, err;
    const std::string file = (copy.path() / "assets" / level).string();
    EXPECT_EQ(PlaceStickersTool::run({file, "", false}, out, err), 0) << err.str();
    // A single sticker belongs at (0, 0), and the message switches to its singular wording.
    EXPECT_EQ(out.str(), file + ": 1 sticker, already in its slot; nothing to change\n");
    EXPECT_EQ(copy.read(std::string("assets/") + level), original);
  }
}

// Replacing the scene file by a rename gives it a new inode: the tool refuses what that would
// get wrong (a read-only file, hard links) and leaves the file as it was.
TEST(PlaceStickersTool, RefusesFilesItMayNotReplace) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; they receive
    // the ToolRun after its scene has been written.
    void (*prepare)(ToolRun& t);
    const char* message;
  } cases[] = {
      {"read-only", [](ToolRun& t) {
         fs::permissions(t.dir.path() / "assets/scenes/level.json",
                         fs::perms::owner_read | fs::perms::group_read);
       }, "huestick: scenes/level.json: the file is read-only; it is unchanged"},
      {"hard-linked", [](ToolRun& t) {
         // The second name lies outside the assets folder but on the same file system, as a hard
         // link requires, and brings the link count to 2.
         fs::create_hard_link(t.dir.path() / "assets/scenes/level.json", t.dir.path() / "copy.json");
       }, "huestick: scenes/level.json: the file has 2 hard links, which replacing it would split"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ToolRun t;
    c.prepare(t);
    const fs::path file = t.dir.path() / "assets/scenes/level.json";
    // Holds the number of hard links, not an inode number. If the tool swapped the file for a new
    // one, the hard-linked case would drop from 2 to 1.
    const auto inode = fs::hard_link_count(file);
    const auto perms = fs::status(file).permissions();
    EXPECT_EQ(t.run("scenes/level.json"), 1);
    EXPECT_EQ(t.err.rfind(c.message, 0), 0u) << t.err;
    EXPECT_EQ(t.read("scenes/level.json"), kScene);
    EXPECT_EQ(fs::hard_link_count(file), inode);
    EXPECT_EQ(fs::status(file).permissions(), perms);
    // Gives the owner write access again. The second link is still there, so the dry run shows
    // that hard links do not stop a mere report.
    fs::permissions(file, fs::perms::owner_all);
    EXPECT_EQ(t.run("scenes/level.json", /*dryRun=*/true), 0) << "a dry run still reports";
  }
}

// Nested too deep for any walk over it: one short line, not a crash.
TEST(PlaceStickersTool, DeeplyNestedScenesAreRefusedInOneLine) {
  // The brackets balance, so depth is the one thing wrong with this text. Each of the 20000 rounds
  // opens an object and an array, far past the limit of 64 levels.
  std::string deep = R"({"objects": [)";
  for (int i = 0; i < 20000; ++i) deep += R"({"name": "n", "children": [)";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  deep += "]}";
  ToolRun t(deep);
  EXPECT_EQ(t.run("scenes/level.json"), 1);
  EXPECT_EQ(t.err.rfind("huestick: scenes/level.json: not valid JSON: nested deeper than 64 levels", 0), 0u)
      << t.err.substr(0, 300);
  // Bounds the whole message, so the huge scene cannot be echoed back in it.
  EXPECT_LT(t.err.size(), 300u);
}

// The engine's scratch data folder of a killed run is removed by the next run; those of runs
// still going are left alone, and a run leaves none of its own behind.
TEST(PlaceStickersTool, ScratchFoldersOfKilledRunsAreCleanedUp) {
  ToolRun t;
  const fs::path tmp = t.dir.path() / "tmp";
  const fs::path dead = tmp / "huestick-tool-999999999-5-0";  // beyond any process id
  const fs::path alive = tmp / ("huestick-tool-" + std::to_string(::getpid()) + "-5-0");
  // Shares the start "huestick-" but not "huestick-tool-", so a cleanup with too loose a prefix
  // would delete it.
  const fs::path unrelated = tmp / "huestick-other";
  for (const fs::path& p : {dead, alive, unrelated}) fs::create_directories(p / "data");
  const char* old = std::getenv("TMPDIR");
  // Copied before setenv, which may invalidate the string that getenv returned. After that, old
  // serves just to tell whether the variable was set.
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", tmp.c_str(), 1);
  // The status is stored and checked later, so TMPDIR is restored before any assertion about the
  // run.
  const int status = t.run("scenes/level.json", /*dryRun=*/true);
  if (old) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
  EXPECT_EQ(status, 0) << t.err;
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(alive));
  EXPECT_TRUE(fs::exists(unrelated));
  std::size_t left = 0;
  // Each comparison adds 0 or 1, so this counts the entries other than the two that should remain,
  // including any folder the run made for itself.
  for (const auto& e : fs::directory_iterator(tmp)) left += e.path() != alive && e.path() != unrelated;
  EXPECT_EQ(left, 0u);
}

TEST(SceneFileText, RewritesOnlyTheGivenEntriesWhereTheyStand) {
  // The entry is a zero-based index into the "objects" array, and value is the JSON that replaces
  // it.
  struct Case {
    const char* what;
    std::string text;
    std::size_t entry;
    const char* value;
    std::string expected;
  };
  // An entry on one line stays on one line, while one spread over several gets a line per key with
  // nested values kept inline. Keys follow the order of the new value: name stays ahead of
  // components, which sorting would reverse.
  const Case cases[] = {
      {"one entry a line; brackets and quotes inside texts",
       "{\n  \"objects\": [\n    {\"a\": \"]},\\\"[\"},\n    {\"b\": 1}\n  ]\n}\n", 1, R"({"b": [1, 2.5]})",
       "{\n  \"objects\": [\n    {\"a\": \"]},\\\"[\"},\n    {\"b\": [1, 2.5]}\n  ]\n}\n"},
      {"entries sharing a line, other keys first", R"({"note": "[{", "objects": [{"a": 1}, {"b": 2}]})", 0,
       R"({"a": {"c": null}})", R"({"note": "[{", "objects": [{"a": {"c": null}}, {"b": 2}]})"},
      {"an entry over several lines keeps its indentation",
       "{\"objects\": [\n  {\"name\": \"x\",\n   \"k\": 1}\n]}",
       0,
       R"({"name": "x", "components": [{"type": "StickerScript", "defaultPositionInDrawer": [-5.9, 1]}], "position": [-5.9, 1, 0]})",
       "{\"objects\": [\n  {\n    \"name\": \"x\",\n"
       "    \"components\": [{\"type\": \"StickerScript\", \"defaultPositionInDrawer\": [-5.9, 1]}],\n"
       "    \"position\": [-5.9, 1, 0]\n  }\n]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneFileText file(c.text);
    ASSERT_TRUE(file.entriesFound());
    std::string out;
    ASSERT_TRUE(file.replaceEntries({{c.entry, SceneFileText::Json::parse(c.value)}}, &out));
    EXPECT_EQ(out, c.expected);
  }
  EXPECT_EQ(SceneFileText("{\n  \"objects\": [\n    {},\n    {}\n  ]\n}").entryLine(1), 4);
  // The whole-file fallback writes the level files' own layout.
  const std::string level =
      "{\n  \"objects\": [\n    {\"template\": \"templates/level.json\"},\n"
      "    {\"name\": \"plank\", \"position\": [-5.9, 1], \"components\": [{\"type\": \"StickerScript\"}]}\n  ]\n}\n";
  // Parsing and writing must give back the same bytes, including the key order and the final
  // newline.
  EXPECT_EQ(SceneFileText::document(SceneFileText::Json::parse(level)), level);
  // Two "objects" keys: which one counts is the parser's business, so nothing is rewritten.
  SceneFileText twice(R"({"objects": [{}], "objects": [{}]})");
  EXPECT_FALSE(twice.entriesFound());
  std::string out;
  EXPECT_FALSE(twice.replaceEntries({{0, SceneFileText::Json::object()}}, &out));
}

}  // namespace
}  // namespace hs::test
