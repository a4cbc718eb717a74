#pragma once
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hs {

class Animator;
class Camera;
class ComposedLayer;
class ConvexRegion;
class Engine;
class SpriteMask;
class SpriteRenderer;

/// The scene render pass: every enabled camera in depth order draws the sprite drawings it
/// sees (by layer number and drawing layer), into its render target or the screen, and then
/// the behaviours on the camera's object get their after-render call.
///
/// Per frame (render()):
///  1. every active Animator picks its sprite for the frame (Animator::step at Clock::time());
///  2. enabled cameras on active objects, sorted by depth, ties in scene order, each:
///     target (render target or screen), clear to backgroundColor if clearToColor, then every
///     enabled SpriteRenderer with a sprite on an active object whose layer number the camera
///     sees and whose drawing layer it draws, sorted by (drawing layer order, sortingOrder,
///     scene order), as its sprite quad through the object's world transform, tinted, blended;
///  3. after each camera: onPostRender(camera) on the enabled behaviours of the camera's own
///     object while its target is still current (to read it back), then the screen again.
/// When no camera draws to the screen it is cleared to black, so no stale frame stays there.
/// In a logic-only run (Engine::drawsScreen false) only the cameras with a render target draw.
///
/// Masks: a drawing with VisibleInsideMask shows only inside any active SpriteMask on a layer
/// number the camera sees, one with VisibleOutsideMask only outside all of them. The quad is
/// cut to that area on the CPU (ConvexRegion) and the pieces are drawn in the drawing's own
/// place in the order, so masking needs no stencil or blend tricks and keeps every pixel,
/// partly transparent ones included, as an unmasked drawing would give them. Drawings too big
/// for SDL's software renderer in one piece (a full-screen background) are cut the same way
/// into on-screen cells (see Renderer.cpp).
class Renderer {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Phase 7 of the frame.
  void render();

  // Components join and leave as they attach to and detach from a live scene.
  void add(Camera* c);
  void remove(Camera* c);
  void add(SpriteRenderer* s);
  void remove(SpriteRenderer* s);
  void add(SpriteMask* m);
  void remove(SpriteMask* m);
  void add(Animator* a);
  void remove(Animator* a);

  /// The first enabled camera on an active object tagged "MainCamera" (scene order), or null.
  Camera* mainCamera() const;

  /// The project-wide drawing layer order (from build.json "drawingLayers"; "Default" first
  /// when not listed).
  void setDrawingLayers(std::vector<std::string> names);
  const std::vector<std::string>& drawingLayers() const { return layers_; }
  /// Position of a drawing layer in the order, or -1 for an unknown name.
  int drawingLayerOrder(const std::string& name) const;
  /// Changes whenever setDrawingLayers does (drawings cache their resolved layer by it).
  uint32_t drawingLayersVersion() const { return layersVersion_; }

  /// Triangles the last render() handed to the device (all cameras): what a frame costs in
  /// draws, for tests.
  int lastTriangleCount() const { return triangles_; }

 private:
  struct Frame;
  void buildSceneOrder();
  int sceneOrderOf(const void* object) const;
  void collectDrawings();
  void renderCamera(Camera& camera);
  // Draws the composed back part of a screen camera's drawings when it can; returns how many
  // of `visible` (indices into the frame's drawings) that covered.
  std::size_t drawComposed(Camera& camera, const std::vector<std::size_t>& visible);
  void collectMasks(const Camera& camera);
  void drawDrawing(std::size_t item, const Camera& camera);
  void drawRegion(const ConvexRegion& region, std::size_t item, const Vec2 screenCorners[4]);
  void postRender(Camera& camera);

  Engine& engine_;
  std::vector<Camera*> cameras_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<SpriteMask*> masks_;
  std::vector<Animator*> animators_;
  std::vector<std::string> layers_{"Default"};
  uint32_t layersVersion_ = 1;
  uint64_t removals_ = 0;
  int triangles_ = 0;  // counts leaving components: the frame's lists may hold them
  std::unique_ptr<Frame> frame_;  // per-frame lists, reused so steady frames allocate nothing
  // Per screen camera: its unchanging back drawings composed once (software renderer).
  std::map<const Camera*, std::unique_ptr<ComposedLayer>> composed_;
};

}  // namespace hs
