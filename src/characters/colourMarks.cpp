#include "characters/colourMarks.h"

#include <algorithm>
#include <cmath>

#include "common/StoredKeys.h"
#include "characters/scPlayer.h"
#include "common/ColorMath.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/storage/Settings.h"

namespace hs {

HS_REGISTER(colourMarks)

namespace {
// Drawing layers and orders: a hat above its character, a star's symbol above the star, a
// terrain piece's symbols above the terrain but under the placed stickers (a sticker laid over
// a piece covers its symbols as it covers its colour), and a sticker's above it in the drawer
// and in the hand. The terrain's symbols share the map's drawing layer, so they go on an object
// layer of their own that the map camera is told not to see; the others' layers are not the
// map's at all.
constexpr const char* kHatLayer = "Characters";
constexpr int kHatOrder = 20;
constexpr const char* kStarLayer = "Stars";
constexpr int kStarOrder = 20;
constexpr const char* kTerrainLayer = "Terrain";
constexpr int kTerrainOrder = 1000;
constexpr const char* kStickerLayer = "All";
constexpr int kStickerOrder = 40;
// A symbol on a piece is at most this share of the piece's thinner side.
constexpr float kPieceShare = 0.6f;
}  // namespace

void colourMarks::describe(Describer& d) {
  d.field("marks", marks);
  d.field("hatSize", hatSize);
  d.field("hatHeight", hatHeight);
  d.field("starSize", starSize);
  d.field("pieceSize", pieceSize);
  d.field("pieceSpacing", pieceSpacing);
  d.field("marksShown", marksShown);
}

int colourMarks::markOf(Color c) const {
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (colorsEqual(marks[i].colour, c)) return static_cast<int>(i);
  return -1;
}

int colourMarks::markOfPicture(const std::string& path) const {
  const std::size_t dot = path.rfind('.');
  const std::string stem = path.substr(0, dot);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const std::string tail = "_" + marks[i].name;
    if (!marks[i].name.empty() && stem.size() > tail.size() &&
        stem.compare(stem.size() - tail.size(), tail.size(), tail) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

GameObject* colourMarks::addMark(GameObject& parent, int mark, const char* layer, int order,
                                 Vec2 worldSize, Vec2 at) {
  Sprite* picture = marks[static_cast<std::size_t>(mark)].mark.get();
  if (!picture) return nullptr;
  const Vec3 ps = parent.lossyScale();
  const float sx = std::max(std::fabs(ps.x), 1e-4f);
  const float sy = std::max(std::fabs(ps.y), 1e-4f);
  const Vec2 own = picture->worldSize();
  GameObject* m = engine().scene().createObject(kMarkName, &parent);
  auto* sprite = m->addComponent<SpriteRenderer>();
  sprite->setSprite(marks[static_cast<std::size_t>(mark)].mark.shared());
  sprite->setSortingLayer(layer);
  sprite->setSortingOrder(order);
  // Sizes and places are world units: undo the parent's own scale.
  m->setLocalScale({worldSize.x / (own.x * sx), worldSize.y / (own.y * sy), 1});
  m->setLocalPosition({at.x / sx, at.y / sy, 0});
  m->setLayer(parent.layer());
  ++marksShown;
  return m;
}

void colourMarks::markPiece(GameObject& piece, int mark, const char* layer, int order) {
  auto* sprite = piece.getComponent<SpriteRenderer>();
  if (!sprite || !sprite->sprite()) return;
  const Vec3 s = piece.lossyScale();
  const Vec2 size = sprite->sprite()->worldSize();
  const float w = size.x * std::fabs(s.x);
  const float h = size.y * std::fabs(s.y);
  const float side = std::min(pieceSize, kPieceShare * std::min(w, h));
  const bool wide = w >= h;
  const float length = wide ? w : h;
  // Evenly along the longer side, one in the middle of a short piece.
  const int n = std::max(1, static_cast<int>(length / pieceSpacing));
  const float step = length / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float along = -length / 2 + step * (static_cast<float>(i) + 0.5f);
    addMark(piece, mark, layer, order, {side, side}, wide ? Vec2{along, 0} : Vec2{0, along});
  }
}

void colourMarks::start() {
  marksShown = 0;
  followers_.clear();
  terrainMarks_.clear();
  seenMap_ = nullptr;
  if (settings().getInt(stored::kColourMarks, stored::kColourMarksDefault) != 1) return;
  // Characters and their stars.
  for (GameObject* who : engine().findAllWithTag("Player")) {
    auto* player = who->getComponent<scPlayer>();
    auto* body = who->getComponent<SpriteRenderer>();
    if (!player || !body) continue;
    const int mark = markOf(body->color());
    if (mark < 0) continue;
    if (GameObject* hat = addMark(*who, mark, kHatLayer, kHatOrder, {hatSize, hatSize}, {0, hatHeight}))
      followers_.push_back({body, hat->getComponent<SpriteRenderer>()});
    GameObject* star = player->starName.empty() ? nullptr : find(player->starName);
    auto* starSprite = star ? star->getComponent<SpriteRenderer>() : nullptr;
    if (!starSprite) continue;
    if (GameObject* sym = addMark(*star, mark, kStarLayer, kStarOrder, {starSize, starSize}, {0, 0}))
      followers_.push_back({starSprite, sym->getComponent<SpriteRenderer>()});
  }
  // Terrain pieces: tinted with exactly their character's colour.
  if (GameObject* holder = find("levelHolder")) {
    const std::vector<GameObject*> pieces = holder->children();
    for (GameObject* piece : pieces) {
      auto* sprite = piece->getComponent<SpriteRenderer>();
      if (!sprite || sprite->sortingLayer() != "Terrain") continue;
      const int mark = markOf(sprite->color());
      if (mark < 0) continue;
      markPiece(*piece, mark, kTerrainLayer, kTerrainOrder);
      for (GameObject* m : piece->children())
        if (m->name() == kMarkName) {
          m->setLayer(kTerrainMarksLayer);
          terrainMarks_.push_back({m->getComponent<SpriteRenderer>(), m->position(), sprite->color()});
        }
    }
    if (GameObject* map = find("Camera_map"))
      if (auto* camera = map->getComponent<Camera>()) {
        camera->cullingMask &= ~static_cast<int32_t>(1u << kTerrainMarksLayer);
        mapCamera_ = camera;
      }
  }
  state_ = gameObject().getComponent<scGameController>();
  // Stickers: their picture carries the colour, their file name says which.
  for (GameObject* st : engine().findAllWithTag("sticker")) {
    auto* sprite = st->getComponent<SpriteRenderer>();
    if (!sprite || !sprite->sprite()) continue;
    const int mark = markOfPicture(sprite->sprite()->path());
    if (mark >= 0) markPiece(*st, mark, kStickerLayer, kStickerOrder);
  }
}

void colourMarks::showTerrainMarksOnTheirColour() {
  const Image* map = state_ ? state_->mapTexture.get() : nullptr;
  const Camera* camera = mapCamera_.get();
  if (!map || !camera || terrainMarks_.empty()) return;
  if (map == seenMap_ && map->version() == seenVersion_) return;
  seenMap_ = map;
  seenVersion_ = map->version();
  for (const TerrainMark& t : terrainMarks_) {
    SpriteRenderer* mark = t.mark.get();
    if (!mark) continue;
    const Vec3 p = camera->worldToScreenPoint(t.at);
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
    const bool inside = x >= 0 && y >= 0 && x < map->width() && y < map->height();
    mark->setEnabled(!inside || colorsEqual(map->getPixel(x, y), t.colour));
  }
}

void colourMarks::update() {
  showTerrainMarksOnTheirColour();
  for (const Follower& f : followers_) {
    SpriteRenderer* owner = f.owner.get();
    SpriteRenderer* mark = f.mark.get();
    if (!owner || !mark) continue;
    mark->setEnabled(owner->enabled());
    Color c = mark->color();
    c.a = owner->color().a;
    mark->setColor(c);
  }
}

}  // namespace hs
