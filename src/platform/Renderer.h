#pragma once
#include <string>
#include <vector>

namespace hs {

class Camera;
class Engine;
class SpriteMask;
class SpriteRenderer;

/// The scene render pass: every enabled camera in depth order draws the sprite drawings it
/// sees (by layer number and drawing layer), into its render target or the screen, and then
/// the behaviours on the camera's object get their after-render call.
class Renderer {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer();

  /// Phase 7 of the frame.
  void render();

  void add(Camera* c);
  void remove(Camera* c);
  void add(SpriteRenderer* s);
  void remove(SpriteRenderer* s);
  void add(SpriteMask* m);
  void remove(SpriteMask* m);

  /// The first enabled camera on an active object tagged "MainCamera", or null.
  Camera* mainCamera() const;

  /// The project-wide drawing layer order (from build.json "drawingLayers"; "Default" first
  /// when not listed).
  void setDrawingLayers(std::vector<std::string> names);
  const std::vector<std::string>& drawingLayers() const { return layers_; }
  /// Position of a drawing layer in the order, or -1 for an unknown name.
  int drawingLayerOrder(const std::string& name) const;

 private:
  Engine& engine_;
  std::vector<Camera*> cameras_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<SpriteMask*> masks_;
  std::vector<std::string> layers_{"Default"};
};

}  // namespace hs
