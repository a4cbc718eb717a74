#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

struct SDL_Renderer;
struct SDL_RWops;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Rect;
struct SDL_FRect;

namespace hs {

class RenderTarget;

/// How drawn pixels combine with the target's pixels (straight, non-premultiplied alpha).
enum class BlendMode {
  Blend,  ///< rgb = src * a + dst * (1 - a); alpha = a + dstA * (1 - a)
  None,   ///< the source replaces the target, alpha included
  Add,    ///< rgb = src * a + dst; the target's alpha is kept
};

/// Converts a colour channel in 0..1 to a byte, clamped, so Color::fromBytes round-trips.
std::uint8_t colorByte(float c);

/// The drawing device on SDL's renderer: a window (GPU renderer) or a headless software
/// renderer drawing into memory, with the same pixels as a window's software renderer.
///
/// Every pixel coordinate it takes or gives has (0, 0) at the bottom-left pixel of the
/// current target, y upwards; texture coordinates have (0, 0) at the bottom-left of the
/// texture. Textures it made are released when it is destroyed (they then draw nothing).
class GraphicsDevice {
 public:
  /// One corner of a triangle. `position` in target pixels (bottom-left origin, fractions
  /// allowed); `uv` in 0..1 of the texture (0, 0 at its bottom-left); `color` multiplies the
  /// texel (or is the colour itself when untextured), channels 0..1.
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
  };

  /// Opens a resizable window of w x h with a vsynced GPU renderer (the software renderer
  /// if there is none). Returns null and sets `error` to one line if there is no display.
  static std::unique_ptr<GraphicsDevice> createWindow(int w, int h, const std::string& title,
                                                      std::string* error);
  /// A software renderer drawing into a w x h surface in memory; needs no video driver.
  static std::unique_ptr<GraphicsDevice> createHeadless(int w, int h, std::string* error);

  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  /// Size of the screen in pixels; follows window resizes.
  int width() const;
  int height() const;
  /// Size of the current target in pixels: the render target if one is set, else the screen.
  int targetWidth() const;
  int targetHeight() const;
  /// Switches the window between desktop fullscreen and windowed; false if headless or refused.
  bool toggleFullscreen();
  bool isHeadless() const { return window_ == nullptr; }
  /// SDL's software renderer: every pixel drawn costs CPU time.
  bool isSoftware() const { return software_; }

  /// Where the following clears, draws and reads go: a render target, or null for the screen.
  /// The target must outlive its use; destroying it falls back to the screen.
  void setTarget(RenderTarget* target);
  /// Fills the whole current target with `c` (alpha included, no blending).
  void clear(Color c);
  /// Draws `indexCount / 3` triangles from `vertices` (indices into it, or null to take the
  /// vertices in order, `count` a multiple of 3). `texture` null draws plain colour.
  void drawTriangles(const Texture* texture, const Vertex* vertices, int count,
                     const int* indices, int indexCount, BlendMode mode);
  /// Reads `rect` of the current target as RGBA8 bytes (w * h * 4), row 0 = the bottom row.
  /// The rect must lie inside the target; false otherwise or on a renderer error.
  bool readPixels(PixelRect rect, std::uint8_t* rgbaOut);
  /// Same, into rows `outPitch` bytes apart (row 0 = bottom row of `rect`).
  bool readPixels(PixelRect rect, std::uint8_t* rgbaOut, int outPitch);

  /// Shows the frame (the target is reset to the screen first). With `keepForScreenshot`
  /// the screen is read before presenting, for saveScreenshot().
  void present(bool keepForScreenshot);
  /// Writes the last frame kept by present(true) as a PNG file.
  bool saveScreenshot(const std::string& pngPath, std::string* error);

  /// Loads a PNG or (by the .svg extension) an SVG rasterised at its natural size times
  /// `svgScale` (> 0; ignored for PNG). Cached by (file, scale) for the device's life.
  std::shared_ptr<Texture> loadTexture(const std::string& file, float svgScale,
                                       std::string* error);
  /// A w x h texture from RGBA8 bytes, row 0 = the bottom row.
  std::shared_ptr<Texture> createTexture(int w, int h, const std::uint8_t* rgba);
  /// Decodes a PNG, or rasterises an SVG at its natural size x `svgScale`; null with the
  /// reason in `why`. The caller frees the surface.
  static SDL_Surface* decodePicture(const std::string& file, bool svg, float svgScale,
                                    std::string* why);
  /// The size a PNG file's header gives, read without decoding; false if it is no PNG.
  static bool pngSize(SDL_RWops* rw, int* w, int* h);
  /// The natural size an SVG file's root tag gives in whole pixels (width and height, else
  /// the viewBox), read without rasterising; false when it gives it any other way.
  static bool svgNaturalSize(SDL_RWops* rw, int* w, int* h);
  /// Decodes a loaded picture whose decoding was put off until its first use (Texture::sdl),
  /// an SVG at `detail` (0..1] of its full size; a file that fails then leaves a picture that
  /// draws nothing, and says so on stderr.
  void decodePending(Texture& texture, float detail);
  /// Target pixels per texel (of width() x height()) along the most stretched direction of
  /// the triangle's texture mapping; 1 when the triangle maps no area of the texture.
  static float pixelsPerTexel(const Vertex& a, const Vertex& b, const Vertex& c, int w, int h);
  /// Drops the loader's cache; textures still held elsewhere live on.
  void clearTextureCache() { cache_.clear(); }

  /// Backend access for the platform layer's own classes (render targets, fonts).
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  /// Wraps a texture made on this renderer so it is released with the device.
  std::shared_ptr<Texture> adoptTexture(SDL_Texture* texture);
  // The SDL texture and whether it is opaque, from a decoded surface.
  // `uniform` (if given) tells whether every pixel is the one colour `uniformArgb`.
  SDL_Texture* textureFromSurface(SDL_Surface* surface, bool* opaque, std::string* error,
                                  bool* uniform = nullptr, std::uint32_t* uniformArgb = nullptr);
  void track(const std::shared_ptr<Texture>& texture);
  /// Render targets (RenderTarget::lendPixels) whose pixels a target of their size that
  /// needs some may take: borrowPixels hands over the SDL texture of one that holds pixels
  /// and is not being drawn into, leaving it without (null if none).
  void addLender(const std::shared_ptr<Texture>& texture);
  SDL_Texture* borrowPixels(int w, int h);
  /// A texture holding a copy of `surface` (any format; top row first, as SDL has it).
  std::shared_ptr<Texture> createTextureFromSurface(SDL_Surface* surface, std::string* error);

 private:
  GraphicsDevice() = default;
  static std::unique_ptr<GraphicsDevice> finish(std::unique_ptr<GraphicsDevice> device,
                                                std::string* error);

  SDL_Window* window_ = nullptr;
  SDL_Surface* headlessSurface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // Software renderer only: draws an upright, evenly tinted quad as a blit; false if it is not one.
  bool worthDrawing(const Vertex* v, int count) const;
  bool drawUprightQuad(const Texture* texture, const Vertex* vertices, int count, BlendMode mode);
  // The picture to copy `src` of `texture` from at `dst`'s size tinted by `tint` (RGBA bytes):
  // its steady copy at that size with the tint baked in, with `src` and `dst` moved onto it and
  // `*tinted` set, or the texture itself.
  SDL_Texture* scaledFor(const Texture& texture, SDL_Rect& src, SDL_FRect& dst, const SDL_Rect& whole,
                         const SDL_FRect& wholeDst, const std::uint8_t tint[4], bool* tinted);
  SDL_Texture* scaledOnCpu(const Texture& texture, int w, int h, const std::uint8_t* tint);
  // Blends `src` of a steady copy held where the device can read it onto the headless screen
  // at `dst` (whole pixels, `src`'s size); false where it cannot, to leave the draw to SDL.
  bool blendCopy(SDL_Texture* copy, const SDL_Rect& src, const SDL_FRect& dst);
  void drawUnsplit(SDL_Texture* texture, const Vertex* vertices, int count, const int* indices,
                   int indexCount, BlendMode mode);
  // An SVG picture drawn on the screen is rasterised at the size this draw shows it (or
  // again, larger, when a draw needs notably more pixels than it holds); into a render
  // target other than a screen-only one, at its full size.
  void fitRaster(const Texture& texture, const Vertex* vertices, int count, const int* indices,
                 int indexCount);
  bool rasterise(Texture& texture, float detail, std::string* why);
  bool ownsVideo_ = false;
  bool exactTarget_ = false;  // the current target is one whose pixels must not depend on the screen
  bool software_ = false;             // SDL's software renderer: large triangles are split
  std::vector<Vertex> splitScratch_;

  std::weak_ptr<Texture> target_;  // weak: a destroyed render target means the screen
  std::vector<std::weak_ptr<Texture>> made_;
  std::vector<std::weak_ptr<Texture>> lenders_;
  std::map<std::pair<std::string, float>, std::shared_ptr<Texture>> cache_;

  std::vector<std::uint8_t> kept_;  // last frame kept for a screenshot: RGB bytes, rows top-down
  bool keptOnScreen_ = false;       // ... or still in the headless screen's own pixels
  void readKeptFrame();
  void keepScreenBeforeDrawing();  // the screen is about to change: copy the kept frame out
  int keptW_ = 0, keptH_ = 0;
  std::vector<float> scratchXY_, scratchUV_;  // reused per draw call
  std::vector<std::uint8_t> scratchColors_;
};

}  // namespace hs
