#pragma once

namespace hs {

/// Linear remap of OldValue from the range OldMin..OldMax onto NewMin..NewMax:
/// (NewMax - NewMin) * (OldValue - OldMin) / (OldMax - OldMin) + NewMin.
/// Not clamped: values outside the old range map outside the new one. OldMin == OldMax
/// divides by zero (infinity or NaN), as the formula says.
float scale(float OldMin, float OldMax, float NewMin, float NewMax, float OldValue);

}  // namespace hs
