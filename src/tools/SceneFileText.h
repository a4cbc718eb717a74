#pragma once
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace hs {

/// The text of a scene file with the place of each top-level entry (the items of "objects"),
/// so that changed entries can be rewritten where they stand and every other byte kept.
class SceneFileText {
 public:
  using Json = nlohmann::ordered_json;

  /// Scans `text`, which must be valid JSON. Entries are found only in the plain shape
  /// {"objects": [...]} with one "objects" key.
  explicit SceneFileText(std::string text);

  const std::string& text() const { return text_; }
  /// Whether every top-level entry was located.
  bool entriesFound() const { return found_; }
  /// Line (from 1) where entry `i` starts; 0 when the entries were not found.
  int entryLine(std::size_t i) const;

  /// The text with the given entries (index -> new value) written in place: an entry that sat
  /// on one line stays on one line, in the compact style of the level files; one that spread
  /// over several lines is written by pretty() at its old indentation. False when
  /// the entries were not found or an index is out of range.
  bool replaceEntries(const std::map<std::size_t, Json>& entries, std::string* out) const;

  /// One-line JSON with ", " and ": " separators, as the level files are written.
  static std::string compact(const Json& value);
  /// `value` on one line when it fits in `width` columns after `indent`, else one member or
  /// item per line, 2 spaces deeper, each written the same way. Lines after the first start
  /// with `indent`.
  static std::string pretty(const Json& value, const std::string& indent, std::size_t width = 100);
  /// A whole scene document in the level files' layout: 2-space indentation, one entry of
  /// "objects" per line.
  static std::string document(const Json& doc);

 private:
  std::string text_;
  std::vector<std::pair<std::size_t, std::size_t>> spans_;  // [begin, end) of each entry
  bool found_ = false;
};

}  // namespace hs
