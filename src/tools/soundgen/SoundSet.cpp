#include "tools/soundgen/SoundSet.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "tools/soundgen/WavFile.h"

namespace hs::soundgen {

namespace {

using W = Wave;
using N = NoiseFilter;

struct Recipe {
  const char* file;
  double seconds;
  double peakDb;
  void (*draw)(SoundBuffer&);
};

// A body meeting the floor: a sine falling an octave and a half under a puff of dull noise.
void landing(SoundBuffer& b) {
  b.addTone(W::Sine, 0, 0.22, 140, 48, 1.0f, {0.003, 0, 0.06});
  b.addNoise(N::LowPass, 0, 0.08, 900, 250, 0.6f, {0.001, 0, 0.02}, 11);
}

void jump(SoundBuffer& b) {
  b.addTone(W::Triangle, 0, 0.14, 320, 760, 0.9f, {0.004, 0.02, 0.05});
  b.addTone(W::Sine, 0, 0.14, 640, 1520, 0.25f, {0.004, 0.01, 0.04});
}

// E6 then B6 with soft upper partials, the second ringing out.
void star(SoundBuffer& b) {
  const double notes[2][2] = {{0.0, 1318.5}, {0.09, 1975.5}};
  for (const auto& n : notes) {
    b.addTone(W::Sine, n[0], 0.4, n[1], n[1], 0.7f, {0.004, 0, 0.12});
    b.addTone(W::Sine, n[0], 0.3, n[1] * 2, n[1] * 2, 0.18f, {0.004, 0, 0.06});
    b.addTone(W::Sine, n[0], 0.2, n[1] * 3, n[1] * 3, 0.06f, {0.004, 0, 0.03});
  }
}

// Two steps differ in seed, brightness and thump, so alternating them does not drone.
void step(SoundBuffer& b, uint32_t seed, double cutoff, double thump) {
  b.addNoise(N::LowPass, 0, 0.07, cutoff, cutoff * 0.5, 1.0f, {0.002, 0.005, 0.018}, seed);
  b.addTone(W::Sine, 0, 0.06, thump, thump * 0.7, 0.5f, {0.002, 0, 0.02});
}
void step1(SoundBuffer& b) { step(b, 21, 1300, 95); }
void step2(SoundBuffer& b) { step(b, 22, 1600, 110); }

// A falling "bloop" ending in a small landing.
void drop(SoundBuffer& b) {
  b.addTone(W::Sine, 0, 0.24, 720, 180, 0.9f, {0.005, 0.05, 0.08});
  b.addTone(W::Triangle, 0, 0.24, 1440, 360, 0.15f, {0.005, 0.03, 0.05});
  b.addNoise(N::LowPass, 0.2, 0.08, 700, 200, 0.4f, {0.001, 0, 0.02}, 31);
}

// Pulled off something tacky: a very quick downward chirp with a tiny click on top.
void stick(SoundBuffer& b) {
  b.addTone(W::Sine, 0, 0.07, 1100, 260, 1.0f, {0.001, 0.005, 0.02});
  b.addNoise(N::BandPass, 0, 0.02, 3000, 1500, 0.35f, {0.0005, 0, 0.005}, 41);
}

// Air rushing past: band-passed noise gliding up then settling, swelling in the middle.
void swoosh(SoundBuffer& b) {
  b.addNoise(N::BandPass, 0, 0.22, 350, 2600, 0.7f, {0.16, 0, 0.05}, 51);
  b.addNoise(N::BandPass, 0.2, 0.2, 2600, 900, 0.7f, {0.005, 0, 0.07}, 52);
}

// Two low soft-square buzzes: unmistakably "no", but not harsh.
void errorBuzz(SoundBuffer& b) {
  for (double start : {0.0, 0.17}) {
    b.addTone(W::Buzz, start, 0.13, 118, 112, 0.8f, {0.006, 0.07, 0.05});
  }
}

// Wooden slide: low-passed noise with a faint rumble; out opens upward, in closes with a knock.
void drawerOut(SoundBuffer& b) {
  b.addNoise(N::LowPass, 0, 0.3, 300, 1400, 0.9f, {0.05, 0.15, 0.06}, 61);
  b.addTone(W::Triangle, 0, 0.3, 70, 85, 0.2f, {0.05, 0.15, 0.06});
}
void drawerIn(SoundBuffer& b) {
  b.addNoise(N::LowPass, 0, 0.26, 1400, 300, 0.9f, {0.03, 0.15, 0.06}, 62);
  b.addTone(W::Triangle, 0, 0.26, 85, 70, 0.2f, {0.03, 0.15, 0.06});
  b.addTone(W::Sine, 0.24, 0.1, 160, 90, 0.7f, {0.002, 0, 0.025});
}

// The jump's blip backwards: falling, swelling in and cut short.
void undo(SoundBuffer& b) {
  b.addTone(W::Triangle, 0, 0.15, 760, 320, 0.9f, {0.11, 0.02, 0.01});
  b.addTone(W::Sine, 0, 0.15, 1520, 640, 0.2f, {0.11, 0.02, 0.01});
}

void click(SoundBuffer& b) {
  // Starts after the edge fade, which would otherwise swallow most of so short a sound.
  b.addTone(W::Sine, 0.005, 0.03, 2200, 1800, 1.0f, {0.0005, 0, 0.006});
  b.addNoise(N::BandPass, 0.005, 0.01, 4000, 4000, 0.3f, {0.0003, 0, 0.002}, 71);
}

// C6, E6, G6 and C7 rising and ringing together: the level is done.
void chime(SoundBuffer& b) {
  const double notes[4][2] = {{0.0, 1046.5}, {0.07, 1318.5}, {0.14, 1568.0}, {0.21, 2093.0}};
  for (const auto& n : notes) {
    b.addTone(W::Sine, n[0], 0.57 - n[0], n[1], n[1], 0.6f, {0.004, 0, 0.3});
    b.addTone(W::Sine, n[0], 0.3, n[1] * 2, n[1] * 2, 0.12f, {0.004, 0, 0.12});
  }
}

// A muffled double knock on wood: closed, gently.
void locked(SoundBuffer& b) {
  for (double start : {0.0, 0.09}) {
    b.addTone(W::Sine, start, 0.07, 260, 180, 0.9f, {0.002, 0, 0.03});
    b.addNoise(N::LowPass, start, 0.03, 800, 400, 0.3f, {0.001, 0, 0.01}, 81);
  }
}

// File, buffer length (s), peak (dBFS), what draws it.
const Recipe kRecipes[] = {
    {"landing.wav", 0.25, -6.0, landing},
    {"jump.wav", 0.16, -6.0, jump},
    {"star.wav", 0.52, -6.0, star},
    {"step1.wav", 0.09, -10.0, step1},
    {"step2.wav", 0.09, -10.0, step2},
    {"drop.wav", 0.3, -6.0, drop},
    {"stick.wav", 0.09, -7.0, stick},
    {"swoosh.wav", 0.42, -6.0, swoosh},
    {"error.wav", 0.32, -10.0, errorBuzz},
    {"drawer_out.wav", 0.32, -8.0, drawerOut},
    {"drawer_in.wav", 0.36, -8.0, drawerIn},
    {"undo.wav", 0.17, -6.0, undo},
    {"click.wav", 0.045, -8.0, click},
    {"chime.wav", 0.58, -8.0, chime},
    {"locked.wav", 0.18, -11.0, locked},
};

}  // namespace

const std::vector<std::string>& soundFileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Recipe& r : kRecipes) n.emplace_back(r.file);
    return n;
  }();
  return names;
}

SoundBuffer makeSound(const std::string& fileName) {
  for (const Recipe& r : kRecipes) {
    if (fileName != r.file) continue;
    SoundBuffer b(r.seconds, kSoundRate);
    r.draw(b);
    // Fade first, so the peak is set on what is actually written.
    b.fade(kEdgeFade);
    b.normalize(r.peakDb);
    return b;
  }
  throw std::invalid_argument("no sound named '" + fileName + "'");
}

bool writeSoundSet(const std::string& outDir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec || !std::filesystem::is_directory(outDir, ec)) {
    if (error) *error = "cannot create folder '" + outDir + "'";
    return false;
  }
  for (const Recipe& r : kRecipes) {
    const std::string path = (std::filesystem::path(outDir) / r.file).string();
    if (!writeWavMono16(path, makeSound(r.file).toPcm16(), kSoundRate, error)) return false;
  }
  return true;
}

}  // namespace hs::soundgen
