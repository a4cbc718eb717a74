#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

namespace hs {

/// The persistent key -> 32-bit integer store, kept in one JSON file (normally
/// `<data folder>/settings.json`) of the form {"key": integer, ...}, sorted by key.
///
/// Every change rewrites the whole file atomically (a sibling `<file>.tmp` is written, synced
/// and renamed over the file), so an interrupted write leaves the previous file intact.
/// Several copies of the game may share one file: each write first takes in what the file
/// holds now (under a lock on `<file>.lock`), so a key another copy stored is kept unless this
/// one changed it too, and a progress key (see setProgressKeys) keeps the higher value.
/// No call throws and no failure crashes: problems go to the error sink, and values stay in
/// memory when the file cannot be written.
class Settings {
 public:
  /// Binds the store to `filePath`; reads nothing yet. Call load() before the first change,
  /// or the first write replaces whatever the file held.
  explicit Settings(std::string filePath);

  /// Replaces the values in memory with those of the file.
  /// - A missing file is an empty store.
  /// - A file that cannot be read (no permission, an I/O error, not a regular file) is reported
  ///   once and left alone: nothing is written over it for the rest of the session, and
  ///   changes are kept in memory only.
  /// - A file that is not valid JSON (larger than 1 MiB or nested deeper than 8 levels
  ///   included) or not a JSON object is reported, renamed to `<file>.corrupt-<unix seconds>`
  ///   (a `-N` counter is added rather than overwrite an older one) and read as empty.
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
  /// never loaded); what other copies stored before is dropped too.
  void deleteAll();

  /// While a Batch lives, changes stay in memory; the last Batch to end writes them in one
  /// rewrite of the file (none when nothing changed).
  class Batch {
   public:
    explicit Batch(Settings& settings);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Settings& settings_;
  };

  /// How many times this store has rewritten its file.
  int fileWrites() const { return fileWrites_; }

  /// Names the keys that record progress (for every store): when two copies of the game
  /// stored different values, the higher one is kept.
  static void setProgressKeys(std::function<bool(const std::string&)> isProgressKey);
  static bool isProgressKey(const std::string& key);

  /// Every stored key and value, sorted by key.
  const std::map<std::string, int32_t>& all() const { return values_; }

  /// The settings file this store reads and writes.
  std::string filePath() const { return path_; }

  /// Where problems are reported, one message per call; each message names the file. The
  /// default prints to stderr; an empty function discards them. A failing write is reported
  /// once, and further failures stay quiet until a write succeeds again.
  void setErrorSink(std::function<void(const std::string&)> sink);

 private:
  enum class Disk { Missing, Unreadable, Invalid, Valid };
  Disk readDisk(nlohmann::json* doc, std::string* why) const;
  void changedFile();    // writes now, or at the end of the running batch
  void mergeFromDisk();  // takes in what other copies stored since
  bool writeFile();  // rewrites the file from values_; false on failure (already reported)
  void report(const std::string& message, std::string* collected);
  std::string asidePath() const;

  std::string path_;
  std::map<std::string, int32_t> values_;
  std::set<std::string> changed_;  // set here since the load
  std::set<std::string> deleted_;  // deleted here since the last write
  bool cleared_ = false;           // deleteAll since the last write
  bool unreadable_ = false;        // the file could not be read: never written over
  int batchDepth_ = 0;
  bool batchPending_ = false;
  int fileWrites_ = 0;
  std::function<void(const std::string&)> sink_;
  bool writeFailing_ = false;
};

}  // namespace hs
