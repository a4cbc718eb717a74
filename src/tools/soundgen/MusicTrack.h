#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hs::soundgen {

/// Sample rate of the music track, Hz: half the effects' rate keeps a long track small.
constexpr int kMusicRate = 22050;
/// Tempo, beats per minute; with kMusicRate a beat is a whole number of samples.
constexpr int kMusicBpm = 105;
constexpr int kMusicBeatsPerBar = 4;
constexpr int kMusicBars = 16;
/// Samples in one beat (12600).
constexpr int kMusicBeatSamples = kMusicRate * 60 / kMusicBpm;
/// Samples in the whole loop (806400, about 36.6 s).
constexpr int kMusicSamples = kMusicBars * kMusicBeatsPerBar * kMusicBeatSamples;
/// Loudest peak of the track, dBFS: as loud as the loudest effect, the source's volume
/// sets the mix.
constexpr double kMusicPeakDb = -6.0;
/// File name of the track in the music folder.
constexpr const char* kMusicFileName = "theme.wav";

/// The game's one music track: a calm C-major marimba tune over a bass line and a soft
/// broken-chord accompaniment, 16 bars at 105 bpm, mono at kMusicRate. It is a seamless
/// loop: every note that rings past the end is folded onto the start, so the last sample
/// runs into the first as any two neighbours do (no fades at the ends). Same samples on
/// every run.
std::vector<int16_t> makeMusicTrack();

/// Writes makeMusicTrack() as `outDir`/kMusicFileName (the folder is created if missing).
/// False with `*error` (may be null) naming the folder or file that could not be written.
bool writeMusicTrack(const std::string& outDir, std::string* error);

}  // namespace hs::soundgen
