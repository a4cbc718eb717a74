/*
 * Enrols the canvas with the UI system while it is attached and computes its full-screen placement
 * from the engine's current screen size.
 */
#include "platform/ui/UiCanvas.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiSystem.h"

namespace hs {

HS_REGISTER(UiCanvas)

void UiCanvas::describe(Describer& d) {
  d.field("referenceWidth", referenceWidth);
  d.field("referenceHeight", referenceHeight);
  d.field("sortOrder", sortOrder);
}

void UiCanvas::onAttached() { engine().ui().add(this); }
void UiCanvas::onDetaching() { engine().ui().remove(this); }

float UiCanvas::scale() const {
  const float h = static_cast<float>(engine().screenHeight());
  // A 1080 pixel high screen with a reference of 720 gives 1.5; a reference of zero or less falls
  // back to one pixel per unit.
  return referenceHeight > 0 ? h / referenceHeight : 1.0f;
}

UiPlacement UiCanvas::placement() const {
  const Engine& e = engine();
  UiPlacement p;
  p.rect = {0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
  p.pivot = {0.5f, 0.5f};
  p.scale = scale();
  return p;
}

}  // namespace hs
