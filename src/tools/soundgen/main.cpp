// huestick_soundgen OUTDIR [MUSICDIR]: writes the game's sound effects as WAV files into
// OUTDIR and, given MUSICDIR, the music track into it.
#include <cstdio>
#include <string>

#include "tools/soundgen/MusicTrack.h"
#include "tools/soundgen/SoundSet.h"

// Exits with 2 after printing usage, 1 when a folder or file cannot be written, and 0 on success.
int main(int argc, char** argv) {
  // The count is tested first, so argv[1] is read only when it exists.
  if (argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr,
                 "usage: %s OUTDIR [MUSICDIR]\n  writes the game's sound effects (16-bit mono %d Hz WAV)"
                 "\n  and, given MUSICDIR, the music track %s (16-bit mono %d Hz WAV)\n",
                 argv[0], hs::soundgen::kSoundRate, hs::soundgen::kMusicFileName,
                 hs::soundgen::kMusicRate);
    return 2;
  }
  std::string error;
  // Effects come before music, so a failure here leaves the music unwritten; effect files already
  // finished stay on disk.
  if (!hs::soundgen::writeSoundSet(argv[1], &error)) {
    std::fprintf(stderr, "huestick_soundgen: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %zu sounds to %s\n", hs::soundgen::soundFileNames().size(), argv[1]);
  if (argc == 3) {
    if (!hs::soundgen::writeMusicTrack(argv[2], &error)) {
      std::fprintf(stderr, "huestick_soundgen: %s\n", error.c_str());
      return 1;
    }
    std::printf("wrote %s to %s\n", hs::soundgen::kMusicFileName, argv[2]);
  }
  return 0;
}
