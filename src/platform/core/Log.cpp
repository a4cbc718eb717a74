/*
 * Records a line in the bounded history before output, so contains() finds it even when a sink
 * replaces the console.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace hs {

void Log::write(Level level, const std::string& line) {
  lines_.push_back(line);
  if (lines_.size() > kKept) lines_.pop_front();
  if (sink_) {
    sink_(level, line);
    return;
  }
  if (level == Level::Info) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "%s: %s\n", level == Level::Warning ? "warning" : "error", line.c_str());
  }
}

// Matches a whole line exactly, not part of one.
bool Log::contains(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace hs
