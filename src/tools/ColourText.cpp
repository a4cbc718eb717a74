/*
 * Converts colours to hex text and back through whole bytes, so a channel of 0.5 becomes 128, is
 * written as 80 and reads back as 128/255.
 */
#include "tools/ColourText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hs {

namespace {

int byteOf(float c) {
  const float v = std::round(c * 255.0f);
  return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v);
}

}  // namespace

std::string colourText(Color c) {
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a));
  return buf;
}

bool parseColourText(const std::string& text, Color* out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  int bytes[4] = {0, 0, 0, 255};
  // Here i + 1 is where a digit pair starts and i / 2 its channel, so i = 4 reads characters 5 and
  // 6 as blue.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const std::string pair = text.substr(i + 1, 2);
    char* end = nullptr;
    const long v = std::strtol(pair.c_str(), &end, 16);
    if (*end != '\0' || pair.size() != 2 || pair[0] == '-' || pair[0] == '+' || pair[0] == ' ') return false;
    bytes[i / 2] = static_cast<int>(v);
  }
  *out = Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

}  // namespace hs
