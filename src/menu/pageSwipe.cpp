/*
 * Turns one press and release into at most one page step. update() remembers where a press lands
 * while the levels page is active, then measures the move on release and asks the menu for the
 * next or previous page.
 */
#include "menu/pageSwipe.h"

#include <cmath>

#include "menu/allMenu.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(pageSwipe)

void pageSwipe::describe(Describer& d) {
  d.field("menu", menu);
  d.field("levelsObjects", levelsObjects);
  d.field("pages", pages);
  d.field("swipes", swipes);
}

bool pageSwipe::isSwipe(Vec2 from, Vec2 to, int screenWidth) {
  const float dx = std::fabs(to.x - from.x);
  const float dy = std::fabs(to.y - from.y);
  // On a screen 1280 wide, 200 across and 90 down passes (128 and 180 needed); 200 across and 110
  // down fails (220 needed).
  return dx >= kMinWidthFraction * static_cast<float>(screenWidth) && dx >= 2 * dy;
}

bool pageSwipe::pointerEdge(const Input& in, bool down, Vec2* at) {
  for (const Touch& t : in.touches()) {
    const bool edge = down ? t.phase == TouchPhase::Began
                           : t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (edge) {
      *at = t.position;
      return true;
    }
  }
  if (down ? in.getMouseButtonDown(0) : in.getMouseButtonUp(0)) {
    *at = in.mousePosition();
    return true;
  }
  return false;
}

void pageSwipe::update() {
  const Input& in = engine().input();
  Vec2 at;
  if (pointerEdge(in, true, &at)) {
    tracking_ = levelsObjects && levelsObjects->activeInHierarchy();
    from_ = at;
  }
  Vec2 to;
  if (!tracking_ || !pointerEdge(in, false, &to)) return;
  // Cleared before the checks below, so a release they turn down still ends the press.
  tracking_ = false;
  if (!menu || !levelsObjects || !levelsObjects->activeInHierarchy()) return;
  if (!isSwipe(from_, to, engine().screenWidth()) || !menu->finishLoad) return;
  if (to.x < from_.x && menu->page < pages) {
    menu->nextPage();
    ++swipes;
  } else if (to.x > from_.x && menu->page > 1) {
    menu->prevPage();
    ++swipes;
  }
}

}  // namespace hs
