/*
 * Runs the level editor component in a headless game over a temporary assets folder and checks
 * what its start step does with a level's info.json. A test builds an EditorFixture from a level
 * number, the save and load flags and a record, prepares files on disk, then calls run(). The
 * preparation has to come first, because the start step does the reading and writing. Afterwards
 * the test looks at the file on disk, the record the editor holds and the collected error lines.
 * The last test instead checks that LevelInfoDatabase takes its records from scene data.
 */
#include "prototype/LevelEditor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/TestScene.h"
#include "prototype/LevelInfoCompare.h"
#include "prototype/LevelInfoDatabase.h"
#include "prototype/LevelInfoFile.h"

namespace hs::test {
namespace {

namespace fs = std::filesystem;

// The example record as scene data writes it (points as [x, y], colours as "#RRGGBB").
const char* kExampleSceneRecord =
    R"({"numberOfPlayers":1,"positions_player":[[-2,0.5]],"positions_stars":[[3,1]],"colors":["#FF0000"]})";

// Differs from exampleRecord() in every field, so a comparison shows which of the two a step used.
// The LevelInfoDatabase test spells the same record out as scene data, so the two must change
// together.
LevelInfo otherRecord() {
  LevelInfo r;
  r.numberOfPlayers = 2;
  r.positions_player = {Vec2(1, 1), Vec2(2, 2)};
  r.positions_stars = {Vec2(-1, -1), Vec2(-2, -2)};
  r.colors = {Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
  return r;
}

// A headless game whose scene has one "Editor" object with a LevelEditor; error lines are
// collected. Nothing runs until run(): the editor works in its start step.
struct EditorFixture {
  TestGame game;
  std::vector<std::string> errors;

  // The sink is set before the scene loads, so errors from loading are collected too. It captures
  // this, so a fixture must stay where it was built and not be copied or moved. The record text is
  // spliced into the scene unquoted and must be a complete JSON value.
  EditorFixture(int levelNumber, bool save, bool load, const std::string& record = kExampleSceneRecord) {
    game.engine().log().setSink([this](Log::Level level, const std::string& line) {
      if (level == Log::Level::Error) errors.push_back(line);
    });
    game.load(R"({"objects":[{"name":"Editor","components":[{"type":"LevelEditor","levelNumber":)" +
              std::to_string(levelNumber) + R"(,"saveInfo":)" + (save ? "true" : "false") +
              R"(,"loadInfo":)" + (load ? "true" : "false") + R"(,"levelInfo":)" + record + "}]}]}");
  }
  std::string allErrors() const {
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    return all;
  }
  LevelEditor& editor() { return *game.get<LevelEditor>("Editor"); }
  fs::path assets() const { return game.dir().path() / "assets"; }
  // Mirrors the path the editor builds from assetsDir(), with the number printed as it is: -1
  // gives level_-1.
  fs::path levelFolder(int n) const { return assets() / "Resources" / "Levels" / ("level_" + std::to_string(n)); }
  std::string read(const fs::path& p) const { return game.dir().read(fs::relative(p, game.dir().path()).string()); }
  void write(const fs::path& p, const std::string& text) const {
    game.dir().write(fs::relative(p, game.dir().path()).string(), text);
  }
};

TEST(LevelEditor, PathNamesTheLevelFolderAndNeitherFlagTouchesAFile) {
  struct Case {
    int levelNumber;
    const char* folder;
  };
  const Case cases[] = {{0, "level_0"}, {-1, "level_-1"}, {3, "level_3"}, {60, "level_60"},
                        {std::numeric_limits<int32_t>::min(), "level_-2147483648"}};
  for (const Case& c : cases) {
    EditorFixture f(c.levelNumber, false, false);
    EXPECT_TRUE(f.editor().path.empty()) << "computed before start";
    f.game.run(1);
    EXPECT_EQ(f.editor().path, f.game.engine().assetsDir() + "/Resources/Levels/" + c.folder + "/info.json");
    // The fixture makes no Resources folder, so finding one would mean that the editor created it
    // with both flags off.
    EXPECT_FALSE(fs::exists(f.assets() / "Resources")) << c.folder;
    EXPECT_TRUE(f.errors.empty()) << c.folder;
  }
}

TEST(LevelEditor, SaveWritesTheCompactTextOnceAndReplacesAnOlderFile) {
  EditorFixture f(3, true, false);
  // The old file has an extra key and another count, so comparing the whole text afterwards tells
  // a replacement from a merge or an append.
  f.write(f.levelFolder(3) / "info.json", "{\"numberOfPlayers\": 9, \"old\": \"a much longer file than the new one\"}\n");
  f.game.run(1);
  EXPECT_TRUE(f.errors.empty()) << f.allErrors();
  EXPECT_EQ(f.read(f.levelFolder(3) / "info.json"), kExampleText);
  EXPECT_FALSE(fs::exists(f.levelFolder(3) / "info.json.tmp"));
  EXPECT_TRUE(sameRecord(f.editor().levelInfo, exampleRecord()));
  // Only the start step writes.
  fs::remove(f.levelFolder(3) / "info.json");
  f.game.run(3);
  EXPECT_FALSE(fs::exists(f.levelFolder(3) / "info.json"));
}

TEST(LevelEditor, LoadReplacesTheWholeRecordWithTheFilesOne) {
  struct Case {
    const char* file;
    LevelInfo expected;
  };
  const Case cases[] = {
      {kExampleText, exampleRecord()},
      // Absent keys come from a new record, not from the record the editor held.
      {R"({"numberOfPlayers":2})", [] {
         LevelInfo r;
         r.numberOfPlayers = 2;
         return r;
       }()},
  };
  for (const Case& c : cases) {
    // The editor starts with count 4, a point and a green colour. The count-only file must give
    // count 2 with empty lists, so a merge would show as a leftover (7, 7) or green.
    EditorFixture f(-1, false, true, R"({"numberOfPlayers":4,"positions_player":[[7,7]],"colors":["#00FF00"]})");
    f.write(f.levelFolder(-1) / "info.json", c.file);
    f.game.run(1);
    EXPECT_TRUE(f.errors.empty()) << c.file;
    EXPECT_TRUE(sameRecord(f.editor().levelInfo, c.expected)) << c.file;
  }
}

TEST(LevelEditor, SaveThenLoadInOneStartHoldsWhatWasJustWritten) {
  EditorFixture f(0, true, true);
  // The file first holds the other record. If the read ran before the write, the editor would load
  // that record and write it back, and both comparisons below would fail.
  f.write(f.levelFolder(0) / "info.json", toCompactJson(otherRecord()));
  f.game.run(1);
  EXPECT_TRUE(f.errors.empty()) << f.allErrors();
  EXPECT_EQ(f.read(f.levelFolder(0) / "info.json"), kExampleText);
  EXPECT_TRUE(sameRecord(f.editor().levelInfo, exampleRecord()));
}

TEST(LevelEditor, AFailedReadLogsThePathAndKeepsTheRecord) {
  struct Case {
    const char* name;
    const char* file;  // null: no file
    const char* reason;
  };
  const Case cases[] = {
      {"missing", nullptr, "No such file or directory"},
      {"malformed", R"({"numberOfPlayers":1,"positions_player":[{"x":-2.0)", "not valid JSON"},
      {"wrong type", R"({"numberOfPlayers":1,"positions_stars":[{"x":"3","y":1}]})",
       "positions_stars[0].x: expected a number, got string"},
  };
  for (const Case& c : cases) {
    EditorFixture f(5, false, true);
    fs::create_directories(f.levelFolder(5));
    if (c.file) f.write(f.levelFolder(5) / "info.json", c.file);
    // Two frames, so a read repeated after the start step would add a second error line.
    f.game.run(2);
    ASSERT_EQ(f.errors.size(), 1u) << c.name;
    const std::string& line = f.errors[0];
    EXPECT_NE(line.find("cannot read \"" + f.editor().path + "\""), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_TRUE(sameRecord(f.editor().levelInfo, exampleRecord())) << c.name;
  }
}

TEST(LevelEditor, AFailedWriteLogsThePathKeepsTheReadBackCopyAndSkipsTheRead) {
  struct Case {
    const char* name;
    void (*prepare)(const EditorFixture&);
    const char* reason;
  };
  // The cases fail for different reasons: no folder to hold the file, a plain file in the folder's
  // place, and a target that cannot be replaced. In the last one the inner folder x keeps
  // info.json from being an empty folder, which could simply be removed.
  const Case cases[] = {
      {"level folder missing",
       [](const EditorFixture& fx) { fs::create_directories(fx.levelFolder(2).parent_path()); },
       "No such file or directory"},
      {"level folder is a file", [](const EditorFixture& fx) { fx.write(fx.levelFolder(2), "x"); },
       "Not a directory"},
      {"info.json is a folder",
       [](const EditorFixture& fx) { fs::create_directories(fx.levelFolder(2) / "info.json" / "x"); },
       "cannot replace it"},
  };
  for (const Case& c : cases) {
    // Both flags are on so that a read after the failed write would log its own error and make two
    // lines.
    EditorFixture f(2, true, true);
    c.prepare(f);
    f.game.run(2);
    ASSERT_EQ(f.errors.size(), 1u) << c.name << ": a failed write must end the start step";
    const std::string& line = f.errors[0];
    EXPECT_NE(line.find("cannot write \"" + f.editor().path + "\""), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_TRUE(sameRecord(f.editor().levelInfo, exampleRecord())) << c.name;
    EXPECT_FALSE(fs::exists(f.levelFolder(2) / "info.json.tmp")) << c.name;
    if (c.name == std::string("level folder missing")) {
      EXPECT_FALSE(fs::exists(f.levelFolder(2))) << "the level folder must not be created";
    }
  }
}

TEST(LevelEditor, AReadOnlyLevelFolderIsAFailedWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder is still writable";
  EditorFixture f(4, true, false);
  fs::create_directories(f.levelFolder(4));
  // Read and execute still allow names to be looked up in the folder, while creating a file in it
  // needs the missing write bit.
  fs::permissions(f.levelFolder(4), fs::perms::owner_read | fs::perms::owner_exec);
  f.game.run(1);
  // This comes before the assertions because a failing ASSERT_EQ returns from the test at once.
  fs::permissions(f.levelFolder(4), fs::perms::owner_all);  // so the temp folder can go
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_NE(f.errors[0].find("cannot write \"" + f.editor().path + "\": Permission denied"), std::string::npos)
      << f.errors[0];
  EXPECT_TRUE(sameRecord(f.editor().levelInfo, exampleRecord()));
}

TEST(LevelEditor, ARecordThatCannotBeReadBackIsNotWritten) {
  EditorFixture f(1, true, true);
  fs::create_directories(f.levelFolder(1));
  // Set on the live component between load and run(), because JSON has no literal for infinity.
  // Such a value is written as null, which the reader refuses, so the error names this key and no
  // file appears.
  f.editor().levelInfo.positions_player[0].x = std::numeric_limits<float>::infinity();
  f.game.run(1);
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_NE(f.errors[0].find("cannot write \"" + f.editor().path + "\""), std::string::npos) << f.errors[0];
  EXPECT_NE(f.errors[0].find("positions_player[0].x"), std::string::npos) << f.errors[0];
  EXPECT_FALSE(fs::exists(f.levelFolder(1) / "info.json"));
  EXPECT_TRUE(std::isinf(f.editor().levelInfo.positions_player[0].x));
}

TEST(LevelInfoDatabase, ReadsItsRecordsFromSceneData) {
  TestGame g;
  // The second entry uses both colour forms that scene data accepts, "#00FF00" and [0,0,1,1], and
  // both must come out opaque.
  g.load(R"({"objects":[{"name":"LevelInfo","components":[{"type":"LevelInfoDatabase","levels":[)" +
         std::string(kExampleSceneRecord) +
         R"(,{"numberOfPlayers":2,"positions_player":[[1,1],[2,2]],"positions_stars":[[-1,-1],[-2,-2]],)"
         R"("colors":["#00FF00",[0,0,1,1]]}]}]}]})");
  GameObject* holder = g.engine().find("LevelInfo");
  ASSERT_NE(holder, nullptr);
  auto* db = holder->getComponent<LevelInfoDatabase>();
  ASSERT_NE(db, nullptr);
  ASSERT_EQ(db->levels.size(), 2u);
  EXPECT_TRUE(sameRecord(db->levels[0], exampleRecord()));
  EXPECT_TRUE(sameRecord(db->levels[1], otherRecord()));
}

}  // namespace
}  // namespace hs::test
