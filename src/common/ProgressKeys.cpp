#include "common/ProgressKeys.h"

#include "common/StoredKeys.h"
#include "platform/storage/Settings.h"

namespace hs {

bool isProgressKey(const std::string& key) {
  if (key == stored::kCurrentLevel) return true;
  const std::string prefix = stored::levelKey(0).substr(0, 3);  // "lvl"
  if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < key.size(); ++i)
    if (key[i] < '0' || key[i] > '9') return false;
  return true;
}

namespace {
// Like the behaviours' registrations: whatever links the game gets the rule.
const bool registered = (Settings::setProgressKeys(&isProgressKey), true);
}  // namespace

}  // namespace hs
