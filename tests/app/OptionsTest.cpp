/*
 * Checks parseOptions from argument list to filled Options or error text. Accepted command lines
 * are read back field by field; refused ones must return false and leave one exact message in err.
 * The messages are compared whole, so rewording one in the parser means changing the table here
 * too.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace hs {
namespace {

TEST(Options, ReadsEveryOption) {
  Options o;
  std::string err;
  ASSERT_TRUE(parseOptions({"--headless", "--scene", "3", "--frames", "30", "--fixed-dt", "0.02",
                            "--size", "1920x1080", "--data-dir", "/tmp/x", "--seed", "99",
                            "--dump-state", "out.json", "--replay", "in.txt", "--record", "rec.txt",
                            "--screenshot", "shot.png", "--no-ui"},
                           &o, &err))
      << err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scene, 3);
  EXPECT_EQ(o.frames, 30);
  EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
  EXPECT_EQ(o.width, 1920);
  EXPECT_EQ(o.height, 1080);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_TRUE(o.seeded);
  EXPECT_EQ(o.seed, 99u);
  EXPECT_EQ(o.dumpState, "out.json");
  EXPECT_EQ(o.replay, "in.txt");
  EXPECT_EQ(o.record, "rec.txt");
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_TRUE(o.noUi);
}

// The table separates an option with nothing after it (--dump-state: "needs a value") from one
// given an empty value (--data-dir "": "needs a folder"). Numbers must be used up whole, so "2x"
// is refused and not read as 2, and "nan" fails the range check of --fixed-dt. The last rows cover
// options that are valid alone but refused in that combination.
TEST(Options, BadOptionsGiveOneLineErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--scene"}, "--scene needs a value"},
      {{"--scene", "-1"}, "--scene needs a build index (0 or more), got \"-1\""},
      {{"--scene", "2x"}, "--scene needs a build index (0 or more), got \"2x\""},
      {{"--frames", "many"}, "--frames needs a frame count (0 or more), got \"many\""},
      {{"--fixed-dt", "0"}, "--fixed-dt needs seconds a frame (above 0, at most 1), got \"0\""},
      {{"--fixed-dt", "nan"}, "--fixed-dt needs seconds a frame (above 0, at most 1), got \"nan\""},
      {{"--size", "1280"}, "--size needs WIDTHxHEIGHT in pixels (16 to 16384), got \"1280\""},
      {{"--size", "0x720"}, "--size needs WIDTHxHEIGHT in pixels (16 to 16384), got \"0x720\""},
      {{"--seed", "-5"}, "--seed needs a whole number (0 or more), got \"-5\""},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--dump-state"}, "--dump-state needs a value"},
      {{"--replay", ""}, "--replay needs a file"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--tool", "reach"}, "--tool reach needs --scene N"},
      {{"--tool", "reach", "--scene", "2", "--stickers", "some"}, "--stickers needs none or placed, got \"some\""},
      {{"--tool", "reach", "--scene", "2", "--replay", "r.txt"}, "--tool reach: --replay goes with --stickers placed"},
      {{"--tool", "check-levels", "extra.json"}, "--tool check-levels takes no file, got \"extra.json\""},
      {{"--headless", "--out", "reach.png"}, "--out goes with --tool reach"},
      {{"--tool", "place-stickers", "a.json", "--replays", "dir"}, "--replays goes with --tool check-levels or --tool reach"},
  };
  for (const auto& c : cases) {
    Options o;
    std::string err;
    EXPECT_FALSE(parseOptions(c.args, &o, &err)) << c.args[0];
    EXPECT_EQ(err, c.error);
    // The comparison above already fixes the text; this keeps the one-line rule for rows added
    // later, whose expected text might hold a line break.
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
}

// The level tools' options, as the README gives them.
TEST(Options, ReadsTheLevelToolsOptions) {
  Options o;
  std::string err;
  // --replay is accepted with reach here because --stickers placed is given too; the error table
  // holds the same tool refused without it.
  ASSERT_TRUE(parseOptions({"--tool", "reach", "--scene", "2", "--stickers", "placed", "--out", "r.png",
                            "--json", "r.json", "--replay", "l.txt", "--replays", "dir"},
                           &o, &err))
      << err;
  EXPECT_EQ(o.tool, "reach");
  EXPECT_EQ(o.scene, 2);
  EXPECT_EQ(o.stickers, "placed");
  EXPECT_EQ(o.out, "r.png");
  EXPECT_EQ(o.json, "r.json");
  EXPECT_EQ(o.replay, "l.txt");
  EXPECT_EQ(o.replays, "dir");
  // The same Options object is passed in again, so only fields this second command line sets are
  // checked. Unlike reach, check-levels is accepted without --scene.
  ASSERT_TRUE(parseOptions({"--tool", "check-levels", "--assets", "a", "--replays", "r"}, &o, &err)) << err;
  EXPECT_EQ(o.tool, "check-levels");
  EXPECT_EQ(o.assetsDir, "a");
}

}  // namespace
}  // namespace hs
