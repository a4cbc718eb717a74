#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/render/Animator.h"
#include "platform/scene/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/ComposedLayer.h"
#include "platform/core/ConvexRegion.h"
#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/scene/Scene.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

namespace hs {

struct Renderer::Frame {
  // One sprite drawing as it stands this frame, in world units.
  struct Drawing {
    std::shared_ptr<Texture> texture;  // held: a post-render call may swap the sprite
    Vec2 corners[4];
    Vec2 uvs[4];
    Color color;
    int drawingLayer = 0;
    int sortingOrder = 0;
    int sceneOrder = 0;
    int registered = 0;  // position in the renderer's list: two drawings on one object
    int objectLayer = 0;
    MaskInteraction mask = MaskInteraction::None;
  };
  struct CameraEntry {
    Camera* camera;
    int sceneOrder;
  };

  std::vector<GameObject*> objects;
  std::vector<std::pair<const void*, int>> order;  // object -> scene order, sorted by object
  std::vector<Drawing> drawings;
  std::vector<CameraEntry> cameras;
  std::vector<char> drawsLayer;  // per drawing layer: does the current camera draw it
  Affine2 toScreen;              // the current camera's world -> target pixels

  bool masksReady = false;  // masks of the current camera are in maskPoints
  std::vector<Vec2> maskPoints;
  std::vector<int> maskStarts{0};
  ConvexRegion region, part;
  std::vector<GraphicsDevice::Vertex> vertices;
  std::vector<int> indices;
  std::vector<std::size_t> visible;  // the current camera's drawings, back first
  std::vector<ComposedLayer::Key> keys;
};

namespace {

// Masks thinner than this (square pixels on the target) hide nothing and show nothing.
constexpr float kMinMaskArea = 1e-3f;

// SDL's software renderer (2.26) interpolates texture coordinates in 32-bit fixed point, with
// an overflow once 8 x a triangle's area in square pixels x a texel coordinate passes 2^31:
// it then reads outside the texture and crashes (a full-screen background does it). Drawings
// whose triangles could reach half that are cut into cells that stay below it.
constexpr float kSafeAreaTimesTexels = 134217728.0f;  // 2^27

template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine), frame_(std::make_unique<Frame>()) {}
Renderer::~Renderer() = default;

void Renderer::add(Camera* c) { cameras_.push_back(c); }
void Renderer::remove(Camera* c) {
  eraseValue(cameras_, c);
  composed_.erase(c);
  ++removals_;
}
void Renderer::add(SpriteRenderer* s) { sprites_.push_back(s); }
void Renderer::remove(SpriteRenderer* s) {
  eraseValue(sprites_, s);
  ++removals_;
}
void Renderer::add(SpriteMask* m) { masks_.push_back(m); }
void Renderer::remove(SpriteMask* m) {
  eraseValue(masks_, m);
  ++removals_;
}
void Renderer::add(Animator* a) { animators_.push_back(a); }
void Renderer::remove(Animator* a) { eraseValue(animators_, a); }

void Renderer::setDrawingLayers(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  layers_ = std::move(names);
  ++layersVersion_;
}

int Renderer::drawingLayerOrder(const std::string& name) const {
  auto it = std::find(layers_.begin(), layers_.end(), name);
  return it == layers_.end() ? -1 : static_cast<int>(it - layers_.begin());
}

Camera* Renderer::mainCamera() const {
  Camera* first = nullptr;
  int count = 0;
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled() && c->gameObject().tag() == "MainCamera") {
      if (!first) first = c;
      ++count;
    }
  if (count <= 1) return first;
  // Several candidates (rare): the registration order need not be the scene order.
  for (GameObject* o : engine_.findAllWithTag("MainCamera"))
    for (auto& comp : o->components())
      if (auto* c = dynamic_cast<Camera*>(comp.get()))
        if (c->isActiveAndEnabled() && std::find(cameras_.begin(), cameras_.end(), c) != cameras_.end())
          return c;
  return first;
}

void Renderer::buildSceneOrder() {
  Frame& f = *frame_;
  f.objects.clear();
  engine_.scene().collectObjects(f.objects);
  engine_.keptScene().collectObjects(f.objects);
  f.order.clear();
  for (std::size_t i = 0; i < f.objects.size(); ++i) f.order.emplace_back(f.objects[i], static_cast<int>(i));
  std::sort(f.order.begin(), f.order.end());
}

int Renderer::sceneOrderOf(const void* object) const {
  const auto& order = frame_->order;
  auto it = std::lower_bound(order.begin(), order.end(), std::make_pair(object, 0));
  return it != order.end() && it->first == object ? it->second : static_cast<int>(order.size());
}

void Renderer::collectDrawings() {
  Frame& f = *frame_;
  f.drawings.clear();
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    SpriteRenderer* s = sprites_[i];
    const Sprite* sprite = s->sprite();
    if (!s->enabled() || !sprite) continue;
    GameObject& o = s->gameObject();
    if (!o.activeInHierarchy()) continue;
    Frame::Drawing d;
    d.texture = sprite->texture();
    s->cornersThrough(o.localToWorld(), d.corners);
    sprite->quadUVs(d.uvs);
    d.color = s->color();
    d.drawingLayer = s->drawingLayerIndex();
    d.sortingOrder = s->sortingOrder();
    d.sceneOrder = sceneOrderOf(&o);
    d.registered = static_cast<int>(i);
    d.objectLayer = o.layer();
    d.mask = s->maskInteraction();
    f.drawings.push_back(std::move(d));
  }
  std::sort(f.drawings.begin(), f.drawings.end(), [](const Frame::Drawing& a, const Frame::Drawing& b) {
    if (a.drawingLayer != b.drawingLayer) return a.drawingLayer < b.drawingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.sceneOrder != b.sceneOrder) return a.sceneOrder < b.sceneOrder;
    return a.registered < b.registered;
  });
}

void Renderer::render() {
  Frame& f = *frame_;
  triangles_ = 0;
  const double now = engine_.clock().time();
  for (std::size_t i = 0; i < animators_.size(); ++i)
    if (animators_[i]->isActiveAndEnabled()) animators_[i]->step(now);

  // A logic-only frame draws only into render targets (the map capture); most frames of
  // such a run have no camera at all and cost nothing here.
  const bool toScreen = engine_.drawsScreen();
  bool anyCamera = false;
  for (Camera* c : cameras_)
    anyCamera = anyCamera || (c->isActiveAndEnabled() && (toScreen || c->targetTexture()));
  if (!anyCamera && !toScreen) return;

  buildSceneOrder();
  f.cameras.clear();
  bool screenDrawn = false;
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled() && (toScreen || c->targetTexture())) {
      f.cameras.push_back({c, sceneOrderOf(&c->gameObject())});
      screenDrawn = screenDrawn || c->targetTexture() == nullptr;
    }
  std::sort(f.cameras.begin(), f.cameras.end(), [](const Frame::CameraEntry& a, const Frame::CameraEntry& b) {
    if (a.camera->depth != b.camera->depth) return a.camera->depth < b.camera->depth;
    return a.sceneOrder < b.sceneOrder;
  });
  // Nothing draws the screen: show black rather than whatever the last frame left there.
  if (!screenDrawn && toScreen) {
    engine_.graphics().setTarget(nullptr);
    engine_.graphics().clear({0, 0, 0, 1});
  }
  collectDrawings();

  uint64_t removals = removals_;
  for (std::size_t i = 0; i < f.cameras.size(); ++i) {
    Camera* cam = f.cameras[i].camera;
    if (removals != removals_) {
      // A post-render call replaced the scene or destroyed objects at once: the frame's
      // lists describe what is partly gone, so take them again for the cameras left.
      removals = removals_;
      buildSceneOrder();
      collectDrawings();
      if (std::find(cameras_.begin(), cameras_.end(), cam) == cameras_.end()) continue;
    }
    if (!cam->isActiveAndEnabled()) continue;  // an earlier post-render call switched it off
    if (!toScreen && !cam->targetTexture()) continue;  // one pointed at the screen since
    renderCamera(*cam);
    postRender(*cam);
  }
  f.drawings.clear();  // let go of the textures until the next frame
}

void Renderer::renderCamera(Camera& camera) {
  Frame& f = *frame_;
  GraphicsDevice& g = engine_.graphics();
  g.setTarget(camera.targetTexture());
  f.toScreen = camera.worldToScreenMatrix();
  f.drawsLayer.resize(layers_.size());
  for (std::size_t i = 0; i < layers_.size(); ++i) f.drawsLayer[i] = camera.drawsLayer(layers_[i]);
  f.masksReady = false;
  f.visible.clear();
  for (std::size_t i = 0; i < f.drawings.size(); ++i) {
    const Frame::Drawing& d = f.drawings[i];
    if (camera.seesLayer(d.objectLayer) && f.drawsLayer[static_cast<std::size_t>(d.drawingLayer)])
      f.visible.push_back(i);
  }
  // The composed picture covers the whole screen, clear included.
  const std::size_t first = drawComposed(camera, f.visible);
  if (first == 0 && camera.clearToColor) g.clear(camera.backgroundColor);
  for (std::size_t k = first; k < f.visible.size(); ++k) drawDrawing(f.visible[k], camera);
}

std::size_t Renderer::drawComposed(Camera& camera, const std::vector<std::size_t>& visible) {
  Frame& f = *frame_;
  GraphicsDevice& g = engine_.graphics();
  // Only where pixels cost CPU time, onto the screen over an opaque clear (nothing below
  // shows through); a GPU draws the same drawings for less than a copy.
  if (!g.isSoftware() || camera.targetTexture() || !camera.clearToColor || camera.backgroundColor.a < 1) {
    composed_.erase(&camera);
    return 0;
  }
  // Keys of the drawings from the back up to the first whose pixels may change unseen (a
  // render target drawn as a sprite) or that depends on masks.
  f.keys.clear();
  for (std::size_t item : visible) {
    const Frame::Drawing& d = f.drawings[item];
    if (d.mask != MaskInteraction::None || !d.texture->fixedPixels()) break;
    ComposedLayer::Key key;
    key.texture = d.texture;
    for (int i = 0; i < 4; ++i) key.screen[i] = f.toScreen.apply(d.corners[i]);
    std::copy(d.uvs, d.uvs + 4, key.uvs);
    key.color = d.color;
    key.version = d.texture->version();
    f.keys.push_back(std::move(key));
  }
  std::unique_ptr<ComposedLayer>& layer = composed_[&camera];
  if (!layer) layer = std::make_unique<ComposedLayer>();
  const int w = camera.pixelWidth(), h = camera.pixelHeight();
  std::size_t covered = layer->begin(w, h, camera.backgroundColor, f.keys);
  // More stayed the same than the picture holds (or it holds what changed): compose again.
  if (const std::size_t stable = layer->worthComposing(); stable > covered) {
    RenderTarget* target = layer->target(g);
    if (!target) return covered;
    g.setTarget(target);
    g.clear(camera.backgroundColor);
    for (std::size_t k = 0; k < stable; ++k) drawDrawing(visible[k], camera);
    g.setTarget(nullptr);
    layer->composed(stable);
    covered = stable;
  }
  if (covered == 0) return 0;
  // Every pixel of the picture is opaque: copied, not blended.
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const GraphicsDevice::Vertex v[4] = {{{0, 0}, {0, 0}, {1, 1, 1, 1}},
                                       {{fw, 0}, {1, 0}, {1, 1, 1, 1}},
                                       {{fw, fh}, {1, 1}, {1, 1, 1, 1}},
                                       {{0, fh}, {0, 1}, {1, 1, 1, 1}}};
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  g.drawTriangles(layer->picture().get(), v, 4, kQuad, 6, BlendMode::None);
  triangles_ += 2;
  return covered;
}

void Renderer::collectMasks(const Camera& camera) {
  Frame& f = *frame_;
  f.maskPoints.clear();
  f.maskStarts.assign(1, 0);
  for (SpriteMask* m : masks_) {
    GameObject& o = m->gameObject();
    if (!m->enabled() || !m->sprite() || !o.activeInHierarchy() || !camera.seesLayer(o.layer())) continue;
    const std::size_t start = f.maskPoints.size();
    m->appendOutline(f.toScreen * o.localToWorld(), f.maskPoints);
    const int n = static_cast<int>(f.maskPoints.size() - start);
    const float area = n >= 3 ? ConvexRegion::signedArea(&f.maskPoints[start], n) : 0.0f;
    if (std::fabs(area) < kMinMaskArea) {
      f.maskPoints.resize(start);
      continue;
    }
    // A mirrored object turns the outline clockwise; the cutting wants counter-clockwise.
    if (area < 0) std::reverse(f.maskPoints.begin() + static_cast<std::ptrdiff_t>(start), f.maskPoints.end());
    f.maskStarts.push_back(static_cast<int>(f.maskPoints.size()));
  }
  f.masksReady = true;
}

void Renderer::drawDrawing(std::size_t item, const Camera& camera) {
  Frame& f = *frame_;
  const Frame::Drawing& d = f.drawings[item];
  Vec2 s[4];
  for (int i = 0; i < 4; ++i) s[i] = f.toScreen.apply(d.corners[i]);

  const MaskInteraction maskMode = camera.ignoreMasks ? MaskInteraction::None : d.mask;
  if (maskMode != MaskInteraction::None && !f.masksReady) collectMasks(camera);
  const int maskCount = static_cast<int>(f.maskStarts.size()) - 1;
  const bool cut = maskMode == MaskInteraction::VisibleInsideMask ||
                   (maskMode == MaskInteraction::VisibleOutsideMask && maskCount > 0);
  // Any triangle inside the quad has at most half its area.
  const Vec2 e1 = s[1] - s[0], e3 = s[3] - s[0];
  const float det = cross(e1, e3);
  const int texels = std::max(d.texture->width(), d.texture->height());
  const bool big = std::fabs(det) * 0.5f * static_cast<float>(texels) > kSafeAreaTimesTexels;
  // An upright quad goes to the device whatever its size: it blits those, and cuts big
  // turned ones itself, which costs less than cutting here.
  const bool upright = (std::fabs(e1.y) < 1e-3f && std::fabs(e3.x) < 1e-3f) ||
                       (std::fabs(e1.x) < 1e-3f && std::fabs(e3.y) < 1e-3f);
  if (!cut && (!big || upright)) {
    GraphicsDevice::Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {s[i], d.uvs[i], d.color};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    engine_.graphics().drawTriangles(d.texture.get(), v, 4, kQuad, 6, BlendMode::Blend);
    triangles_ += 2;
    return;
  }
  if (std::fabs(det) < 1e-12f) return;

  // Cut the quad to the visible area: inside any mask (each mask less those before it, so
  // overlaps draw once), or outside all of them.
  auto mask = [&](int k) { return f.maskPoints.data() + f.maskStarts[k]; };
  auto maskSize = [&](int k) { return f.maskStarts[k + 1] - f.maskStarts[k]; };
  f.region.clear();
  if (maskMode == MaskInteraction::VisibleInsideMask) {
    for (int k = 0; k < maskCount; ++k) {
      f.part.clear();
      f.part.add(s, 4);
      f.part.intersect(mask(k), maskSize(k));
      for (int j = 0; j < k && !f.part.empty(); ++j) f.part.subtract(mask(j), maskSize(j));
      f.region.append(f.part);
    }
  } else {
    f.region.add(s, 4);
    for (int k = 0; k < maskCount && !f.region.empty(); ++k) f.region.subtract(mask(k), maskSize(k));
  }
  if (f.region.empty()) return;
  if (!big) {
    drawRegion(f.region, item, s);
    return;
  }
  // Only the part on the target, in square cells small enough for the texture's size.
  const float w = static_cast<float>(camera.pixelWidth()), h = static_cast<float>(camera.pixelHeight());
  const float cell = std::max(8.0f, std::floor(std::sqrt(2.0f * kSafeAreaTimesTexels / static_cast<float>(texels))));
  f.part.clear();
  for (float y = -1; y < h + 1; y += cell)
    for (float x = -1; x < w + 1; x += cell)
      f.part.addInsideBox(f.region, x, y, std::min(x + cell, w + 1), std::min(y + cell, h + 1));
  drawRegion(f.part, item, s);
}

void Renderer::drawRegion(const ConvexRegion& region, std::size_t item, const Vec2 s[4]) {
  Frame& f = *frame_;
  const Frame::Drawing& d = f.drawings[item];
  // Texture coordinates are affine in target pixels across the quad: solve them per corner.
  const Vec2 e1 = s[1] - s[0], e3 = s[3] - s[0];
  const float det = cross(e1, e3);
  const Vec2 du = d.uvs[1] - d.uvs[0], dv = d.uvs[3] - d.uvs[0];
  f.vertices.clear();
  f.indices.clear();
  for (int p = 0; p < region.pieceCount(); ++p) {
    const Vec2* pts = region.piece(p);
    const int n = region.pieceSize(p);
    const int base = static_cast<int>(f.vertices.size());
    for (int i = 0; i < n; ++i) {
      const Vec2 rel = pts[i] - s[0];
      const float a = cross(rel, e3) / det, b = cross(e1, rel) / det;
      f.vertices.push_back({pts[i], d.uvs[0] + du * a + dv * b, d.color});
    }
    for (int i = 1; i + 1 < n; ++i) {
      f.indices.push_back(base);
      f.indices.push_back(base + i);
      f.indices.push_back(base + i + 1);
    }
  }
  engine_.graphics().drawTriangles(d.texture.get(), f.vertices.data(), static_cast<int>(f.vertices.size()),
                                   f.indices.data(), static_cast<int>(f.indices.size()), BlendMode::Blend);
  triangles_ += static_cast<int>(f.indices.size() / 3);
}

void Renderer::postRender(Camera& camera) {
  GameObject& o = camera.gameObject();
  // By index: a behaviour may add components to its object while it runs.
  for (std::size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    if (!c->isBehaviour() || !c->isActiveAndEnabled()) continue;
    auto* b = static_cast<Behaviour*>(c);
    if (!b->hasAwoken()) continue;
    engine_.guarded(*b, "onPostRender", [b, &camera] { b->onPostRender(camera); });
  }
  engine_.graphics().setTarget(nullptr);
}

}  // namespace hs
