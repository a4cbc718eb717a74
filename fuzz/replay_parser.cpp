// Replay text: parsed, and fed frame by frame into an input collector.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input/InputCollector.h"
#include "platform/input/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hs::ReplayPlayer player;
  std::string error;
  if (!player.load(std::string(reinterpret_cast<const char*>(data), size), &error)) return 0;
  hs::InputCollector collector;
  const auto& events = player.events();
  const std::int64_t last = events.empty() ? 0 : events.back().frame;
  // A replay may name a frame far ahead; feeding the first few hundred frames is enough.
  for (std::int64_t frame = 0; frame <= last && frame < 300; ++frame) {
    player.feed(collector.frame(), collector, {});
    collector.beginFrame();
  }
  return 0;
}
