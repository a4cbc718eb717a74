#include "menu/allMenu.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/StoredKeys.h"
#include "menu/drawerMenu.h"
#include "menu/ResumeTarget.h"
#include "menu/holderScript.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/storage/Settings.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(allMenu)

namespace {

// The hint glows as 2 |sin(t + 0.5)| - 1: visible while |sin| exceeds a half, starting just
// below visible when the drawer closes.
constexpr float kGlowGain = 2.0f;
constexpr float kGlowPhase = 0.5f;
// An open level not completed yet shows dark; completed and locked ones show as they are.
constexpr float kOpenTint = 0.3f;
// The lock picture draws in front of a locked thumbnail (drawn between 0 and 7), behind others.
constexpr int kLockShownOrder = 7;
constexpr int kLockHiddenOrder = 0;
// Frame-counted fades, single precision: the page fader in steps of 0.1, the start fade in
// steps of 0.025, the menu's own launch fade in steps of 0.2.
constexpr float kPageFadeStep = 0.1f;
constexpr float kStartFadeStep = 0.025f;
constexpr float kLaunchFadeStep = 0.2f;

// "level07" for build index 7: the thumbnails are named after the build index.
std::string thumbName(int32_t buildIndex) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "level%02d", static_cast<int>(buildIndex));
  return buf;
}

// "scenes/levels/level07.json" -> "level07"; "scenes/1_forest.json" -> "forest".
std::string sceneThumbName(const std::string& scenePath) {
  std::size_t slash = scenePath.find_last_of("/\\");
  std::string stem = slash == std::string::npos ? scenePath : scenePath.substr(slash + 1);
  std::size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos) stem.erase(dot);
  std::size_t cut = stem.find('_');
  if (cut == std::string::npos) return stem;
  std::size_t end = stem.find('_', cut + 1);
  return stem.substr(cut + 1, end == std::string::npos ? std::string::npos : end - cut - 1);
}

}  // namespace

void allMenu::describe(Describer& d) {
  d.field("fader", fader);
  d.field("levelToLoad", levelToLoad);
  d.field("glowingButton", glowingButton);
  d.field("sr", sr);
  d.field("mainObjects", mainObjects);
  d.field("levelsUI", levelsUI);
  d.field("levelsObjects", levelsObjects);
  d.field("aboutObjects", aboutObjects);
  d.field("pageNum", pageNum);
  d.field("thumbHolder", thumbHolder);
  d.field("thumbHolders", thumbHolders);
  d.field("parent", parent);
  d.field("numOfLevels", numOfLevels);
  d.field("page", page);
  d.field("finishLoad", finishLoad);
  // Thumbnails are pictures the build takes: a missing or broken one shows the "empty" card.
  d.field("sprites", sprites, AssetStandIn{kEmptyThumb});
  d.field("btnPrev", btnPrev);
  d.field("btnNext", btnNext);
  d.field("pageFader", pageFader);
  d.field("drawerControll", drawerControll);
  d.field("deletePrefs", deletePrefs);
  d.field("ignoreStoredProgress", ignoreStoredProgress);
  d.field("n", n);
  d.field("b", b);
  d.operation("goToLevels", this, &allMenu::goToLevels);
  d.operation("goToAbout", this, &allMenu::goToAbout);
  d.operation("goToMainMenuFromAbout", this, &allMenu::goToMainMenuFromAbout);
  d.operation("goToMainMenu", this, &allMenu::goToMainMenu);
  d.operation("nextPage", this, &allMenu::nextPage);
  d.operation("prevPage", this, &allMenu::prevPage);
  d.operation("loadLastPlayed", this, &allMenu::loadLastPlayed);
  d.operation("loadCurrentLevel", this, &allMenu::loadCurrentLevel);
  d.operation("addThumbnails", this, &allMenu::addThumbnails);
  d.operation("addThumbsSorted", this, &allMenu::addThumbsSorted);
}

void allMenu::start() {
  Settings& s = settings();
  {
    Settings::Batch batch(s);  // a first launch creates some 60 keys: one write
    if (deletePrefs) s.deleteAll();
    if (s.getInt(stored::kFirstLaunch, stored::kFirstLaunchDefault) == 0) {
      // Only missing keys are created: a level completed before the menu first ran (a level
      // started directly) keeps its 1.
      for (int32_t i = 0; i < numOfLevels; ++i)
        if (!s.hasKey(stored::levelKey(i))) s.setInt(stored::levelKey(i), stored::kLevelNotCompleted);
      s.setInt(stored::kFirstLaunch, stored::kFirstLaunchDone);
    }
  }
  timer = 0;
  sr = glowingButton->getComponent<SpriteRenderer>();
  startLevels();
  startRoutine("startFade", startFade());
}

void allMenu::update() {
  if (drawerControll->hidden) timer += time().deltaTime();
  else timer = 0;
  glowButton();
}

void allMenu::startLevels() {
  finishLoad = true;
  pageNum->text = std::to_string(page);
  const std::size_t count = numOfLevels > 0 ? static_cast<std::size_t>(numOfLevels) : 0;
  n.assign(count, 0);
  b.assign(count, 0);
  // The first four levels not completed are open; from the fifth on everything is locked,
  // completed levels behind it included.
  int notCompleted = 0;
  for (std::size_t i = 0; i < count; ++i) {
    n[i] = settings().getInt(stored::levelKey(static_cast<int32_t>(i)), stored::kLevelNotCompleted);
    if (n[i] == 0) ++notCompleted;
    if (notCompleted >= 5) b[i] = 1;
  }
  if (ignoreStoredProgress) {
    for (std::size_t i = 0; i < count; ++i) {
      n[i] = 1;
      b[i] = 0;
    }
  }
  // Levels not made yet stay locked whatever the progress says: there is nothing to launch.
  for (std::size_t i = 0; i < count; ++i)
    if (!engine().sceneExists(static_cast<int>(i) + 1)) b[i] = 1;
}

void allMenu::glowButton() {
  sr->setColor(Color(1, 1, 1, kGlowGain * std::fabs(std::sin(timer + kGlowPhase)) - 1.0f));
}

// --- pages ---

void allMenu::goToLevels() {
  if (pageChanging_) return;
  drawerControll->Hide();
  startRoutine("mainMenuToLevels", mainMenuToLevels());
}

void allMenu::goToAbout() {
  if (pageChanging_) return;
  drawerControll->Hide();
  startRoutine("mainMenuToAbout", mainMenuToAbout());
}

void allMenu::goToMainMenuFromAbout() {
  if (pageChanging_) return;
  drawerControll->Show();
  startRoutine("aboutToMainMenu", aboutToMainMenu());
}

void allMenu::goToMainMenu() {
  if (pageChanging_) return;
  drawerControll->Show();
  startRoutine("levelsToMainMenu", levelsToMainMenu());
}

Routine allMenu::mainMenuToLevels() { return pageTransition(Switch::MainToLevels); }
Routine allMenu::levelsToMainMenu() { return pageTransition(Switch::LevelsToMain); }
Routine allMenu::mainMenuToAbout() { return pageTransition(Switch::MainToAbout); }
Routine allMenu::aboutToMainMenu() { return pageTransition(Switch::AboutToMain); }

void allMenu::setPageFaderAlpha(float a) {
  Color c = pageFader->color;
  c.a = a;
  pageFader->color = c;
}

Routine allMenu::pageTransition(Switch which) {
  const bool toLevels = which == Switch::MainToLevels;
  if (toLevels) finishLoad = false;
  pageChanging_ = true;
  // Frame-counted in single precision: ten darkening frames (the tenth 0.1 overshoots 1),
  // the switch, nine more lightening frames and the clearing one: 21 frames.
  for (float f = 0; f <= 1; f += kPageFadeStep) {
    setPageFaderAlpha(f);
    co_await nextFrame();
  }
  pageFader->color = Color(kPageFaderGrey, kPageFaderGrey, kPageFaderGrey, 1);
  switch (which) {
    case Switch::MainToLevels:
      mainObjects->setActive(false);
      levelsUI->setActive(true);
      levelsObjects->setActive(true);
      updateThumbs();
      break;
    case Switch::LevelsToMain:
      mainObjects->setActive(true);
      levelsUI->setActive(false);
      levelsObjects->setActive(false);
      break;
    case Switch::MainToAbout:
      mainObjects->setActive(false);
      aboutObjects->setActive(true);
      break;
    case Switch::AboutToMain:
      mainObjects->setActive(true);
      aboutObjects->setActive(false);
      break;
  }
  for (float g = 1; g >= 0; g -= kPageFadeStep) {
    setPageFaderAlpha(g);
    co_await nextFrame();
  }
  pageFader->color = Color(kPageFaderGrey, kPageFaderGrey, kPageFaderGrey, 0);
  if (toLevels) finishLoad = true;
  pageChanging_ = false;
}

Routine allMenu::startFade() {
  float f = 1;
  fader->color = Color(0, 0, 0, f);
  co_await nextFrame();
  // 41 visible frames: the 40th step of 0.025 still leaves a sliver above 0.
  for (;;) {
    f -= kStartFadeStep;
    if (!(f >= 0)) break;
    fader->color = Color(0, 0, 0, f);
    co_await nextFrame();
  }
  fader->gameObject().setActive(false);
}

// --- level pages ---

void allMenu::nextPage() {
  if (!finishLoad || pageChanging_) return;
  btnPrev->setActive(true);
  const int32_t old = page++;
  if (old == 3) btnNext->setActive(false);
  startRoutine("fadeIn", fadeIn());
}

void allMenu::prevPage() {
  if (!finishLoad || pageChanging_) return;
  btnNext->setActive(true);
  const int32_t old = page--;
  if (old == 2) btnPrev->setActive(false);
  startRoutine("fadeIn", fadeIn());
}

Routine allMenu::fadeIn() {
  finishLoad = false;
  pageChanging_ = true;
  for (float f = 0; f <= 1; f += kPageFadeStep) {
    setPageFaderAlpha(f);
    co_await nextFrame();
  }
  updateThumbs();
  for (float g = 1; g >= 0; g -= kPageFadeStep) {
    setPageFaderAlpha(g);
    co_await nextFrame();
  }
  pageFader->color = Color(kPageFaderGrey, kPageFaderGrey, kPageFaderGrey, 0);
  finishLoad = true;
  pageChanging_ = false;
}

void allMenu::updateThumbs() {
  const std::size_t slots =
      thumbHolders.size() < kSlotsPerPage ? thumbHolders.size() : std::size_t(kSlotsPerPage);
  for (std::size_t k = 0; k < slots; ++k) {
    GameObject& slot = *thumbHolders[k];
    auto* drawing = slot.getComponent<SpriteRenderer>();
    const int32_t L = page * kSlotsPerPage + static_cast<int32_t>(k) - kSlotsPerPage;
    // Below 0 only for a page before the first; treated like the empty slots of the last page.
    auto* holder = slot.getComponent<holderScript>();
    if (L > numOfLevels - 1 || L < 0 || static_cast<std::size_t>(L) >= b.size()) {
      if (drawing) drawing->setSprite(nullptr);
      slot.setActive(false);
      if (holder) holder->show(0, true);
      continue;
    }
    const std::size_t i = static_cast<std::size_t>(L);
    if (drawing) drawing->setSprite(i < sprites.size() ? sprites[i].shared() : nullptr);
    if (!slot.activeSelf()) slot.setActive(true);
    const bool locked = b[i] == 1;
    if (drawing) drawing->setColor(n[i] != 0 || locked ? Color(1, 1, 1, 1) : Color(kOpenTint, kOpenTint, kOpenTint, 1));
    if (GameObject* lock = slot.child(1))
      if (auto* lockDrawing = lock->getComponent<SpriteRenderer>())
        lockDrawing->setSortingOrder(locked ? kLockShownOrder : kLockHiddenOrder);
    if (holder) holder->show(L + 1, locked);
  }
  pageNum->text = std::to_string(page);
}

bool allMenu::levelOpen(int32_t levelIndex) const {
  return levelIndex >= 0 && static_cast<std::size_t>(levelIndex) < b.size() &&
         b[static_cast<std::size_t>(levelIndex)] == 0;
}

// --- the menu's own launches ---

void allMenu::showFader() {
  fader->color = Color(0, 0, 0, 0);
  fader->setEnabled(true);
  // The start fade left the overlay deactivated.
  fader->gameObject().setActive(true);
}

void allMenu::loadLastPlayed() {
  showFader();
  levelToLoad = resumeTarget(engine(), stored::kLastPlayedLevel, stored::kLastPlayedMenuDefault);
  startRoutine("fadeToLevel", fadeToLevel());
}

void allMenu::loadCurrentLevel() {
  showFader();
  levelToLoad = resumeTarget(engine(), stored::kCurrentLevel, stored::kCurrentLevelDefault);
  startRoutine("fadeToLevel", fadeToLevel());
}

Routine allMenu::fadeToLevel() {
  // Steps of 0.2 in single precision reach exactly 1 on the fifth.
  float i = 0;
  fader->color = Color(0, 0, 0, i);
  co_await nextFrame();
  for (;;) {
    i += kLaunchFadeStep;
    if (!(i < 1)) break;
    fader->color = Color(0, 0, 0, i);
    co_await nextFrame();
  }
  fader->color = Color(0, 0, 0, 1);
  engine().loadScene(levelToLoad);
}

// --- thumbnails from the assets folder ---

AssetRef<Sprite> allMenu::thumbnail(const std::string& name) const {
  Resources& res = engine().resources();
  for (const std::string& base : {name, std::string("empty")}) {
    for (const char* ext : {".png", ".svg"}) {
      std::string err;
      auto asset = res.loadAsset(AssetKind::Sprite, std::string(kThumbFolder) + base + ext, &err);
      if (asset) return std::static_pointer_cast<Sprite>(asset);
    }
  }
  return {};
}

void allMenu::addThumbnails() {
  const std::size_t count = numOfLevels > 0 ? static_cast<std::size_t>(numOfLevels) : 0;
  sprites.assign(count, {});
  for (std::size_t i = 0; i < count; ++i) sprites[i] = thumbnail(thumbName(static_cast<int32_t>(i) + 1));
}

void allMenu::addThumbsSorted() {
  const std::size_t count = numOfLevels > 0 ? static_cast<std::size_t>(numOfLevels) : 0;
  sprites.assign(count, {});
  for (std::size_t i = 0; i < count; ++i) {
    // Entry i is the level of build index i + 1, like every other per-level array here.
    const std::string path = engine().scenePath(static_cast<int>(i) + 1);
    sprites[i] = thumbnail(path.empty() ? std::string("empty") : sceneThumbName(path));
  }
}

}  // namespace hs
