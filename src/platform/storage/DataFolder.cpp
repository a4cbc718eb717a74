#include "platform/storage/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace hs {

std::string defaultDataFolder() {
#if defined(HUESTICK_WEB)
  return "/persistent/huestick";
#else
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/huestick";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/huestick";
  return "huestick";
#endif
}

bool ensureFolder(const std::string& dir, std::string* error) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = "cannot create data folder '" + dir + "': " + why;
    return false;
  };
  if (dir.empty()) return fail("empty path");
  std::error_code ec;
  fs::create_directories(dir, ec);
  // create_directories reports no error for an existing folder, but an existing regular file
  // of that name must still fail.
  if (ec) return fail(ec.message());
  if (!fs::is_directory(dir, ec)) return fail(ec ? ec.message() : "exists and is not a folder");
  return true;
}

}  // namespace hs
