#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace hs {

/// The persistent key -> 32-bit integer store, kept in one JSON file (normally
/// `<data folder>/settings.json`) of the form {"key": integer, ...}, sorted by key.
///
/// Every change rewrites the whole file atomically (a sibling `<file>.tmp` is written, synced
/// and renamed over the file), so an interrupted write leaves the previous file intact.
/// No call throws and no failure crashes: problems go to the error sink, and values stay in
/// memory when the file cannot be written.
class Settings {
 public:
  /// Binds the store to `filePath`; reads nothing yet. Call load() before the first change,
  /// or the first write replaces whatever the file held.
  explicit Settings(std::string filePath);

  /// Replaces the values in memory with those of the file.
  /// - A missing file is an empty store.
  /// - A file that is unreadable, not valid JSON or not a JSON object is reported, renamed to
  ///   `<file>.corrupt-<unix seconds>` (a `-N` counter is added rather than overwrite an older
  ///   one) and read as empty.
  /// - An entry whose value is not an integer in int32 range is reported and skipped; the other
  ///   entries are kept, the original file is copied aside as above and the file is rewritten
  ///   with the good entries, so the next load is clean.
  /// - A leftover `<file>.tmp` from an interrupted write is removed; it never wins over the file.
  /// Each problem goes to the error sink, and also to `*report` (one line each) when `report` is
  /// not null. Returns true when there was nothing to report.
  bool load(std::string* report);

  /// The stored value of `key`, or `defaultValue` when there is none.
  int32_t getInt(const std::string& key, int32_t defaultValue) const;

  /// Stores `value` under `key` and rewrites the file; writes nothing when the value is already
  /// stored. Any string is a valid key.
  void setInt(const std::string& key, int32_t value);

  /// True when `key` has a stored value.
  bool hasKey(const std::string& key) const;

  /// Removes `key` and rewrites the file; does nothing when `key` is not stored.
  void deleteKey(const std::string& key);

  /// Removes every key and rewrites the file (always, so the file is cleared even if it was
  /// never loaded).
  void deleteAll();

  /// Every stored key and value, sorted by key.
  const std::map<std::string, int32_t>& all() const { return values_; }

  /// The settings file this store reads and writes.
  std::string filePath() const { return path_; }

  /// Where problems are reported, one message per call; each message names the file. The
  /// default prints to stderr; an empty function discards them. A failing write is reported
  /// once, and further failures stay quiet until a write succeeds again.
  void setErrorSink(std::function<void(const std::string&)> sink);

 private:
  bool writeFile();  // rewrites the file from values_; false on failure (already reported)
  void report(const std::string& message, std::string* collected);
  std::string asidePath() const;

  std::string path_;
  std::map<std::string, int32_t> values_;
  std::function<void(const std::string&)> sink_;
  bool writeFailing_ = false;
};

}  // namespace hs
