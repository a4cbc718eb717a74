/*
 * Tests the reading of JSON scenes into objects and components, the use of templates, the errors
 * for bad input, the state dump and the build list. Accepted scenes are loaded with load and
 * checked field by field through FieldZoo. Refused ones go through tryLoad, which returns the
 * error text, and the tables pair an entry with a substring of the message it must produce. Those
 * tables load a scene named Before first and count objects afterwards, which shows that a failed
 * load leaves the running scene as it was and adds nothing to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/StateDump.h"
#include "platform/scene/BuildList.h"
#include "platform/TestBehaviours.h"
#include "platform/TestScene.h"

namespace hs::test {
namespace {

// Wraps comma-separated object entries into a whole scene document. The text is inserted unchecked
// and unescaped, so a caller can also pass broken or excessive JSON on purpose.
std::string scene(const std::string& objects) { return "{\"objects\": [" + objects + "]}"; }

TEST(SceneLoader, ReadsEveryFieldKind) {
  TestGame g;
  g.load(scene(R"(
    {"name": "B", "components": [{"type": "FieldZoo"}]},
    {"name": "A", "components": [{"type": "FieldZoo", "count": -3, "speed": 2, "flag": true,
      "label": "hello", "tint": "#FF800040", "point": [1.5, -2], "place": [1, 2, 3],
      "target": "B", "other": "B", "numbers": [4, 5, 6], "targets": ["B", null, "A"],
      "flags": [true, false, true], "pairs": [{"key": "a", "value": 2}, {"key": "b"}]}]})"));
  auto* z = g.get<FieldZoo>("A");
  EXPECT_EQ(z->count, -3);
  // The data holds the integer 2: a float field takes whole numbers, while an integer field
  // refuses 1.5, as the error table below shows.
  EXPECT_EQ(z->speed, 2.0f);
  EXPECT_TRUE(z->flag);
  EXPECT_EQ(z->label, "hello");
  EXPECT_EQ(z->tint, Color::fromBytes(255, 128, 0, 64));  // exactly the 8-bit colour
  EXPECT_EQ(z->point, Vec2(1.5f, -2));
  EXPECT_EQ(z->place, Vec3(1, 2, 3));
  // B stands before A in the file, but order does not limit references: A also refers to itself in
  // targets.
  EXPECT_EQ(z->target.get(), g.obj("B"));
  EXPECT_EQ(z->other.get(), g.get<FieldZoo>("B"));
  EXPECT_EQ(z->numbers, (std::vector<int32_t>{4, 5, 6}));
  ASSERT_EQ(z->targets.size(), 3u);
  // A null entry keeps its place in the list as an empty reference, so later entries do not shift.
  EXPECT_FALSE(z->targets[1].valid());
  EXPECT_EQ(z->targets[2].get(), g.obj("A"));
  EXPECT_EQ(z->flags, (std::array<bool, 3>{true, false, true}));
  ASSERT_EQ(z->pairs.size(), 2u);
  EXPECT_EQ(z->pairs[0].key, "a");
  EXPECT_EQ(z->pairs[0].value, 2.0f);
  EXPECT_EQ(z->pairs[1].key, "b");
  // Fields the data leaves out keep their declared defaults.
  EXPECT_EQ(g.get<FieldZoo>("B")->count, 7);
  EXPECT_EQ(g.get<FieldZoo>("B")->label, "zoo");
}

TEST(SceneLoader, BadDataNamesFileObjectFieldAndWhatWasExpected) {
  // Templates for the error cases. a and b use each other and form a cycle, zoo holds a bad count,
  // and two has a pair of roots, so a root key such as "name" has no single object to apply to.
  // Problems in zoo's own data are reported under its path, while problems in an entry that uses
  // it are reported under test.json. An override for an object that zoo lacks is reported as such,
  // although zoo's count is bad too.
  const std::map<std::string, std::string> files = {
      {"templates/a.json", scene(R"({"template": "templates/b.json"})")},
      {"templates/b.json", scene(R"({"template": "templates/a.json"})")},
      {"templates/zoo.json", scene(R"({"name": "Z", "components": [{"type": "FieldZoo", "count": "many"}]})")},
      {"templates/two.json", scene(R"({"name": "X"}, {"name": "Y"})")},
  };
  // objects is spliced into a scene, and expected is a part of the message, not all of it: cases
  // without a file name in expected check the wording alone. An object without a name appears in
  // messages as "GameObject".
  struct Case {
    const char* objects;
    const char* expected;
  } cases[] = {
      {R"({"name": "A", "components": [{"type": "Nope"}]})",
       "test.json: object \"A\": unknown component type \"Nope\""},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "bogus": 1}]})",
       "test.json: object \"A\": FieldZoo.bogus: unknown field (FieldZoo has: count, speed"},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "count": "x"}]})",
       "test.json: object \"A\": FieldZoo.count: expected a 32-bit integer, got \"x\""},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "count": 1.5}]})",
       "FieldZoo.count: expected a 32-bit integer, got 1.5"},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "count": 3000000000}]})",
       "FieldZoo.count: expected a 32-bit integer, got 3000000000"},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "flag": 1}]})",
       "FieldZoo.flag: expected true or false, got 1"},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "tint": "#12"}]})",
       "FieldZoo.tint: expected a colour"},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "point": [1]}]})",
       "FieldZoo.point: expected a point [x, y], got [1]"},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "flags": [true]}]})",
       "FieldZoo.flags: expected a list of exactly 3 values"},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "numbers": [1, "2"]}]})",
       "FieldZoo.numbers[1]: expected a 32-bit integer, got \"2\""},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "target": "Nowhere/Else"}]})",
       "test.json: object \"A\": FieldZoo.target: no scene object \"Nowhere/Else\""},
      {R"({"name": "B"}, {"name": "A", "components": [{"type": "FieldZoo", "other": "B"}]})",
       "test.json: object \"A\": FieldZoo.other: scene object \"B\" has no FieldZoo"},
      {R"({"name": "A", "children": [{"name": "C", "components": [{"type": "FieldZoo", "targets": ["../Q"]}]}]})",
       "test.json: object \"A/C\": FieldZoo.targets[0]: no scene object \"../Q\""},
      {R"({"template": "templates/a.json"})",
       "template cycle: test.json -> templates/a.json -> templates/b.json -> templates/a.json"},
      {R"({"template": "templates/missing.json"})", "cannot read templates/missing.json"},
      {R"({"template": "templates/zoo.json"})",
       "templates/zoo.json: object \"Z\": FieldZoo.count: expected a 32-bit integer, got \"many\""},
      {R"({"template": "templates/zoo.json", "overrides": {"Nope": {"tag": "x"}}})",
       "test.json: object \"GameObject\": \"overrides\": template templates/zoo.json has no object \"Nope\""},
      {R"({"template": "templates/two.json", "name": "Solo"})",
       "template templates/two.json has 2 objects; change them through \"overrides\""},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "pairs": [{"key": "k", "vlue": 1}]}]})",
       "FieldZoo.pairs[0].vlue: unknown field (has: key, value)"},
      {R"({"name": "A", "colour": "red"})", "test.json: object \"A\": unknown key \"colour\""},
      {R"({"name": "A", "layer": 40})", "\"layer\": expected a layer number 0..31, got 40"},
      {R"({"name": "A/B"})", "\"name\": expected a non-empty name without \"/\""},
      {R"({"name": "A", "position": [1, "2"]})", "\"position\": expected [x, y] or [x, y, z]"},
      {R"({"name": "A", "parent": "Missing"})", "\"parent\": no scene object \"Missing\""},
      // An entry hung under an earlier one, then an error: both are taken back, once each.
      {R"({"name": "A"}, {"name": "B", "parent": "A"}, {"name": "C", "parent": "A/B"},
          {"name": "D", "components": [{"type": "FieldZoo", "target": "Nowhere"}]})",
       "FieldZoo.target: no scene object \"Nowhere\""},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "enabled": "no"}]})",
       "FieldZoo.enabled: expected true or false"},
  };
  for (const auto& c : cases) {
    // A new game for each case, so that no leftover from one failure can hide or cause another.
    TestGame g(files);
    g.load(scene(R"({"name": "Before", "components": [{"type": "Probe"}]})"));
    std::string err = g.tryLoad(scene(c.objects));
    EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err << "\nwanted: " << c.expected;
    // The running scene is untouched and nothing of the failed one is left.
    EXPECT_NE(g.obj("Before"), nullptr) << c.objects;
    // Exactly one object, Before, may remain. Several cases fail after earlier entries were built,
    // so a loader that forgot to take those back would show a higher count here.
    EXPECT_EQ(g.engine().scene().objectCount(), 1u) << c.objects;
  }
}

TEST(SceneLoader, BrokenFilesNameTheFile) {
  // There is no build.json here, and the indices used below follow the sorted paths: array.json is
  // 0 and broken.json is 1.
  TestGame g({{"scenes/broken.json", "{\"objects\": [ {\"name\": "},
              {"scenes/array.json", "[1, 2]"}});
  std::string err;
  EXPECT_FALSE(g.engine().loadSceneNow(0, &err));
  // The array is valid JSON but not a scene object, so this is a refusal of its shape and not of
  // its syntax.
  EXPECT_NE(err.find("scenes/array.json"), std::string::npos) << err;
  EXPECT_FALSE(g.engine().loadSceneNow(1, &err));
  EXPECT_NE(err.find("scenes/broken.json: not valid JSON"), std::string::npos) << err;
  EXPECT_FALSE(g.engine().loadSceneNow(7, &err));
  // The whole text is compared, so err must have been replaced: the messages of the two earlier
  // failures are not still in front of it.
  EXPECT_EQ(err, "no scene with build index 7 (the build has 2)");
}

// Overrides address template objects by path, and their component entries are matched by type in
// order of appearance. A bare {"type": "FieldZoo"} therefore serves to skip the first component
// and reach the second. Keys beside "template" change the single root of star.json instead. Extra
// hangs under an object that came from a template, so "parent" can name those as well.
TEST(SceneLoader, TemplatesTakeOverridesAndRootKeys) {
  TestGame g({{"templates/frame.json", scene(R"(
      {"name": "ScriptHolder", "components": [
        {"type": "FieldZoo", "count": 1, "label": "first", "target": "./Marker"},
        {"type": "FieldZoo", "count": 2, "label": "second"}],
       "children": [{"name": "Marker", "components": [{"type": "FieldZoo", "other": "../../Cam"}]}]},
      {"name": "Cam", "components": [{"type": "FieldZoo"}]})")},
              {"templates/star.json", scene(R"({"name": "star", "tag": "Star",
        "components": [{"type": "FieldZoo", "label": "star"}]})")}});
  g.load(scene(R"(
    {"template": "templates/frame.json", "overrides": {
       "ScriptHolder": {"components": [{"type": "FieldZoo"}, {"type": "FieldZoo", "count": 20}]},
       "ScriptHolder/Marker": {"position": [0, 3]}}},
    {"template": "templates/star.json", "name": "star_0", "position": [4, 0],
     "components": [{"type": "FieldZoo", "count": 9}]},
    {"name": "Extra", "parent": "ScriptHolder"})"));
  auto zoos = g.obj("ScriptHolder")->getComponents<FieldZoo>();
  ASSERT_EQ(zoos.size(), 2u);
  EXPECT_EQ(zoos[0]->count, 1);  // the first listing left the first component alone
  EXPECT_EQ(zoos[1]->count, 20);
  // The override set count alone; the label written in the template stays.
  EXPECT_EQ(zoos[1]->label, "second");
  // "./Marker" starts at the object that holds the component, so it names that object's child.
  EXPECT_EQ(zoos[0]->target.get(), g.obj("ScriptHolder/Marker"));
  // "../../Cam" starts at Marker: the first step up reaches ScriptHolder, the second the top
  // level, where Cam stands.
  EXPECT_EQ(g.get<FieldZoo>("ScriptHolder/Marker")->other.get(), g.get<FieldZoo>("Cam"));
  EXPECT_EQ(g.obj("ScriptHolder/Marker")->localPosition(), Vec3(0, 3, 0));
  auto* star = g.get<FieldZoo>("star_0");
  // The lookup used the new name, so the root was renamed before references and paths saw it.
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(g.obj("star_0")->tag(), "Star");
  EXPECT_EQ(star->label, "star");
  // The entry's component is merged into the template's FieldZoo: count is replaced, and the label
  // above is kept.
  EXPECT_EQ(star->count, 9);
  EXPECT_NE(g.obj("ScriptHolder/Extra"), nullptr);
}

TEST(SceneLoader, DumpListsDeclaredFieldsByName) {
  TestGame g;
  g.load(scene(R"({"name": "A", "tag": "T", "layer": 5, "position": [1, 2, 3], "rotation": 30,
    "children": [{"name": "B", "active": false,
      "components": [{"type": "FieldZoo", "count": 11, "target": "A", "tint": "#000000"}]}]})"));
  g.run(2);
  nlohmann::json d = dumpState(g.engine());
  // Frames count from 0, so two frames end at 1.
  EXPECT_EQ(d["frame"], 1);
  ASSERT_EQ(d["objects"].size(), 2u);
  // A parent comes before its children, so index 1 is B. Inactive objects are listed too.
  const auto& b = d["objects"][1];
  EXPECT_EQ(b["path"], "A/B");
  EXPECT_EQ(b["active"], false);
  // Positions are in world space: B gives none of its own and shows the place of A.
  EXPECT_EQ(b["position"], nlohmann::json({1.0, 2.0, 3.0}));
  const auto& zoo = b["behaviours"]["FieldZoo"];
  EXPECT_EQ(zoo["count"], 11);
  EXPECT_EQ(zoo["target"], "A");
  // other was left unset, and an empty reference is written as null, whereas a set one is written
  // as the path of its target.
  EXPECT_EQ(zoo["other"], nullptr);
  // A colour written without alpha digits is opaque, hence the final 1.0.
  EXPECT_EQ(zoo["tint"], nlohmann::json({0.0, 0.0, 0.0, 1.0}));
  EXPECT_EQ(zoo["flags"], nlohmann::json({false, false, false}));
  EXPECT_EQ(d["objects"][0]["rotation"], 30.0);
  EXPECT_EQ(d["objects"][0]["layer"], 5);
}

TEST(SceneLoader, DumpSaysWhereObjectsShowOnTheScreen) {
  // TestGame's screen is 1280 x 720; at orthographic size 5 a unit is 72 pixels.
  TestGame g;
  g.load(R"({"objects": [
    {"name": "View", "tag": "MainCamera", "position": [2, 1, -10],
     "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Thing", "position": [3, -1]},
    {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
      {"name": "Button", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "position": [100, 50], "size": [40, 20]}]}]}]})");
  g.run(1);
  nlohmann::json d = dumpState(g.engine());
  EXPECT_EQ(d["screenSize"], nlohmann::json({1280, 720}));
  std::map<std::string, nlohmann::json> screen;
  // Indexed by path so that the checks do not depend on the order of the dump.
  for (const auto& o : d["objects"]) screen[o["path"]] = o["screen"];
  // The camera looks at (2, 1), which is the screen centre (640, 360). Thing at (3, -1) is one
  // unit to the right and two below it, which gives (712, 216); y grows upwards.
  EXPECT_EQ(screen["Thing"], nlohmann::json({640.0 + 72, 360.0 - 2 * 72}));
  // The button's corner is at (100, 50) and its size is 40 x 20, so the dump gives its centre: 100
  // + 20 and 50 + 10.
  EXPECT_EQ(screen["Canvas/Button"], nlohmann::json({120.0, 60.0}));

  TestGame noCamera;
  noCamera.load(R"({"objects": [{"name": "Thing"}]})");
  noCamera.run(1);
  // World objects need a camera to be projected; without one the entry is null instead of an
  // invented position.
  EXPECT_EQ(dumpState(noCamera.engine())["objects"][0]["screen"], nullptr);
}


// Template parameters: "with" fills "{{name}}" in any text (a whole-text placeholder keeps the
// value's kind), defaults apply, a template root keeps its own parent, colours take palette
// names; a typo in "with", a missing value or an unknown colour name is refused by name.
TEST(SceneLoader, TemplateParametersAndPaletteNames) {
  // In the template, colour and count have defaults, while label is null, which marks a value that
  // the user must supply. "{{count}}" is the whole text and so stays an integer, as the integer
  // field needs; "is {{label}}" is mixed text and gives a string.
  const std::map<std::string, std::string> files = {
      {"palette.json", R"({"colours": {"red": "#FF6B6BFF"}})"},
      {"templates/piece.json", R"({"parameters": {"colour": "red", "count": 3, "label": null},
        "objects": [{"name": "piece", "parent": "Holder", "components": [
          {"type": "FieldZoo", "tint": "{{colour}}", "count": "{{count}}", "label": "is {{label}}"}]}]})"}};
  TestGame g(files);
  g.load(scene(R"({"name": "Holder"},
    {"template": "templates/piece.json", "with": {"label": "a"}, "name": "p1"},
    {"template": "templates/piece.json", "with": {"label": "b", "colour": "#4D96FF", "count": 5}, "name": "p2", "parent": ""})"));
  auto* p1 = g.get<FieldZoo>("Holder/p1");
  ASSERT_NE(p1, nullptr) << "the template's own parent was not kept";
  // No colour was passed, so the default "red" applies and is then looked up in the palette.
  // Parameters are thus filled in before colours are read.
  EXPECT_EQ(p1->tint, Color::fromBytes(0xFF, 0x6B, 0x6B, 0xFF));
  EXPECT_EQ(p1->count, 3);
  EXPECT_EQ(p1->label, "is a");
  auto* p2 = g.get<FieldZoo>("Holder/p2");
  ASSERT_NE(p2, nullptr);
  EXPECT_EQ(p2->count, 5);
  // A hex colour works where a palette name does, and it need not be in the palette.
  EXPECT_EQ(p2->tint, Color::fromBytes(0x4D, 0x96, 0xFF, 0xFF));

  // In the second case label is missing as well as misspelt. The expected text names the typo,
  // which helps more than a report of the missing value.
  struct Case {
    const char* entry;
    const char* says;
  } cases[] = {
      {R"({"template": "templates/piece.json", "with": {"label": "x", "colour": "green"}})", "palette name: red"},
      {R"({"template": "templates/piece.json", "with": {"lable": "x"}})", "no parameter \"lable\""},
      {R"({"template": "templates/piece.json"})", "parameter \"label\" has no value"},
      {R"({"name": "plain", "with": {"label": "x"}})", "\"with\" needs a \"template\""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.entry);
    TestGame bad(files);
    // Holder is supplied because the template's root asks for it as parent; without it a case
    // could fail for that reason.
    const std::string error = bad.tryLoad(scene(std::string(R"({"name": "Holder"}, )") + k.entry));
    EXPECT_NE(error.find(k.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace hs::test

namespace hs::test {
namespace {

// Builds an entry with depth objects inside one another around an empty one: depth 1 gives
// {"name": "n", "children": [{}]}. Each step adds two JSON levels, an object and a list, so 20000
// goes far past the limit of 64.
std::string nestedChildren(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
  s += "{}";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

// Hostile scene data: each is refused with a short message naming the file, never a crash,
// a hang or a message that quotes the whole bad value.
TEST(SceneLoader, HostileDataIsRefusedBrieflyAndLeavesTheSceneAlone) {
  // secret.json is a valid scene, so the case that reaches for it through ".." cannot be failing
  // on its contents.
  std::map<std::string, std::string> files = {
      {"templates/deep.json", scene(nestedChildren(20000))},
      {"secret.json", scene(R"({"name": "Outside"})")},
  };
  // Fan-out: each template uses the next three times, 3^12 objects if nothing stops it.
  for (int i = 0; i < 13; ++i) {
    const std::string use = R"({"template": "templates/fan)" + std::to_string(i + 1) + R"(.json"})";
    files["templates/fan" + std::to_string(i) + ".json"] =
        i == 12 ? scene(R"({"name": "leaf"})") : scene(use + ", " + use + ", " + use);
  }
  // A chain of templates each using the next once, deeper than the template limit.
  for (int i = 0; i < 20; ++i)
    files["templates/chain" + std::to_string(i) + ".json"] =
        i == 19 ? scene(R"({"name": "end"})")
                : scene(R"({"template": "templates/chain)" + std::to_string(i + 1) + R"(.json"})");
  // Long enough that a message quoting the value in full would break the length check below.
  const std::string longName(100000, 'x');
  // objects is a std::string because several cases are assembled at run time. The numbers 1e39 and
  // 1e300 are finite as doubles but beyond the largest float, about 3.4e38, so they would turn
  // into infinity if they were stored unchecked.
  struct Case {
    std::string objects;
    const char* expected;
  } cases[] = {
      {nestedChildren(20000), "test.json: not valid JSON: nested deeper than 64 levels at line 1"},
      {R"({"template": "templates/deep.json"})", "templates/deep.json: not valid JSON: nested deeper"},
      {R"({"template": "/dev/zero"})", "/dev/zero: not a path inside the assets folder"},
      {R"({"template": "../assets/secret.json"})", "not a path inside the assets folder"},
      {R"({"template": "templates/fan0.json"})", "more than 50000 objects in one load"},
      {R"({"template": "templates/chain0.json"})", "would nest templates more than 16 deep"},
      {R"({"name": "A", "position": [1e39, 0]})", "\"position\": expected finite numbers"},
      {R"({"name": "A", "rotation": 1e300})", "\"rotation\": expected degrees or [x, y, z] (finite)"},
      {R"({"name": "A", "scale": [1, 1e39]})", "\"scale\": expected finite numbers"},
      {R"({"name": "A", "components": [{"type": "FieldZoo", "speed": 1e39}]})",
       "FieldZoo.speed: expected a number"},
      {R"({"name": "A", "components": [{"type": "Camera", "orthographicSize": 0}]})",
       "test.json: object \"A\": Camera.orthographicSize: expected a number above 0"},
      {R"({"name": "A", "components": [{"type": "Camera", "orthographicSize": -2}]})",
       "test.json: object \"A\": Camera.orthographicSize: expected a number above 0"},
      {R"({"name": "A", "colour": [")" + longName + R"("]})", "unknown key \"colour\""},
      {R"({"name": "A", "layer": [")" + longName + R"("]})", "\"layer\": expected a layer number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    TestGame g(files);
    g.load(scene(R"({"name": "Before", "components": [{"type": "Probe"}]})"));
    std::string err = g.tryLoad(scene(c.objects));
    // A failure prints an excerpt, since err could be huge if the length rule were broken.
    EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err.substr(0, 300);
    EXPECT_LT(err.size(), 400u) << "the message quotes an excerpt, not the value";
    EXPECT_NE(g.obj("Before"), nullptr);
    EXPECT_EQ(g.engine().scene().objectCount(), 1u);
  }
}

// The camera's size is checked in the file that wrote it, also through a template.
TEST(SceneLoader, ACameraSizeOverriddenToZeroNamesTheOverridingFile) {
  TestGame g({{"templates/cam.json",
               scene(R"({"name": "view", "components": [{"type": "Camera", "orthographicSize": 5}]})")}});
  // The camera is declared in cam.json, but the zero is written in test.json, and that is the file
  // an author has to edit.
  const std::string err = g.tryLoad(scene(
      R"({"template": "templates/cam.json", "overrides": {"view": {"components": [{"type": "Camera", "orthographicSize": 0}]}}})"));
  EXPECT_NE(err.find("test.json: object \"view\": Camera.orthographicSize"), std::string::npos) << err;
  // An empty string means success: the template is valid by itself, so the override alone caused
  // the error above.
  EXPECT_EQ(g.tryLoad(scene(R"({"template": "templates/cam.json"})")), "");
}


TEST(BuildList, DeepOrHugeListsAreRefusedBriefly) {
  TempDir dir;
  // The brackets are not closed either. The depth message shows that reading stops at the limit
  // and does not go on to find the other mistake.
  dir.write("deep.json", "{\"scenes\": " + std::string(100000, '[') + "}");
  dir.write("huge.json", "");
  // 17 x 2^20 is 17825792 bytes, just past the limit of 16777216. The added bytes are zeros, which
  // are not JSON, so a message about size shows that the size is checked before parsing.
  std::filesystem::resize_file(dir.path() / "huge.json", 17u << 20);
  const struct {
    const char* file;
    const char* expected;
  } cases[] = {{"deep.json", "deep.json: not valid JSON: nested deeper than 64 levels"},
               {"huge.json", "huge.json: larger than 16777216 bytes"}};
  for (const auto& c : cases) {
    BuildList list;
    std::string error;
    const std::string file = (dir.path() / c.file).string();
    EXPECT_FALSE(list.load(file, &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error.substr(0, 300);
    EXPECT_LT(error.size(), 300u);
  }
}

}  // namespace
}  // namespace hs::test
