/*
 * Carries a value linearly between ranges; scale(0, 10, 0, 100, 5) gives 50.
 */
#include "common/Remap.h"

namespace hs {

float scale(float OldMin, float OldMax, float NewMin, float NewMax, float OldValue) {
  return (NewMax - NewMin) * (OldValue - OldMin) / (OldMax - OldMin) + NewMin;
}

}  // namespace hs
