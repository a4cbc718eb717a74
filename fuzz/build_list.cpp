// The build list (build.json) as found in an assets folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "platform/scene/BuildList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = hs::fuzz::writeInput("build.json", data, size);
  hs::BuildList list;
  std::string error;
  if (list.load(path, &error))
    for (int i = 0; i < list.count(); ++i) list.path(i);
  return 0;
}
