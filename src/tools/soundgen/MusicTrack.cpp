#include "tools/soundgen/MusicTrack.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "tools/soundgen/WavFile.h"

namespace hs::soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kEighth = kMusicBeatSamples / 2;
constexpr int kSixteenth = kMusicBeatSamples / 4;

// MIDI note numbers of the pitches the tune uses.
enum Pitch : int {
  E2 = 40, F2 = 41, G2 = 43, A2 = 45, B2 = 47, C3 = 48, D3 = 50, E3 = 52,
  B3 = 59, C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71,
  C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83, C6 = 84, D6 = 86,
};

double hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The loop being drawn. Everything is added modulo its length, so a note struck near the end
// rings on into the beginning, exactly as it will when the player wraps around.
class Loop {
 public:
  Loop() : samples_(static_cast<std::size_t>(kMusicSamples), 0.0) {}

  // One sine partial: a short raised-cosine attack, an exponential decay with time constant
  // `tau` seconds, and (with `hold` > 0) a smooth release starting `hold` seconds in. It stops
  // once it has fallen 60 dB, far below anything heard, after a short fade of its own.
  void partial(long start, double freq, double amp, double tau, double attack, double hold = 0) {
    if (freq >= 0.45 * kMusicRate) return;  // would fold back as a harsh alias
    constexpr double kRelease = 0.08;
    const double end = std::min(6.9 * tau, hold > 0 ? hold + kRelease : 1e9);
    const long count = std::min<long>(static_cast<long>(end * kMusicRate), kMusicSamples);
    const long fadeFrom = count - static_cast<long>(0.01 * kMusicRate);
    for (long i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kMusicRate;
      double env = std::exp(-t / tau);
      if (t < attack) env *= 0.5 - 0.5 * std::cos(kPi * t / attack);
      if (hold > 0 && t > hold) env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - hold) / kRelease));
      if (i > fadeFrom) env *= static_cast<double>(count - i) / (count - fadeFrom);
      at(start + i) += amp * env * std::sin(2 * kPi * freq * t);
    }
  }

  double& at(long i) { return samples_[static_cast<std::size_t>(i % kMusicSamples)]; }
  const std::vector<double>& samples() const { return samples_; }

 private:
  std::vector<double> samples_;
};

// A wooden bar struck softly: the fundamental with the bar's tuned overtones at four and ten
// times it, which die away much faster; higher bars ring shorter.
void marimba(Loop& loop, long start, int midi, double amp) {
  const double f = hz(midi);
  const double tau = std::clamp(0.5 * std::sqrt(hz(C5) / f), 0.2, 0.6);
  loop.partial(start, f, amp, tau, 0.002);
  loop.partial(start, 4 * f, amp * 0.2, tau / 4, 0.001);
  loop.partial(start, 10 * f, amp * 0.04, tau / 12, 0.0008);
}

// A round, soft bass: a few low harmonics so a small speaker still suggests the line.
void bass(Loop& loop, long start, int midi, double amp, long length) {
  const double f = hz(midi);
  const double hold = static_cast<double>(length) / kMusicRate - 0.05;
  loop.partial(start, f, amp, 0.9, 0.012, hold);
  loop.partial(start, 2 * f, amp * 0.35, 0.6, 0.012, hold);
  loop.partial(start, 3 * f, amp * 0.1, 0.4, 0.012, hold);
}

struct Note {
  int midi;
  int eighths;
};

// The tune, two to five notes a bar, each bar eight eighths: a phrase, its answer, a
// bridge, and a close that ends on the dominant so the loop falls back into the first bar.
const std::vector<Note> kMelody[kMusicBars] = {
    {{E5, 2}, {G5, 1}, {E5, 1}, {D5, 2}, {C5, 2}},
    {{A4, 2}, {C5, 1}, {E5, 1}, {A5, 3}, {G5, 1}},
    {{F5, 2}, {E5, 1}, {D5, 1}, {C5, 2}, {A4, 2}},
    {{G4, 2}, {B4, 1}, {D5, 1}, {G5, 4}},
    {{E5, 2}, {G5, 1}, {E5, 1}, {D5, 2}, {C5, 2}},
    {{A4, 2}, {C5, 1}, {E5, 1}, {A5, 2}, {C6, 2}},
    {{A5, 2}, {G5, 2}, {F5, 1}, {E5, 1}, {D5, 2}},
    {{C5, 2}, {E5, 1}, {G5, 1}, {C6, 4}},
    {{A5, 2}, {G5, 1}, {F5, 1}, {C5, 2}, {F5, 2}},
    {{G5, 2}, {F5, 1}, {E5, 1}, {D5, 2}, {B4, 2}},
    {{E5, 2}, {G5, 1}, {B5, 1}, {G5, 2}, {E5, 2}},
    {{A5, 3}, {G5, 1}, {E5, 2}, {C5, 2}},
    {{F5, 2}, {A5, 1}, {C6, 1}, {A5, 2}, {F5, 2}},
    {{G5, 2}, {B5, 1}, {D6, 1}, {B5, 2}, {G5, 2}},
    {{E5, 2}, {D5, 1}, {C5, 1}, {G4, 2}, {C5, 2}},
    {{D5, 2}, {E5, 1}, {D5, 1}, {B4, 2}, {G4, 2}},
};

// The harmony of each half bar: C Am F G | C Am F-G C | F G Em Am | F G C G.
struct Chord {
  int root;             // bass
  int fifth;            // bass
  int low, mid, high;   // broken-chord voicing, kept below the tune
};
const Chord kC{C3, G2, C4, E4, G4}, kAm{A2, E3, C4, E4, A4}, kF{F2, C3, C4, F4, A4},
    kG{G2, D3, B3, D4, G4}, kEm{E2, B2, B3, E4, G4};
const Chord kHarmony[kMusicBars][2] = {
    {kC, kC},   {kAm, kAm}, {kF, kF},   {kG, kG},  {kC, kC},  {kAm, kAm}, {kF, kG},  {kC, kC},
    {kF, kF},   {kG, kG},   {kEm, kEm}, {kAm, kAm}, {kF, kF}, {kG, kG},   {kC, kC},  {kG, kG},
};

void drawMelody(Loop& loop) {
  for (int bar = 0; bar < kMusicBars; ++bar) {
    long at = static_cast<long>(bar) * kMusicBeatsPerBar * kMusicBeatSamples;
    for (const Note& n : kMelody[bar]) {
      const double amp = at % (kMusicBeatsPerBar * kMusicBeatSamples) == 0 ? 1.0 : 0.85;
      marimba(loop, at, n.midi, amp);
      // Long notes are rolled, as a marimba player sustains them: softer repeated strikes.
      if (n.eighths >= 3)
        for (long r = kEighth; r < n.eighths * kEighth; r += kSixteenth)
          marimba(loop, at + r, n.midi, amp * 0.4);
      at += n.eighths * kEighth;
    }
  }
}

void drawAccompaniment(Loop& loop) {
  for (int bar = 0; bar < kMusicBars; ++bar) {
    const long barStart = static_cast<long>(bar) * kMusicBeatsPerBar * kMusicBeatSamples;
    for (int half = 0; half < 2; ++half) {
      const Chord& c = kHarmony[bar][half];
      const long at = barStart + half * 2 * kMusicBeatSamples;
      // Root then fifth, a beat each: a gentle, walking pulse.
      bass(loop, at, c.root, 0.55, kMusicBeatSamples);
      bass(loop, at + kMusicBeatSamples, c.fifth, 0.4, kMusicBeatSamples);
      // Low - middle - high - middle in eighths.
      const int tones[4] = {c.low, c.mid, c.high, c.mid};
      for (int e = 0; e < 4; ++e) marimba(loop, at + e * kEighth, tones[e], e == 0 ? 0.3 : 0.24);
    }
  }
}

}  // namespace

std::vector<int16_t> makeMusicTrack() {
  Loop loop;
  drawMelody(loop);
  drawAccompaniment(loop);
  double peak = 0;
  for (double s : loop.samples()) peak = std::max(peak, std::fabs(s));
  const double k = peak > 0 ? std::pow(10.0, kMusicPeakDb / 20.0) / peak : 0.0;
  std::vector<int16_t> pcm(loop.samples().size());
  for (std::size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::clamp<long>(std::lround(loop.samples()[i] * k * 32767.0),
                                                   -32768, 32767));
  return pcm;
}

bool writeMusicTrack(const std::string& outDir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec || !std::filesystem::is_directory(outDir, ec)) {
    if (error) *error = "cannot create folder '" + outDir + "'";
    return false;
  }
  const std::string path = (std::filesystem::path(outDir) / kMusicFileName).string();
  return writeWavMono16(path, makeMusicTrack(), kMusicRate, error);
}

}  // namespace hs::soundgen
