/*
 * Walks the source tree, pairs each regular file with the same relative path under the copy, and
 * lists those that are missing there or newer with different bytes. The time test comes first, so
 * contents are read only for newer files. The resulting list feeds the warning text; files that
 * exist only in the copy go unreported.
 */
#include "app/StaleAssets.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace hs {

namespace {

bool sameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  // A failed file_size returns the largest value, so one failure makes the sizes differ; when both
  // fail they match, and ec rejects the pair.
  if (std::filesystem::file_size(a, ec) != std::filesystem::file_size(b, ec) || ec) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  return fa && fb &&
         std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<std::string> staleCopies(const std::filesystem::path& source, const std::filesystem::path& copy) {
  std::vector<std::string> stale;
  std::error_code ec;
  if (!std::filesystem::is_directory(source, ec)) return stale;
  // An error while advancing ends the walk, and what was found so far is still returned.
  for (auto it = std::filesystem::recursive_directory_iterator(source, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::filesystem::path relative = std::filesystem::relative(it->path(), source, ec);
    const std::filesystem::path copied = copy / relative;
    std::error_code copyEc;
    const auto copiedTime = std::filesystem::last_write_time(copied, copyEc);
    // Newer alone is not enough: a checkout or a touch leaves the bytes as they were.
    if (copyEc || (it->last_write_time(ec) > copiedTime && !sameBytes(it->path(), copied)))
      stale.push_back(relative.generic_string());
  }
  // Directory order is unspecified; sorting keeps the list, and the names the warning picks,
  // stable.
  std::sort(stale.begin(), stale.end());
  return stale;
}

std::string staleCopiesWarning(const std::vector<std::string>& stale, const std::string& source,
                               const std::string& copy) {
  if (stale.empty()) return "";
  constexpr std::size_t kNamed = 3;
  std::string names;
  // Four stale files give "a, b, c, ..."; exactly three give no ellipsis.
  for (std::size_t i = 0; i < std::min(stale.size(), kNamed); ++i) names += (i ? ", " : "") + stale[i];
  if (stale.size() > kNamed) names += ", ...";
  const bool one = stale.size() == 1;
  return "assets: " + std::to_string(stale.size()) + (one ? " file" : " files") + " in " + source +
         " changed since the build copied " + (one ? "it" : "them") + " to " + copy + " (" + names +
         "); this run reads the old copies: run scripts/build to see the change";
}

}  // namespace hs
