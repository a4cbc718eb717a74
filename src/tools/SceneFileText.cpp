/*
 * Locates the byte range of each item in the top-level "objects" array by stepping over the text,
 * then splices new entries into those ranges and copies the bytes between them untouched. The
 * constructor does the only scan, and the line lookup and the replacement work from the ranges it
 * leaves. The static writers need no instance; they share one compact form, and replaced entries
 * are written with them.
 */
#include "tools/SceneFileText.h"

#include <algorithm>
#include <string_view>

namespace hs {

namespace {

// A minimal reader over text already known to be valid JSON: it only needs to step over
// values, so it never judges them.
struct Scanner {
  // A reference, so the text must outlive the scanner.
  const std::string& s;
  std::size_t i = 0;

  void space() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  }
  // Skips white space and looks at the next character without consuming it; the caller steps over
  // it. Some calls ignore the result and want only the skipping.
  bool at(char c) {
    space();
    return i < s.size() && s[i] == c;
  }
  // Expects i on the opening quote and leaves it past the closing one. A backslash is taken
  // together with the character after it, so an escaped quote does not end the string. Escapes
  // stay as written.
  std::string string() {
    std::string out;
    ++i;  // opening quote
    while (i < s.size() && s[i] != '"') {
      if (s[i] == '\\') out += s[i++];
      if (i < s.size()) out += s[i++];
    }
    ++i;  // closing quote
    return out;
  }
  // Stops right behind the value, before any white space or comma, which gives the spans their
  // exact ends.
  void value() {
    space();
    if (i >= s.size()) return;
    if (s[i] == '"') {
      string();
    } else if (s[i] == '{' || s[i] == '[') {
      const char close = s[i] == '{' ? '}' : ']';
      ++i;
      while (!at(close) && i < s.size()) {
        if (close == '}') {
          space();
          string();
          at(':');
          ++i;
        }
        value();
        if (at(',')) ++i;
      }
      ++i;
    } else {
      while (i < s.size() && std::string_view(",]} \t\r\n").find(s[i]) == std::string_view::npos) ++i;
    }
  }
};

void appendCompact(const SceneFileText::Json& v, std::string& out) {
  if (v.is_object()) {
    if (v.empty()) {
      out += "{}";
      return;
    }
    out += '{';
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      // Wrapping the key in a Json value lets the library quote and escape it.
      out += SceneFileText::Json(it.key()).dump();
      out += ": ";
      appendCompact(it.value(), out);
    }
    out += '}';
  } else if (v.is_array()) {
    if (v.empty()) {
      out += "[]";
      return;
    }
    out += '[';
    for (std::size_t k = 0; k < v.size(); ++k) {
      if (k) out += ", ";
      appendCompact(v[k], out);
    }
    out += ']';
  } else {
    out += v.dump();
  }
}

}  // namespace

SceneFileText::SceneFileText(std::string text) : text_(std::move(text)) {
  Scanner sc{text_};
  if (!sc.at('{')) return;
  ++sc.i;
  int objectsKeys = 0;
  while (!sc.at('}') && sc.i < text_.size()) {
    sc.space();
    std::string key = sc.string();
    sc.at(':');
    ++sc.i;
    if (key == "objects" && sc.at('[')) {
      ++objectsKeys;
      spans_.clear();
      ++sc.i;
      while (!sc.at(']') && sc.i < text_.size()) {
        // The loop's test has already skipped white space, so this is the entry's first character.
        std::size_t begin = sc.i;
        sc.value();
        spans_.emplace_back(begin, sc.i);
        if (sc.at(',')) ++sc.i;
      }
      ++sc.i;
    } else {
      sc.value();
    }
    if (sc.at(',')) ++sc.i;
  }
  // A second "objects" key would leave the file's meaning to the parser's choice; stay away.
  found_ = objectsKeys == 1;
  if (!found_) spans_.clear();
}

int SceneFileText::entryLine(std::size_t i) const {
  if (!found_ || i >= spans_.size()) return 0;
  return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(spans_[i].first), '\n'));
}

bool SceneFileText::replaceEntries(const std::map<std::size_t, Json>& entries, std::string* out) const {
  if (!found_) return false;
  std::string result;
  std::size_t copied = 0;
  for (const auto& [index, value] : entries) {  // ascending, so spans come in text order
    // Both false returns come before *out is assigned, so a failed call leaves it as it was.
    if (index >= spans_.size()) return false;
    const auto [begin, end] = spans_[index];
    result.append(text_, copied, begin - copied);
    // No line break inside the entry. When none follows at all, npos is larger than any end and
    // the test still holds.
    const bool oneLine = text_.find('\n', begin) >= end;
    if (oneLine) {
      result += compact(value);
    } else {
      // Continue the entry's own indentation on every line after its first.
      std::size_t lineStart = text_.rfind('\n', begin);
      lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
      std::string indent = text_.substr(lineStart, begin - lineStart);
      // An entry that follows other text on its line, as in "objects": [{, has no indentation to
      // continue, so its later lines start from column 0.
      if (indent.find_first_not_of(" \t") != std::string::npos) indent.clear();
      result += pretty(value, indent);
    }
    copied = end;
  }
  result.append(text_, copied, std::string::npos);
  *out = std::move(result);
  return true;
}

std::string SceneFileText::compact(const Json& value) {
  std::string out;
  appendCompact(value, out);
  return out;
}

std::string SceneFileText::pretty(const Json& value, const std::string& indent, std::size_t width) {
  std::string one = compact(value);
  // A 98-character value at indent 4 makes 102 and is split at the default width. The key before a
  // member is not counted. Scalars and empty containers cannot be split, so they stay on one line
  // at any length.
  if (indent.size() + one.size() <= width || value.empty() || !value.is_structured()) return one;
  const std::string inner = indent + "  ";
  std::string out(1, value.is_object() ? '{' : '[');
  bool first = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    out += first ? "\n" : ",\n";
    first = false;
    out += inner;
    // Only an object's iterator has a key; asking for one on an array throws.
    if (value.is_object()) out += Json(it.key()).dump() + ": ";
    out += pretty(it.value(), inner, width);
  }
  out += "\n" + indent + (value.is_object() ? '}' : ']');
  return out;
}

std::string SceneFileText::document(const Json& doc) {
  if (!doc.is_object()) return pretty(doc, "") + "\n";
  std::string out = "{";
  bool first = true;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    out += first ? "\n  " : ",\n  ";
    first = false;
    out += Json(it.key()).dump() + ": ";
    // Entries stay on one line whatever their length, while other members are split by pretty()
    // when too wide. An empty array also goes to pretty(), which writes it as [].
    if (it.key() == "objects" && it.value().is_array() && !it.value().empty()) {
      out += "[";
      for (std::size_t k = 0; k < it.value().size(); ++k)
        out += (k ? ",\n    " : "\n    ") + compact(it.value()[k]);
      out += "\n  ]";
    } else {
      out += pretty(it.value(), "  ");
    }
  }
  return out + "\n}\n";
}

}  // namespace hs
