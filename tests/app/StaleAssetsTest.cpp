#include "app/StaleAssets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/TestScene.h"

namespace hs::test {
namespace {

void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

void age(const std::filesystem::path& file) {
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::hours(1));
}

}  // namespace

// A copy is stale where the source holds a file it lacks or one changed after it was copied;
// a file only touched since (a checkout that left its bytes) is not.
TEST(StaleAssets, NamesTheSourceFilesTheCopyDoesNotHoldAsTheyAreNow) {
  TempDir dir;
  const std::filesystem::path source = dir.path() / "source", copy = dir.path() / "copy";
  struct File {
    const char* path;
    const char* sourceText;
    const char* copyText;  // null: not copied
    bool copyOlder;
  } files[] = {
      {"build.json", "{}", "{}", false},
      {"scenes/levels/level01.json", "new", "old", true},         // edited after the build
      {"scenes/levels/level02.json", "same", "same", true},       // touched only
      {"scenes/levels/level03.json", "edited", "copy", false},    // the copy is the newer one
      {"sprites/terrain/new.svg", "<svg/>", nullptr, false},      // made after the build
  };
  for (const File& f : files) {
    write(source / f.path, f.sourceText);
    if (!f.copyText) continue;
    write(copy / f.path, f.copyText);
    age(f.copyOlder ? copy / f.path : source / f.path);
  }
  const std::vector<std::string> stale = staleCopies(source, copy);
  EXPECT_EQ(stale, (std::vector<std::string>{"scenes/levels/level01.json", "sprites/terrain/new.svg"}));

  const std::string warning = staleCopiesWarning(stale, source.string(), copy.string());
  for (const std::string& part : {std::string("2 files"), stale[0], stale[1], std::string("scripts/build")})
    EXPECT_NE(warning.find(part), std::string::npos) << warning;
  EXPECT_EQ(staleCopiesWarning({}, source.string(), copy.string()), "");
  EXPECT_TRUE(staleCopies(dir.path() / "no such tree", copy).empty()) << "an installed game has no source tree";
}

}  // namespace hs::test
