#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace hs {

/// The files of the assets tree `source` that its copy `copy` (the build's) does not hold as
/// they are now: missing there, or changed since they were copied (newer, with other bytes).
/// Paths relative to `source`, sorted; none when `source` is not there (an installed game).
std::vector<std::string> staleCopies(const std::filesystem::path& source, const std::filesystem::path& copy);

/// One line for the console naming a few of `stale` (as staleCopies gives them), or "" for none.
std::string staleCopiesWarning(const std::vector<std::string>& stale, const std::string& source,
                               const std::string& copy);

}  // namespace hs
