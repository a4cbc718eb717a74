#pragma once
#include <string>

#include "platform/core/Math.h"

namespace hs {

/// "#RRGGBBAA", each channel rounded to its byte.
std::string colourText(Color c);

/// Reads "#RRGGBB" or "#RRGGBBAA" (hex digits in either case) as 8-bit channels / 255, the way
/// scene files give colours; false for anything else.
bool parseColourText(const std::string& text, Color* out);

}  // namespace hs
