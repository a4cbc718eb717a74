#include "platform/render/GraphicsDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define HS_WIDE_BLEND 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/RenderTarget.h"

namespace hs {

namespace {

// RGBA bytes in memory order on every platform SDL supports.
constexpr Uint32 kRgbaFormat = SDL_PIXELFORMAT_RGBA32;
// Pictures live in the layout the render targets and most displays use, so the software
// renderer's blitters copy and blend them without converting every pixel.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
// Tinted copies one picture may make before it keeps a plain one (see scaledFor).
constexpr int kMaxTintedCopies = 8;
// An SVG drawn on the screen is rasterised at the size it shows, but at least this share of its
// full size, so one first drawn tiny (popping in) is not rasterised again at each step it grows.
constexpr float kMinDetail = 0.25f;
// A draw needing this many times the pixels along an axis that the raster holds rasterises it
// again, with room for this much more, so a zoom or a growing animation does it about once.
constexpr float kRegrow = 1.1f;
constexpr float kRegrowAhead = 1.25f;

void setError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

SDL_BlendMode toSdl(BlendMode mode) {
  switch (mode) {
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Blend: break;
  }
  return SDL_BLENDMODE_BLEND;
}

bool endsWithSvg(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext == ".svg";
}

// Whether every pixel of tightly or loosely packed RGBA32 rows has alpha 255.
bool allOpaque(const std::uint8_t* rgba, int w, int h, int pitch) {
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = rgba + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < w; ++x)
      if (row[x * 4 + 3] != 255) return false;
  }
  return true;
}

// Whether every pixel of 32-bit rows is the same, and which.
bool oneColour(const std::uint8_t* pixels, int w, int h, int pitch, std::uint32_t* colour) {
  std::memcpy(colour, pixels, 4);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < w; ++x)
      if (std::memcmp(row + x * 4, colour, 4) != 0) return false;
  }
  return true;
}

// A whole number of pixels: "120", "120px", "120.0"; false for units, percentages, fractions.
bool wholePixels(const std::string& v, int* out) {
  char* end = nullptr;
  const double d = std::strtod(v.c_str(), &end);
  const std::string rest = end ? std::string(end) : std::string();
  if (end == v.c_str() || !(rest.empty() || rest == "px") || !(d >= 1 && d < 1e6) || d != std::floor(d)) return false;
  *out = static_cast<int>(d);
  return true;
}

// The value of attribute `name` in the tag text, or empty.
std::string attribute(const std::string& tag, const char* name) {
  const std::string key = std::string(" ") + name + "=";
  std::size_t at = tag.find(key);
  if (at == std::string::npos) {
    const std::string alt = std::string("\n") + name + "=";
    at = tag.find(alt);
    if (at == std::string::npos) return {};
  }
  std::size_t q = at + key.size();
  if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return {};
  const std::size_t close = tag.find(tag[q], q + 1);
  return close == std::string::npos ? std::string() : tag.substr(q + 1, close - q - 1);
}

}  // namespace

// The natural size of an SVG as its root tag states it in whole pixels (width and height, else
// the viewBox), without rasterising it; false when it says it otherwise. Leaves `rw` at 0.
bool GraphicsDevice::svgNaturalSize(SDL_RWops* rw, int* w, int* h) {
  char head[4096];
  const size_t n = SDL_RWread(rw, head, 1, sizeof head - 1);
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  const std::string text(head, n);
  const std::size_t open = text.find("<svg");
  const std::size_t close = open == std::string::npos ? open : text.find('>', open);
  if (close == std::string::npos) return false;
  std::string tag = text.substr(open, close - open);
  for (char& c : tag)
    if (c == '\t' || c == '\r') c = ' ';
  const std::string width = attribute(tag, "width"), height = attribute(tag, "height");
  if (!width.empty() || !height.empty()) return wholePixels(width, w) && wholePixels(height, h);
  const std::string box = attribute(tag, "viewBox");
  double x = 0, y = 0, bw = 0, bh = 0;
  char extra = 0;
  std::string spaced = box;
  for (char& c : spaced)
    if (c == ',') c = ' ';
  if (std::sscanf(spaced.c_str(), "%lf %lf %lf %lf %c", &x, &y, &bw, &bh, &extra) != 4) return false;
  return wholePixels(std::to_string(static_cast<long long>(bw)), w) && bw == std::floor(bw) &&
         wholePixels(std::to_string(static_cast<long long>(bh)), h) && bh == std::floor(bh);
}

std::uint8_t colorByte(float c) {
  long v = std::lround(c * 255.0f);
  return static_cast<std::uint8_t>(std::clamp(v, 0L, 255L));
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::createWindow(int w, int h,
                                                             const std::string& title,
                                                             std::string* error) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // No desktop session at all: say so before SDL's drivers print their own complaints.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    setError(error, "no display to open a window on");
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    setError(error, std::string("no display: ") + SDL_GetError());
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing; a window on them would be
  // a game nobody sees. They count only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(asked && std::strcmp(asked, driver) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setError(error, "no display to open a window on");
    return nullptr;
  }
  std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
  device->ownsVideo_ = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  device->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!device->window_) {
    setError(error, std::string("no display: cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  device->renderer_ = SDL_CreateRenderer(
      device->window_, -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!device->renderer_)
    device->renderer_ = SDL_CreateRenderer(device->window_, -1,
                                           SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!device->renderer_) {
    setError(error, std::string("cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  return finish(std::move(device), error);
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::createHeadless(int w, int h, std::string* error) {
  if (w <= 0 || h <= 0) {
    setError(error, "headless screen size must be positive");
    return nullptr;
  }
  std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // XRGB like a window's surface, so the screen reads back opaque exactly as a window does.
  device->headlessSurface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  if (!device->headlessSurface_) {
    setError(error, std::string("cannot create the headless screen: ") + SDL_GetError());
    return nullptr;
  }
  device->renderer_ = SDL_CreateSoftwareRenderer(device->headlessSurface_);
  if (!device->renderer_) {
    setError(error, std::string("cannot create the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  return finish(std::move(device), error);
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::finish(std::unique_ptr<GraphicsDevice> device,
                                                       std::string* error) {
  // PNG decoding is loaded on first use by some builds; SVG is built in.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    setError(error, std::string("no PNG support: ") + IMG_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(device->renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(device->renderer_, &info) == 0)
    device->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  return device;
}

GraphicsDevice::~GraphicsDevice() {
  cache_.clear();
  for (auto& weak : made_)
    if (auto texture = weak.lock()) texture->release();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (headlessSurface_) SDL_FreeSurface(headlessSurface_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GraphicsDevice::width() const {
  if (headlessSurface_) return headlessSurface_->w;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int GraphicsDevice::height() const {
  if (headlessSurface_) return headlessSurface_->h;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

int GraphicsDevice::targetWidth() const {
  auto target = target_.lock();
  return target && target->sdl() ? target->width() : width();
}

int GraphicsDevice::targetHeight() const {
  auto target = target_.lock();
  return target && target->sdl() ? target->height() : height();
}

bool GraphicsDevice::toggleFullscreen() {
  if (!window_) return false;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  return SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

void GraphicsDevice::setTarget(RenderTarget* target) {
  if (target) target->remake(*this);
  std::shared_ptr<Texture> texture = target ? target->texture() : nullptr;
  target_ = texture;
  exactTarget_ = target && !target->showsOnScreenOnly();
  SDL_SetRenderTarget(renderer_, texture ? texture->sdl() : nullptr);
}

void GraphicsDevice::clear(Color c) {
  if (keptOnScreen_ && target_.expired()) keepScreenBeforeDrawing();
  SDL_SetRenderDrawColor(renderer_, colorByte(c.r), colorByte(c.g), colorByte(c.b),
                         colorByte(c.a));
  SDL_RenderClear(renderer_);
}

namespace {

// SDL's software renderer (2.26) interpolates texture coordinates in 32-bit fixed point and
// overflows once 8 x a triangle's area in square pixels x a texel coordinate passes 2^31: it
// then reads outside the texture and crashes. Larger textured triangles are cut into four by
// their midpoints until they are safe (or off the target).
constexpr float kSafeAreaTimesTexels = 134217728.0f;  // 2^27, half the limit
constexpr int kMaxSplitDepth = 8;

using Vertex = GraphicsDevice::Vertex;

float triangleArea(const Vertex& a, const Vertex& b, const Vertex& c) {
  return 0.5f * std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                          (b.position.y - a.position.y) * (c.position.x - a.position.x));
}

Vertex midpoint(const Vertex& a, const Vertex& b) {
  return {(a.position + b.position) * 0.5f, (a.uv + b.uv) * 0.5f,
          Color((a.color.r + b.color.r) * 0.5f, (a.color.g + b.color.g) * 0.5f,
                (a.color.b + b.color.b) * 0.5f, (a.color.a + b.color.a) * 0.5f)};
}

void splitInto(const Vertex& a, const Vertex& b, const Vertex& c, float maxArea, float w, float h,
               int depth, std::vector<Vertex>& out) {
  float minX = std::min({a.position.x, b.position.x, c.position.x});
  float maxX = std::max({a.position.x, b.position.x, c.position.x});
  float minY = std::min({a.position.y, b.position.y, c.position.y});
  float maxY = std::max({a.position.y, b.position.y, c.position.y});
  if (maxX < 0 || maxY < 0 || minX > w || minY > h) return;  // draws nothing anyway
  if (depth >= kMaxSplitDepth || triangleArea(a, b, c) <= maxArea) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    return;
  }
  Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
  splitInto(a, ab, ca, maxArea, w, h, depth + 1, out);
  splitInto(ab, b, bc, maxArea, w, h, depth + 1, out);
  splitInto(ca, bc, c, maxArea, w, h, depth + 1, out);
  splitInto(ab, bc, ca, maxArea, w, h, depth + 1, out);
}

}  // namespace

void GraphicsDevice::drawTriangles(const Texture* texture, const Vertex* vertices, int count,
                                   const int* indices, int indexCount, BlendMode mode) {
  if (!vertices || count <= 0) return;
  if (keptOnScreen_ && target_.expired()) keepScreenBeforeDrawing();
  // Off the target: not even decoded, so what a scene keeps out of sight costs nothing.
  if (!worthDrawing(vertices, count)) return;
  if (texture && (texture->pending_ || texture->rasteriser_)) fitRaster(*texture, vertices, count, indices, indexCount);
  SDL_Texture* sdlTexture = texture ? texture->sdl() : nullptr;
  if (texture && !sdlTexture) return;  // its device is gone
  // An opaque picture drawn at full alpha replaces what is under it either way; copying is
  // much cheaper than blending on the software renderer.
  if (mode == BlendMode::Blend && texture && texture->opaque() &&
      std::all_of(vertices, vertices + count, [](const Vertex& v) { return v.color.a >= 1; }))
    mode = BlendMode::None;
  if (software_ && count == 4 && (!indices || indexCount == 6) &&
      drawUprightQuad(texture, vertices, count, mode))
    return;
  if (software_ && texture) {
    const float texels = static_cast<float>(std::max(texture->width(), texture->height()));
    const float maxArea = kSafeAreaTimesTexels / std::max(texels, 1.0f);
    const int n = indices ? indexCount : count;
    auto at = [&](int k) -> const Vertex& { return vertices[indices ? indices[k] : k]; };
    bool big = false;
    for (int k = 0; k + 2 < n && !big; k += 3) big = triangleArea(at(k), at(k + 1), at(k + 2)) > maxArea;
    if (big) {
      splitScratch_.clear();
      const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
      for (int k = 0; k + 2 < n; k += 3)
        splitInto(at(k), at(k + 1), at(k + 2), maxArea, w, h, 0, splitScratch_);
      if (splitScratch_.empty()) return;
      std::vector<Vertex> pieces;
      pieces.swap(splitScratch_);  // the call below reuses the scratch for nothing else
      drawUnsplit(sdlTexture, pieces.data(), static_cast<int>(pieces.size()), nullptr, 0, mode);
      pieces.swap(splitScratch_);
      return;
    }
  }
  drawUnsplit(sdlTexture, vertices, count, indices, indexCount, mode);
}

// SDL turns positions into whole pixels with plain casts: a point far off screen (a sticker
// dropped a million units away) would overflow them. Such draws, and draws with no point
// that is a number, can show nothing and are skipped; a draw wholly off the target too.
bool GraphicsDevice::worthDrawing(const Vertex* v, int count) const {
  constexpr float kFar = 1e6f;  // pixels: beyond any screen, far below the int range
  const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  float minX = kFar, maxX = -kFar, minY = kFar, maxY = -kFar;
  for (int i = 0; i < count; ++i) {
    const Vec2 p = v[i].position;
    if (!(std::fabs(p.x) <= kFar && std::fabs(p.y) <= kFar)) return false;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return maxX >= 0 && minX <= w && maxY >= 0 && minY <= h;
}

namespace {
#if defined(HS_WIDE_BLEND)
// blendRow eight pixels at a time, on processors with 256-bit integer lanes; returns how many
// it blended (a multiple of eight).
__attribute__((target("avx2"))) int blendRowWide(const std::uint32_t* s, std::uint32_t* d, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i top = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i one = _mm256_set1_epi16(1);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    __m256i halves[2];
    for (int k = 0; k < 2; ++k) {
      const __m256i s16 = k ? _mm256_unpackhi_epi8(sv, zero) : _mm256_unpacklo_epi8(sv, zero);
      const __m256i d16 = k ? _mm256_unpackhi_epi8(dv, zero) : _mm256_unpacklo_epi8(dv, zero);
      __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
      a = _mm256_slli_epi16(_mm256_add_epi16(a, _mm256_srli_epi16(_mm256_add_epi16(a, one), 8)), 1);
      halves[k] = _mm256_add_epi16(d16, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(s16, d16), 7), a));
    }
    const __m256i out = _mm256_packus_epi16(halves[0], halves[1]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                        _mm256_or_si256(_mm256_andnot_si256(top, out), _mm256_and_si256(top, dv)));
  }
  return i;
}
#endif

// Blends straight-alpha ARGB pixels over the screen's XRGB ones the way SDL's own blitter
// does, d + (s - d) * a / 256 per channel (floored; alpha 255 gives s itself), keeping the
// screen's top byte; four at a time where the processor has 128-bit integer lanes, which
// SDL's blitter does not use.
void blendRow(const std::uint32_t* s, std::uint32_t* d, int n) {
  int i = 0;
#if defined(HS_WIDE_BLEND)
  static const bool wide = __builtin_cpu_supports("avx2");
  if (wide) i = blendRowWide(s, d, n);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i one = _mm_set1_epi16(1);
  // Two pixels in 16-bit lanes: (s - d) * 128 and 2 * a (a up to 256) both fit, and their
  // product's high half is (s - d) * a / 256.
  auto half = [&](__m128i s16, __m128i d16) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    a = _mm_slli_epi16(_mm_add_epi16(a, _mm_srli_epi16(_mm_add_epi16(a, one), 8)), 1);
    return _mm_add_epi16(d16, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(s16, d16), 7), a));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                                         half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(_mm_andnot_si128(top, out), _mm_and_si128(top, dv)));
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t sp = s[i], dp = d[i], a = (sp >> 24) + ((sp >> 24) + 1) / 256;
    const std::uint32_t rb = dp & 0xFF00FFu, g = dp & 0xFF00u;
    d[i] = (dp & 0xFF000000u) | ((rb + ((((sp & 0xFF00FFu) - rb) * a) >> 8)) & 0xFF00FFu) |
           ((g + ((((sp & 0xFF00u) - g) * a) >> 8)) & 0xFF00u);
  }
}

// One axis of an upright copy: the picture's pixels [p, p + pw) land on [d, d + dw) of a target
// [0, size). Keeps only the whole pixels that reach the target, and where they land.
void clipToTarget(float d, float dw, int p, int pw, float size, float& outD, float& outDw, int& outP,
                  int& outPw) {
  outD = d, outDw = dw, outP = p, outPw = pw;
  const float perPixel = dw / static_cast<float>(pw);
  if (d >= 0 && d + dw <= size) return;
  const int first = std::max(0, toPixel(std::floor((0 - d) / perPixel)));
  const int last = std::min(pw, toPixel(std::ceil((size - d) / perPixel)));
  outP = p + first;
  outPw = last - first;
  outD = d + static_cast<float>(first) * perPixel;
  outDw = static_cast<float>(outPw) * perPixel;
}
}  // namespace

// SDL's software triangle filler costs several times a blit per pixel, and most of what a
// frame draws (backgrounds, terrain blocks, buttons, overlays) is upright rectangles. Those
// are drawn as (scaled) blits; anything turned, unevenly tinted or reaching past its
// texture's edge goes the triangle way.
bool GraphicsDevice::drawUprightQuad(const Texture* texture, const Vertex* v, int count,
                                     BlendMode mode) {
  SDL_Texture* sdlTexture = texture ? texture->sdl() : nullptr;
  constexpr float kEps = 1e-3f;
  float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
  for (int i = 1; i < count; ++i) {
    minX = std::min(minX, v[i].position.x);
    maxX = std::max(maxX, v[i].position.x);
    minY = std::min(minY, v[i].position.y);
    maxY = std::max(maxY, v[i].position.y);
  }
  if (maxX - minX < kEps || maxY - minY < kEps) return false;
  // Texture coordinates at the left/right and bottom/top edges; every corner must agree.
  float uLeft = 0, uRight = 0, vBottom = 0, vTop = 0;
  bool seenL = false, seenR = false, seenB = false, seenT = false;
  auto agree = [](bool& seen, float& slot, float value) {
    if (seen) return std::fabs(slot - value) < 1e-5f;
    seen = true;
    slot = value;
    return true;
  };
  for (int i = 0; i < count; ++i) {
    const Vertex& c = v[i];
    const bool left = std::fabs(c.position.x - minX) < kEps, right = std::fabs(c.position.x - maxX) < kEps;
    const bool bottom = std::fabs(c.position.y - minY) < kEps, top = std::fabs(c.position.y - maxY) < kEps;
    if (left == right || bottom == top) return false;  // not a corner of an upright box
    if (!(left ? agree(seenL, uLeft, c.uv.x) : agree(seenR, uRight, c.uv.x))) return false;
    if (!(bottom ? agree(seenB, vBottom, c.uv.y) : agree(seenT, vTop, c.uv.y))) return false;
    const Color& k = v[0].color;
    if (c.color.r != k.r || c.color.g != k.g || c.color.b != k.b || c.color.a != k.a) return false;
  }
  if (!(seenL && seenR && seenB && seenT)) return false;
  const SDL_FRect dst{minX, static_cast<float>(targetHeight()) - maxY, maxX - minX, maxY - minY};
  const Color& k = v[0].color;
  if (!sdlTexture) {
    SDL_SetRenderDrawBlendMode(renderer_, toSdl(mode));
    SDL_SetRenderDrawColor(renderer_, colorByte(k.r), colorByte(k.g), colorByte(k.b), colorByte(k.a));
    SDL_RenderFillRectF(renderer_, &dst);
    return true;
  }
  for (float t : {uLeft, uRight, vBottom, vTop})
    if (t < -1e-5f || t > 1 + 1e-5f) return false;  // edge pixels stretched: the triangle way
  // A picture of one colour (a fade's cover) is a filled rectangle: SDL would scale it into a
  // temporary picture of the rectangle's size at every draw. Not into the map, which keeps
  // SDL's own pixels.
  if (texture->uniform_ && !exactTarget_) {
    const std::uint32_t c = texture->uniformArgb_;
    auto times = [](std::uint32_t texel, float tint) {
      return static_cast<Uint8>((texel & 0xFFu) * colorByte(tint) / 255u);
    };
    SDL_SetRenderDrawBlendMode(renderer_, toSdl(mode));
    SDL_SetRenderDrawColor(renderer_, times(c >> 16, k.r), times(c >> 8, k.g), times(c, k.b), times(c >> 24, k.a));
    SDL_RenderFillRectF(renderer_, &dst);
    return true;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(sdlTexture, nullptr, nullptr, &tw, &th);
  const float u0 = std::min(uLeft, uRight), u1 = std::max(uLeft, uRight);
  const float v0 = std::min(vBottom, vTop), v1 = std::max(vBottom, vTop);
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround((1 - v1) * th)), 0, 0};
  src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
  src.h = static_cast<int>(std::lround((1 - v0) * th)) - src.y;
  if (src.w <= 0 || src.h <= 0) return false;
  int flip = SDL_FLIP_NONE;
  if (uLeft > uRight) flip |= SDL_FLIP_HORIZONTAL;
  if (vBottom > vTop) flip |= SDL_FLIP_VERTICAL;
  auto modulate = [&](SDL_Texture* t) {
    SDL_SetTextureBlendMode(t, toSdl(mode));
    SDL_SetTextureColorMod(t, colorByte(k.r), colorByte(k.g), colorByte(k.b));
    SDL_SetTextureAlphaMod(t, colorByte(k.a));
  };
  // The software renderer's turning copy is far slower than its plain one: keep it for flips.
  if (flip == SDL_FLIP_NONE) {
    // It also scales the whole picture before clipping: cut it to the whole texels that reach
    // the target first, keeping the texel-to-pixel mapping exactly as it was.
    SDL_FRect clipped = dst;
    SDL_Rect part = src;
    clipToTarget(dst.x, dst.w, src.x, src.w, static_cast<float>(targetWidth()), clipped.x, clipped.w, part.x, part.w);
    clipToTarget(dst.y, dst.h, src.y, src.h, static_cast<float>(targetHeight()), clipped.y, clipped.h, part.y, part.h);
    if (part.w > 0 && part.h > 0) {
      const std::uint8_t tint[4] = {colorByte(k.r), colorByte(k.g), colorByte(k.b), colorByte(k.a)};
      bool tinted = false;
      SDL_Texture* from = scaledFor(*texture, part, clipped, src, dst, tint, &tinted);
      const bool plain = tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255;
      if (from == texture->scaled_ && texture->scaledReadable_ && mode == BlendMode::Blend && (tinted || plain) &&
          blendCopy(from, part, clipped))
        return true;
      modulate(from);
      // SDL's blitters for tinted pictures are several times slower than its plain ones.
      if (tinted) {
        SDL_SetTextureColorMod(from, 255, 255, 255);
        SDL_SetTextureAlphaMod(from, 255);
      }
      SDL_RenderCopyF(renderer_, from, &part, &clipped);
      // The triangle way multiplies the texture's own modulation in too: leave it neutral.
      SDL_SetTextureColorMod(from, 255, 255, 255);
      SDL_SetTextureAlphaMod(from, 255);
    }
  } else {
    modulate(sdlTexture);
    SDL_RenderCopyExF(renderer_, sdlTexture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(sdlTexture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdlTexture, 255);
  }
  return true;
}

// The picture at w x h with `tint` (RGBA bytes, or none) multiplied in, scaled linearly as
// SDL's own copy does it, in a texture the device may lock; null if it cannot make one. Its
// pixels are read back once at their own size and scaled here, so the copy never sits in a
// render target beside itself (a screen-sized copy would need twice its memory for a moment).
SDL_Texture* GraphicsDevice::scaledOnCpu(const Texture& texture, int w, int h, const std::uint8_t* tint) {
  SDL_Texture* original = texture.texture_;
  const int sw = texture.rasterW_, sh = texture.rasterH_;
  std::vector<std::uint32_t> from(static_cast<size_t>(sw) * sh);
  SDL_Texture* scratch = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, sw, sh);
  if (!scratch) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, scratch);
  SDL_SetTextureBlendMode(original, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(original, 255, 255, 255);
  SDL_SetTextureAlphaMod(original, 255);
  SDL_RenderCopy(renderer_, original, nullptr, nullptr);
  const bool read = SDL_RenderReadPixels(renderer_, nullptr, kTextureFormat, from.data(), sw * 4) == 0;
  SDL_SetRenderTarget(renderer_, previous);
  SDL_DestroyTexture(scratch);
  if (!read) return nullptr;
  SDL_Texture* made = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
  void* pixels = nullptr;
  int pitch = 0;
  if (!made || SDL_LockTexture(made, nullptr, &pixels, &pitch) != 0) {
    if (made) SDL_DestroyTexture(made);
    return nullptr;
  }
  // Sample centres: destination pixel i reads the source at (i + 0.5) * s / d - 0.5, between
  // two neighbours with a weight out of 256, clamped at the edges.
  struct Tap {
    int a, b, wb;
  };
  auto taps = [](int d, int s) {
    std::vector<Tap> out(static_cast<size_t>(d));
    for (int i = 0; i < d; ++i) {
      const double at = std::clamp((i + 0.5) * s / d - 0.5, 0.0, static_cast<double>(s - 1));
      const int a = static_cast<int>(at);
      out[static_cast<size_t>(i)] = {a, std::min(a + 1, s - 1), static_cast<int>(std::lround((at - a) * 256))};
    }
    return out;
  };
  const std::vector<Tap> xs = taps(w, sw), ys = taps(h, sh);
  const std::uint32_t m[4] = {tint ? tint[2] : 255u, tint ? tint[1] : 255u, tint ? tint[0] : 255u, tint ? tint[3] : 255u};
  for (int y = 0; y < h; ++y) {
    const Tap& ty = ys[static_cast<size_t>(y)];
    const std::uint32_t* r0 = &from[static_cast<size_t>(ty.a) * sw];
    const std::uint32_t* r1 = &from[static_cast<size_t>(ty.b) * sw];
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
    for (int x = 0; x < w; ++x) {
      const Tap& tx = xs[static_cast<size_t>(x)];
      std::uint32_t px = 0;
      for (int c = 0; c < 4; ++c) {  // blue, green, red, alpha: ARGB8888 from the low byte up
        auto ch = [&](std::uint32_t p) { return static_cast<int>((p >> (8 * c)) & 0xFFu); };
        const int top = ch(r0[tx.a]) * (256 - tx.wb) + ch(r0[tx.b]) * tx.wb;
        const int bottom = ch(r1[tx.a]) * (256 - tx.wb) + ch(r1[tx.b]) * tx.wb;
        const auto v = static_cast<std::uint32_t>((top * (256 - ty.wb) + bottom * ty.wb + (1 << 15)) >> 16);
        px |= (v * m[c] / 255u) << (8 * c);
      }
      out[x] = px;
    }
  }
  SDL_UnlockTexture(made);
  return made;
}

// SDL's software renderer scales a blended or tinted copy through a temporary picture made and
// filtered on every draw, and blends tinted pixels in a generic, much slower loop. A picture
// shown upright at one size and tint frame after frame (backgrounds, buttons, terrain, the
// grain) gets a copy at that size with the tint baked in, made the same way SDL's own copy
// makes its pixels, once, the second time in a row that size and tint are asked for; so sizes
// or tints that change every frame (animations, zooms, fades) never make one. Each picture
// keeps one copy; only pictures whose pixels never change get one.
SDL_Texture* GraphicsDevice::scaledFor(const Texture& texture, SDL_Rect& src, SDL_FRect& dst,
                                       const SDL_Rect& whole, const SDL_FRect& wholeDst,
                                       const std::uint8_t tint[4], bool* tinted) {
  *tinted = false;
  SDL_Texture* original = texture.texture_;
  // Only on the screen: what a render target holds (the map the characters read) must not
  // depend on which sizes were drawn before.
  if (!software_ || !texture.fixedPixels_ || !target_.expired()) return original;
  constexpr std::uint32_t kPlain = 0xFFFFFFFFu;
  auto& t = const_cast<Texture&>(texture);
  std::uint32_t packedTint = 0;
  std::memcpy(&packedTint, tint, 4);
  // A picture drawn with several tints in turn (one of a row of buttons pressed) would make a
  // new copy every frame: after a few it keeps one plain copy and tints while drawing.
  const std::uint32_t wanted = t.tintedCopies_ < kMaxTintedCopies ? packedTint : kPlain;
  const bool atSize = std::fabs(wholeDst.w - static_cast<float>(whole.w)) < 0.5f &&
                      std::fabs(wholeDst.h - static_cast<float>(whole.h)) < 0.5f;
  if (atSize && wanted == kPlain) {
    // SDL's own copy is as fast, one texel to one pixel, placed as it places a copy: a size
    // a fraction of a pixel off (a picture rasterised at the size it shows) would have it
    // scale the whole picture at every draw.
    dst = {std::trunc(dst.x), std::trunc(dst.y), static_cast<float>(src.w), static_cast<float>(src.h)};
    return original;
  }
  const double sx = atSize ? 1.0 : wholeDst.w / whole.w, sy = atSize ? 1.0 : wholeDst.h / whole.h;
  const int w = static_cast<int>(std::lround(texture.rasterW_ * sx));
  const int h = static_cast<int>(std::lround(texture.rasterH_ * sy));
  // A copy much bigger than the screen would cost more memory than it saves time: most of it
  // lies off the screen. An overlay with a little room beyond the screen (the grain) fits.
  const double limit = 1.25 * width() * height();
  if (w < 1 || h < 1 || static_cast<double>(w) * h > limit) return original;
  const bool again = t.askedW_ == w && t.askedH_ == h && t.askedTint_ == wanted;
  t.askedW_ = w;
  t.askedH_ = h;
  t.askedTint_ = wanted;
  if (!(t.scaled_ && t.scaledW_ == w && t.scaledH_ == h && t.scaledTint_ == wanted) && again) {
    const bool bake = wanted != kPlain;
    // On a headless screen the device blends the copy itself (blendCopy), so it makes it where
    // it can read it; elsewhere SDL scales it into a target.
    SDL_Texture* made = headlessSurface_ ? scaledOnCpu(texture, w, h, bake ? tint : nullptr) : nullptr;
    const bool readable = made != nullptr;
    if (!made) {
      made = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
      if (!made) return original;
      SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
      SDL_SetRenderTarget(renderer_, made);
      // Replacing, not blending: the copy holds the tinted pixels themselves, alpha included.
      SDL_SetTextureBlendMode(original, SDL_BLENDMODE_NONE);
      SDL_SetTextureColorMod(original, bake ? tint[0] : 255, bake ? tint[1] : 255, bake ? tint[2] : 255);
      SDL_SetTextureAlphaMod(original, bake ? tint[3] : 255);
      SDL_RenderCopy(renderer_, original, nullptr, nullptr);
      SDL_SetTextureColorMod(original, 255, 255, 255);
      SDL_SetTextureAlphaMod(original, 255);
      SDL_SetRenderTarget(renderer_, previous);
    }
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    if (t.scaled_) SDL_DestroyTexture(t.scaled_);
    t.scaledReadable_ = readable;
    if (wanted != kPlain) ++t.tintedCopies_;
    t.scaled_ = made;
    t.scaledW_ = w;
    t.scaledH_ = h;
    t.scaledTint_ = wanted;
  }
  if (!(t.scaled_ && t.scaledW_ == w && t.scaledH_ == h)) return original;
  // A copy tinted otherwise cannot be tinted again; a plain one is tinted while drawing.
  if (t.scaledTint_ != kPlain && t.scaledTint_ != packedTint) return original;
  // The same texels on the copy, drawn one copy pixel to one target pixel.
  const double fx = static_cast<double>(w) / texture.rasterW_, fy = static_cast<double>(h) / texture.rasterH_;
  const int x0 = static_cast<int>(std::lround(src.x * fx)), x1 = static_cast<int>(std::lround((src.x + src.w) * fx));
  const int y0 = static_cast<int>(std::lround(src.y * fy)), y1 = static_cast<int>(std::lround((src.y + src.h) * fy));
  if (x1 <= x0 || y1 <= y0) return original;
  src = {x0, y0, x1 - x0, y1 - y0};
  // Placed where SDL puts a copy (it truncates the corner), so it lines up with the map.
  dst = {std::trunc(dst.x), std::trunc(dst.y), static_cast<float>(src.w), static_cast<float>(src.h)};
  *tinted = t.scaledTint_ == packedTint;
  return t.scaled_;
}

// SDL's blitter blends a pixel several times slower than it copies one, and a full-screen
// overlay (the grain) would cost more than the rest of the frame: on the headless screen, whose
// pixels the device holds, it blends the steady copy itself.
bool GraphicsDevice::blendCopy(SDL_Texture* copy, const SDL_Rect& src, const SDL_FRect& dst) {
  if (!headlessSurface_ || !target_.expired() || SDL_MUSTLOCK(headlessSurface_)) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(copy, nullptr, &pixels, &pitch) != 0) return false;
  SDL_RenderFlush(renderer_);  // what was drawn before lands first
  int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y), sx = src.x, sy = src.y, w = src.w, h = src.h;
  if (x < 0) sx -= x, w += x, x = 0;
  if (y < 0) sy -= y, h += y, y = 0;
  w = std::min(w, headlessSurface_->w - x);
  h = std::min(h, headlessSurface_->h - y);
  auto* screen = static_cast<std::uint8_t*>(headlessSurface_->pixels);
  for (int row = 0; row < h; ++row)
    blendRow(reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                    static_cast<std::ptrdiff_t>(sy + row) * pitch) + sx,
             reinterpret_cast<std::uint32_t*>(screen + static_cast<std::ptrdiff_t>(y + row) * headlessSurface_->pitch) + x,
             w);
  SDL_UnlockTexture(copy);
  return true;
}

void GraphicsDevice::drawUnsplit(SDL_Texture* sdlTexture, const Vertex* vertices, int count,
                                 const int* indices, int indexCount, BlendMode mode) {
  const float h = static_cast<float>(targetHeight());
  scratchXY_.resize(static_cast<size_t>(count) * 2);
  scratchUV_.resize(static_cast<size_t>(count) * 2);
  scratchColors_.resize(static_cast<size_t>(count) * 4);
  // SDL counts y downwards from the top edge, for positions and texture rows alike.
  for (int i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    scratchXY_[i * 2] = v.position.x;
    scratchXY_[i * 2 + 1] = h - v.position.y;
    scratchUV_[i * 2] = v.uv.x;
    scratchUV_[i * 2 + 1] = 1.0f - v.uv.y;
    scratchColors_[i * 4] = colorByte(v.color.r);
    scratchColors_[i * 4 + 1] = colorByte(v.color.g);
    scratchColors_[i * 4 + 2] = colorByte(v.color.b);
    scratchColors_[i * 4 + 3] = colorByte(v.color.a);
  }
  // SDL reads the blend mode off the texture (or the draw state) when it queues the draw.
  if (sdlTexture) SDL_SetTextureBlendMode(sdlTexture, toSdl(mode));
  else SDL_SetRenderDrawBlendMode(renderer_, toSdl(mode));
  SDL_RenderGeometryRaw(renderer_, sdlTexture, scratchXY_.data(), 2 * sizeof(float),
                        reinterpret_cast<const SDL_Color*>(scratchColors_.data()),
                        sizeof(SDL_Color), sdlTexture ? scratchUV_.data() : nullptr,
                        2 * sizeof(float), count, indices, indices ? indexCount : 0,
                        indices ? static_cast<int>(sizeof(int)) : 0);
}

bool GraphicsDevice::readPixels(PixelRect rect, std::uint8_t* rgbaOut) {
  return readPixels(rect, rgbaOut, rect.w * 4);
}

bool GraphicsDevice::readPixels(PixelRect rect, std::uint8_t* rgbaOut, int outPitch) {
  const int tw = targetWidth(), th = targetHeight();
  if (!rgbaOut || rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 ||
      rect.x + rect.w > tw || rect.y + rect.h > th || outPitch < rect.w * 4)
    return false;
  SDL_Rect sdlRect{rect.x, th - rect.y - rect.h, rect.w, rect.h};
  // SDL writes rows top-down: starting at our top row with a negative pitch lands them
  // bottom-up straight in place, with no scratch copy to flip.
  std::uint8_t* topRow = rgbaOut + static_cast<std::ptrdiff_t>(rect.h - 1) * outPitch;
  return SDL_RenderReadPixels(renderer_, &sdlRect, kRgbaFormat, topRow, -outPitch) == 0;
}

void GraphicsDevice::present(bool keepForScreenshot) {
  if (!target_.expired()) setTarget(nullptr);
  if (keepForScreenshot) {
    keptW_ = width();
    keptH_ = height();
    // SDL's software renderer presents a headless screen without touching it: the frame
    // stays in the screen's pixels until the next drawing there (keepScreenBeforeDrawing),
    // so a run that ends with a screenshot holds no copy of it.
    keptOnScreen_ = headlessSurface_ && !SDL_MUSTLOCK(headlessSurface_);
    if (keptOnScreen_) kept_.clear();  // its room stays for a run that keeps every frame
    // Otherwise the back buffer is undefined after presenting, so read it now.
    else readKeptFrame();
  }
  SDL_RenderPresent(renderer_);
}

void GraphicsDevice::readKeptFrame() {
  // Three bytes a pixel (the screen is opaque) and the top row first, as the PNG writer
  // takes them, so saving needs no second copy.
  kept_.resize(static_cast<size_t>(keptW_) * keptH_ * 3);
  const SDL_Rect all{0, 0, keptW_, keptH_};
  if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGB24, kept_.data(), keptW_ * 3) != 0) {
    kept_.clear();
    keptW_ = keptH_ = 0;
  }
}

void GraphicsDevice::keepScreenBeforeDrawing() {
  keptOnScreen_ = false;
  readKeptFrame();
}

namespace {

// The headless screen's XRGB pixels packed to RGB bytes in their own memory and back: each
// pixel's packed place lies at or before its own, so packing front to back and unpacking
// back to front never overwrite a pixel not yet moved.
void packScreenRgb(SDL_Surface* s) {
  auto* bytes = static_cast<std::uint8_t*>(s->pixels);
  std::uint8_t* out = bytes;
  for (int y = 0; y < s->h; ++y) {
    const std::uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x, out += 3) {
      std::uint32_t v;
      std::memcpy(&v, row + x * 4, 4);
      out[0] = static_cast<std::uint8_t>(v >> 16);
      out[1] = static_cast<std::uint8_t>(v >> 8);
      out[2] = static_cast<std::uint8_t>(v);
    }
  }
}

void unpackScreenRgb(SDL_Surface* s) {
  auto* bytes = static_cast<std::uint8_t*>(s->pixels);
  for (int y = s->h - 1; y >= 0; --y) {
    std::uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = s->w - 1; x >= 0; --x) {
      const std::uint8_t* in = bytes + (static_cast<std::ptrdiff_t>(y) * s->w + x) * 3;
      const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
      std::memcpy(row + x * 4, &v, 4);
    }
  }
}

}  // namespace

bool GraphicsDevice::saveScreenshot(const std::string& pngPath, std::string* error) {
  if (kept_.empty() && !keptOnScreen_) {
    setError(error, "no frame to save for '" + pngPath + "': none was presented with present(true)");
    return false;
  }
  if (keptOnScreen_) packScreenRgb(headlessSurface_);
  std::uint8_t* rgb = keptOnScreen_ ? static_cast<std::uint8_t*>(headlessSurface_->pixels) : kept_.data();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgb, keptW_, keptH_, 24, keptW_ * 3, SDL_PIXELFORMAT_RGB24);
  bool ok = surface != nullptr;
  if (!ok) setError(error, std::string("cannot save screenshot: ") + SDL_GetError());
  if (ok && IMG_SavePNG(surface, pngPath.c_str()) != 0) {
    ok = false;
    setError(error, "cannot write screenshot '" + pngPath + "': " + IMG_GetError());
  }
  if (surface) SDL_FreeSurface(surface);
  if (keptOnScreen_) unpackScreenRgb(headlessSurface_);
  return ok;
}

std::shared_ptr<Texture> GraphicsDevice::loadTexture(const std::string& file, float svgScale,
                                                     std::string* error) {
  const bool svg = endsWithSvg(file);
  if (svg && !(svgScale > 0)) {
    setError(error, "cannot load texture '" + file + "': SVG scale must be positive");
    return nullptr;
  }
  const auto key = std::make_pair(file, svg ? svgScale : 1.0f);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;

  // A header that states the size plainly is enough to make the sprite: the pixels wait for
  // the first draw, so pictures a scene never shows (a closed drawer, the end-of-level
  // vignette, menu pages not turned to) cost neither load time nor memory.
  if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
    int w = 0, h = 0;
    const bool sized = svg ? svgNaturalSize(rw, &w, &h) : pngSize(rw, &w, &h);
    SDL_RWclose(rw);
    if (sized) {
      if (svg && svgScale != 1.0f) {
        w = std::max(1, static_cast<int>(std::lround(w * svgScale)));
        h = std::max(1, static_cast<int>(std::lround(h * svgScale)));
      }
      std::shared_ptr<Texture> texture(new Texture(nullptr, w, h));
      texture->pending_ = this;
      texture->file_ = file;
      texture->svgScale_ = svg ? svgScale : 1.0f;
      if (svg) texture->rasteriser_ = this;
      texture->fixedPixels_ = true;
      texture->setPath(file);
      track(texture);
      cache_[key] = texture;
      return texture;
    }
  }

  std::string why;
  SDL_Surface* surface = decodePicture(file, svg, svgScale, &why);
  if (!surface) {
    setError(error, "cannot load texture '" + file + "': " + why);
    return nullptr;
  }
  auto texture = createTextureFromSurface(surface, &why);
  SDL_FreeSurface(surface);
  if (!texture) {
    setError(error, "cannot load texture '" + file + "': " + why);
    return nullptr;
  }
  texture->setPath(file);
  cache_[key] = texture;
  return texture;
}

SDL_Surface* GraphicsDevice::decodePicture(const std::string& file, bool svg, float svgScale,
                                           std::string* why) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    *why = SDL_GetError();
    return nullptr;
  }
  SDL_Surface* surface = nullptr;
  int naturalW = 0, naturalH = 0;
  if (svg && svgScale != 1.0f && svgNaturalSize(rw, &naturalW, &naturalH)) {
    surface = IMG_LoadSizedSVG_RW(rw, std::max(1, static_cast<int>(std::lround(naturalW * svgScale))),
                                  std::max(1, static_cast<int>(std::lround(naturalH * svgScale))));
  } else if (svg) {
    // A size the header does not say plainly: rasterise once at the natural size to learn it.
    SDL_Surface* natural = IMG_LoadSVG_RW(rw);
    if (natural && svgScale != 1.0f) {
      int w = std::max(1, static_cast<int>(std::lround(natural->w * svgScale)));
      int h = std::max(1, static_cast<int>(std::lround(natural->h * svgScale)));
      SDL_FreeSurface(natural);
      SDL_RWseek(rw, 0, RW_SEEK_SET);
      surface = IMG_LoadSizedSVG_RW(rw, w, h);
    } else {
      surface = natural;
    }
  } else {
    IMG_Init(IMG_INIT_PNG);
    surface = IMG_Load_RW(rw, 0);
  }
  SDL_RWclose(rw);
  if (!surface) *why = IMG_GetError();
  return surface;
}

std::shared_ptr<Texture> GraphicsDevice::createTexture(int w, int h, const std::uint8_t* rgba) {
  if (w <= 0 || h <= 0 || !rgba) return nullptr;
  SDL_Texture* sdlTexture = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!sdlTexture) return nullptr;
  // A band of rows at a time, flipped (texture rows run top-down) and converted on the way,
  // so a big picture needs no full-size scratch copies beside it.
  constexpr int kBand = 64;
  std::vector<std::uint8_t> native(static_cast<size_t>(w) * std::min(h, kBand) * 4);
  for (int top = 0; top < h; top += kBand) {
    const int rows = std::min(kBand, h - top);
    for (int r = 0; r < rows; ++r)
      SDL_ConvertPixels(w, 1, kRgbaFormat, rgba + static_cast<size_t>(h - 1 - top - r) * w * 4, w * 4,
                        kTextureFormat, native.data() + static_cast<size_t>(r) * w * 4, w * 4);
    const SDL_Rect band{0, top, w, rows};
    SDL_UpdateTexture(sdlTexture, &band, native.data(), w * 4);
  }
  auto texture = adoptTexture(sdlTexture);
  if (texture) {
    texture->opaque_ = allOpaque(rgba, w, h, w * 4);
    texture->fixedPixels_ = true;
  }
  return texture;
}

bool GraphicsDevice::pngSize(SDL_RWops* rw, int* w, int* h) {
  // The signature, then the IHDR chunk: its length, its name, width and height big-endian.
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char head[24];
  const size_t n = SDL_RWread(rw, head, 1, sizeof head);
  SDL_RWseek(rw, 0, RW_SEEK_SET);
  if (n != sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  auto be32 = [&](int at) {
    return (static_cast<std::uint32_t>(head[at]) << 24) | (static_cast<std::uint32_t>(head[at + 1]) << 16) |
           (static_cast<std::uint32_t>(head[at + 2]) << 8) | head[at + 3];
  };
  const std::uint32_t pw = be32(16), ph = be32(20);
  if (pw == 0 || ph == 0 || pw > 65535 || ph > 65535) return false;
  *w = static_cast<int>(pw);
  *h = static_cast<int>(ph);
  return true;
}

void GraphicsDevice::decodePending(Texture& texture, float detail) {
  std::string why;
  // A smaller raster that fails is tried once more at full size, so the picture still shows.
  if (!rasterise(texture, detail, &why) && !(detail < 1 && rasterise(texture, 1, &why)))
    std::fprintf(stderr, "huestick: cannot load texture '%s': %s\n", texture.file_.c_str(), why.c_str());
}

namespace {

// Drops attribute `name` (with the white space before it) from a tag's text.
void eraseAttribute(std::string& tag, const char* name) {
  const std::string key = std::string(name) + "=";
  for (std::size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
    const std::size_t q = at + key.size();
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1])) || q >= tag.size() ||
        (tag[q] != '"' && tag[q] != '\''))
      continue;
    const std::size_t close = tag.find(tag[q], q + 1);
    if (close == std::string::npos) return;
    tag.erase(at - 1, close + 1 - (at - 1));
    return;
  }
}

// Rasterises an SVG at exactly w x h: its root tag is given that size and told to stretch its
// view box to it, so the drawing fills every pixel (a uniform scale would leave a partly
// covered column or row along one edge, a seam where opaque pictures meet).
SDL_Surface* rasteriseSvgAt(const std::string& file, int w, int h, std::string* why) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    *why = SDL_GetError();
    return nullptr;
  }
  const Sint64 size = SDL_RWsize(rw);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  const bool read = size > 0 && SDL_RWread(rw, text.data(), 1, text.size()) == text.size();
  SDL_RWclose(rw);
  const std::size_t open = read ? text.find("<svg") : std::string::npos;
  const std::size_t close = open == std::string::npos ? open : text.find('>', open);
  if (close == std::string::npos) {
    *why = "no <svg> root tag";
    return nullptr;
  }
  std::string tag = text.substr(open, close - open);
  // Without a view box the drawing's own units are the size its root tag states.
  double box[4] = {0, 0, std::strtod(attribute(tag, "width").c_str(), nullptr),
                   std::strtod(attribute(tag, "height").c_str(), nullptr)};
  std::string given = attribute(tag, "viewBox");
  std::replace(given.begin(), given.end(), ',', ' ');
  if (!given.empty() && std::sscanf(given.c_str(), "%lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3]) != 4) {
    *why = "a view box of other than four numbers";
    return nullptr;
  }
  if (!(box[2] > 0 && box[3] > 0)) {
    *why = "no size in its root tag";
    return nullptr;
  }
  // The rasteriser's float scale lands the far edges a hair inside the last pixels, which would
  // then be partly covered: the drawing reaches a tenth of a pixel past them instead.
  box[2] *= w / (w + 0.1);
  box[3] *= h / (h + 0.1);
  for (const char* name : {"width", "height", "viewBox", "preserveAspectRatio"}) eraseAttribute(tag, name);
  char fitted[200];
  std::snprintf(fitted, sizeof fitted, " viewBox=\"%.9g %.9g %.9g %.9g\" width=\"%d\" height=\"%d\" preserveAspectRatio=\"none\"",
                box[0], box[1], box[2], box[3], w, h);
  tag += fitted;
  text.replace(open, close - open, tag);
  SDL_RWops* mem = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* surface = mem ? IMG_LoadSVG_RW(mem) : nullptr;
  if (mem) SDL_RWclose(mem);
  if (!surface) *why = IMG_GetError();
  return surface;
}

}  // namespace

// Makes the texture's pixels from its file: a PNG as it is, an SVG at `detail` of its full size
// (each side rounded to whole pixels). A failure keeps whatever pixels it had.
bool GraphicsDevice::rasterise(Texture& texture, float detail, std::string* why) {
  const bool svg = endsWithSvg(texture.file_);
  detail = svg ? std::clamp(detail, kMinDetail, 1.0f) : 1.0f;
  SDL_Surface* surface = nullptr;
  if (detail >= 1) {
    surface = decodePicture(texture.file_, svg, texture.svgScale_, why);
    // At full size the picture must be what its header said: sprite rectangles count in it.
    if (surface && (surface->w != texture.width_ || surface->h != texture.height_)) {
      *why = "decoded at " + std::to_string(surface->w) + "x" + std::to_string(surface->h) + ", not the " +
             std::to_string(texture.width_) + "x" + std::to_string(texture.height_) + " its header gives";
      SDL_FreeSurface(surface);
      surface = nullptr;
    }
  } else {
    const int w = std::max(1, static_cast<int>(std::lround(texture.width_ * detail)));
    const int h = std::max(1, static_cast<int>(std::lround(texture.height_ * detail)));
    surface = rasteriseSvgAt(texture.file_, w, h, why);
    if (surface && (surface->w != w || surface->h != h)) {
      *why = "rasterised at " + std::to_string(surface->w) + "x" + std::to_string(surface->h) + ", not " +
             std::to_string(w) + "x" + std::to_string(h);
      SDL_FreeSurface(surface);
      surface = nullptr;
    }
  }
  if (!surface) return false;
  bool opaque = false, uniform = false;
  std::uint32_t colour = 0;
  const int w = surface->w, h = surface->h;
  SDL_Texture* made = textureFromSurface(surface, &opaque, why, &uniform, &colour);
  SDL_FreeSurface(surface);
  if (!made) return false;
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  // A first decode is the picture it stood for all along; only new pixels count as a change.
  if (texture.texture_) ++texture.version_;
  if (texture.texture_) SDL_DestroyTexture(texture.texture_);
  // A copy scaled from the old pixels would not match the new ones.
  if (texture.scaled_) SDL_DestroyTexture(texture.scaled_);
  texture.scaled_ = nullptr;
  texture.scaledReadable_ = false;
  texture.scaledW_ = texture.scaledH_ = 0;
  texture.askedW_ = texture.askedH_ = 0;
  texture.texture_ = made;
  texture.opaque_ = opaque;
  texture.uniform_ = uniform;
  texture.uniformArgb_ = colour;
  texture.rasterW_ = w;
  texture.rasterH_ = h;
  texture.detail_ = detail;
  return true;
}

float GraphicsDevice::pixelsPerTexel(const Vertex& a, const Vertex& b, const Vertex& c, int w, int h) {
  // The triangle's mapping from texel steps to target pixel steps, M = P U^-1, and its
  // largest singular value: the most a texel is stretched in any direction.
  const double u1 = static_cast<double>(b.uv.x - a.uv.x) * w, v1 = static_cast<double>(b.uv.y - a.uv.y) * h;
  const double u2 = static_cast<double>(c.uv.x - a.uv.x) * w, v2 = static_cast<double>(c.uv.y - a.uv.y) * h;
  const double det = u1 * v2 - u2 * v1;
  if (!(std::fabs(det) > 1e-9)) return 1;
  const double x1 = b.position.x - a.position.x, y1 = b.position.y - a.position.y;
  const double x2 = c.position.x - a.position.x, y2 = c.position.y - a.position.y;
  const double m00 = (x1 * v2 - x2 * v1) / det, m01 = (x2 * u1 - x1 * u2) / det;
  const double m10 = (y1 * v2 - y2 * v1) / det, m11 = (y2 * u1 - y1 * u2) / det;
  const double f = m00 * m00 + m01 * m01 + m10 * m10 + m11 * m11, d = m00 * m11 - m01 * m10;
  const double largest = std::sqrt(std::max(0.0, (f + std::sqrt(std::max(0.0, f * f - 4 * d * d))) / 2));
  return std::isfinite(largest) ? static_cast<float>(largest) : 1.0f;
}

void GraphicsDevice::fitRaster(const Texture& texture, const Vertex* vertices, int count, const int* indices,
                               int indexCount) {
  auto& t = const_cast<Texture&>(texture);
  const bool first = !t.texture_ && t.pending_;
  if (!first && !(t.rasteriser_ && t.texture_ && t.detail_ < 1)) return;
  float wanted = 1;
  const int n = indices ? indexCount : count;
  if (t.rasteriser_ && !exactTarget_ && n >= 3) {
    auto at = [&](int k) -> const Vertex& { return vertices[indices ? indices[k] : k]; };
    wanted = std::min(1.0f, pixelsPerTexel(at(0), at(1), at(2), t.width_, t.height_));
  }
  if (first) {
    t.pending_ = nullptr;  // once, whatever comes of it
    decodePending(t, wanted);
    return;
  }
  if (wanted <= t.detail_ * kRegrow) return;
  std::string why;
  if (!rasterise(t, exactTarget_ ? 1.0f : std::min(1.0f, wanted * kRegrowAhead), &why))
    std::fprintf(stderr, "huestick: cannot rasterise '%s' again: %s\n", t.file_.c_str(), why.c_str());
}

SDL_Texture* GraphicsDevice::textureFromSurface(SDL_Surface* surface, bool* opaque, std::string* error,
                                               bool* uniform, std::uint32_t* uniformArgb) {
  // Converting first keeps straight alpha and avoids palette or colour-key surprises.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, kTextureFormat, 0);
  if (!rgba) {
    setError(error, SDL_GetError());
    return nullptr;
  }
  SDL_Texture* sdlTexture = SDL_CreateTextureFromSurface(renderer_, rgba);
  *opaque = false;
  if (uniform) *uniform = false;
  if (sdlTexture && SDL_LockSurface(rgba) == 0) {
    *opaque = allOpaque(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    if (uniform) *uniform = oneColour(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, uniformArgb);
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  if (!sdlTexture) setError(error, SDL_GetError());
  return sdlTexture;
}

std::shared_ptr<Texture> GraphicsDevice::createTextureFromSurface(SDL_Surface* surface,
                                                                  std::string* error) {
  bool opaque = false, uniform = false;
  std::uint32_t colour = 0;
  SDL_Texture* sdlTexture = textureFromSurface(surface, &opaque, error, &uniform, &colour);
  if (!sdlTexture) return nullptr;
  auto texture = adoptTexture(sdlTexture);
  if (texture) {
    texture->opaque_ = opaque;
    texture->uniform_ = uniform;
    texture->uniformArgb_ = colour;
    texture->fixedPixels_ = true;
  }
  return texture;
}

std::shared_ptr<Texture> GraphicsDevice::adoptTexture(SDL_Texture* sdlTexture) {
  if (!sdlTexture) return nullptr;
  int w = 0, h = 0;
  SDL_QueryTexture(sdlTexture, nullptr, nullptr, &w, &h);
  SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
  std::shared_ptr<Texture> texture(new Texture(sdlTexture, w, h));
  track(texture);
  return texture;
}

void GraphicsDevice::addLender(const std::shared_ptr<Texture>& texture) {
  lenders_.erase(std::remove_if(lenders_.begin(), lenders_.end(),
                                [](const std::weak_ptr<Texture>& t) { return t.expired(); }),
                 lenders_.end());
  lenders_.push_back(texture);
}

SDL_Texture* GraphicsDevice::borrowPixels(int w, int h) {
  const std::shared_ptr<Texture> drawnInto = target_.lock();
  for (const std::weak_ptr<Texture>& weak : lenders_) {
    const std::shared_ptr<Texture> lender = weak.lock();
    if (!lender || lender == drawnInto || !lender->texture_ || lender->width_ != w || lender->height_ != h)
      continue;
    SDL_Texture* taken = lender->texture_;
    lender->texture_ = nullptr;
    return taken;
  }
  return nullptr;
}

void GraphicsDevice::track(const std::shared_ptr<Texture>& texture) {
  // Drop dead entries now and then so the registry stays as small as the live set.
  if (made_.size() >= 64 && made_.size() == made_.capacity())
    made_.erase(std::remove_if(made_.begin(), made_.end(),
                               [](const std::weak_ptr<Texture>& t) { return t.expired(); }),
                made_.end());
  made_.push_back(texture);
}

}  // namespace hs
