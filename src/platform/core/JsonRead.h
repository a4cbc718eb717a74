#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hs {

/// Bounds on a JSON text read from a file: the game's own files are far below both, and a
/// hostile one must not exhaust the stack (every walk over a value recurses) or memory.
struct JsonLimits {
  std::size_t maxBytes = 16u << 20;
  int maxDepth = 64;  ///< arrays and objects nested inside one another
};

/// The one way the game turns JSON text into values. Refuses a text longer than
/// `limits.maxBytes` or nested deeper than `limits.maxDepth` before parsing it. On failure
/// returns false and sets `*error` (if given) to one line starting with `name` (unless it is
/// empty) and ": ": what is wrong,
/// the line and column, and a short excerpt of the text there, never more than a few dozen
/// characters of it. `Json` is nlohmann::json or nlohmann::ordered_json.
template <class Json>
bool parseJson(std::string_view text, const std::string& name, const JsonLimits& limits, Json* out,
               std::string* error);

/// Reads a whole file of at most `maxBytes` bytes into `*text` (reading stops past the cap, so
/// /dev/zero or a huge file costs nothing). False with "<path>: cannot read ..." or
/// "<path>: larger than N bytes" in `*error`.
bool readTextFile(const std::string& path, std::size_t maxBytes, std::string* text,
                  std::string* error);

/// readTextFile, then parseJson; messages name `name` (the path as the user knows it).
template <class Json>
bool readJsonFile(const std::string& path, const std::string& name, const JsonLimits& limits,
                  Json* out, std::string* error);

/// A value as compact JSON for a message, cut to `maxChars` (with "..." at the end): builds
/// only as much text as it shows, whatever the size of the value.
std::string jsonExcerpt(const nlohmann::json& value, std::size_t maxChars = 40);
std::string jsonExcerpt(const nlohmann::ordered_json& value, std::size_t maxChars = 40);

/// Up to `maxChars` characters of `text` from byte `at` on, control characters shown as
/// spaces, for quoting bad input in a message.
std::string textExcerpt(std::string_view text, std::size_t at, std::size_t maxChars = 30);

}  // namespace hs
