#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/TestScene.h"
#include "tools/soundgen/MusicTrack.h"

namespace hs::soundgen {
namespace {

namespace fs = std::filesystem;

// Rendered once: it takes a moment.
const std::vector<int16_t>& track() {
  static const std::vector<int16_t> t = makeMusicTrack();
  return t;
}

double rms(const std::vector<int16_t>& s, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += double(s[from + i]) * s[from + i];
  return std::sqrt(sum / count);
}

TEST(MusicTrackTest, SixteenBarsAtTheTempoLoudButUnclipped) {
  const auto& t = track();
  // 16 bars of 4 beats at 105 bpm: 36.57 s, a whole number of beats so the loop keeps time.
  ASSERT_EQ(t.size(), 806400u);
  EXPECT_NEAR(static_cast<double>(t.size()) / kMusicRate, 16 * 4 * 60.0 / 105, 1e-9);
  int peak = 0;
  for (int16_t s : t) peak = std::max(peak, std::abs(int(s)));
  EXPECT_NEAR(20 * std::log10(peak / 32768.0), kMusicPeakDb, 0.05);
  // Music all the way through: no bar falls silent or swells far above the others.
  const std::size_t bar = t.size() / kMusicBars;
  const double whole = rms(t, 0, t.size());
  for (int b = 0; b < kMusicBars; ++b) {
    const double r = rms(t, b * bar, bar);
    EXPECT_GT(r, whole * 0.6) << "bar " << b;
    EXPECT_LT(r, whole * 1.6) << "bar " << b;
  }
}

TEST(MusicTrackTest, LoopsWithoutAJumpAtTheSeam) {
  const auto& t = track();
  const long n = static_cast<long>(t.size());
  auto at = [&](long i) { return int(t[static_cast<std::size_t>((i + n) % n)]); };
  // How sharply the wave bends at sample i, played as a loop. A cut (a note stopped at the
  // end, another starting from nothing) bends hard even when the two samples happen to be close.
  auto bend = [&](long i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };
  const long around = kMusicRate / 10;
  std::vector<int> nearby;
  for (long i = -around; i < around; ++i)
    if (i < -1 || i > 0) nearby.push_back(bend(i));
  std::nth_element(nearby.begin(), nearby.begin() + nearby.size() * 9 / 10, nearby.end());
  const int sharp = nearby[nearby.size() * 9 / 10];
  // The two bends that span the seam are like the wave's own around it.
  EXPECT_LE(bend(-1), sharp);
  EXPECT_LE(bend(0), sharp);
  // No fade hides the seam: both sides of it sound as full as the track.
  const std::size_t tenth = kMusicRate / 10;
  const double whole = rms(t, 0, t.size());
  EXPECT_GT(rms(t, t.size() - tenth, tenth), whole * 0.3);
  EXPECT_GT(rms(t, 0, tenth), whole * 0.3);
}

TEST(MusicTrackTest, WritesTheSameFileEachRun) {
  hs::test::TempDir temp;  // its own folder: suites of several checkouts may run at once
  const fs::path& dir = temp.path();
  std::string error;
  ASSERT_TRUE(writeMusicTrack((dir / "a" / "music").string(), &error)) << error;  // created
  ASSERT_TRUE(writeMusicTrack((dir / "b").string(), &error)) << error;
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  const auto a = read(dir / "a" / "music" / kMusicFileName);
  // 16-bit mono at 22050 Hz after a 44-byte header.
  ASSERT_EQ(a.size(), 44u + 2 * 806400u);
  EXPECT_EQ(a[22] | (a[23] << 8), 1);
  EXPECT_EQ(a[24] | (a[25] << 8) | (a[26] << 16), 22050);
  EXPECT_EQ(a[34], 16);
  EXPECT_EQ(a, read(dir / "b" / kMusicFileName));
  for (std::size_t i = 0; i < 64; ++i)
    EXPECT_EQ(static_cast<int16_t>(a[44 + 2 * i] | (a[45 + 2 * i] << 8)), track()[i]) << i;

  std::ofstream(dir / "plainfile") << "x";
  EXPECT_FALSE(writeMusicTrack((dir / "plainfile").string(), &error));
  EXPECT_NE(error.find("plainfile"), std::string::npos) << error;
}

}  // namespace
}  // namespace hs::soundgen
