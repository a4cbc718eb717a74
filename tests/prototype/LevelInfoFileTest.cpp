/*
 * Pins down the text form of a level record: what toCompactJson() and formatShortestFloat() write,
 * and what parseLevelInfo() accepts, fills in or refuses. The writing tests compare exact text,
 * and several parse it again and require the same bits back. The tests of defaults and errors
 * start from an output record that is already filled, which tells a full replacement on success
 * from a partial change on failure. Tests that do not need the error message pass nullptr for it.
 * The C locale belongs to the whole process, so the test that changes it also restores it.
 */
#include "prototype/LevelInfoFile.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "prototype/LevelInfoCompare.h"

namespace hs::test {
namespace {

// Copies the bits with memcpy, since reading the integer through a float pointer would be
// undefined behaviour.
float fromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

TEST(LevelInfoFile, ExampleRecordGivesTheExampleTextAndBack) {
  EXPECT_EQ(toCompactJson(exampleRecord()), kExampleText);
  LevelInfo back;
  std::string error;
  ASSERT_TRUE(parseLevelInfo(kExampleText, &back, &error)) << error;
  EXPECT_TRUE(sameRecord(back, exampleRecord()));
}

TEST(LevelInfoFile, NewRecordIsAZeroCountAndThreeEmptyLists) {
  EXPECT_EQ(toCompactJson(LevelInfo{}),
            R"({"numberOfPlayers":0,"positions_player":[],"positions_stars":[],"colors":[]})");
}

// The count is 2 while each list holds three entries; neither writing nor reading may cut the
// lists down to the count.
TEST(LevelInfoFile, ListsLongerThanTheCountAreWrittenAndReadWhole) {
  LevelInfo r;
  r.numberOfPlayers = 2;
  r.positions_player = {Vec2(1, 2), Vec2(3, 4), Vec2(5, 6)};
  r.positions_stars = {Vec2(-1, -2), Vec2(-3, -4), Vec2(-5, -6)};
  r.colors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 0.5f)};
  const std::string text = toCompactJson(r);
  EXPECT_EQ(text,
            R"({"numberOfPlayers":2,)"
            R"("positions_player":[{"x":1.0,"y":2.0},{"x":3.0,"y":4.0},{"x":5.0,"y":6.0}],)"
            R"("positions_stars":[{"x":-1.0,"y":-2.0},{"x":-3.0,"y":-4.0},{"x":-5.0,"y":-6.0}],)"
            R"("colors":[{"r":1.0,"g":0.0,"b":0.0,"a":1.0},{"r":0.0,"g":1.0,"b":0.0,"a":1.0},)"
            R"({"r":0.0,"g":0.0,"b":1.0,"a":0.5}]})");
  LevelInfo back;
  ASSERT_TRUE(parseLevelInfo(text, &back, nullptr));
  EXPECT_TRUE(sameRecord(back, r));
}

TEST(LevelInfoFile, FloatsAreWrittenInTheirShortestExactForm) {
  struct Case {
    float value;
    const char* text;
  };
  // The text holds the fewest digits that still read back as the same float, and whole numbers in
  // plain form get ".0". 1.0f / 3.0f needs eight digits, while the float after 1 is about
  // 1.00000012 and 1.0000001 is enough to identify it. 16777216 and 16777218 are neighbouring
  // floats. The switch to an exponent lies between 1e20 and 1e21, and between 1e-6 and 1e-7.
  const Case cases[] = {
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {3.0f, "3.0"},
      {-2.0f, "-2.0"},
      {0.5f, "0.5"},
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {1.0f / 3.0f, "0.33333334"},
      {std::nextafter(1.0f, 2.0f), "1.0000001"},
      {3.14159265f, "3.1415927"},
      {-123.456f, "-123.456"},
      {123456.79f, "123456.79"},
      {16777216.0f, "16777216.0"},
      {16777218.0f, "16777218.0"},
      {1e20f, "100000000000000000000.0"},  // largest plain decade
      {1e21f, "1e+21"},
      {0.000123f, "0.000123"},
      {1e-6f, "0.000001"},                 // smallest plain decade
      {1e-7f, "1e-7"},
      {-1.5e-7f, "-1.5e-7"},
      {FLT_MAX, "3.4028235e+38"},
      {-FLT_MAX, "-3.4028235e+38"},
      {FLT_MIN, "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatShortestFloat(c.value), c.text) << c.text;
}

// Every finite float must come back bit for bit through a record; the sweep covers all
// exponents, subnormals and the band just under FLT_MAX.
TEST(LevelInfoFile, EveryFloatSurvivesARoundTrip) {
  // The fixed values sit where digit choice is delicate: around the switches to exponent form,
  // just below 2^23 and 2^24 where the spacing of floats doubles, and at the ends of the normal
  // and subnormal ranges.
  std::vector<float> values = {1.0f / 3.0f, 0.1f, 2.0f / 3.0f, 1e-7f, 9.999999e-7f, 1e-6f,
                               99999.99f, 8388607.5f, 16777215.0f, 1e21f, 9.9999998e20f,
                               FLT_MAX, std::nextafter(FLT_MAX, 0.0f), FLT_MIN,
                               std::nextafter(FLT_MIN, 0.0f),
                               std::numeric_limits<float>::denorm_min(), -0.0f};
  uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, and the fixed start makes each run test the same
    // values. The first step gives 87628868, whose exponent field is 10: a float of about 1.4
    // times 2^-117.
    state = state * 1664525u + 1013904223u;
    float f = fromBits(state);
    // Patterns with an exponent field of 255, about one in 256, are infinity or NaN. They are
    // dropped because they are written as null and do not read back.
    if (std::isfinite(f)) values.push_back(f);
  }
  for (float v : values) {
    LevelInfo r;
    r.positions_stars = {Vec2(v, -v)};
    r.colors = {Color(v, v, v, v)};
    const std::string text = toCompactJson(r);
    LevelInfo back;
    std::string error;
    ASSERT_TRUE(parseLevelInfo(text, &back, &error)) << text << ": " << error;
    ASSERT_TRUE(sameRecord(back, r)) << text;
    ASSERT_EQ(toCompactJson(back), text);
  }
}

TEST(LevelInfoFile, WriteReadWriteIsByteIdentical) {
  LevelInfo r;
  r.numberOfPlayers = -7;  // nothing checks the count against the lists
  r.positions_player = {Vec2(0.1f, -0.0f), Vec2(1e-7f, 12345.678f)};
  r.positions_stars = {Vec2(FLT_MAX, FLT_MIN)};
  r.colors = {Color(0.2f, 0.4f, 0.6f, 0.8f), Color::fromBytes(17, 34, 51, 255)};
  const std::string first = toCompactJson(r);
  LevelInfo back;
  ASSERT_TRUE(parseLevelInfo(first, &back, nullptr));
  EXPECT_EQ(toCompactJson(back), first);
  EXPECT_TRUE(sameRecord(back, r));
  for (char c : first) {
    // Without the cast, a byte from 0x80 up would be negative where char is signed.
    EXPECT_GT(static_cast<unsigned char>(c), 0x20) << "a space or control character";
    EXPECT_LT(static_cast<unsigned char>(c), 0x7f) << "not ASCII";
  }
}

TEST(LevelInfoFile, WritingIgnoresTheCLocaleDecimalComma) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"};
  // Copied into a string because a later setlocale() call may overwrite the buffer behind the
  // returned pointer.
  std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  const char* chosen = nullptr;
  for (const char* n : names)
    if (std::setlocale(LC_NUMERIC, n) != nullptr) {
      chosen = n;
      break;
    }
  // A failed setlocale() leaves the locale as it was, so there is nothing to restore before
  // skipping.
  if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const std::string text = toCompactJson(exampleRecord());
  const std::string third = formatShortestFloat(1.0f / 3.0f);
  // Put back before the expectations, so that neither their output nor later tests run under the
  // changed locale.
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(text, kExampleText) << chosen;
  EXPECT_EQ(third, "0.33333334") << chosen;
}

TEST(LevelInfoFile, ReadingFillsAbsentKeysWithNewRecordDefaultsAndIgnoresUnknownOnes) {
  struct Case {
    const char* text;
    LevelInfo expected;
  };
  LevelInfo countOnly;
  countOnly.numberOfPlayers = 2;
  // An absent x becomes 0, whereas an absent colour channel becomes 1, so {"r":0.5} gives (0.5, 1,
  // 1, 1).
  LevelInfo halfPoint;
  halfPoint.positions_player = {Vec2(0, 1.5f)};
  LevelInfo redOnly;
  redOnly.colors = {Color(0.5f, 1, 1, 1)};
  LevelInfo extra;
  extra.numberOfPlayers = 1;
  extra.positions_stars = {Vec2(4, 5)};
  // 1.0 counts as an integer for numberOfPlayers, and a value under an unknown key, such as
  // "w":"?", may have any type.
  const Case cases[] = {
      {"{}", LevelInfo{}},
      {R"({"numberOfPlayers":2})", countOnly},
      {R"({"positions_player":[{"y":1.5}]})", halfPoint},
      {R"({"colors":[{"r":0.5}]})", redOnly},
      {R"({"version":3,"numberOfPlayers":1,"positions_stars":[{"x":4,"y":5,"z":9,"w":"?"}],)"
       R"("notes":{"a":[1,null]}})",
       extra},
      // Hand-edited files: whitespace, line breaks, key order, integers in float fields.
      {"{\n  \"positions_stars\": [ {\"y\": 5, \"x\": 4} ],\n  \"numberOfPlayers\": 1.0\n}\n", extra},
      {kExampleText, exampleRecord()},
  };
  for (const Case& c : cases) {
    LevelInfo out = exampleRecord();
    out.numberOfPlayers = 99;  // not the default of any key: a merge would show
    std::string error;
    ASSERT_TRUE(parseLevelInfo(c.text, &out, &error)) << c.text << ": " << error;
    EXPECT_TRUE(sameRecord(out, c.expected)) << c.text;
  }
}

TEST(LevelInfoFile, BadTextIsAnErrorNamingTheKeyAndLeavesTheRecordAlone) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each expected text only has to occur somewhere in the message. 3000000000 is above 2147483647,
  // -2147483649 is one below the smallest 32-bit integer, and 1e39 exceeds the largest float,
  // about 3.4e38. The forms [1,2] and "#FF0000" are refused here although scene data accepts them.
  const Case cases[] = {
      {"", "not valid JSON"},
      {R"({"numberOfPlayers":1,)", "not valid JSON"},
      {R"({"numberOfPlayers":1} trailing)", "not valid JSON"},
      {"[1, 2]", "expected a JSON object, got array"},
      {R"("text")", "expected a JSON object, got string"},
      {R"({"numberOfPlayers":"2"})", "numberOfPlayers: expected a 32-bit integer, got string"},
      {R"({"numberOfPlayers":2.5})", "numberOfPlayers: expected a 32-bit integer, got number"},
      {R"({"numberOfPlayers":3000000000})", "numberOfPlayers: expected a 32-bit integer"},
      {R"({"numberOfPlayers":-2147483649})", "numberOfPlayers: expected a 32-bit integer"},
      {R"({"numberOfPlayers":null})", "numberOfPlayers: expected a 32-bit integer, got null"},
      {R"({"positions_player":{"x":1,"y":2}})", "positions_player: expected a list, got object"},
      {R"({"positions_player":[[1,2]]})", "positions_player[0]: expected a point"},
      {R"({"positions_stars":[{"x":1,"y":2},{"x":1,"y":"2"}]})",
       "positions_stars[1].y: expected a number, got string"},
      {R"({"colors":["#FF0000"]})", "colors[0]: expected a colour"},
      {R"({"colors":[{"r":1,"g":true}]})", "colors[0].g: expected a number, got boolean"},
      {R"({"positions_player":[{"x":1e39,"y":0}]})", "positions_player[0].x: 1e+39 is beyond single precision"},
      // Earlier keys parsed fine; the record must still come out untouched.
      {R"({"numberOfPlayers":5,"positions_player":[{"x":1,"y":2}],"colors":"red"})",
       "colors: expected a list, got string"},
  };
  for (const Case& c : cases) {
    LevelInfo out = exampleRecord();
    std::string error;
    EXPECT_FALSE(parseLevelInfo(c.text, &out, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    EXPECT_TRUE(sameRecord(out, exampleRecord())) << c.text;
  }
}

TEST(LevelInfoFile, DeepOrHugeTextIsRefusedBriefly) {
  // At about 100,000 bytes this text is well under the size limit, so the nesting limit is what
  // refuses it. A parser that recursed for each bracket without a limit could run out of stack.
  const std::string deep = "{\"positions_player\": " + std::string(100000, '[');
  // 2u << 20 is 2097152 spaces, twice the 1048576-byte limit; apart from its size the text is
  // valid JSON.
  const std::string huge = "{\"numberOfPlayers\": 1, \"pad\": \"" + std::string(2u << 20, ' ') + "\"}";
  for (const auto& [text, expected] : {std::pair{deep, "not valid JSON: nested deeper than 16 levels"},
                                       std::pair{huge, "larger than 1048576 bytes"}}) {
    LevelInfo out = exampleRecord();
    std::string error;
    EXPECT_FALSE(parseLevelInfo(text, &out, &error));
    EXPECT_NE(error.find(expected), std::string::npos) << error.substr(0, 300);
    // Both inputs are longer than 100,000 bytes, so a message that quoted one whole would break
    // this bound.
    EXPECT_LT(error.size(), 200u);
    EXPECT_TRUE(sameRecord(out, exampleRecord()));
  }
}

TEST(LevelInfoFile, ANonFiniteValueIsWrittenAsNullWhichDoesNotReadBack) {
  LevelInfo r = exampleRecord();
  // Only y is changed, so x must still be written as 3.0. toCompactJson() returns just the text,
  // so the lost value comes to light when that text is parsed.
  r.positions_stars[0].y = std::numeric_limits<float>::quiet_NaN();
  const std::string text = toCompactJson(r);
  EXPECT_NE(text.find(R"({"x":3.0,"y":null})"), std::string::npos) << text;
  LevelInfo out;
  std::string error;
  EXPECT_FALSE(parseLevelInfo(text, &out, &error));
  EXPECT_NE(error.find("positions_stars[0].y: expected a number, got null"), std::string::npos)
      << error;
}

}  // namespace
}  // namespace hs::test
