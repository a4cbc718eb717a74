#pragma once
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hs {

class drawerMenu;

/// The main menu's controller (build index 0): prepares the stored progress on the first
/// launch, works out which levels are completed and which are locked, fades the menu in, pulses
/// a hint while the menu drawer is closed, switches between the main, levels and about pages,
/// pages through the level thumbnails and launches the resume levels.
///
/// Level index i (0-based) is the scene of build index i + 1, stored under "lvl" + i and shown
/// by `sprites[i]`. A level whose scene is not in the build shows as locked.
class allMenu : public Behaviour {
  HS_COMPONENT(allMenu)
 public:
  Ref<UiImage> fader;             ///< full-screen black overlay
  int32_t levelToLoad = 0;        ///< build index of the menu's own launches
  Ref<GameObject> glowingButton;  ///< its sprite drawing pulses while the drawer is closed
  float timer = 0;                ///< private; clock of the glow pulse, seconds
  Ref<SpriteRenderer> sr;         ///< hidden; `glowingButton`'s drawing, set at start
  Ref<GameObject> mainObjects;
  Ref<GameObject> levelsUI;
  Ref<GameObject> levelsObjects;
  Ref<GameObject> aboutObjects;
  // LEVELS TAB
  Ref<UiText> pageNum;
  Ref<GameObject> thumbHolder;    ///< kept for scene data; nothing reads it
  /// The 16 thumbnail slots of a page in display order; slot k carries the tag k + 1, a
  /// SpriteRenderer, a collider, a holderScript and the lock picture as child 1.
  std::vector<Ref<GameObject>> thumbHolders;
  Ref<GameObject> parent;         ///< kept for scene data; nothing reads it
  int32_t numOfLevels = 0;        ///< 60 in the game
  int32_t page = 0;               ///< current level page from 1 (the scene sets the first)
  /// True when no levels-page transition runs; the page buttons act only then.
  bool finishLoad = false;
  // Thumbails
  std::vector<AssetRef<Sprite>> sprites;  ///< per level index
  Ref<GameObject> btnPrev;
  Ref<GameObject> btnNext;
  Ref<UiImage> pageFader;         ///< overlay of the page changes, grey kPageFaderGrey
  Ref<drawerMenu> drawerControll;
  bool deletePrefs = false;           ///< delete every stored setting when the menu starts
  bool ignoreStoredProgress = false;  ///< show every built level completed and open
  std::vector<int32_t> n;  ///< per level index: stored completion (0 = not completed)
  std::vector<int32_t> b;  ///< per level index: 1 = locked, 0 = open

  void describe(Describer& d) override;
  /// Prepares the stored progress, computes `n` and `b` and starts "startFade".
  void start() override;
  /// Glow clock and glow.
  void update() override;

  // --- page buttons (bound in the scene data) ---
  // The four page buttons and the two level-page buttons are ignored while any page change
  // runs.
  /// Main page to levels page; closes the drawer.
  void goToLevels();
  /// Main page to about page; closes the drawer.
  void goToAbout();
  /// About page to main page; opens the drawer.
  void goToMainMenuFromAbout();
  /// Levels page to main page; opens the drawer.
  void goToMainMenu();
  /// Next / previous level page; ignored while `finishLoad` is false. They do not check the
  /// page range: the hidden buttons keep it in 1..4.
  void nextPage();
  void prevPage();

  /// Recomputes `n` and `b` from the stored settings; sets `finishLoad` and `pageNum`.
  void startLevels();
  /// The glow's colour for the current `timer`.
  void glowButton();
  /// Redraws the 16 slots for the current `page` from `sprites`, `n` and `b`.
  void updateThumbs();

  /// Fades to black and launches the build index stored under "lastPlayedLevel" (default 0).
  void loadLastPlayed();
  /// Fades to black and launches the build index stored under "currentLevel" (default 0).
  void loadCurrentLevel();

  /// Fills `sprites` with `numOfLevels` thumbnails: entry i is kThumbFolder + "levelNN" with NN
  /// the build index i + 1 in two digits, or the picture "empty" there when it is missing.
  void addThumbnails();
  /// Same, naming entry i after the scene file of build index i + 1: its file name without
  /// folder and extension, or the piece after its first "_" when it has one.
  void addThumbsSorted();

  /// True when the level index lies in `b` and is open there (its scene exists then too).
  bool levelOpen(int32_t levelIndex) const;
  /// The build index a slot tagged `slotTag` (1..16) stands for on page `pageNumber`.
  static int32_t slotBuildIndex(int32_t pageNumber, int32_t slotTag) {
    return slotTag + pageNumber * kSlotsPerPage - kSlotsPerPage;
  }

  // --- timed routines, started by the names of the methods ---
  Routine startFade();
  Routine mainMenuToLevels();
  Routine levelsToMainMenu();
  Routine mainMenuToAbout();
  Routine aboutToMainMenu();
  /// The page change of nextPage / prevPage.
  Routine fadeIn();
  /// The fade of the menu's own launches; loads `levelToLoad` on its sixth frame.
  Routine fadeToLevel();

  static constexpr int kSlotsPerPage = 16;
  /// Red, green and blue of `pageFader` (46 / 255).
  static constexpr float kPageFaderGrey = 0.1803922f;
  /// Where the thumbnail pictures live, under the assets folder (".png", else ".svg").
  static constexpr const char* kThumbFolder = "sprites/thumbs/";
  /// The card a thumbnail slot shows for a level whose picture is missing or unreadable.
  static constexpr const char* kEmptyThumb = "sprites/thumbs/empty.svg";

 private:
  enum class Switch { MainToLevels, LevelsToMain, MainToAbout, AboutToMain };
  // A page change (of the three pages, or of the level pages) runs: the page buttons wait,
  // so two changes never leave two pages on screen.
  bool pageChanging_ = false;
  Routine pageTransition(Switch which);
  void setPageFaderAlpha(float a);
  void showFader();
  /// kThumbFolder + name + ".png" (else ".svg"), else the "empty" picture there, else none.
  AssetRef<Sprite> thumbnail(const std::string& name) const;
};

}  // namespace hs
