#include "platform/input/Haptics.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace hs {

void Haptics::pulse(int ms) {
  if (ms <= 0) return;
  ++pulses_;
  lastMs_ = ms;
#if defined(__EMSCRIPTEN__)
  // Browsers without the call (desktop Safari, iOS) simply stay still.
  EM_ASM({
    if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate($0);
  }, ms);
#endif
}

}  // namespace hs
