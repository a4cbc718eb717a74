#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTarget.h"

namespace hs {

class GraphicsDevice;
class Texture;

/// The back part of a screen camera's drawing (the clear and the longest run of drawings
/// from the back that did not change since the last frame: background, terrain, placed
/// stickers) composed once into a picture of the screen's size, which later frames copy in
/// one go while those drawings stay exactly as they were. What changes in front of them
/// (characters, stars) is drawn over the copy as before, so a frame costs the same however
/// many unchanging drawings lie behind.
class ComposedLayer {
 public:
  /// What decides a drawing's pixels: the same key twice draws the same pixels.
  struct Key {
    std::shared_ptr<Texture> texture;  // held, so a new picture never takes its address
    Vec2 screen[4];
    Vec2 uvs[4];
    Color color;
    std::uint32_t version = 0;  // the texture's, as it was drawn
    bool operator==(const Key& o) const;
  };

  /// Starts a frame at w x h with the keys of the camera's drawings from the back, up to the
  /// first one that may not be composed (taken; `keys` gets back a list to reuse). Returns how
  /// many of them the composed picture already holds (0: none, draw as usual).
  std::size_t begin(int w, int h, const Color& clear, std::vector<Key>& keys);
  /// How many drawings from the back stayed the same since the last frame and are worth
  /// composing now (0: none); the caller then draws them into target() and calls composed().
  std::size_t worthComposing() const;
  /// The picture to compose into (made at the frame's size); null if the device cannot.
  RenderTarget* target(GraphicsDevice& device);
  /// The first `count` drawings of this frame are now in the picture.
  void composed(std::size_t count);
  /// The composed picture, to copy to the screen.
  const std::shared_ptr<Texture>& picture() const { return target_->texture(); }

 private:
  std::unique_ptr<RenderTarget> target_;
  int w_ = 0, h_ = 0;
  Color clear_;
  std::vector<Key> inPicture_;  // the drawings the picture holds, back first
  std::vector<Key> last_, now_;  // the keys of the last frame and of this one
  bool pictureValid_ = false;
};

}  // namespace hs
