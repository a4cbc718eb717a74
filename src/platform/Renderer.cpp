/*
 * Registers cameras, sprites and masks as raw pointers in order of registration, without owning
 * them, and keeps the drawing layer names, where a name's index is its order.
 */
#include "platform/Renderer.h"

#include <algorithm>

namespace hs {

Renderer::Renderer(Engine& engine) : engine_(engine) {}
Renderer::~Renderer() = default;

void Renderer::render() {}

void Renderer::add(Camera* c) { cameras_.push_back(c); }
void Renderer::remove(Camera* c) { cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end()); }
void Renderer::add(SpriteRenderer* s) { sprites_.push_back(s); }
void Renderer::remove(SpriteRenderer* s) { sprites_.erase(std::remove(sprites_.begin(), sprites_.end(), s), sprites_.end()); }
void Renderer::add(SpriteMask* m) { masks_.push_back(m); }
void Renderer::remove(SpriteMask* m) { masks_.erase(std::remove(masks_.begin(), masks_.end(), m), masks_.end()); }

Camera* Renderer::mainCamera() const { return nullptr; }

void Renderer::setDrawingLayers(std::vector<std::string> names) {
  // A listed "Default" keeps its place; otherwise it goes in front and shifts the rest, so
  // {"Back", "Front"} gives Default 0, Back 1, Front 2.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  layers_ = std::move(names);
}

int Renderer::drawingLayerOrder(const std::string& name) const {
  auto it = std::find(layers_.begin(), layers_.end(), name);
  return it == layers_.end() ? -1 : static_cast<int>(it - layers_.begin());
}

}  // namespace hs
