// The run-time level builder on a real headless engine over a small assets folder: what it
// builds from a record and the level's pictures, how it primes the level state, the drawer and
// the sticker input, and the levels it refuses (one error line, nothing built).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ColorMath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/TestScene.h"
#include "prototype/DrawerController.h"
#include "prototype/GameController.h"
#include "prototype/InputScript.h"
#include "prototype/LevelInfoCompare.h"
#include "prototype/LevelInfoDatabase.h"
#include "prototype/LevelLoader.h"
#include "prototype/Player.h"
#include "stickers/StickerScript.h"

namespace hs::test {
namespace {

// A picture w x h pixels large as authored; kExact is the sidecar that keeps an SVG at those
// pixels (without it, an SVG is read at twice its size).
std::string svg(int w, int h) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\" fill=\"#FF6B6B\"/></svg>";
}
const char* kExact = R"({"svgScale": 1})";

std::string graphics(int level, const std::string& name) {
  return "Resources/Levels/level_" + std::to_string(level) + "/Graphics/" + name;
}

// Templates placed off the origin, on their own layers and tags, so the test sees what the
// builder sets and what it leaves as the template has it.
std::map<std::string, std::string> baseFiles() {
  return {
      {"sprites/dot.svg", svg(20, 20)},
      {"Resources/player_prefab.json", R"({"objects": [{"name": "p", "tag": "Player", "layer": 3,
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/dot.svg", "sortingOrder": 1},
                        {"type": "BoxCollider", "size": [0.4, 0.6]}, {"type": "Animator"},
                        {"type": "Player", "gravity": 0, "anim": "./", "starName": "template"}]}]})"},
      {"Resources/star_prefab.json", R"({"objects": [{"name": "s", "layer": 2,
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/dot.svg"},
                        {"type": "CircleCollider", "radius": 0.2}]}]})"},
      {"Resources/drawer_prefab.json", R"({"objects": [{"name": "d", "position": [1, 2], "layer": 6,
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/dot.svg"}]}]})"},
      {graphics(1, "background.svg"), svg(300, 200)},
      {graphics(1, "background.svg.json"), kExact},
  };
}

const char* kTwoPlayers = R"({"numberOfPlayers": 2, "positions_player": [[-2, 1], [3, 1.5]],
  "positions_stars": [[4, 2], [-4, 2.5]], "colors": ["#FF6B6BFF", "#4D96FFFF"]})";

// The scene the builder builds into; each flag leaves out one thing it needs.
struct LevelSetup {
  std::string levels = std::string("[") + kTwoPlayers + "]";
  std::map<std::string, std::string> files = baseFiles();
  bool levelInfo = true, database = true;
  bool scriptHolder = true, gameController = true, drawerRef = true, inputScript = true;

  std::string scene() const {
    std::string objects =
        R"({"name": "PlayerCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "enabled": false}]},
           {"name": "drawerButton"})";
    if (levelInfo)
      objects += R"(, {"name": "LevelInfo", "components": [)" +
                 (database ? R"({"type": "LevelInfoDatabase", "levels": )" + levels + "}" : std::string()) + "]}";
    if (scriptHolder) {
      std::vector<std::string> parts;
      if (gameController)
        parts.push_back(std::string(R"({"type": "GameController")") +
                        (drawerRef ? R"(, "drawerController": "ScriptHolder"})" : "}"));
      // At rest until the build primes it, so an unbuilt level leaves it still.
      parts.push_back(R"({"type": "DrawerController", "drawerButton": "drawerButton", "transitionTime": 0.5,
                          "transitionFinished": true})");
      // Left-overs the build must replace.
      if (inputScript)
        parts.push_back(R"({"type": "InputScript", "layer": 4, "moveCount": 2, "stickerOrder": ["old"],
                            "playerPositions": [[[1, 1]]]})");
      std::string list;
      for (const auto& p : parts) list += (list.empty() ? "" : ", ") + p;
      objects += R"(, {"name": "ScriptHolder", "components": [)" + list + "]}";
    }
    return R"({"objects": [)" + objects + "]}";
  }
};

// An engine with the setup's scene loaded; builds on demand and keeps the build's error lines.
struct Build {
  explicit Build(const LevelSetup& s) : game(std::make_unique<TestGame>(s.files)) {
    game->load(s.scene());
    game->engine().log().setSink([this](Log::Level level, const std::string& line) {
      if (level == Log::Level::Error) errors.push_back(line);
    });
  }
  LevelLoader& loader() {
    // The builder of the level state when there is one, else a free one on the same engine.
    if (auto* gc = game->get<GameController>("ScriptHolder")) return gc->levelLoader;
    if (!spare) spare = std::make_unique<LevelLoader>(game->engine());
    return *spare;
  }
  bool load(int level) { return loader().LoadLevel(level); }
  GameObject* obj(const std::string& path) const { return game->obj(path); }
  template <class T>
  T* get(const std::string& path) const {
    return game->get<T>(path);
  }
  SpriteRenderer& sprite(const std::string& path) const { return *get<SpriteRenderer>(path); }
  InputScript& input() const { return *get<InputScript>("ScriptHolder"); }
  DrawerController& drawerController() const { return *get<DrawerController>("ScriptHolder"); }

  std::unique_ptr<TestGame> game;
  std::unique_ptr<LevelLoader> spare;
  std::vector<std::string> errors;
};

LevelSetup withStickers(const std::vector<int>& numbers) {
  LevelSetup s;
  for (int n : numbers) {
    s.files[graphics(1, std::to_string(n) + ".svg")] = svg(100 + 10 * n, 40);
    s.files[graphics(1, std::to_string(n) + ".svg.json")] = kExact;
  }
  return s;
}

TEST(LevelLoader, BuildsTheLevelFromItsRecordAndPictures) {
  LevelSetup s = withStickers({0, 1});
  // Without a sidecar an SVG is read at twice its size, so this one is 240 x 80 image pixels.
  s.files.erase(graphics(1, "1.svg.json"));
  s.files[graphics(1, "1.svg")] = svg(120, 40);
  Build b(s);
  ASSERT_TRUE(b.load(1));
  EXPECT_TRUE(b.errors.empty()) << b.errors.front();

  // The holders and what hangs under them.
  GameObject* root = b.obj("gameobjectsHolder");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->parent(), nullptr);
  ASSERT_EQ(root->childCount(), 3u);
  EXPECT_EQ(root->child(0)->name(), "levelHolder");
  EXPECT_EQ(root->child(1)->name(), "playerHolder");
  EXPECT_EQ(root->child(2)->name(), "starsHolder");
  for (GameObject* h : root->children()) EXPECT_TRUE(positionsEqual(h->position(), Vec3{0, 0, 0}));
  LevelLoader& l = b.loader();
  EXPECT_EQ(l.gameobjectsHolder.get(), root);
  EXPECT_EQ(l.levelHolder.get(), root->child(0));
  EXPECT_EQ(l.playerHolder.get(), root->child(1));
  EXPECT_EQ(l.starsHolder.get(), root->child(2));
  EXPECT_TRUE(sameRecord(l.levelInfo, b.get<LevelInfoDatabase>("LevelInfo")->levels[0]));

  // Background: the whole picture, centred, 100 image pixels per world unit, terrain layer.
  GameObject* bg = b.obj("gameobjectsHolder/levelHolder/background");
  ASSERT_NE(bg, nullptr);
  Sprite* bgSprite = b.sprite(bg->path()).sprite();
  ASSERT_NE(bgSprite, nullptr);
  EXPECT_EQ(bgSprite->rect(), (PixelRect{0, 0, 300, 200}));
  EXPECT_TRUE(positionsEqual(bgSprite->pivot(), Vec2{0.5f, 0.5f}));
  EXPECT_EQ(bgSprite->pixelsPerUnit(), 100.0f);
  EXPECT_EQ(b.sprite(bg->path()).sortingOrder(), -2);
  EXPECT_EQ(bg->layer(), 9);

  // Characters and stars: names, places, colours, orders; layers and tags stay the template's.
  const LevelInfo& rec = l.levelInfo;
  ASSERT_EQ(l.players.size(), 2u);
  ASSERT_EQ(l.stars.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto k = static_cast<std::size_t>(i);
    const std::string n = std::to_string(i);
    GameObject* p = b.obj("gameobjectsHolder/playerHolder/player_" + n);
    GameObject* st = b.obj("gameobjectsHolder/starsHolder/star_" + n);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(l.players[k].get(), p);
    EXPECT_EQ(l.stars[k].get(), st);
    EXPECT_TRUE(positionsEqual(p->position(), Vec3{rec.positions_player[k].x, rec.positions_player[k].y, 0}));
    EXPECT_TRUE(positionsEqual(st->position(), Vec3{rec.positions_stars[k].x, rec.positions_stars[k].y, 0}));
    EXPECT_TRUE(colorsEqual(b.sprite(p->path()).color(), rec.colors[k]));
    EXPECT_TRUE(colorsEqual(b.sprite(st->path()).color(), rec.colors[k]));
    EXPECT_EQ(p->getComponent<Player>()->starName, "star_" + n);
    EXPECT_EQ(b.sprite(p->path()).sortingOrder(), 5);
    EXPECT_EQ(b.sprite(st->path()).sortingOrder(), 9);
    EXPECT_EQ(p->layer(), 3);
    EXPECT_EQ(st->layer(), 2);
    EXPECT_EQ(p->tag(), "Player");
  }
  EXPECT_FALSE(colorsEqual(b.sprite("gameobjectsHolder/starsHolder/star_0").color(),
                           b.sprite("gameobjectsHolder/starsHolder/star_1").color()));
  EXPECT_EQ(b.get<GameController>("ScriptHolder")->numberOfStars, 2);

  // The drawer: a root of its own, tagged, in front of the characters.
  GameObject* d = b.obj("drawer");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(l.drawer.get(), d);
  EXPECT_EQ(d->parent(), nullptr);
  EXPECT_EQ(d->tag(), "drawer");
  EXPECT_EQ(d->layer(), 6);
  EXPECT_EQ(b.sprite("drawer").sortingOrder(), 6);

  // Stickers: one per picture, each as large as its picture at 100 image pixels per unit, with
  // a collider of that size and the sticker state.
  const Vec2 sizes[] = {{1.0f, 0.4f}, {2.4f, 0.8f}};
  ASSERT_EQ(l.stickers.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    GameObject* st = b.obj("drawer/sticker_" + std::to_string(i));
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(l.stickers[static_cast<std::size_t>(i)].get(), st);
    Sprite* sp = b.sprite(st->path()).sprite();
    ASSERT_NE(sp, nullptr);
    EXPECT_TRUE(positionsEqual(sp->pivot(), Vec2{0.5f, 0.5f}));
    EXPECT_NEAR(sp->worldSize().x, sizes[i].x, 1e-5f);
    EXPECT_NEAR(sp->worldSize().y, sizes[i].y, 1e-5f);
    auto* box = st->getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->size().x, sizes[i].x, 1e-5f);
    EXPECT_NEAR(box->size().y, sizes[i].y, 1e-5f);
    EXPECT_NE(st->getComponent<StickerScript>(), nullptr);
    EXPECT_EQ(b.sprite(st->path()).sortingOrder(), 7);
    EXPECT_EQ(st->layer(), 5);
    EXPECT_EQ(st->tag(), "sticker");
  }
}

// The sticker pictures are counted up to the first missing number, and laid out by their count
// in world positions while the drawer stands where its template put it (here at (1, 2)).
TEST(LevelLoader, CountsAndLaysOutTheStickers) {
  struct Case {
    std::vector<int> pictures;
    std::vector<Vec2> layout;
  } cases[] = {
      {{}, {}},
      {{1, 2}, {}},  // no picture 0: no stickers at all
      {{0}, {{0, 0}}},
      {{0, 1}, {{-3.5f, 0}, {3.5f, 0}}},
      {{0, 1, 2, 4}, {{-6, 0}, {0, 0}, {6, 0}}},
      {{0, 1, 2, 3}, {{-5, -1}, {5, -1}, {-5, 1}, {5, 1}}},
      {{0, 1, 2, 3, 4}, {{-5.9f, -1}, {5.9f, -1}, {-5.9f, 1}, {5.9f, 1}, {0, 0}}},
      {{0, 1, 2, 3, 4, 5, 6}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.pictures));
    Build b(withStickers(c.pictures));
    ASSERT_TRUE(b.load(1));
    const std::size_t k = c.layout.size();
    LevelLoader& l = b.loader();
    ASSERT_EQ(l.stickers.size(), k);
    GameObject* d = b.obj("drawer");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->childCount(), k);
    for (std::size_t i = 0; i < k; ++i) {
      SCOPED_TRACE(i);
      GameObject* st = l.stickers[i].get();
      ASSERT_NE(st, nullptr);
      EXPECT_EQ(st->name(), "sticker_" + std::to_string(i));
      EXPECT_EQ(st->parent(), d);
      // Picture i made sticker i.
      EXPECT_NEAR(b.sprite(st->path()).sprite()->worldSize().x, 1.0f + 0.1f * static_cast<float>(i), 1e-5f);
      EXPECT_TRUE(positionsEqual(st->position(), Vec3{c.layout[i].x, c.layout[i].y, 0}));
      EXPECT_TRUE(positionsEqual(st->localPosition(), Vec3{c.layout[i].x - 1, c.layout[i].y - 2, 0}));
    }
    // One move slot per sticker, each with one point per character.
    EXPECT_EQ(b.input().stickerOrder.size(), k);
    ASSERT_EQ(b.input().playerPositions.size(), k);
    for (const auto& saved : b.input().playerPositions) EXPECT_EQ(saved.size(), 2u);
  }
}

TEST(LevelLoader, PrimesTheStickerInputForAFreshLevel) {
  Build b(withStickers({0, 1, 2}));
  ASSERT_TRUE(b.load(1));
  const InputScript& in = b.input();
  EXPECT_EQ(in.layer, -1);
  EXPECT_EQ(in.moveCount, 0);
  EXPECT_EQ(in.stickerOrder, std::vector<std::string>(3, ""));
  ASSERT_EQ(in.playerPositions.size(), 3u);
  for (const auto& saved : in.playerPositions) {
    ASSERT_EQ(saved.size(), 2u);
    for (Vec2 p : saved) EXPECT_TRUE(positionsEqual(p, Vec2{0, 0}));
  }
}

// The drawer is primed to slide down with its timer already at the end, so the first frame
// puts it at the hidden height at once; the stickers go down with it.
TEST(LevelLoader, TheDrawerStartsHiddenWithoutAVisibleSlide) {
  Build b(withStickers({0}));
  ASSERT_TRUE(b.load(1));
  DrawerController& dc = b.drawerController();
  EXPECT_EQ(dc.drawer.get(), b.obj("drawer"));
  EXPECT_TRUE(dc.hidden);
  EXPECT_FALSE(dc.transitionFinished);
  EXPECT_EQ(dc.transitionTimer, 0.5f);
  b.game->run(1);
  EXPECT_TRUE(dc.transitionFinished);
  EXPECT_TRUE(positionsEqual(b.obj("drawer")->position(), Vec3{0, -8.5f, 0}));
  EXPECT_TRUE(positionsEqual(b.obj("drawer/sticker_0")->position(), Vec3{-1, -8.5f - 2, 0}));
  EXPECT_TRUE(b.errors.empty()) << b.errors.front();
}

TEST(LevelLoader, ALevelWithoutCharactersHasNoCharactersOrStars) {
  LevelSetup s = withStickers({0, 1});
  s.levels = R"([{"numberOfPlayers": 0, "positions_player": [], "positions_stars": [], "colors": []}])";
  Build b(s);
  ASSERT_TRUE(b.load(1));
  LevelLoader& l = b.loader();
  EXPECT_TRUE(l.players.empty());
  EXPECT_TRUE(l.stars.empty());
  EXPECT_EQ(b.obj("gameobjectsHolder/playerHolder")->childCount(), 0u);
  EXPECT_EQ(b.obj("gameobjectsHolder/starsHolder")->childCount(), 0u);
  EXPECT_EQ(b.get<GameController>("ScriptHolder")->numberOfStars, 0);
  ASSERT_EQ(b.input().playerPositions.size(), 2u);
  for (const auto& saved : b.input().playerPositions) EXPECT_TRUE(saved.empty());
}

// Level n reads database entry n - 1 and the pictures of its own folder.
TEST(LevelLoader, LevelTwoReadsTheSecondEntryAndItsOwnFolder) {
  LevelSetup s = withStickers({0});
  s.levels = std::string(R"([{"numberOfPlayers": 1, "positions_player": [[0, 0]], "positions_stars": [[1, 1]],
                           "colors": ["#00FF00FF"]}, )") + kTwoPlayers + "]";
  s.files[graphics(2, "background.svg")] = svg(500, 100);
  s.files[graphics(2, "background.svg.json")] = kExact;
  for (int i = 0; i < 3; ++i) {
    s.files[graphics(2, std::to_string(i) + ".svg")] = svg(50, 50);
    s.files[graphics(2, std::to_string(i) + ".svg.json")] = kExact;
  }
  Build b(s);
  ASSERT_TRUE(b.load(2));
  EXPECT_TRUE(sameRecord(b.loader().levelInfo, b.get<LevelInfoDatabase>("LevelInfo")->levels[1]));
  EXPECT_EQ(b.loader().players.size(), 2u);
  EXPECT_EQ(b.sprite("gameobjectsHolder/levelHolder/background").sprite()->rect(), (PixelRect{0, 0, 500, 100}));
  EXPECT_EQ(b.loader().stickers.size(), 3u);
  EXPECT_TRUE(colorsEqual(b.sprite("gameobjectsHolder/playerHolder/player_1").color(),
                          Color::fromBytes(0x4D, 0x96, 0xFF, 0xFF)));
}

TEST(LevelLoader, ClearLevelTakesEverythingItBuiltAway) {
  Build b(withStickers({0, 1}));
  ASSERT_TRUE(b.load(1));
  b.loader().ClearLevel();
  b.game->run(1);
  for (const char* name :
       {"gameobjectsHolder", "levelHolder", "player_0", "star_1", "background", "drawer", "sticker_0"})
    EXPECT_EQ(b.game->engine().find(name), nullptr) << name;
  EXPECT_FALSE(b.loader().drawer);
  EXPECT_FALSE(b.loader().stickers[1]);
  EXPECT_FALSE(b.loader().players[0]);
  b.loader().ClearLevel();  // nothing left to clear
  b.game->run(1);
  EXPECT_TRUE(b.errors.empty()) << b.errors.front();
}

// A level that cannot be built is refused before anything is made: one error line naming what
// is missing, no objects, the level state, drawer and sticker input untouched, and the scene
// runs on.
TEST(LevelLoader, RefusesALevelItCannotBuild) {
  struct Case {
    const char* what;
    int level;
    std::function<void(LevelSetup&)> change;
    const char* named;  // in the error line
  } cases[] = {
      {"level 0", 0, [](LevelSetup&) {}, "level 0 is not in the level database (it holds levels 1 to 1)"},
      {"level past the database", 2, [](LevelSetup&) {}, "level 2 is not in the level database"},
      {"empty database", 1, [](LevelSetup& s) { s.levels = "[]"; },
       "level 1 is not in the level database (it holds no levels)"},
      {"short positions_player", 1,
       [](LevelSetup& s) {
         s.levels = R"([{"numberOfPlayers": 2, "positions_player": [[0, 0]], "positions_stars": [[0, 0], [1, 1]],
                        "colors": ["#FF0000", "#0000FF"]}])";
       },
       "positions_player holds 1 entries, numberOfPlayers is 2"},
      {"short positions_stars", 1,
       [](LevelSetup& s) {
         s.levels = R"([{"numberOfPlayers": 2, "positions_player": [[0, 0], [1, 1]], "positions_stars": [],
                        "colors": ["#FF0000", "#0000FF"]}])";
       },
       "positions_stars holds 0 entries"},
      {"short colors", 1,
       [](LevelSetup& s) {
         s.levels = R"([{"numberOfPlayers": 2, "positions_player": [[0, 0], [1, 1]],
                        "positions_stars": [[0, 0], [1, 1]], "colors": ["#FF0000"]}])";
       },
       "colors holds 1 entries"},
      {"negative count", 1,
       [](LevelSetup& s) {
         s.levels = R"([{"numberOfPlayers": -1, "positions_player": [], "positions_stars": [], "colors": []}])";
       },
       "numberOfPlayers is -1"},
      {"no LevelInfo", 1, [](LevelSetup& s) { s.levelInfo = false; }, "\"LevelInfo\""},
      {"no database", 1, [](LevelSetup& s) { s.database = false; }, "LevelInfoDatabase"},
      {"no background", 1, [](LevelSetup& s) { s.files.erase(graphics(1, "background.svg")); },
       "Levels/level_1/Graphics/background"},
      {"no character template", 1, [](LevelSetup& s) { s.files.erase("Resources/player_prefab.json"); },
       "\"player_prefab\""},
      {"no star template", 1, [](LevelSetup& s) { s.files.erase("Resources/star_prefab.json"); }, "\"star_prefab\""},
      {"no drawer template", 1, [](LevelSetup& s) { s.files.erase("Resources/drawer_prefab.json"); },
       "\"drawer_prefab\""},
      {"template that does not load", 1,
       [](LevelSetup& s) { s.files["Resources/star_prefab.json"] = "{\"objects\": ["; }, "\"star_prefab\""},
      {"character template without Player", 1,
       [](LevelSetup& s) {
         s.files["Resources/player_prefab.json"] =
             R"({"objects": [{"name": "p", "components": [{"type": "SpriteRenderer", "sprite": "sprites/dot.svg"}]}]})";
       },
       "\"player_prefab\" has no Player"},
      {"drawer template without sprite", 1,
       [](LevelSetup& s) { s.files["Resources/drawer_prefab.json"] = R"({"objects": [{"name": "d"}]})"; },
       "\"drawer_prefab\" has no SpriteRenderer"},
      {"no ScriptHolder", 1, [](LevelSetup& s) { s.scriptHolder = false; }, "\"ScriptHolder\""},
      {"no GameController", 1, [](LevelSetup& s) { s.gameController = false; }, "GameController"},
      {"empty drawerController", 1, [](LevelSetup& s) { s.drawerRef = false; }, "drawerController"},
      {"no InputScript", 1, [](LevelSetup& s) { s.inputScript = false; }, "InputScript"},
      {"sticker resource that is not a picture", 1,
       [](LevelSetup& s) {
         s = withStickers({0});
         s.files[graphics(1, "1.json")] = "{}";
       },
       "Levels/level_1/Graphics/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelSetup s;
    c.change(s);
    Build b(s);
    auto* dc = b.get<DrawerController>("ScriptHolder");
    const std::size_t objectsBefore = b.game->engine().scene().objectCount();
    EXPECT_FALSE(b.load(c.level));
    ASSERT_EQ(b.errors.size(), 1u) << (b.errors.empty() ? "" : b.errors[1]);
    EXPECT_NE(b.errors[0].find("LevelLoader: level " + std::to_string(c.level) + " not built"), std::string::npos)
        << b.errors[0];
    EXPECT_NE(b.errors[0].find(c.named), std::string::npos) << b.errors[0];
    EXPECT_EQ(b.game->engine().scene().objectCount(), objectsBefore);
    EXPECT_FALSE(b.loader().gameobjectsHolder);
    EXPECT_TRUE(b.loader().players.empty());
    EXPECT_EQ(b.loader().levelInfo.numberOfPlayers, 0);
    if (dc) {
      EXPECT_FALSE(dc->drawer);
      EXPECT_FALSE(dc->hidden);
      EXPECT_TRUE(dc->transitionFinished);
    }
    if (auto* in = b.get<InputScript>("ScriptHolder")) {
      EXPECT_EQ(in->layer, 4);
      EXPECT_EQ(in->stickerOrder, std::vector<std::string>{"old"});
    }
    if (auto* gc = b.get<GameController>("ScriptHolder")) {
      EXPECT_EQ(gc->numberOfStars, 0);
    }
    b.errors.clear();
    b.game->run(2);
    EXPECT_TRUE(b.errors.empty()) << b.errors.front();
  }
}

}  // namespace
}  // namespace hs::test
