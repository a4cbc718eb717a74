/*
 * Feeds hostile or broken JSON to the parser, the excerpt maker and the file readers, and checks
 * that each one stops at its limit and reports it briefly. Failing calls return false and put a
 * message in the error string, which the tests match in part or in full. Inputs are made far
 * larger than the limits so that unbounded recursion or quoting would show.
 */
#include "platform/core/JsonRead.h"

#include <gtest/gtest.h>

#include <string>

namespace hs {
namespace {

// Wraps the number 1 in the given depth of arrays for '[', or of objects with the key k for any
// other character: depth 2 gives [[1]] or {"k":{"k":1}}.
std::string nested(char open, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open == '[' ? "[" : "{\"k\":";
  s += "1";
  for (int i = 0; i < depth; ++i) s += open == '[' ? "]" : "}";
  return s;
}

TEST(JsonRead, RefusesWhatIsTooDeepOrTooBigWithAShortMessage) {
  const std::string longString = "\"" + std::string(200000, 'q') + "\"";
  // Columns count from 1. The 65th bracket is the first past the depth limit, hence column 65. In
  // the long string case the bracket takes column 1, the quoted string 2 to 200003 and the space
  // 200004, so the stray x is at 200005.
  struct Case {
    const char* what;
    std::string text;
    JsonLimits limits;
    const char* expected;  // null: parses
  } cases[] = {
      {"arrays 100,000 deep", nested('[', 100000), {}, "f.json: not valid JSON: nested deeper than 64 levels at line 1, column 65"},
      {"objects 100,000 deep", nested('{', 100000), {}, "f.json: not valid JSON: nested deeper than 64 levels"},
      {"exactly at the limit", nested('[', 64), {}, nullptr},
      {"one past the limit", nested('[', 65), {}, "nested deeper than 64 levels"},
      {"brackets inside strings do not count", "[\"" + std::string(1000, '[') + "\\\"{\"]", {}, nullptr},
      {"larger than the cap", "[" + std::string(100, ' ') + "]", {50, 64}, "f.json: larger than 50 bytes"},
      {"a long string left open", "{\"a\": " + longString.substr(0, longString.size() - 1), {}, "f.json: not valid JSON: parse error at line 1"},
      {"an error after a long string", "[" + longString + " x]", {}, "f.json: not valid JSON: parse error at line 1, column 200005"},
      {"an error on a later line", "{\n\n  \"a\": tru\n}", {}, "parse error at line 3, column"},
      {"a number out of range", "[1e400]", {}, "f.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json out;
    std::string error;
    const bool ok = parseJson(c.text, "f.json", c.limits, &out, &error);
    if (c.expected == nullptr) {
      EXPECT_TRUE(ok) << error;
      continue;
    }
    EXPECT_FALSE(ok);
    // The expected text needs to be only a part of the message, so the cases can leave out the
    // parser's own wording.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error.substr(0, 300);
    EXPECT_LT(error.size(), 250u) << "quotes an excerpt, never a whole value";
  }
}

TEST(JsonRead, ExcerptsStayShortWhateverTheValue) {
  // Built from the inside so that nothing copies it: a copy recurses as deep as the value.
  nlohmann::json deep = nlohmann::json::array();
  // Always points at the innermost array. The pointer stays good because a parent gets no further
  // elements once its child has been entered.
  nlohmann::json* inner = &deep;
  for (int i = 0; i < 100000; ++i) {
    inner->push_back(nlohmann::json::array());
    inner = &inner->back();
  }
  nlohmann::json wide = nlohmann::json::array();
  for (int i = 0; i < 100000; ++i) wide.push_back(i);
  const nlohmann::json longString = std::string(100000, 'z');
  const nlohmann::json longKey = {{std::string(100, 'k'), 1}};
  const nlohmann::json shortValues = {{"a", 1}, {"b", {true, nullptr}}};
  const struct {
    const char* what;
    // Held by reference, so that building the table does not copy the deep value.
    const nlohmann::json& value;
    std::string expected;
  } cases[] = {
      {"deep", deep, std::string(37, '[') + "..."},
      {"wide", wide, "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,1..."},
      {"long string", longString, "\"" + std::string(36, 'z') + "..."},
      {"long key", longKey, "{\"" + std::string(35, 'k') + "..."},
      {"short values whole", shortValues, "{\"a\":1,\"b\":[true,null]}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The limit of 40 includes the dots: 37 characters of the value and three dots. The short
    // object takes 23 characters and comes back whole.
    EXPECT_EQ(jsonExcerpt(c.value, 40), c.expected);
  }
}

TEST(JsonRead, FilesAreReadOnlyUpToTheCap) {
  std::string text, error;
  // A device never ends; the read stops at the cap instead of filling memory.
  EXPECT_FALSE(readTextFile("/dev/zero", 1u << 16, &text, &error));
  // The cap is 1 << 16, which is 65536. Comparing the whole string also shows that a later error
  // replaces the earlier one rather than being added to it.
  EXPECT_EQ(error, "/dev/zero: larger than 65536 bytes");
  EXPECT_FALSE(readTextFile("/nonexistent/x.json", 100, &text, &error));
  EXPECT_EQ(error, "/nonexistent/x.json: cannot read (No such file or directory)");
  nlohmann::json out;
  EXPECT_FALSE(readJsonFile("/nonexistent/x.json", "x.json", JsonLimits{}, &out, &error));
  // The message carries the second argument, the display name, and not the path that was opened.
  EXPECT_EQ(error, "x.json: cannot read (No such file or directory)");
}

}  // namespace
}  // namespace hs
