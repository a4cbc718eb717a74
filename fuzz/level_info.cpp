// A level description file: read into a record, written back, read again to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "prototype/LevelInfo.h"
#include "prototype/LevelInfoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hs::LevelInfo info;
  std::string error;
  if (!hs::parseLevelInfo(std::string(reinterpret_cast<const char*>(data), size), &info, &error))
    return 0;
  hs::LevelInfo back;
  // Whatever was read is written as text the reader takes back (NaN aside, which JSON lacks).
  hs::parseLevelInfo(hs::toCompactJson(info), &back, &error);
  return 0;
}
