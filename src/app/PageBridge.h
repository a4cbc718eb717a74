#pragma once
#include <cstdint>

namespace hs {

class Engine;

/// What the web page sees of the running game. The page (and the browser test) reads the
/// state dump through the exported huestick_state(), hears when the first frame is shown,
/// and tells of touches the browser cancelled through huestick_touch_cancel(). Outside the
/// browser nothing calls it, but both exports work the same.
class PageBridge {
 public:
  /// The engine the page looks at from now on; null when it goes away.
  static void attach(Engine* engine);
  /// Called after each frame; tells the page once, after frame 0, that the game is on screen.
  static void frameShown(std::int64_t frame);
  static Engine* engine() { return engine_; }

 private:
  static inline Engine* engine_ = nullptr;
};

}  // namespace hs

/// The state dump of the attached engine as JSON text ("null" when none is attached). The
/// text stays valid until the next call.
extern "C" const char* huestick_state();
/// The browser cancelled the touch whose identifier is `identifier` (a touchcancel): the
/// finger is cancelled, not lifted, so what it held is not laid down.
extern "C" void huestick_touch_cancel(double identifier);
