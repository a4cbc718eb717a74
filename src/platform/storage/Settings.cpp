#include "platform/storage/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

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

std::string describe(const nlohmann::json& value) {
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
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

bool Settings::load(std::string* reportOut) {
  values_.clear();
  writeFailing_ = false;
  bool clean = true;
  std::error_code ec;

  // A temporary file is only ever renamed into place once complete, so a leftover one is the
  // remains of an interrupted write and the file it would have replaced is still the truth.
  fs::remove(path_ + ".tmp", ec);

  const fs::file_status status = fs::status(path_, ec);
  if (status.type() == fs::file_type::not_found) return true;

  std::string text;
  bool readable = false;
  if (fs::is_regular_file(status)) {
    std::ifstream in(path_, std::ios::binary);
    if (in) {
      std::ostringstream buffer;
      buffer << in.rdbuf();
      readable = !in.bad();
      text = buffer.str();
    }
  }

  nlohmann::json doc;
  if (readable) doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!readable || !doc.is_object()) {
    const char* why = !readable           ? "cannot be read"
                      : doc.is_discarded() ? "is not valid JSON"
                                           : "is not a JSON object";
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
    bool ok = false;
    if (value.is_number_integer()) {
      // Unsigned values above int64 max are stored as unsigned; check both forms.
      if (value.is_number_unsigned()) {
        ok = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
      } else {
        const int64_t v = value.get<int64_t>();
        ok = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
      }
    }
    if (ok) {
      values_[key] = static_cast<int32_t>(value.get<int64_t>());
    } else {
      clean = false;
      report("settings: " + path_ + ": key \"" + key + "\" has " + describe(value) +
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
  writeFile();
}

void Settings::deleteKey(const std::string& key) {
  if (values_.erase(key) == 0) return;
  writeFile();
}

void Settings::deleteAll() {
  values_.clear();
  writeFile();
}

bool Settings::writeFile() {
  std::string failure;
  try {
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
    return true;
  }
  if (!writeFailing_) {
    writeFailing_ = true;
    report("settings: " + failure + "; changes are kept in memory only", nullptr);
  }
  return false;
}

}  // namespace hs
