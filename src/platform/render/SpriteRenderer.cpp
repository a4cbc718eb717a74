/*
 * Holds the per-object settings of a sprite drawing and answers the renderer's questions about
 * them each frame. Mask mode and sorting layer are stored as text and resolved when asked for, the
 * layer through a cache because that lookup searches a list of names.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(SpriteRenderer)

namespace {

// Indexed by the enum's numeric value in both directions, so the order must match MaskInteraction.
constexpr const char* kMaskNames[] = {"None", "VisibleInsideMask", "VisibleOutsideMask"};

// Leaves *out untouched when no name matches, so a value set beforehand serves as the fallback, as
// in maskInteraction().
bool parseMask(const std::string& text, MaskInteraction* out) {
  for (int i = 0; i < 3; ++i)
    if (text == kMaskNames[i]) {
      *out = static_cast<MaskInteraction>(i);
      return true;
    }
  return false;
}

}  // namespace

void SpriteRenderer::describe(Describer& d) {
  d.field("sprite", sprite_);
  d.field("color", color_);
  d.field("sortingLayer", sortingLayer_);
  d.field("sortingOrder", sortingOrder_);
  d.field("maskInteraction", maskInteraction_);
  d.field("flipX", flipX_);
  d.field("flipY", flipY_);
}

void SpriteRenderer::onAttached() {
  MaskInteraction m;
  if (!parseMask(maskInteraction_, &m))
    engine().log().error("SpriteRenderer on \"" + gameObject().path() + "\": unknown maskInteraction \"" +
                         maskInteraction_ + "\" (None, VisibleInsideMask or VisibleOutsideMask); drawn unmasked");
  engine().renderer().add(this);
}

void SpriteRenderer::onDetaching() { engine().renderer().remove(this); }

MaskInteraction SpriteRenderer::maskInteraction() const {
  MaskInteraction m = MaskInteraction::None;
  parseMask(maskInteraction_, &m);
  return m;
}

void SpriteRenderer::setMaskInteraction(MaskInteraction m) {
  maskInteraction_ = kMaskNames[static_cast<int>(m)];
}

bool SpriteRenderer::worldCorners(Vec2 out[4]) const {
  return cornersThrough(gameObject().localToWorld(), out);
}

bool SpriteRenderer::cornersThrough(const Affine2& toWorld, Vec2 out[4]) const {
  const Sprite* s = sprite_.get();
  if (!s) return false;
  s->quadCorners(out);
  // Flipping mirrors about the pivot, which is the local origin.
  const float fx = flipX_ ? -1.0f : 1.0f, fy = flipY_ ? -1.0f : 1.0f;
  // With x from -0.5 to 1.5, flipX gives 0.5 to -1.5. The corner order stays, so each corner keeps
  // its texture coordinate and the picture mirrors.
  for (int i = 0; i < 4; ++i) out[i] = toWorld.apply({out[i].x * fx, out[i].y * fy});
  return true;
}

int SpriteRenderer::drawingLayerIndex() {
  const Renderer& r = engine().renderer();
  // The cached index holds only while both the layer list's version and this renderer's layer name
  // are unchanged.
  if (resolvedVersion_ == r.drawingLayersVersion() && resolvedLayer_ == sortingLayer_)
    return resolvedIndex_;
  resolvedLayer_ = sortingLayer_;
  resolvedVersion_ = r.drawingLayersVersion();
  resolvedIndex_ = r.drawingLayerOrder(sortingLayer_);
  if (resolvedIndex_ < 0) {
    // A new layer list forces another lookup; remembering the reported name keeps the same error
    // from being logged again.
    if (reportedLayer_ != sortingLayer_) {
      reportedLayer_ = sortingLayer_;
      engine().log().error("SpriteRenderer on \"" + gameObject().path() + "\": unknown sorting layer \"" +
                           sortingLayer_ + "\"; drawn on \"Default\"");
    }
    // The renderer's list always contains "Default", so the result is a valid index, which
    // renderCamera() relies on when it looks up drawsLayer.
    resolvedIndex_ = r.drawingLayerOrder("Default");
  }
  return resolvedIndex_;
}

}  // namespace hs
