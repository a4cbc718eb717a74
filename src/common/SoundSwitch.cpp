/*
 * Turns the stored sound setting into exactly kOff or kOn.
 */
#include "common/SoundSwitch.h"

#include "common/StoredKeys.h"
#include "platform/storage/Settings.h"

namespace hs {

int32_t SoundSwitch::read(const Settings& settings) {
  // A stored 2 or -1 gives kOn.
  return settings.getInt(stored::kSound, stored::kSoundDefault) == kOff ? kOff : kOn;
}

}  // namespace hs
