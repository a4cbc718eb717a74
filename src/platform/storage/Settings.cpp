#include "platform/storage/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/core/JsonRead.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace hs {

namespace fs = std::filesystem;

namespace {

std::string errnoText() { return std::strerror(errno); }

// Writes all of `data` to `fd`, retrying short writes and interruptions.
bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Puts the file's bytes on disk. In the browser the files live in memory and nothing is on
// disk until the data folder is copied to IndexedDB; the copy after the rename below
// (syncFolderOf) does that, once per write, coalesced, in the background.
bool syncFile(int fd) {
#if !defined(__EMSCRIPTEN__)
  return ::fsync(fd) == 0;
#else
  (void)fd;
  return true;
#endif
}

// Makes the rename itself durable. Best effort: some file systems refuse to sync a folder,
// and the file's own contents are already on disk by then.
void syncFolderOf(const std::string& path) {
#if !defined(HUESTICK_WEB) && !defined(__EMSCRIPTEN__)
  std::string dir = fs::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
#else
  // The browser's files live in memory: the write lasts only once copied to IndexedDB
  // (the page's pre-js mounts it and sets this hook; without it there is nothing to do).
  (void)path;
  EM_ASM({
    if (Module['huestickPersist']) Module['huestickPersist']();
  });
#endif
}

std::string describe(const nlohmann::json& value) { return jsonExcerpt(value, 40); }

// A settings file holds a few dozen keys; these bounds leave room for thousands.
const JsonLimits kLimits{1u << 20, 8};

// True when `value` is an integer in int32 range; unsigned values above int64 max are stored
// as unsigned, so both forms are checked.
bool isInt32(const nlohmann::json& value) {
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned())
    return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  const int64_t v = value.get<int64_t>();
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Holds an exclusive lock on `<file>.lock` for one read-merge-write, so two copies of the game
// on one data folder take turns. Best effort: without a lock file the write goes ahead (and
// reports its own failure when the folder is unusable).
class FileLock {
 public:
  explicit FileLock(const std::string& settingsPath) {
#if !defined(HUESTICK_WEB) && !defined(__EMSCRIPTEN__)
    const std::string path = settingsPath + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
#else
    (void)settingsPath;  // one tab at a time holds the page's data lock (web/pre.js)
#endif
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_ = -1;
};

std::function<bool(const std::string&)>& progressKeyRule() {
  static std::function<bool(const std::string&)> rule;
  return rule;
}

}  // namespace

Settings::Settings(std::string filePath)
    : path_(std::move(filePath)),
      sink_([](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }) {}

void Settings::setErrorSink(std::function<void(const std::string&)> sink) {
  sink_ = std::move(sink);
}

void Settings::report(const std::string& message, std::string* collected) {
  if (collected != nullptr) {
    if (!collected->empty()) collected->push_back('\n');
    collected->append(message);
  }
  if (sink_) sink_(message);
}

std::string Settings::asidePath() const {
  const std::string base = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::error_code ec;
  std::string candidate = base;
  // Two bad files within one second must not overwrite each other's evidence.
  for (int n = 1; fs::exists(candidate, ec) || fs::is_symlink(candidate, ec); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

void Settings::setProgressKeys(std::function<bool(const std::string&)> isProgressKey) {
  progressKeyRule() = std::move(isProgressKey);
}

bool Settings::isProgressKey(const std::string& key) {
  const auto& rule = progressKeyRule();
  return rule && rule(key);
}

Settings::Disk Settings::readDisk(nlohmann::json* doc, std::string* why) const {
  std::error_code ec;
  const fs::file_status status = fs::status(path_, ec);
  if (status.type() == fs::file_type::not_found) return Disk::Missing;
  if (!fs::is_regular_file(status)) {
    *why = ec ? ec.message() : "it is not a regular file";
    return Disk::Unreadable;
  }
  const auto size = fs::file_size(path_, ec);
  if (!ec && size > kLimits.maxBytes) {
    *why = "is larger than " + std::to_string(kLimits.maxBytes) + " bytes";
    return Disk::Invalid;
  }
  std::string text, readError;
  if (!readTextFile(path_, kLimits.maxBytes, &text, &readError)) {
    // "<path>: cannot read (reason)": the reason alone.
    const std::size_t open = readError.find(" (", path_.size());
    *why = open == std::string::npos ? readError : readError.substr(open + 2, readError.size() - open - 3);
    return Disk::Unreadable;
  }
  if (!parseJson(text, "", kLimits, doc, why)) {
    *why = "is " + *why;
    return Disk::Invalid;
  }
  if (!doc->is_object()) {
    *why = "is not a JSON object";
    return Disk::Invalid;
  }
  return Disk::Valid;
}

bool Settings::load(std::string* reportOut) {
  values_.clear();
  changed_.clear();
  deleted_.clear();
  cleared_ = false;
  unreadable_ = false;
  writeFailing_ = false;
  bool clean = true;
  std::error_code ec;

  // A temporary file is only ever renamed into place once complete, so a leftover one is the
  // remains of an interrupted write and the file it would have replaced is still the truth.
  // Under the write lock: another copy of the game may be writing it this very moment.
  {
    FileLock lock(path_);
    fs::remove(path_ + ".tmp", ec);
  }

  nlohmann::json doc;
  std::string why;
  const Disk disk = readDisk(&doc, &why);
  if (disk == Disk::Missing) return true;
  if (disk == Disk::Unreadable) {
    // Nothing says the file is bad, only that it cannot be read now (permissions, a failing
    // disk): it may hold the player's progress, so it is neither moved nor written over.
    unreadable_ = true;
    report("settings: " + path_ + " cannot be read (" + why +
               "); it is left as it is and changes are kept in memory only",
           reportOut);
    return false;
  }
  if (disk == Disk::Invalid) {
    const std::string aside = asidePath();
    fs::rename(path_, aside, ec);
    if (ec) {
      report("settings: " + path_ + " " + why + " and could not be moved aside (" + ec.message() +
                 "); starting with empty settings",
             reportOut);
    } else {
      report("settings: " + path_ + " " + why + "; kept as " + aside +
                 "; starting with empty settings",
             reportOut);
    }
    return false;
  }

  for (const auto& [key, value] : doc.items()) {
    if (isInt32(value)) {
      values_[key] = static_cast<int32_t>(value.get<int64_t>());
    } else {
      clean = false;
      report("settings: " + path_ + ": key \"" + key.substr(0, 60) + "\" has " + describe(value) +
                 ", not a 32-bit integer; skipped",
             reportOut);
    }
  }

  if (!clean) {
    // Keep the original bytes for whoever wants to recover the skipped entries, then rewrite
    // the file with the good ones so the same entries are not reported on every start.
    const std::string aside = asidePath();
    fs::copy_file(path_, aside, fs::copy_options::none, ec);
    if (ec) {
      report("settings: could not keep a copy of " + path_ + " as " + aside + " (" +
                 ec.message() + "); leaving the file as it is",
             reportOut);
    } else {
      report("settings: the original " + path_ + " is kept as " + aside, reportOut);
      writeFile();
    }
  }
  return clean;
}

int32_t Settings::getInt(const std::string& key, int32_t defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool Settings::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void Settings::setInt(const std::string& key, int32_t value) {
  const auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  changed_.insert(key);
  deleted_.erase(key);
  changedFile();
}

void Settings::deleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  changed_.erase(key);
  deleted_.insert(key);
  changedFile();
}

void Settings::deleteAll() {
  values_.clear();
  changed_.clear();
  deleted_.clear();
  cleared_ = true;
  changedFile();
}

void Settings::changedFile() {
  if (batchDepth_ > 0) {
    batchPending_ = true;
    return;
  }
  writeFile();
}

Settings::Batch::Batch(Settings& settings) : settings_(settings) { ++settings_.batchDepth_; }

Settings::Batch::~Batch() {
  if (--settings_.batchDepth_ > 0 || !settings_.batchPending_) return;
  settings_.batchPending_ = false;
  settings_.writeFile();
}

void Settings::mergeFromDisk() {
  nlohmann::json doc;
  std::string why;
  // Another copy of the game may have written since: take in what it stored, so that this
  // write does not undo it. Whatever cannot be read is simply not merged.
  if (cleared_ || readDisk(&doc, &why) != Disk::Valid) return;
  for (const auto& [key, value] : doc.items()) {
    if (!isInt32(value) || deleted_.count(key) != 0) continue;
    const auto v = static_cast<int32_t>(value.get<int64_t>());
    const auto mine = values_.find(key);
    if (mine == values_.end() || changed_.count(key) == 0) {
      values_[key] = v;  // not changed here: the stored value is the newer one
    } else if (isProgressKey(key) && v > mine->second) {
      mine->second = v;  // progress never goes down, whoever wrote it
    }
  }
}

bool Settings::writeFile() {
  // Writing over a file that could not be read might destroy the progress it holds.
  if (unreadable_) return false;
  std::string failure;
  try {
    FileLock lock(path_);
    mergeFromDisk();
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) doc[key] = value;
    // A key that is not valid UTF-8 cannot be written as JSON; replacing its bad bytes keeps
    // every other key saved instead of failing the whole write.
    const std::string text =
        doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const std::string tmp = path_ + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      failure = "cannot create " + tmp + ": " + errnoText();
    } else {
      bool ok = writeAll(fd, text);
      if (!ok) failure = "cannot write " + tmp + ": " + errnoText();
      // The data must be on disk before the rename publishes it, or a crash could leave an
      // empty file where the old settings were.
      if (ok && !syncFile(fd)) {
        ok = false;
        failure = "cannot sync " + tmp + ": " + errnoText();
      }
      if (::close(fd) != 0 && ok) {
        ok = false;
        failure = "cannot close " + tmp + ": " + errnoText();
      }
      if (ok && std::rename(tmp.c_str(), path_.c_str()) != 0) {
        ok = false;
        failure = "cannot replace " + path_ + ": " + errnoText();
      }
      if (ok) {
        syncFolderOf(path_);
      } else {
        ::unlink(tmp.c_str());
      }
    }
  } catch (const std::exception& e) {
    failure = std::string("cannot write ") + path_ + ": " + e.what();
  }

  if (failure.empty()) {
    writeFailing_ = false;
    cleared_ = false;
    deleted_.clear();
    ++fileWrites_;
    return true;
  }
  if (!writeFailing_) {
    writeFailing_ = true;
    report("settings: " + failure + "; changes are kept in memory only", nullptr);
  }
  return false;
}

}  // namespace hs
