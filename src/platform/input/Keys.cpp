/*
 * Maps a key's char to a dense index and to its replay name and back, letters at 0 to 25 and the
 * named keys after them.
 */
#include "platform/input/Keys.h"

namespace hs {

namespace {
// Must follow the order of the codes from key::Left to key::Escape; the assert below checks only
// the count.
constexpr const char* kNamed[] = {"left", "right", "up", "down", "space", "tab", "backspace", "escape"};
constexpr std::size_t kNamedCount = sizeof(kNamed) / sizeof(kNamed[0]);
static_assert(26 + kNamedCount == kKeyCount);
}  // namespace

int keyIndex(char k) {
  if (k >= 'a' && k <= 'z') return k - 'a';
  if (k >= 'A' && k <= 'Z') return k - 'A';
  // Space has code 5 and Left code 1, so Space gets 26 + 4 = 30.
  if (k >= key::Left && k <= key::Escape) return 26 + (k - key::Left);
  return -1;
}

char keyAt(std::size_t index) {
  return index < 26 ? static_cast<char>('a' + index) : static_cast<char>(key::Left + (index - 26));
}

std::string keyName(char k) {
  const int i = keyIndex(k);
  if (i < 0) return {};
  if (i < 26) return std::string(1, static_cast<char>('a' + i));
  return kNamed[i - 26];
}

char keyFromName(const std::string& name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c >= 'a' && c <= 'z' ? c : 0;
  }
  for (std::size_t i = 0; i < kNamedCount; ++i)
    if (name == kNamed[i]) return keyAt(26 + i);
  return 0;
}

}  // namespace hs
