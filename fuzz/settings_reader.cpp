// A settings file as found on disk: read, reported, set aside or rewritten, then written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "platform/storage/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = hs::fuzz::writeInput("settings.json", data, size);
  hs::Settings settings(path);
  settings.setErrorSink({});
  settings.load(nullptr);
  settings.setInt("lvl0", 1);
  hs::Settings again(path);
  again.setErrorSink({});
  // What the store wrote must read back clean.
  if (!again.load(nullptr) || again.all() != settings.all()) __builtin_trap();
  return 0;
}
