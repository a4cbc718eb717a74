/*
 * Draws text blocks as one texture per line. An element picks its font and pixel size, brings its
 * cached rendering up to date and then draws it with the current colour. UiSystem uses the same
 * Rendering class for its labels, so update must succeed before draw there too.
 */
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiSystem.h"

namespace hs {

HS_REGISTER(UiText)

namespace {
// Beyond this a single line would make a texture larger than renderers accept.
constexpr int kMaxPixelSize = 1024;

// In the order of TextAlignment, because parseAlignment casts the index of the matching name
// straight to the enum.
constexpr const char* kAlignmentNames[] = {
    "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight",
};
}  // namespace

void UiText::describe(Describer& d) {
  d.field("text", text);
  d.field("color", color);
  d.field("font", font);
  d.field("fontSize", fontSize);
  d.field("alignment", alignment);
}

bool UiText::parseAlignment(const std::string& name, TextAlignment* out) {
  for (int i = 0; i < 9; ++i)
    if (name == kAlignmentNames[i]) {
      *out = static_cast<TextAlignment>(i);
      return true;
    }
  return false;
}

void UiText::drawUi(GraphicsDevice& g, UiSystem& ui, const UiPlacement& placement, Color tint) {
  const Color c = multiplied(color, tint);
  if (c.a <= 0 || text.empty()) return;
  Font* f = font.get() ? font.get() : ui.defaultFont();
  if (!f) return;
  // A fontSize of 32 on a canvas of scale 1.5 renders at 48 pixels; sizes that round to 0 draw
  // nothing.
  const long px = std::lround(fontSize * placement.scale);
  if (px < 1) return;
  // Parsed only when the string changes, which also keeps an unknown name from logging a warning
  // every frame.
  if (alignment != parsedAlignment_) {
    parsedAlignment_ = alignment;
    if (!parseAlignment(alignment, &align_)) {
      align_ = TextAlignment::MiddleCenter;
      engine().log().warning("UiText on \"" + gameObject().path() + "\": unknown alignment \"" +
                             alignment + "\", drawn as MiddleCenter");
    }
  }
  if (!rendering_.update(g, *f, text, static_cast<int>(std::min<long>(px, kMaxPixelSize)))) return;
  rendering_.draw(g, placement, placement.rect, align_, c);
}

bool UiText::Rendering::update(GraphicsDevice& g, Font& withFont, const std::string& shown,
                               int pixelSize) {
  // Text, font and pixel size together are the cache key. The font is compared by address only and
  // never read through the stored pointer.
  if (shown == text_ && &withFont == font_ && pixelSize == pixelSize_) return !lines_.empty();
  text_ = shown;
  font_ = &withFont;
  pixelSize_ = pixelSize;
  lines_.clear();
  size_ = {};
  // Starts from the height of a space, so a block with empty lines still has a line height; taller
  // textures raise it below.
  lineHeight_ = withFont.measure(" ", pixelSize).y;
  const Color white{1, 1, 1, 1};
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = shown.find('\n', start);
    std::string line = shown.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto texture = line.empty() ? nullptr : withFont.renderText(g, line, white, pixelSize);
    if (texture) {
      size_.x = std::max(size_.x, static_cast<float>(texture->width()));
      lineHeight_ = std::max(lineHeight_, static_cast<float>(texture->height()));
    }
    // Empty lines keep a null entry, as draw places each line by its index. "a\n\nb" gives three
    // entries and a block three line heights tall.
    lines_.push_back(std::move(texture));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  size_.y = lineHeight_ * static_cast<float>(lines_.size());
  return !lines_.empty();
}

void UiText::Rendering::draw(GraphicsDevice& g, const UiPlacement& placement, const Rect& box,
                             TextAlignment a, Color tint) const {
  const int index = static_cast<int>(a);
  // MiddleRight is index 5, which gives column 2 and row 1.
  const int column = index % 3, row = index / 3;  // 0 left / upper, 1 centre, 2 right / lower
  float top = box.y + box.height;
  // Centres the block: a box at y 100 with height 60 and a block 40 high give a top of 150,
  // leaving 10 above and below.
  if (row == 1) top = box.y + (box.height + size_.y) * 0.5f;
  if (row == 2) top = box.y + size_.y;
  top = std::round(top);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Texture* t = lines_[i].get();
    if (!t) continue;
    const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    float x = box.x;
    if (column == 1) x = box.x + (box.width - w) * 0.5f;
    if (column == 2) x = box.x + box.width - w;
    const float lineTop = top - lineHeight_ * static_cast<float>(i);
    // Lines hang from their top edge, so a texture lower than the line height leaves its gap
    // underneath.
    const Rect r{std::round(x), lineTop - h, w, h};
    UiElement::drawQuad(g, t, placement, r, UiElement::kFullUvs, tint);
  }
}

}  // namespace hs
