#include "app/PageBridge.h"

#include <string>

#include "platform/Engine.h"
#include "platform/StateDump.h"
#include "platform/input/InputSystem.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
// Keeps the linker from dropping a function that no C++ code calls.
#define HUESTICK_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define HUESTICK_EXPORT
#endif

namespace hs {

void PageBridge::attach(Engine* engine) { engine_ = engine; }

void PageBridge::frameShown(std::int64_t frame) {
  if (frame != 0) return;
#if defined(__EMSCRIPTEN__)
  // The hook is optional: a page that defines none is simply not told.
  EM_ASM({
    if (Module['huestickFrameShown']) Module['huestickFrameShown']();
  });
#endif
}

}  // namespace hs

extern "C" HUESTICK_EXPORT const char* huestick_state() {
  // Static because the returned pointer points into it; a local string would be gone on return.
  static std::string text;
  const hs::Engine* engine = hs::PageBridge::engine();
  // Replacing bad UTF-8 keeps one odd object name from breaking the whole dump.
  text = engine ? hs::dumpState(*engine).dump(-1, ' ', false,
                                               nlohmann::json::error_handler_t::replace)
                : "null";
  return text.c_str();
}

extern "C" HUESTICK_EXPORT void huestick_touch_cancel(double identifier) {
  // SDL numbers a browser touch by its identifier.
  if (hs::Engine* engine = hs::PageBridge::engine())
    engine->inputSystem().cancelWindowFinger(static_cast<std::int64_t>(identifier));
}
