// The levels on every screen shape from 4:3 to 21:9 and on a small phone: the replays (made on
// a 1280 x 720 screen) still finish them, and what the player needs lies inside the screen.
// These run on the built assets (build/assets), the same files the game reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "characters/indicator.h"
#include "characters/scPlayer.h"
#include "characters/scPlayerController.h"
#include "flow/ShippedLevel.h"
#include "platform/input/Replay.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "stickers/scDrawerController.h"

namespace hs::test {
namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(HUESTICK_TEST_FIXTURES) / ".." / "replays";
constexpr int kReplayWidth = 1280, kReplayHeight = 720;

struct Screen {
  int width, height;
};

std::string name(const Screen& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

const Screen kScreens[] = {{1024, 768}, {800, 600}, {1280, 720}, {2560, 1080}, {640, 360}};

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Rect screenBox(const Camera& cam, const SpriteRenderer& sprite) {
  Vec2 c[4];
  if (!sprite.worldCorners(c)) return {};
  Vec2 lo = cam.worldToScreenPoint({c[0].x, c[0].y, 0}).xy(), hi = lo;
  for (const Vec2& w : c) {
    const Vec2 p = cam.worldToScreenPoint({w.x, w.y, 0}).xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool inside(const Rect& r, const Screen& s, float slack = 0.5f) {
  return r.x >= -slack && r.y >= -slack && r.x + r.width <= s.width + slack &&
         r.y + r.height <= s.height + slack;
}

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A replay made on the 1280 x 720 screen, for another screen: a pixel point on an on-screen
// button goes to the same spot of that button there; any other pixel point becomes the world
// point it showed (`world X Y`). Every other line (world points, keys, waits) stays as it is.
std::string replayOnScreen(const std::string& text, int buildIndex, const Screen& screen) {
  ReplayPlayer replay;
  std::string error;
  EXPECT_TRUE(replay.load(text, &error)) << error;
  ShippedLevel made(buildIndex, kReplayWidth, kReplayHeight), there(buildIndex, screen.width, screen.height);
  made.run(1);
  there.run(1);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (const ReplayEvent& e : replay.events()) {
    InputEvent ev = e.event;
    const bool pointed = e.type == ReplayEvent::Type::Input &&
                         (ev.kind == InputEvent::Kind::Touch || ev.kind == InputEvent::Kind::Mouse);
    if (!pointed || e.world) continue;
    bool world = false;
    if (UiButton* b = made.engine().ui().buttonAt(ev.position)) {
      const Rect from = b->gameObject().getComponent<UiRect>()->screenRect();
      const Rect to = there.get<UiRect>(b->gameObject().path())->screenRect();
      ev.position = {to.x + (ev.position.x - from.x) * to.width / from.width,
                     to.y + (ev.position.y - from.y) * to.height / from.height};
    } else {
      ev.position = made.view().screenToWorldPoint({ev.position.x, ev.position.y, 0}).xy();
      world = true;
    }
    std::string line = InputRecorder::formatLine(e.frame, ev);
    line.pop_back();  // its newline
    if (world) {
      // "F kind action [id] X Y": the point's two numbers are the last ones.
      std::size_t y = line.rfind(' ');
      std::size_t x = line.rfind(' ', y - 1);
      line.insert(x + 1, "world ");
    }
    lines[static_cast<std::size_t>(e.line - 1)] = line;
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Every replay of one level: levelNN.txt and its variants levelNN_*.txt.
std::vector<fs::path> replaysOfLevel(int buildIndex) {
  char stem[16];
  std::snprintf(stem, sizeof stem, "level%02d", buildIndex);
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(kReplays)) {
    const std::string n = entry.path().stem().string();
    if (entry.path().extension() == ".txt" && (n == stem || n.rfind(std::string(stem) + "_", 0) == 0))
      found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class ScreenShapes : public ::testing::TestWithParam<Screen> {};

// Level 2's ramp and level 3, as their replays play them, finish on every screen.
TEST_P(ScreenShapes, TheReplaysFinishTheirLevels) {
  struct Case {
    fs::path replay;
    int buildIndex;
  };
  std::vector<Case> cases;
  for (int level : {2, 3}) {
    const std::vector<fs::path> found = replaysOfLevel(level);
    ASSERT_FALSE(found.empty()) << "no replay of level " << level << " in " << kReplays;
    for (const fs::path& p : found) cases.push_back({p, level});
  }
  for (const Case& k : cases) {
    SCOPED_TRACE(k.replay.filename().string());
    TempDir dir;
    ReplayPlayer parsed;
    const std::string text = readText(k.replay);
    ASSERT_TRUE(parsed.load(text, nullptr));
    ASSERT_FALSE(parsed.events().empty());
    dir.write("replay.txt", replayOnScreen(text, k.buildIndex, GetParam()));
    // Long enough for the last walk to end and the vignette to store the level (a replay that
    // waits may take longer than its frame numbers say; one that quits ends the run itself).
    const int frames = static_cast<int>(parsed.events().back().frame) + 1500;
    const std::string dump = (dir.path() / "dump.json").string();
    ASSERT_EQ(runApp({"--headless", "--scene", std::to_string(k.buildIndex), "--frames",
                      std::to_string(frames), "--size", name(GetParam()), "--replay",
                      (dir.path() / "replay.txt").string(), "--data-dir",
                      (dir.path() / "data").string(), "--assets", HUESTICK_BUILD_ASSETS,
                      "--dump-state", dump},
                     ""),
              0);
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(state.is_object()) << "no state dump";
    EXPECT_EQ(state["settings"].value("lvl" + std::to_string(k.buildIndex - 1), 0), 1)
        << "the level was not completed\n" << dir.read("replay.txt");
  }
}

// Every level made so far settles on every screen: the characters stand on their ground (nothing falls
// out of the world), and every character, star, on-screen button, the drawer button and the
// cancel corner with its mark lie inside the screen; the closed drawer lies below it, the open
// one reaches down to its bottom edge. The
// cameras that draw, capture and turn touches agree pixel for pixel.
TEST_P(ScreenShapes, WhatThePlayerNeedsIsOnTheScreen) {
  const Screen s = GetParam();
  std::vector<int> levels;
  {
    ShippedLevel menu(0);
    for (int i = 1; i < menu.engine().sceneCount() && i <= 60; ++i)
      if (menu.engine().sceneExists(i)) levels.push_back(i);
  }
  ASSERT_GE(levels.size(), 3u);
  for (int level : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    ShippedLevel l(level, s.width, s.height);
    l.run(120);
    ASSERT_EQ(l.engine().activeBuildIndex(), level) << "the level restarted or left";
    const Camera& view = l.view();
    const Camera& aim = *l.get<Camera>("PlayerCamera");
    const Camera& map = *l.get<Camera>("Camera_map");
    ASSERT_NE(map.targetTexture(), nullptr);
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-8, -4.5f, 0}, Vec3{8.5f, 4.8f, 0}}) {
      const Vec3 a = aim.worldToScreenPoint(p), m = map.worldToScreenPoint(p), v = view.worldToScreenPoint(p);
      EXPECT_NEAR(a.x, m.x, 1e-3f);
      EXPECT_NEAR(a.y, m.y, 1e-3f);
      EXPECT_NEAR(a.x, v.x, 1e-3f);
      EXPECT_NEAR(a.y, v.y, 1e-3f);
    }
    if (s.width * 9 == s.height * 16) EXPECT_EQ(view.viewHalfHeight(), 5.0f) << "16:9 keeps size 5";

    for (const Ref<scPlayer>& p : l.get<scPlayerController>("ScriptHolder")->player) {
      SCOPED_TRACE(p->gameObject().name());
      EXPECT_TRUE(p->isGrounded) << "not standing at " << p->position.x << ", " << p->position.y;
      EXPECT_TRUE(inside(screenBox(view, *p->gameObject().getComponent<SpriteRenderer>()), s));
      GameObject* star = l.obj(p->starName);
      ASSERT_NE(star, nullptr);
      EXPECT_TRUE(inside(screenBox(view, *star->getComponent<SpriteRenderer>()), s));
    }
    for (GameObject* b : l.obj("Canvas")->children()) {
      if (!b->getComponent<UiButton>()) continue;
      SCOPED_TRACE(b->name());
      EXPECT_TRUE(inside(b->getComponent<UiRect>()->screenRect(), s));
    }
    EXPECT_TRUE(inside(screenBox(view, *l.get<SpriteRenderer>("drawerButton")), s));
    EXPECT_TRUE(inside(screenBox(view, *l.get<SpriteRenderer>("cancelMark")), s));
    // The corner that sends a sticker home is the finger's point left of -7.2 and below -3.8.
    const Vec3 corner = view.worldToScreenPoint({-7.2f, -3.8f, 0});
    EXPECT_GT(corner.x, 1);
    EXPECT_GT(corner.y, 1);
    EXPECT_LE(screenBox(view, *l.get<SpriteRenderer>("drawer")).max().y, 0.5f) << "the closed drawer shows";
    // Opened, the drawer stands on the screen's bottom edge, with no gap below it.
    scDrawerController& drawer = *l.get<scDrawerController>("ScriptHolder");
    drawer.hidden = false;
    drawer.transitionFinished = false;
    drawer.transitionTimer = 0;
    l.run(30);
    float bottom = screenBox(view, *l.get<SpriteRenderer>("drawer")).y;
    for (GameObject* part : l.obj("drawer")->children())
      if (auto* sprite = part->getComponent<SpriteRenderer>(); sprite && part->tag() != "sticker")
        bottom = std::min(bottom, screenBox(view, *sprite).y);
    EXPECT_LE(bottom, 0.0f) << "a gap under the open drawer";
  }
}

// Walked as far as they go each way, the characters stay inside the screen and the level's own
// area; on a wide screen they do not wander into the margin beyond it.
TEST_P(ScreenShapes, CharactersStayInsideTheLevelsArea) {
  const Screen s = GetParam();
  for (int dir : {-1, +1}) {
    SCOPED_TRACE(dir);
    ShippedLevel l(3, s.width, s.height);
    l.run(20);
    const Camera& aim = *l.get<Camera>("PlayerCamera");
    const float edge = aim.fitHalfWidth();
    for (const Ref<scPlayer>& p : l.get<scPlayerController>("ScriptHolder")->player) {
      SCOPED_TRACE(p->gameObject().name());
      // The box stops at the edge, at most one frame's walk past it.
      const float slack = p->maxSpeed / 60 + 2 / aim.pixelsPerUnit();
      for (int f = 0; f < 400 && p->position.y > -6; ++f) {
        p->direction = dir;
        l.run(1);
        const float outer = p->position.x + static_cast<float>(dir) * p->scaledBox.x;
        ASSERT_LE(std::abs(outer), edge + slack) << "frame " << f;
        const float px = aim.worldToScreenPoint({outer, 0, 0}).x;
        ASSERT_GE(px, -slack * aim.pixelsPerUnit()) << "frame " << f;
        ASSERT_LE(px, s.width + slack * aim.pixelsPerUnit()) << "frame " << f;
      }
      // Held where it is, so that a fall does not restart the level under the next one.
      p->direction = 0;
      p->gravity = 0;
      p->velocity = {0, 0};
    }
  }
}

// Wherever the chosen character stands, its marker leaves the corner buttons clear.
TEST_P(ScreenShapes, TheMarkerNeverCoversACornerButton) {
  const Screen s = GetParam();
  ShippedLevel l(3, s.width, s.height);
  l.run(40);  // the marker has grown to its full width
  scPlayer& chosen = *l.get<scPlayerController>("ScriptHolder")->chosen();
  const indicator& marker = *l.get<indicator>("ScriptHolder");
  ASSERT_FALSE(marker.keepClearOf.empty());
  const Camera& view = l.view();
  for (const Ref<GameObject>& b : marker.keepClearOf) {
    SCOPED_TRACE(b->name());
    // Stand the character where its marker would sit right on the button's middle.
    const Vec2 mid = b->getComponent<UiRect>()->screenRect().center();
    const Vec3 w = view.screenToWorldPoint({mid.x, mid.y, 0});
    chosen.gravity = 0;
    chosen.velocity = {0, 0};
    chosen.position = {w.x, w.y - 0.75f};
    l.run(2);
    const Rect mark = screenBox(view, *marker.indicatorObj->getComponent<SpriteRenderer>());
    EXPECT_GT(mark.width, 0);
    for (const Ref<GameObject>& other : marker.keepClearOf)
      EXPECT_FALSE(overlap(mark, other->getComponent<UiRect>()->screenRect())) << other->name();
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ScreenShapes, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& i) { return name(i.param); });

}  // namespace
}  // namespace hs::test
