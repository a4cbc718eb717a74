#pragma once
// The text form of a LevelInfo, as a level's "info.json" holds it. Pure functions, so the
// format is testable without files; LevelEditor does the file work.
//
// Writing: one line of compact JSON (no spaces, no line breaks), keys in the record's
// declaration order ("numberOfPlayers", "positions_player", "positions_stars", "colors"),
// points as {"x":..,"y":..}, colours as {"r":..,"g":..,"b":..,"a":..}, empty lists as [].
// The text is ASCII only. Numbers are written as formatShortestFloat() says.
//
// Reading (parseLevelInfo) accepts every text the writer makes and gives back the same record,
// so write -> read -> write is byte-identical. Beyond that:
//  - an absent key keeps the default of a new record (0, an empty list; a point without "x"
//    or "y" has 0 there; a colour without a channel has 1 there, as a new Color does);
//  - a key the record does not have is ignored, at any depth;
//  - text that is not JSON, a top level that is not an object, a value of the wrong type
//    (for instance "numberOfPlayers":"2", a point that is not an object), an integer that is
//    not whole or out of 32-bit range, and a number beyond single precision are errors: the
//    message names the key ("positions_stars[1].y: expected a number, got string") and the
//    output record is left unchanged.
#include <string>

#include "prototype/LevelInfo.h"

namespace hs {

/// The record as one line of compact JSON (see above). Never fails; a NaN or infinite float
/// (which JSON cannot hold) is written as null, which parseLevelInfo then refuses.
std::string toCompactJson(const LevelInfo& info);

/// Parses `text` into a new record and, on success, replaces `*out` with it and returns true.
/// On failure returns false, leaves `*out` unchanged and, when `error` is not null, stores one
/// line there that names the offending key (or the position of a syntax error).
bool parseLevelInfo(const std::string& text, LevelInfo* out, std::string* error);

/// A float as the file writes it, independent of the C locale:
///  - the fewest significant digits (1 to 9) that read back, through the JSON reader, as
///    exactly the same single-precision value; -0 keeps its sign;
///  - plain decimal for magnitudes from 1e-6 up to below 1e21, with ".0" added to whole
///    numbers: 3 -> "3.0", -2 -> "-2.0", 0.1f -> "0.1", 0.000123f -> "0.000123",
///    16777216 -> "16777216.0";
///  - otherwise a mantissa and a signed exponent: 1e-7f -> "1e-7", 1.5e-7f -> "1.5e-7",
///    FLT_MAX -> "3.4028235e+38";
///  - NaN and infinities as "null".
std::string formatShortestFloat(float value);

}  // namespace hs
