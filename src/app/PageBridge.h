#pragma once
#include <cstdint>

namespace hs {

class Engine;

/// What the web page sees of the running game. The page (and the browser test) reads the
/// state dump through the exported huestick_state(), and hears when the first frame is shown.
/// Outside the browser nothing calls it, but huestick_state() works the same.
class PageBridge {
 public:
  /// The engine the page looks at from now on; null when it goes away.
  static void attach(const Engine* engine);
  /// Called after each frame; tells the page once, after frame 0, that the game is on screen.
  static void frameShown(std::int64_t frame);
  static const Engine* engine() { return engine_; }

 private:
  static inline const Engine* engine_ = nullptr;
};

}  // namespace hs

/// The state dump of the attached engine as JSON text ("null" when none is attached). The
/// text stays valid until the next call.
extern "C" const char* huestick_state();
