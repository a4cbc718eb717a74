/*
 * Checks the sound generator from the bottom up: the WAV encoder byte by byte, then the sample
 * buffer's level, fade, clipping and noise, and last the whole set of effects as written to disk.
 * The files are read back as raw bytes and decoded by small helpers here rather than by the
 * generator's own code, so an encoding mistake cannot cancel itself out. The tests that write
 * files share a fixture that gives each one its own temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/soundgen/SoundBuffer.h"
#include "tools/soundgen/SoundSet.h"
#include "tools/soundgen/WavFile.h"

namespace hs::soundgen {
namespace {

namespace fs = std::filesystem;

// The top byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted by
// 24 would otherwise reach the sign bit of an int. The caller must make sure that four bytes exist
// at the offset.
uint32_t le32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string tag(const std::vector<uint8_t>& b, std::size_t at) {
  return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size or compare against real content.
std::vector<uint8_t> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Level relative to 16-bit full scale: a peak of 16384 gives about -6.02. A peak of 0 gives minus
// infinity, which fails a lower bound.
double dbfs(int peak) { return 20 * std::log10(peak / 32768.0); }

TEST(WavFileTest, HeaderAndLittleEndianSamples) {
  // The samples cover zero, both signs, both ends of the 16-bit range and one value whose two
  // bytes differ, so swapped bytes show up: 0x1234 must come out as 34 12.
  const auto b = encodeWavMono16({0, 1, -1, 32767, -32768, 0x1234}, 44100);
  ASSERT_EQ(b.size(), 44u + 12u);
  EXPECT_EQ(tag(b, 0), "RIFF");
  // The RIFF size leaves out the tag and the size field themselves: 56 bytes in the file give 48
  // here.
  EXPECT_EQ(le32(b, 4), b.size() - 8);
  EXPECT_EQ(tag(b, 8), "WAVE");
  EXPECT_EQ(tag(b, 12), "fmt ");
  EXPECT_EQ(le32(b, 16), 16u);
  EXPECT_EQ(le16(b, 20), 1);      // PCM
  EXPECT_EQ(le16(b, 22), 1);      // mono
  EXPECT_EQ(le32(b, 24), 44100u);
  // Bytes per second: 44100 samples of 2 bytes each.
  EXPECT_EQ(le32(b, 28), 88200u);
  EXPECT_EQ(le16(b, 32), 2);
  EXPECT_EQ(le16(b, 34), 16);
  EXPECT_EQ(tag(b, 36), "data");
  EXPECT_EQ(le32(b, 40), 12u);
  const std::vector<uint8_t> data(b.begin() + 44, b.end());
  EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80, 0x34, 0x12}));
}

TEST(SoundBufferTest, NormalizeFadeAndPcm) {
  SoundBuffer b(0.1);
  EXPECT_EQ(b.samples().size(), 4410u);
  b.normalize(-6.0);  // silence stays silence
  EXPECT_EQ(*std::max_element(b.samples().begin(), b.samples().end()), 0.0f);

  b.addTone(Wave::Sine, 0, 0.2, 440, 440, 3.0f, {0.0, 1.0, 1.0});  // runs past the end
  b.normalize(-6.0);
  float peak = 0;
  for (float s : b.samples()) peak = std::max(peak, std::fabs(s));
  // -6 dB as a factor is 10^(-6/20), about 0.5012.
  EXPECT_NEAR(peak, 0.5012f, 1e-3);
  b.fade(0.005);  // 220 samples: a linear ramp under the tone at both ends
  const auto& s = b.samples();
  EXPECT_EQ(s.front(), 0.0f);
  EXPECT_EQ(s.back(), 0.0f);
  // 0.005 s at 44100 Hz is 220.5, cut to 220 samples. Each sample is bounded by the ramp times the
  // peak, so sample 110 from either end may reach at most half the peak.
  for (std::size_t i = 0; i < 220; ++i) {
    EXPECT_LE(std::fabs(s[i]), peak * static_cast<float>(i) / 220 + 1e-6f) << i;
    EXPECT_LE(std::fabs(s[s.size() - 1 - i]), peak * static_cast<float>(i) / 220 + 1e-6f) << i;
  }

  SoundBuffer loud(0.01);
  // A gain of 4 drives the wave far beyond full scale in both directions, so both limits of the
  // 16-bit range must appear in the result.
  loud.addTone(Wave::Buzz, 0, 0.01, 100, 100, 4.0f, {0.0001, 1.0, 1.0});
  const auto pcm = loud.toPcm16();  // saturates rather than wrapping
  EXPECT_EQ(*std::max_element(pcm.begin(), pcm.end()), 32767);
  EXPECT_EQ(*std::min_element(pcm.begin(), pcm.end()), -32768);
}

TEST(SoundBufferTest, NoiseIsFixedBySeed) {
  auto noise = [](uint32_t seed) {
    SoundBuffer b(0.05);
    b.addNoise(NoiseFilter::BandPass, 0, 0.05, 500, 3000, 0.5f, {0.001, 0.05, 1.0}, seed);
    return b.samples();
  };
  // Comparing whole sample vectors needs exact equality, and the second check shows that the seed
  // really changes the noise.
  EXPECT_EQ(noise(7), noise(7));
  EXPECT_NE(noise(7), noise(8));
}

// The folder is named after the running test, so tests of this suite do not touch each other's
// files. SetUp clears what an aborted run may have left behind.
class SoundSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("hs_soundgen_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed cleanup does not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(SoundSetTest, WritesEveryEffectQuietShortAndUnclipped) {
  const std::vector<std::string> expected = {
      "landing.wav", "jump.wav",  "star.wav",       "step1.wav",     "step2.wav",
      "drop.wav",    "stick.wav", "swoosh.wav",     "error.wav",     "drawer_out.wav",
      "drawer_in.wav", "undo.wav", "click.wav", "chime.wav", "locked.wav"};
  // Compares the order as well as the names.
  EXPECT_EQ(soundFileNames(), expected);

  std::string error;
  ASSERT_TRUE(writeSoundSet((dir_ / "nested").string(), &error)) << error;  // folder created
  for (const std::string& name : expected) {
    SCOPED_TRACE(name);
    const auto b = readFile(dir_ / "nested" / name);
    // Stops before the header is read from a missing or empty file. Together with the size check
    // below it also ensures at least one data byte.
    ASSERT_GT(b.size(), 44u);
    EXPECT_EQ(tag(b, 0), "RIFF");
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(tag(b, 8), "WAVE");
    EXPECT_EQ(le16(b, 20), 1);
    EXPECT_EQ(le16(b, 22), 1);
    EXPECT_EQ(le32(b, 24), 44100u);
    EXPECT_EQ(le16(b, 34), 16);
    EXPECT_EQ(tag(b, 36), "data");
    const uint32_t bytes = le32(b, 40);
    ASSERT_EQ(bytes, b.size() - 44);

    const std::size_t n = bytes / 2;
    // Under 0.6 s, which is 26460 samples.
    EXPECT_LT(n, static_cast<std::size_t>(0.6 * 44100));
    int peak = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const int s = static_cast<int16_t>(le16(b, 44 + 2 * i));
      peak = std::max(peak, std::abs(s));
    }
    // Far from clipping (about -6 dBFS at most), yet clearly audible.
    EXPECT_LE(dbfs(peak), -5.9);
    EXPECT_GE(dbfs(peak), -12.0);
    // The 5 ms fades leave both ends near zero: no click on start or stop.
    const int edge = std::max(std::abs(static_cast<int16_t>(le16(b, 44))),
                              std::abs(static_cast<int16_t>(le16(b, 44 + 2 * (n - 1)))));
    // The limit scales with the effect's own peak: for a peak of 16000 it is 321. The added 1
    // keeps it above zero for small peaks.
    EXPECT_LT(edge, peak / 50 + 1);
  }
  EXPECT_NE(readFile(dir_ / "nested" / "step1.wav"), readFile(dir_ / "nested" / "step2.wav"));
}

TEST_F(SoundSetTest, SameBytesOnEveryRun) {
  // Passing null for the error text is part of the check: a caller may leave it out when the write
  // succeeds.
  ASSERT_TRUE(writeSoundSet((dir_ / "a").string(), nullptr));
  ASSERT_TRUE(writeSoundSet((dir_ / "b").string(), nullptr));
  for (const std::string& name : soundFileNames()) {
    EXPECT_EQ(readFile(dir_ / "a" / name), readFile(dir_ / "b" / name)) << name;
  }
}

TEST_F(SoundSetTest, ErrorsNameWhatFailed) {
  fs::create_directories(dir_);
  // The unnamed stream closes at the end of the statement, so the file exists before it is used as
  // a folder path.
  std::ofstream(dir_ / "plainfile") << "x";
  std::string error;
  EXPECT_FALSE(writeSoundSet((dir_ / "plainfile").string(), &error));
  EXPECT_NE(error.find("plainfile"), std::string::npos) << error;

  // A folder squatting on one output's name makes that write fail, named.
  fs::create_directories(dir_ / "out" / "star.wav");
  EXPECT_FALSE(writeSoundSet((dir_ / "out").string(), &error));
  EXPECT_NE(error.find("star.wav"), std::string::npos) << error;

  EXPECT_THROW(makeSound("nothing.wav"), std::invalid_argument);
}

}  // namespace
}  // namespace hs::soundgen
