// huestick_soundgen OUTDIR: writes the game's sound effects as WAV files into OUTDIR.
#include <cstdio>
#include <string>

#include "tools/soundgen/SoundSet.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: %s OUTDIR\n  writes the game's sound effects (16-bit mono %d Hz WAV)\n",
                 argv[0], hs::soundgen::kSoundRate);
    return 2;
  }
  std::string error;
  if (!hs::soundgen::writeSoundSet(argv[1], &error)) {
    std::fprintf(stderr, "huestick_soundgen: %s\n", error.c_str());
    return 1;
  }
  std::printf("wrote %zu sounds to %s\n", hs::soundgen::soundFileNames().size(), argv[1]);
  return 0;
}
