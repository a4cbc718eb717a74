/*
 * Gives fuzz targets real files to read: the first call makes one temporary folder, and
 * writeInput() overwrites the same name there on each input, so files do not pile up.
 */
#include "FuzzFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace hs::fuzz {

namespace {
struct Scratch {
  std::string path;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "huestick-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

const std::string& scratchFolder() {
  static Scratch scratch;
  return scratch.path;
}

std::string writeInput(const std::string& name, const uint8_t* data, std::size_t size) {
  const std::string path = scratchFolder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

const char* assetsFolder() { return HUESTICK_FUZZ_ASSETS; }

}  // namespace hs::fuzz
