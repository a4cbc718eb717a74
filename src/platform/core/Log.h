#pragma once
#include <deque>
#include <functional>
#include <string>

namespace hs {

/// Debug log lines. Info lines go to stdout, warnings and errors to stderr; the latest lines
/// are also kept so tests can read them.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  void info(const std::string& line) { write(Level::Info, line); }
  void warning(const std::string& line) { write(Level::Warning, line); }
  void error(const std::string& line) { write(Level::Error, line); }
  void write(Level level, const std::string& line);

  /// The latest lines (at most `kKept`), oldest first, without level prefixes.
  const std::deque<std::string>& lines() const { return lines_; }
  bool contains(const std::string& line) const;
  void clear() { lines_.clear(); }
  /// Replaces the console output (tests may silence it).
  void setSink(std::function<void(Level, const std::string&)> sink) { sink_ = std::move(sink); }
  static constexpr std::size_t kKept = 2000;

 private:
  std::deque<std::string> lines_;
  std::function<void(Level, const std::string&)> sink_;
};

}  // namespace hs
