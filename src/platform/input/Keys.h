#pragma once
#include <cstddef>
#include <string>

namespace hs {

/// The keys the engine reports: the letters a-z (as their lower-case characters) and a few
/// named keys, coded as control characters so that one `char` names any key.
namespace key {
constexpr char Left = '\x01';
constexpr char Right = '\x02';
constexpr char Up = '\x03';
constexpr char Down = '\x04';
constexpr char Space = '\x05';
constexpr char Tab = '\x06';
constexpr char Backspace = '\x07';
constexpr char Escape = '\x08';
}  // namespace key

/// Number of keys: 26 letters, then the named keys.
constexpr std::size_t kKeyCount = 26 + 8;

/// Index 0..kKeyCount-1 of a key; letters in either case; -1 for anything else.
int keyIndex(char k);
/// The key at an index (letters lower case).
char keyAt(std::size_t index);
/// The name a replay writes: the letter itself, or "left", "space", ... ; empty for no key.
std::string keyName(char k);
/// The key of a name keyName gives (a single letter in either case too); 0 for none.
char keyFromName(const std::string& name);

}  // namespace hs
