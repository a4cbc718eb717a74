/*
 * Loads JSON text under size and depth bounds and turns a failure into a short message.
 * readJsonFile passes the bytes from readTextFile to parseJson, which checks length, then nesting,
 * and only then lets the library build a value. Failures come back as false plus an optional
 * message, and the output is written only on success. Positions stay byte offsets until a message
 * needs a line and column.
 */
#include "platform/core/JsonRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hs {

namespace {

struct Place {
  std::size_t line = 1, column = 1;
};

Place placeOf(std::string_view text, std::size_t at) {
  Place p;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

std::string where(std::string_view text, std::size_t at) {
  const Place p = placeOf(text, at);
  std::string s = " at line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
  const std::string near = textExcerpt(text, at);
  if (!near.empty()) s += " (near \"" + near + "\")";
  return s;
}

// Where the text first nests deeper than `maxDepth`, or npos. Strings are skipped, so
// brackets inside them do not count; the parser reports any other fault afterwards.
std::size_t tooDeepAt(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, "[[[" returns offset 2, the third bracket.
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

// The library's message without its "[json.exception...] " tag, its own position (ours is
// given instead) and its "last read" token, which can be a whole long string.
std::string reasonOf(const std::exception& e) {
  std::string m = e.what();
  if (m.rfind("[json.exception", 0) == 0) {
    const std::size_t close = m.find("] ");
    if (close != std::string::npos) m.erase(0, close + 2);
  }
  if (m.rfind("parse error", 0) == 0) {
    const std::size_t colon = m.find(": ");
    if (colon != std::string::npos) m.erase(0, colon + 2);
  }
  const std::size_t last = m.find("; last read");
  if (last != std::string::npos) m.erase(last);
  if (m.size() > 100) m = m.substr(0, 97) + "...";
  return m;
}

// Appends compact JSON until `out` passes `budget`, checking before each value and element, so a
// huge container costs little. The result may overshoot, and excerpt() trims it.
template <class Json>
void appendExcerpt(const Json& v, std::size_t budget, std::string& out) {
  if (out.size() > budget) return;
  if (v.is_array() || v.is_object()) {
    const bool object = v.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = v.begin(); it != v.end() && out.size() <= budget; ++it) {
      if (!first) out += ',';
      first = false;
      if (object) {
        // As a string value, the key goes through the string branch, which quotes and escapes it.
        appendExcerpt(Json(it.key().substr(0, budget)), budget, out);
        out += ':';
      }
      appendExcerpt(*it, budget, out);
    }
    out += object ? '}' : ']';
  } else if (v.is_string()) {
    // Only the start of a long string is ever shown.
    const Json head(v.template get_ref<const std::string&>().substr(0, budget + 1));
    // The cut can split a UTF-8 sequence, and dump() throws on invalid UTF-8 by default; replacing
    // the bad bytes avoids that.
    out += head.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else {
    out += v.dump();
  }
}

template <class Json>
std::string excerpt(const Json& v, std::size_t maxChars) {
  std::string out;
  appendExcerpt(v, maxChars, out);
  // For 40, the first 37 bytes and the dots remain; for 3 or less, just the dots.
  if (out.size() > maxChars) out = out.substr(0, maxChars > 3 ? maxChars - 3 : 0) + "...";
  return out;
}

}  // namespace

// An offset at or past the end yields an empty string, on which where() and parseJson leave out
// the "near" part.
std::string textExcerpt(std::string_view text, std::size_t at, std::size_t maxChars) {
  if (at >= text.size()) return {};
  std::string s(text.substr(at, maxChars));
  // The cast matters where char is signed: bytes from 0x80 up would be negative, count as below
  // 0x20 and blank out UTF-8 text.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = ' ';
  if (at + maxChars < text.size()) s += "...";
  return s;
}

std::string jsonExcerpt(const nlohmann::json& value, std::size_t maxChars) {
  return excerpt(value, maxChars);
}

std::string jsonExcerpt(const nlohmann::ordered_json& value, std::size_t maxChars) {
  return excerpt(value, maxChars);
}

template <class Json>
bool parseJson(std::string_view text, const std::string& name, const JsonLimits& limits, Json* out,
               std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = name.empty() ? why : name + ": " + why;
    return false;
  };
  if (text.size() > limits.maxBytes)
    return fail("larger than " + std::to_string(limits.maxBytes) + " bytes");
  if (const std::size_t at = tooDeepAt(text, limits.maxDepth); at != std::string_view::npos)
    return fail("not valid JSON: nested deeper than " + std::to_string(limits.maxDepth) + " levels" +
                where(text, at));
  try {
    *out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    // `byte` counts from 1 and points at the last character read.
    const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
    std::string near = textExcerpt(text, at);
    const Place p = placeOf(text, at);
    return fail("not valid JSON: parse error at line " + std::to_string(p.line) + ", column " +
                std::to_string(p.column) + ": " + reasonOf(e) +
                (near.empty() ? std::string() : " (near \"" + near + "\")"));
  } catch (const nlohmann::json::exception& e) {
    return fail("not valid JSON: " + reasonOf(e));
  }
}

bool readTextFile(const std::string& path, std::size_t maxBytes, std::string* text,
                  std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    if (error) *error = path + ": cannot read (" + std::strerror(errno) + ")";
    return false;
  }
  std::string data;
  char buffer[1 << 16];
  bool tooBig = false;
  while (true) {
    // Zero means either end of file or a read error; ferror() after the loop tells them apart.
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    if (n == 0) break;
    // Checked before appending, so `data` never holds more than `maxBytes`; a file of exactly that
    // size passes.
    if (data.size() + n > maxBytes) {
      tooBig = true;
      break;
    }
    data.append(buffer, n);
  }
  const bool failed = std::ferror(f) != 0;
  // Saved first because fclose() may overwrite errno.
  const int readErrno = errno;
  std::fclose(f);
  if (tooBig) {
    if (error) *error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  if (failed) {
    if (error) *error = path + ": cannot read (" + std::strerror(readErrno) + ")";
    return false;
  }
  *text = std::move(data);
  return true;
}

template <class Json>
bool readJsonFile(const std::string& path, const std::string& name, const JsonLimits& limits,
                  Json* out, std::string* error) {
  std::string text, why;
  // Each readTextFile message starts with `path`, so cutting that many characters leaves the
  // reason: "/a/b.json: larger than 10 bytes" becomes "b.json: larger than 10 bytes" for the name
  // "b.json".
  if (!readTextFile(path, limits.maxBytes, &text, &why)) {
    // The message names the file as the caller knows it, not the full path.
    if (error) *error = name + why.substr(path.size());
    return false;
  }
  return parseJson(text, name, limits, out, error);
}

// The template bodies live in this file, so another Json type needs its own instantiation here to
// link.
template bool parseJson(std::string_view, const std::string&, const JsonLimits&, nlohmann::json*,
                        std::string*);
template bool parseJson(std::string_view, const std::string&, const JsonLimits&,
                        nlohmann::ordered_json*, std::string*);
template bool readJsonFile(const std::string&, const std::string&, const JsonLimits&,
                           nlohmann::json*, std::string*);
template bool readJsonFile(const std::string&, const std::string&, const JsonLimits&,
                           nlohmann::ordered_json*, std::string*);

}  // namespace hs
