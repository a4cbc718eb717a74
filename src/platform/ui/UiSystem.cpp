/*
 * Runs the screen UI: it keeps the attached elements and canvases, draws them, and passes finger
 * presses to buttons. Drawing and hit testing share one tree walk, so the button found under a
 * point is the one drawn last there. A press is remembered per finger until its release, through a
 * reference that copes with the button being destroyed meanwhile. Labels gather during the frame,
 * and the draw that shows them, or the skipped one, empties the list.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/render/Font.h"
#include "platform/scene/GameObject.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"

namespace hs {

namespace {

int depthOf(const GameObject* o) {
  int d = 0;
  for (; o->parent(); o = o->parent()) ++d;
  return d;
}

std::size_t indexAmong(const std::vector<GameObject*>& list, const GameObject* o) {
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), o) - list.begin());
}

// Scene order without walking the scene: compare where the two paths from the root part.
bool sceneBefore(const GameObject* a, const GameObject* b, const Scene* active) {
  if (a == b) return false;
  // Across scenes only membership of the active scene counts; the positions of the objects in
  // their trees do not.
  if (a->scene() != b->scene()) return a->scene() == active;
  int da = depthOf(a), db = depthOf(b);
  const GameObject *x = a, *y = b;
  // Brings both paths to the same depth. If they then meet in one object, one of the two is an
  // ancestor of the other.
  for (; da > db; --da) x = x->parent();
  for (; db > da; --db) y = y->parent();
  if (x == y) return depthOf(a) < depthOf(b);  // an ancestor comes first
  // Climbs in step until x and y are siblings. Two roots also end the loop, as both parents are
  // null, and are then compared by their place among the scene's roots.
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  const auto& siblings = x->parent() ? x->parent()->children() : x->scene()->roots();
  return indexAmong(siblings, x) < indexAmong(siblings, y);
}

bool hasCanvasAbove(const GameObject& obj) {
  for (const GameObject* p = &obj; p; p = p->parent())
    if (p->getComponent<UiCanvas>()) return true;
  return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
UiSystem::~UiSystem() = default;

void UiSystem::add(UiElement* e) {
  elements_.push_back(e);
  unchecked_.push_back(e);
}

void UiSystem::remove(UiElement* e) {
  elements_.erase(std::remove(elements_.begin(), elements_.end(), e), elements_.end());
  // An element may leave before its first check, and checkNewElements would then follow a dangling
  // pointer.
  unchecked_.erase(std::remove(unchecked_.begin(), unchecked_.end(), e), unchecked_.end());
}

void UiSystem::add(UiCanvas* c) { canvases_.push_back(c); }

void UiSystem::remove(UiCanvas* c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

void UiSystem::orderCanvases() {
  ordered_.assign(canvases_.begin(), canvases_.end());
  // Insertion sort: a handful of canvases, and std::stable_sort may allocate.
  const Scene* active = &engine_.scene();
  auto before = [active](const UiCanvas* a, const UiCanvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return sceneBefore(&a->gameObject(), &b->gameObject(), active);
  };
  for (std::size_t i = 1; i < ordered_.size(); ++i)
    for (std::size_t j = i; j > 0 && before(ordered_[j], ordered_[j - 1]); --j)
      std::swap(ordered_[j], ordered_[j - 1]);
}

// Walks one canvas's tree, parents before children. The Draw pass draws as it goes; the Hit pass
// records interactable buttons in the same order, so the last entry is the topmost. An inactive
// object ends the walk for its whole subtree.
void UiSystem::visit(GameObject& obj, const UiPlacement& parent, bool root, Pass pass) {
  // Objects destroyed this frame are gone for the player already.
  if (!obj.activeSelf() || obj.isDestroyPending()) return;
  UiRect* rect = nullptr;
  UiButton* button = nullptr;
  for (const auto& c : obj.components()) {
    Component* comp = c.get();
    if (!root && dynamic_cast<UiCanvas*>(comp)) return;  // it draws as a canvas of its own
    if (!rect) rect = dynamic_cast<UiRect*>(comp);
    if (!button)
      if (auto* b = dynamic_cast<UiButton*>(comp); b && b->enabled()) button = b;
  }
  // A canvas's rectangle is the whole screen, whatever UiRect its object has.
  const UiPlacement here = rect && !root ? rect->placeIn(parent) : parent;
  // An object without a UiRect draws nothing and takes no press, but its children are still
  // visited with the placement it inherited.
  if (rect) {
    if (pass == Pass::Draw) {
      GraphicsDevice& g = engine_.graphics();
      const Color white{1, 1, 1, 1};
      Color pressed = white;
      // The disabled colour wins over the pressed one, for a button can stop being interactable
      // while held. Only images take either colour; other elements on the object get white.
      if (button && !button->interactable) pressed = button->disabledColor;
      else if (button && button->isPressed()) pressed = button->pressedColor;
      for (const auto& c : obj.components()) {
        auto* e = dynamic_cast<UiElement*>(c.get());
        if (!e || !e->enabled()) continue;
        e->drawUi(g, *this, here, dynamic_cast<UiImage*>(e) ? pressed : white);
      }
    } else if (button && button->interactable) {
      hits_.push_back({button, here});
    }
  }
  for (GameObject* child : obj.children()) visit(*child, here, false, pass);
}

// Checks at draw time rather than in add, so an object may get its UiRect or its parent after the
// element, within the same frame, without a false warning.
void UiSystem::checkNewElements() {
  for (UiElement* e : unchecked_) {
    const GameObject& obj = e->gameObject();
    const char* problem = nullptr;
    if (!obj.getComponent<UiRect>()) problem = "has no UiRect on its object";
    else if (!hasCanvasAbove(obj)) problem = "is under no UiCanvas";
    if (problem)
      engine_.log().warning(std::string(e->typeName()) + " on \"" + obj.path() + "\" " + problem +
                            "; it is not shown");
  }
  unchecked_.clear();
}

void UiSystem::draw() {
  checkNewElements();
  GraphicsDevice& g = engine_.graphics();
  g.setTarget(nullptr);  // over the screen, whatever target the last camera drew into
  orderCanvases();
  for (UiCanvas* c : ordered_)
    if (c->isActiveAndEnabled()) visit(c->gameObject(), c->placement(), true, Pass::Draw);
  drawLabels();
}

void UiSystem::skipDraw() {
  checkNewElements();
  labelCount_ = 0;
}

void UiSystem::label(float x, float y, float w, float h, const std::string& text, Color color,
                     int fontSize) {
  // The list grows only when a frame has more labels than any before it; otherwise an old slot is
  // filled again.
  if (labelCount_ == labels_.size()) labels_.emplace_back();
  Label& l = labels_[labelCount_++];
  l.rect = {x, y, w, h};
  l.text.assign(text);  // into the slot's old storage: a label each frame need not allocate
  l.color = color;
  l.fontSize = fontSize;
}

void UiSystem::drawLabels() {
  const std::size_t count = labelCount_;
  // Reset before the font check, so that labels are dropped even when no font opens and do not
  // pile up over the frames.
  labelCount_ = 0;
  if (labelRenderings_.size() != count) labelRenderings_.resize(count);
  Font* font = count ? defaultFont() : nullptr;
  if (!font) return;
  GraphicsDevice& g = engine_.graphics();
  const float screenH = static_cast<float>(engine_.screenHeight());
  for (std::size_t i = 0; i < count; ++i) {
    const Label& l = labels_[i];
    if (l.color.a <= 0 || l.fontSize <= 0 || l.text.empty()) continue;
    UiPlacement p;
    // Turns the top-left measure into the bottom-left one: on a screen 720 high, a label at y 10
    // with height 30 gets its bottom edge at 680.
    p.rect = {l.rect.x, screenH - l.rect.y - l.rect.height, l.rect.width, l.rect.height};
    // Renderings are matched by slot, so labels issued in the same order with the same text each
    // frame are not rendered again.
    UiText::Rendering& r = labelRenderings_[i];
    if (r.update(g, *font, l.text, l.fontSize))
      r.draw(g, p, p.rect, TextAlignment::UpperLeft, l.color);
  }
}

Font* UiSystem::defaultFont() {
  if (defaultFont_ || defaultFontFailed_) return defaultFont_.get();
  std::string error;
  defaultFont_ = Font::open(engine_.assetsDir() + "/fonts/DejaVuSans.ttf", 32, &error);
  if (!defaultFont_) {
    defaultFontFailed_ = true;  // once: a missing font must not flood the log every frame
    engine_.log().error("UI texts and labels are not drawn: " + error);
  }
  return defaultFont_.get();
}

// Collects the hits anew on each call, so a button hidden, moved or disabled since the last draw
// is judged by its present state.
UiButton* UiSystem::buttonAt(Vec2 screen) {
  hits_.clear();
  orderCanvases();
  for (UiCanvas* c : ordered_)
    if (c->isActiveAndEnabled()) visit(c->gameObject(), c->placement(), true, Pass::Hit);
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
    if (it->placement.contains(screen)) return it->button;
  return nullptr;
}

UiButton* UiSystem::pressedButton(int fingerId) const {
  for (const Press& p : presses_)
    if (p.fingerId == fingerId) return p.button.get();
  return nullptr;
}

bool UiSystem::pointerPressed(int fingerId, Vec2 screen) {
  // A finger id still listed here lost its lift somewhere: end that press first, unclicked.
  for (auto it = presses_.begin(); it != presses_.end(); ++it)
    if (it->fingerId == fingerId) {
      // Copied first, because erase invalidates the iterator; the loop must also stop here for
      // that reason.
      Press stale = *it;
      presses_.erase(it);
      endPress(stale, screen, false);
      break;
    }
  UiButton* b = buttonAt(screen);
  if (!b) return false;
  // The press is recorded and counted before game code runs, so the press handler already finds
  // the button held. Nothing touches b after the handler, which may destroy it.
  presses_.push_back({fingerId, b});
  ++b->holds_;
  b->invoke(UiButton::Event::Press);
  return true;
}

void UiSystem::pointerReleased(int fingerId, Vec2 screen) {
  for (auto it = presses_.begin(); it != presses_.end(); ++it)
    if (it->fingerId == fingerId) {
      // Out of the list before any game code runs, so calls made meanwhile cannot see it.
      Press p = *it;
      presses_.erase(it);
      endPress(p, screen, true);
      return;
    }
}

// Takes the press by value, since its entry has left the list. Release comes before Click, and a
// stale press passes canClick false to get the Release alone.
void UiSystem::endPress(Press press, Vec2 screen, bool canClick) {
  UiButton* b = press.button.get();
  if (!b) return;  // destroyed while held
  // Counts fingers, so a button held by two stays held when one lifts.
  if (b->holds_ > 0) --b->holds_;
  // Even if it was hidden or disabled meanwhile: a held walk button must learn that it let go.
  b->invoke(UiButton::Event::Release);
  // Fetched again because the release handler may have destroyed the button. The new hit test then
  // refuses the click if the button was hidden, disabled or covered by another one, or if the
  // finger slid off it.
  b = press.button.get();
  if (canClick && b && buttonAt(screen) == b) b->invoke(UiButton::Event::Click);
}

}  // namespace hs
