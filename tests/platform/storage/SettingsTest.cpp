/*
 * Exercises the Settings store on real files in a temporary folder, along with defaultDataFolder
 * and ensureFolder. Most tests change values through one store and read them through a second one,
 * so that only what reached the disk counts. Stores made by the fixture send their reports to
 * messages_, which lets tests check how often a problem is reported as well as what is said. The
 * cases go from plain round trips through damaged, unreadable and unwritable files to batches, two
 * stores on one file, and separate processes writing at once. A store is loaded before it is
 * changed throughout.
 */
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace hs {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, just like an empty file, so callers that
// care about the difference check existence or the directory listing too.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The stream closes on return, so a store opened afterwards sees all the bytes.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The return type needs the word struct because stat is also the name of a function. The check is
// an EXPECT since ASSERT works only in functions returning void; after a failure the result is all
// zeros.
struct stat statOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st;
}

// A fresh folder per test, and a store whose reports are collected instead of printed.
class SettingsTest : public ::testing::Test {
 public:
  // mkdtemp replaces the X's in place, which is why it gets a writable string that then holds the
  // folder's real name. Tests with many cases call TearDown and SetUp themselves, so this pair
  // must work repeatedly within one test.
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "hs-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "settings.json";
  }
  void TearDown() override {
    std::error_code ec;
    // Removing entries needs write permission on the folder, so it is restored before the removal.
    // The error_code overloads keep a cleanup problem from throwing.
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }

  // The sink captures the fixture, so a store must not outlive its test. It is installed before
  // load, since load reports too.
  Settings makeStore(const fs::path& file) {
    Settings s(file.string());
    s.setErrorSink([this](const std::string& m) { messages_.push_back(m); });
    return s;
  }
  Settings makeStore() { return makeStore(file_); }

  // rfind with position 0 tests only the start of the name, so the part after "corrupt-" is left
  // open. The order of the result is whatever the directory iterator gives.
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) {
        out.push_back(e.path());
      }
    }
    return out;
  }

  bool anyMessageNames(const std::string& text) const {
    for (const std::string& m : messages_) {
      if (m.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // These members are public because expectFailedWritesKeptInMemory, a free function, uses them.
  fs::path dir_;
  fs::path file_;
  // SetUp does not clear this, so loops over cases have to do it themselves.
  std::vector<std::string> messages_;
};

TEST_F(SettingsTest, ValuesSurviveIntoANewInstance) {
  // The keys and values sit at the edges: both int32 limits, a key whose quotes need escaping in
  // JSON, a character of two UTF-8 bytes, and the empty string, which counts as a key like the
  // others.
  const std::map<std::string, int32_t> expected = {
      {"Sound", 0},
      {"currentLevel", 17},
      {"lvl59", 1},
      {"min", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
      {"key with \"quotes\", spaces and \xc3\xa9", -5},
      {"", 3},
  };
  {
    // There is no save call: each setInt has to reach the disk by itself, and the writer is gone
    // before the reader starts.
    Settings writer = makeStore();
    ASSERT_TRUE(writer.load(nullptr));
    for (const auto& [k, v] : expected) writer.setInt(k, v);
    EXPECT_EQ(writer.all(), expected);
  }
  Settings reader = makeStore();
  std::string report;
  EXPECT_TRUE(reader.load(&report));
  EXPECT_EQ(report, "");
  EXPECT_EQ(reader.all(), expected);
  EXPECT_EQ(reader.getInt("currentLevel", -1), 17);
  EXPECT_TRUE(reader.hasKey("lvl59"));
  EXPECT_EQ(reader.filePath(), file_.string());
  EXPECT_TRUE(messages_.empty());
  // Writes go to this temporary name and are renamed over the real file, so none may remain after
  // a success.
  EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp"));

  // The file is a readable JSON object, one entry per line, sorted by key.
  const std::string text = readBytes(file_);
  const nlohmann::json doc = nlohmann::json::parse(text);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc.size(), expected.size());
  // Keys are ordered by byte value, which puts the capital S before the small c.
  EXPECT_LT(text.find("\"Sound\""), text.find("\"currentLevel\""));
  EXPECT_LT(text.find("\"currentLevel\""), text.find("\"lvl59\""));
  // Seven entries on lines of their own need at least seven line ends.
  EXPECT_GE(std::count(text.begin(), text.end(), '\n'), static_cast<long>(expected.size()));
}

TEST_F(SettingsTest, MissingFileIsAnEmptyStoreWithDefaults) {
  Settings s = makeStore();
  std::string report;
  EXPECT_TRUE(s.load(&report));
  EXPECT_EQ(report, "");
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(s.all().empty());
  EXPECT_FALSE(s.hasKey("Music"));
  EXPECT_EQ(s.getInt("Music", 1), 1);
  // The default belongs to the call and is not remembered: the same missing key gave 1 just
  // before.
  EXPECT_EQ(s.getInt("Music", -7), -7);
  // Reading alone creates nothing.
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_TRUE(asideFiles().empty());
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAllArePersisted) {
  {
    Settings s = makeStore();
    s.load(nullptr);
    s.setInt("a", 1);
    s.setInt("b", 2);
    s.setInt("c", 3);
    s.deleteKey("b");
    EXPECT_FALSE(s.hasKey("b"));
    EXPECT_EQ(s.getInt("b", 42), 42);
  }
  {
    Settings s = makeStore();
    s.load(nullptr);
    // The deletion of "b" has to have reached the file, not just the first store's memory.
    EXPECT_EQ(s.all(), (std::map<std::string, int32_t>{{"a", 1}, {"c", 3}}));
    s.deleteAll();
    EXPECT_TRUE(s.all().empty());
  }
  Settings s = makeStore();
  EXPECT_TRUE(s.load(nullptr));
  EXPECT_TRUE(s.all().empty());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SettingsTest, OnlyRealChangesRewriteTheFile) {
  Settings s = makeStore();
  s.load(nullptr);
  s.setInt("Sound", 1);
  // Every rewrite renames a new file into place, so a new inode means a rewrite; the mtime
  // is moved into the past so that even an in-place write would show.
  const struct timeval past[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimes(file_.c_str(), past), 0);
  // Taken after utimes, so the old date is the baseline the later checks compare with.
  const struct stat before = statOf(file_);

  s.setInt("Sound", 1);     // same value
  s.deleteKey("missing");   // nothing to delete
  struct stat after = statOf(file_);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtime, before.st_mtime);

  s.setInt("Sound", 0);
  after = statOf(file_);
  // The new file is created while the old one still exists, so the two cannot share an inode
  // number.
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_NE(after.st_mtime, before.st_mtime);
}

// `kept` is what the first load must rescue from the bytes and also what the next start must find.
struct CorruptCase {
  const char* what;
  std::string bytes;
  std::map<std::string, int32_t> kept;
};

TEST_F(SettingsTest, BadFilesAreReportedKeptAsideAndReadForWhatIsGood) {
  // Entries are judged one by one only when the whole text parses as an object; otherwise nothing
  // is kept. An entry survives if it is an integer within int32: 2147483647 stays, 2147483648,
  // 1.5, true and null go. The garbage case contains a NUL, so its length is spelled out: 11 bytes
  // up to \xfe and 7 for {"a":1} make 18.
  const CorruptCase cases[] = {
      {"empty file", "", {}},
      {"truncated JSON", R"({"lvl0": 1, "lv)", {}},
      {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\xff\xfe{\"a\":1}", 18), {}},
      {"a JSON array", R"([1, 2, 3])", {}},
      {"a JSON number", "5", {}},
      {"JSON null", "null", {}},
      {"an object followed by junk", R"({"a": 1} trailing)", {}},
      {"mixed good and bad entries", R"({"a": 1, "b": "x", "c": 1.5, "d": 99999999999})",
       {{"a", 1}}},
      {"int32 limits and just past them",
       R"({"lo": -2147483648, "hi": 2147483647, "under": -2147483649, "over": 2147483648,
           "big": 18446744073709551615, "t": true, "n": null, "o": {"x": 1}, "l": [1]})",
       {{"lo", std::numeric_limits<int32_t>::min()}, {"hi", std::numeric_limits<int32_t>::max()}}},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps the copy set aside by the previous one out of the count
    // below.
    TearDown();
    SetUp();
    messages_.clear();
    writeBytes(file_, c.bytes);

    Settings s = makeStore();
    std::string report;
    // Starts as true so that a load which throws also fails the check on `clean`.
    bool clean = true;
    EXPECT_NO_THROW(clean = s.load(&report));
    EXPECT_FALSE(clean);
    ASSERT_FALSE(messages_.empty());
    EXPECT_TRUE(anyMessageNames(file_.string()));
    EXPECT_NE(report.find(file_.string()), std::string::npos) << report;
    EXPECT_EQ(s.all(), c.kept);

    // The original bytes are kept aside, whatever was wrong with them.
    const std::vector<fs::path> aside = asideFiles();
    // This must stop the case on a wrong count, because the next check reads element 0.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), c.bytes);

    // The problem is dealt with once: the next start reads the good part without a report.
    messages_.clear();
    Settings again = makeStore();
    EXPECT_TRUE(again.load(nullptr));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(again.all(), c.kept);
    // A second copy would mean that the file left by the first load was judged bad again.
    EXPECT_EQ(asideFiles().size(), 1u);

    // And the store still works.
    again.setInt("after", 9);
    Settings third = makeStore();
    third.load(nullptr);
    EXPECT_EQ(third.getInt("after", 0), 9);
  }
}

TEST_F(SettingsTest, SetAsideNeverOverwritesAnEarlierCopy) {
  const std::string first = "first bad file";
  const std::string second = R"({"a": "second bad file"})";
  writeBytes(file_, first);
  makeStore().load(nullptr);
  // Setting aside moved the first file away, so this creates settings.json anew. The two loads
  // follow each other at once, so the names of the copies have to differ even within moments.
  writeBytes(file_, second);
  makeStore().load(nullptr);

  std::vector<std::string> kept;
  for (const fs::path& p : asideFiles()) kept.push_back(readBytes(p));
  // Directory order is unspecified. Sorted, "first..." comes before the text starting with '{',
  // matching the expected vector.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{first, second}));
}

// A write is complete only once renamed, so whatever a killed write left in the temporary
// file must lose against the settings file it was about to replace.
TEST_F(SettingsTest, InterruptedWriteNeverLosesThePreviousContents) {
  // The complete leftover is valid JSON with other values than the real file, 0 instead of 1, so a
  // store that took it would show in the comparison below. The garbage needs its length of 4
  // because it begins with NULs.
  const std::pair<const char*, std::string> leftovers[] = {
      {"half-written", "{\"Sound\": 0, \"lvl"},
      {"complete but not renamed", "{\"Sound\": 0, \"lvl1\": 0}\n"},
      {"garbage", std::string("\0\0\0\xff", 4)},
  };
  for (const auto& [what, bytes] : leftovers) {
    SCOPED_TRACE(what);
    TearDown();
    SetUp();
    messages_.clear();
    {
      Settings s = makeStore();
      s.load(nullptr);
      s.setInt("Sound", 1);
      s.setInt("lvl1", 1);
    }
    const std::string good = readBytes(file_);
    writeBytes(dir_ / "settings.json.tmp", bytes);

    Settings s = makeStore();
    EXPECT_TRUE(s.load(nullptr));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(s.all(), (std::map<std::string, int32_t>{{"Sound", 1}, {"lvl1", 1}}));
    // Loading must not touch the good file, yet it does clear away the temporary one.
    EXPECT_EQ(readBytes(file_), good);
    EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp"));
    EXPECT_TRUE(asideFiles().empty());
  }
}

// Breaks writing into the test folder and returns the settings file to use.
using BreakFn = fs::path (*)(const fs::path& dir);
// Makes the folder writable again.
using RepairFn = void (*)(const fs::path& dir);

void expectFailedWritesKeptInMemory(SettingsTest& t, BreakFn breakIt, RepairFn repair);

// A path below a regular file cannot be opened by anyone, so this failure also works for root.
// remove_all is needed for the second call in a test, when unblock has left a real folder here
// with settings in it.
fs::path blockWithRegularFile(const fs::path& dir) {
  fs::remove_all(dir / "blocker");
  writeBytes(dir / "blocker", "not a folder");
  return dir / "blocker" / "settings.json";
}
// The file has to go before a folder of the same name can be created.
void unblock(const fs::path& dir) {
  fs::remove(dir / "blocker");
  fs::create_directory(dir / "blocker");
}

// The file is written while the folder still allows it. Read and execute remain afterwards, so
// load succeeds, but creating or renaming files inside fails. On a second call create_directory
// leaves the existing folder alone.
fs::path makeReadOnly(const fs::path& dir) {
  fs::create_directory(dir / "ro");
  writeBytes(dir / "ro" / "settings.json", "{\"old\": 5}");
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  return dir / "ro" / "settings.json";
}
void makeWritable(const fs::path& dir) { fs::permissions(dir / "ro", fs::perms::owner_all); }

TEST_F(SettingsTest, WriteUnderARegularFileReportsAndKeepsValues) {
  expectFailedWritesKeptInMemory(*this, blockWithRegularFile, unblock);
}

TEST_F(SettingsTest, WriteIntoReadOnlyFolderReportsAndKeepsValues) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  expectFailedWritesKeptInMemory(*this, makeReadOnly, makeWritable);
}

void expectFailedWritesKeptInMemory(SettingsTest& t, BreakFn breakIt, RepairFn repair) {
  const fs::path file = breakIt(t.dir_);
  // In the blocked case there is no file at all and this stays empty; the read-only case has the
  // old contents to compare with.
  const std::string before = fs::exists(file) ? readBytes(file) : "";

  Settings s = t.makeStore(file);
  s.load(nullptr);
  // load may have reported something about the broken path; only the writes are to be counted from
  // here.
  t.messages_.clear();
  EXPECT_NO_THROW({
    s.setInt("a", 1);
    s.setInt("b", 2);
    s.deleteKey("a");
    s.setInt("a", 3);
  });
  ASSERT_EQ(t.messages_.size(), 1u) << "one report for a run of failing writes";
  EXPECT_NE(t.messages_[0].find(file.string()), std::string::npos) << t.messages_[0];
  // The values follow all four changes in order, though none could be saved: "a" is set to 1,
  // deleted, then set to 3.
  EXPECT_EQ(s.getInt("a", 0), 3);
  EXPECT_EQ(s.getInt("b", 0), 2);
  if (fs::exists(file)) {
    EXPECT_EQ(readBytes(file), before);
  }

  // Once the folder can be written again, the next change saves everything held in memory.
  repair(t.dir_);
  s.setInt("c", 4);
  EXPECT_EQ(t.messages_.size(), 1u);
  Settings reread = t.makeStore(file);
  EXPECT_TRUE(reread.load(nullptr));
  // Only "c" changed after the repair, so finding "a" and "b" on disk shows that a write saves the
  // whole memory and not just the last change. The old entry of the read-only case has to be there
  // too.
  EXPECT_EQ(reread.all(), s.all());
  EXPECT_EQ(reread.getInt("a", 0), 3);

  // A new failure after a success is reported again.
  breakIt(t.dir_);
  s.setInt("d", 5);
  EXPECT_EQ(t.messages_.size(), 2u);
  // TearDown restores permissions on the outer folder only; a subfolder left read-only could not
  // be emptied.
  repair(t.dir_);
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied because the pointer from getenv may become invalid once the variable
  // changes. An empty optional removes the variable, which is different from setting it to "".
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that did not exist before is removed again, not left behind empty.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, DefaultFolderFollowsTheEnvironment) {
  struct Case {
    const char* what;
    std::optional<std::string> xdg, home;
    std::string expected;
  };
  // A relative or empty XDG_DATA_HOME counts as not set and HOME decides. With neither, the result
  // is a bare relative name, which resolves against the current directory.
  const Case cases[] = {
      {"XDG_DATA_HOME wins", "/xdg/data", "/home/p", "/xdg/data/huestick"},
      {"relative XDG_DATA_HOME is ignored", "rel/data", "/home/p",
       "/home/p/.local/share/huestick"},
      {"empty XDG_DATA_HOME is ignored", "", "/home/p", "/home/p/.local/share/huestick"},
      {"no XDG_DATA_HOME", std::nullopt, "/home/p", "/home/p/.local/share/huestick"},
      {"neither set", std::nullopt, std::nullopt, "huestick"},
  };
  for (const Case& c : cases) {
    // Both guards end with the iteration, so each case starts from the real environment.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(defaultDataFolder(), c.expected) << c.what;
  }
}

TEST_F(SettingsTest, EnsureFolderCreatesNestedFoldersAndRefusesFiles) {
  std::string error;
  const fs::path nested = dir_ / "a" / "b" / "huestick";
  EXPECT_TRUE(ensureFolder(nested.string(), &error)) << error;
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(ensureFolder(nested.string(), &error)) << "an existing folder is fine";

  writeBytes(dir_ / "file", "x");
  error.clear();
  EXPECT_FALSE(ensureFolder((dir_ / "file").string(), &error));
  EXPECT_NE(error.find((dir_ / "file").string()), std::string::npos) << error;
  // Here the obstacle is a parent that is a regular file, rather than the path itself.
  EXPECT_FALSE(ensureFolder((dir_ / "file" / "sub").string(), &error));
  // The null pointer checks that a caller may decline the error text even when the call fails.
  EXPECT_FALSE(ensureFolder("", nullptr));
}


// Bad files that once crashed every start (the report printed the whole value) or filled
// memory: each is set aside like any other bad file, with a short report.
TEST_F(SettingsTest, HostileFilesAreSetAsideWithShortReports) {
  // The brackets are balanced, so this is valid JSON and has to be refused for its depth, not its
  // syntax.
  std::string deep = "{\"a\": ";
  for (int i = 0; i < 100000; ++i) deep += "[";
  for (int i = 0; i < 100000; ++i) deep += "]";
  deep += "}";
  // The padded file is 2 MiB of valid JSON, yet its "a": 1 is not kept: a file over the size limit
  // is not searched for good entries. The last case is about 200 kB, below the limit, so its good
  // entry survives.
  const CorruptCase cases[] = {
      {"nested 100,000 deep", deep, {}},
      {"larger than 1 MiB", "{\"a\": 1, \"pad\": \"" + std::string(2u << 20, ' ') + "\"}", {}},
      {"a long bad value beside a good one",
       "{\"good\": 3, \"bad\": \"" + std::string(100000, 'v') + "\", \"" + std::string(100000, 'k') + "\": [1]}",
       {{"good", 3}}},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    messages_.clear();
    writeBytes(file_, c.bytes);
    Settings s = makeStore();
    EXPECT_FALSE(s.load(nullptr));
    EXPECT_EQ(s.all(), c.kept);
    ASSERT_FALSE(messages_.empty());
    // The bad key and value are 100,000 characters each, so a report that quoted them in full
    // would fail here. The test's own failure output is cut as well.
    for (const std::string& m : messages_) EXPECT_LT(m.size(), 400u) << m.substr(0, 400);
    ASSERT_EQ(asideFiles().size(), 1u);
    EXPECT_EQ(readBytes(asideFiles()[0]), c.bytes);
  }
}

// A file that cannot be read may still hold the player's progress: it stays where it is and
// is never written over, the game plays on with values in memory, and says so once.
TEST_F(SettingsTest, AnUnreadableFileIsKeptAndNeverWrittenOver) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& file);
  } cases[] = {
      {"a folder in its place", [](const fs::path& file) {
         // The file inside shows whether the folder was emptied or replaced.
         fs::create_directory(file);
         writeBytes(file / "inside", "kept");
       }},
      {"no permission to read", [](const fs::path& file) {
         writeBytes(file, "{\"lvl0\": 1}");
         // Writing stays allowed while reading is not, so a store that simply tried to write would
         // succeed and destroy the contents.
         fs::permissions(file, fs::perms::owner_write);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    messages_.clear();
    c.make(file_);
    if (std::string(c.what) == "no permission to read" && ::geteuid() == 0) continue;  // root reads all
    const auto before = fs::status(file_).type();
    // The unreadable regular file cannot be read here either; its contents are compared at the
    // end, once permissions are back.
    const std::string bytes = fs::is_regular_file(file_) ? "" : readBytes(file_ / "inside");

    Settings s = makeStore();
    EXPECT_FALSE(s.load(nullptr));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(file_.string() + " cannot be read ("), std::string::npos) << messages_[0];
    EXPECT_EQ(messages_[0].find("cannot read"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("kept in memory only"), std::string::npos) << messages_[0];

    s.setInt("lvl1", 1);
    s.deleteAll();
    s.setInt("Sound", 0);
    EXPECT_EQ(s.getInt("Sound", 1), 0);
    EXPECT_EQ(messages_.size(), 1u) << "said once";
    // Two sets and a deleteAll went by, and even the reset must not reach the disk.
    EXPECT_EQ(s.fileWrites(), 0);
    EXPECT_EQ(fs::status(file_).type(), before);
    EXPECT_TRUE(asideFiles().empty());
    if (!bytes.empty()) EXPECT_EQ(readBytes(file_ / "inside"), bytes);
    // Needed for the comparison that follows.
    fs::permissions(file_, fs::perms::owner_all);
    if (fs::is_regular_file(file_)) EXPECT_EQ(readBytes(file_), "{\"lvl0\": 1}");
  }
}

TEST_F(SettingsTest, ABatchWritesOnceAtItsEnd) {
  Settings s = makeStore();
  s.load(nullptr);
  {
    // Batches nest: the end of the inner one writes nothing, and the count is still 0 after it.
    // Only the end of the outermost saves.
    Settings::Batch outer(s);
    {
      Settings::Batch inner(s);
      for (int i = 0; i < 60; ++i) s.setInt("lvl" + std::to_string(i), 0);
    }
    s.setInt("firstLaunch", 1);
    EXPECT_EQ(s.fileWrites(), 0);
    EXPECT_FALSE(fs::exists(file_));
  }
  EXPECT_EQ(s.fileWrites(), 1);
  Settings again = makeStore();
  again.load(nullptr);
  // 60 levels and firstLaunch make 61, all from that single write.
  EXPECT_EQ(again.all().size(), 61u);
  { Settings::Batch nothing(s); }
  EXPECT_EQ(s.fileWrites(), 1) << "a batch without changes writes nothing";
}

// Two copies of the game on one data folder: whatever each stored survives the other's
// writes, unless both changed the same key.
TEST_F(SettingsTest, TwoCopiesKeepWhatTheOtherStored) {
  // Both stores work on one file, and `b` loads while it holds only Sound = 1. Its memory is
  // therefore out of date when it first writes, and that write must add lvl2 without putting the
  // old Sound back over a's 0.
  Settings a = makeStore(), b = makeStore();
  a.load(nullptr);
  a.setInt("Sound", 1);
  b.load(nullptr);
  a.setInt("lvl1", 1);
  a.setInt("Sound", 0);
  b.setInt("lvl2", 1);  // b's memory has neither lvl1 nor Sound = 0
  EXPECT_EQ(b.getInt("lvl1", 0), 1) << "a write takes in what is on disk";
  b.setInt("Music", 0);
  a.deleteKey("lvl1");  // deleted here: the stored 1 does not come back
  Settings c = makeStore();
  c.load(nullptr);
  // Music and lvl2 come from `b`, Sound = 0 from `a`, and lvl1 is gone although `b` had taken it
  // in and written it out again.
  EXPECT_EQ(c.all(), (std::map<std::string, int32_t>{{"Music", 0}, {"Sound", 0}, {"lvl2", 1}}));
  // A reset clears what every copy stored.
  b.deleteAll();
  // `c` still holds three entries from its first load, so loading again has to replace the memory
  // rather than add to it.
  c.load(nullptr);
  EXPECT_TRUE(c.all().empty());
}

// Real processes writing at once, and a third one starting the game again and again meanwhile
// (a start clears the remains of an interrupted write): the lock keeps every key of both
// writers, and no write of theirs fails.
TEST_F(SettingsTest, ConcurrentProcessesLoseNoKey) {
  std::vector<pid_t> children;
  for (int p = 0; p < 3; ++p) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, which skips the fixture's TearDown; otherwise the first
    // child to finish would delete the folder under the others.
    if (pid == 0) {
      Settings s(file_.string());
      // A child's memory is invisible to the parent, so a report is passed on through the exit
      // status instead of messages_.
      bool failed = false;
      s.setErrorSink([&failed](const std::string&) { failed = true; });
      s.load(nullptr);
      if (p == 2) {
        for (int i = 0; i < 300; ++i) Settings(file_.string()).load(nullptr);
      } else {
        // The process number in the key keeps the two writers' keys apart, from p0_0 to p1_39, so
        // no key is legitimately overwritten.
        for (int i = 0; i < 40; ++i) s.setInt("p" + std::to_string(p) + "_" + std::to_string(i), i);
      }
      ::_exit(failed ? 1 : 0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // WIFEXITED also rules out a child that was killed by a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  Settings s = makeStore();
  EXPECT_TRUE(s.load(nullptr));
  // Two writers with 40 keys each; fewer would mean that one write replaced the file without the
  // other's newest entries.
  EXPECT_EQ(s.all().size(), 80u);
}

}  // namespace
}  // namespace hs
