#include "prototype/LevelLoader.h"

#include <memory>
#include <utility>

#include "platform/physics/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Image.h"
#include "platform/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "prototype/DrawerController.h"
#include "prototype/GameController.h"
#include "prototype/InputScript.h"
#include "prototype/LevelInfoDatabase.h"
#include "prototype/Player.h"
#include "stickers/StickerScript.h"

namespace hs {

namespace {

// Everything a build needs, gathered and checked before the first object is made, so a level
// that cannot be built leaves the scene as it was.
struct BuildInputs {
  const LevelInfo* record = nullptr;
  GameController* gameController = nullptr;
  DrawerController* drawerController = nullptr;
  InputScript* inputScript = nullptr;
  std::shared_ptr<Image> background;
  // The templates live in a scene of their own that never goes live: loading them wakes
  // nothing, and the clones taken from them are the only copies that join the level.
  std::unique_ptr<Scene> templates;
  GameObject* playerTemplate = nullptr;
  GameObject* starTemplate = nullptr;
  GameObject* drawerTemplate = nullptr;
  std::vector<std::shared_ptr<Image>> stickerImages;
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

bool refuse(std::string* why, std::string reason) {
  *why = std::move(reason);
  return false;
}

// Resource path of a template -> its scene-template file under the assets folder.
std::string templateFile(const std::string& resourcePath) { return "Resources/" + resourcePath + ".json"; }

GameObject* loadTemplate(Engine& engine, Scene& into, const std::string& resourcePath, bool needsPlayer,
                         std::string* why) {
  const std::string file = templateFile(resourcePath);
  if (!engine.resources().exists(resourcePath)) {
    *why = "no template " + quoted(resourcePath) + " (looked for " + file + ")";
    return nullptr;
  }
  SceneLoader loader(engine.assetsDir(), engine.assetSource());
  std::string error;
  GameObject* root = loader.instantiate(file, into, nullptr, &error);
  if (!root) {
    *why = "template " + quoted(resourcePath) + " cannot be loaded: " + (error.empty() ? "it has no objects" : error);
    return nullptr;
  }
  if (!root->getComponent<SpriteRenderer>()) {
    *why = "template " + quoted(resourcePath) + " has no SpriteRenderer on its root object";
    return nullptr;
  }
  if (needsPlayer && !root->getComponent<Player>()) {
    *why = "template " + quoted(resourcePath) + " has no Player on its root object";
    return nullptr;
  }
  return root;
}

std::shared_ptr<Image> loadPicture(Engine& engine, const std::string& resourcePath, std::string* why) {
  std::string error;
  std::shared_ptr<Image> image = engine.resources().loadImage(resourcePath, &error);
  if (!image) *why = "picture " + quoted(resourcePath) + ": " + error;
  return image;
}

bool gather(Engine& engine, int n, BuildInputs* in, std::string* why) {
  // The level's record.
  GameObject* info = engine.find("LevelInfo");
  if (!info) return refuse(why, "no active scene object \"LevelInfo\"");
  auto* database = info->getComponent<LevelInfoDatabase>();
  if (!database) return refuse(why, "\"LevelInfo\" carries no LevelInfoDatabase");
  const int count = static_cast<int>(database->levels.size());
  if (n < 1 || n > count)
    return refuse(why, "level " + std::to_string(n) + " is not in the level database (it holds " +
                           (count == 0 ? std::string("no levels") : "levels 1 to " + std::to_string(count)) + ")");
  const LevelInfo& record = database->levels[static_cast<std::size_t>(n - 1)];
  if (record.numberOfPlayers < 0)
    return refuse(why, "numberOfPlayers is " + std::to_string(record.numberOfPlayers) + " (0 or more needed)");
  const std::pair<const char*, std::size_t> lists[] = {{"positions_player", record.positions_player.size()},
                                                       {"positions_stars", record.positions_stars.size()},
                                                       {"colors", record.colors.size()}};
  for (const auto& [name, size] : lists)
    if (size < static_cast<std::size_t>(record.numberOfPlayers))
      return refuse(why, std::string(name) + " holds " + std::to_string(size) + " entries, numberOfPlayers is " +
                             std::to_string(record.numberOfPlayers));
  in->record = &record;

  // The pictures and templates, in the order the build uses them.
  in->background = loadPicture(engine, LevelLoader::graphicsPath(n, "background"), why);
  if (!in->background) return false;
  in->templates = std::make_unique<Scene>(&engine, -1, "templates");
  in->playerTemplate = loadTemplate(engine, *in->templates, "player_prefab", true, why);
  if (!in->playerTemplate) return false;
  in->starTemplate = loadTemplate(engine, *in->templates, "star_prefab", false, why);
  if (!in->starTemplate) return false;
  in->drawerTemplate = loadTemplate(engine, *in->templates, "drawer_prefab", false, why);
  if (!in->drawerTemplate) return false;

  // The behaviours the build primes.
  GameObject* holder = engine.find("ScriptHolder");
  if (!holder) return refuse(why, "no active scene object \"ScriptHolder\"");
  in->gameController = holder->getComponent<GameController>();
  if (!in->gameController) return refuse(why, "\"ScriptHolder\" carries no GameController");
  in->drawerController = in->gameController->drawerController.get();
  if (!in->drawerController) return refuse(why, "the GameController's drawerController is empty");
  in->inputScript = holder->getComponent<InputScript>();
  if (!in->inputScript) return refuse(why, "\"ScriptHolder\" carries no InputScript");

  // Sticker pictures 0, 1, ... up to the first number with nothing under it; whatever is
  // there must be a picture.
  for (int j = 0; engine.resources().exists(LevelLoader::graphicsPath(n, std::to_string(j))); ++j) {
    std::shared_ptr<Image> image = loadPicture(engine, LevelLoader::graphicsPath(n, std::to_string(j)), why);
    if (!image) return false;
    in->stickerImages.push_back(std::move(image));
  }
  return true;
}

// The whole image, pivot at its centre, 100 image pixels per world unit.
std::shared_ptr<Sprite> spriteOf(Engine& engine, const Image& image) {
  std::shared_ptr<Texture> texture = engine.graphics().createTexture(image.width(), image.height(), image.data());
  return Sprite::create(std::move(texture), PixelRect{0, 0, image.width(), image.height()}, Vec2{0.5f, 0.5f},
                        LevelLoader::kPixelsPerUnit);
}

GameObject* newSpriteObject(Engine& engine, const std::string& name, const Image& image) {
  GameObject* obj = engine.scene().createObject(name);
  obj->addComponent<SpriteRenderer>()->setSprite(spriteOf(engine, image));
  return obj;
}

Vec3 at(Vec2 p) { return {p.x, p.y, 0}; }

}  // namespace

bool LevelLoader::LoadLevel(int levelNumber) {
  if (!engine_) throw NullReference("LevelLoader bound to no engine");
  Engine& engine = *engine_;
  const int n = levelNumber;
  BuildInputs in;
  std::string why;
  if (!gather(engine, n, &in, &why)) {
    engine.log().error("LevelLoader: level " + std::to_string(n) + " not built: " + why);
    return false;
  }
  Scene& scene = engine.scene();

  // 1. The holders.
  gameobjectsHolder = scene.createObject("gameobjectsHolder");
  levelHolder = scene.createObject("levelHolder");
  playerHolder = scene.createObject("playerHolder");
  starsHolder = scene.createObject("starsHolder");
  levelHolder->setParent(gameobjectsHolder.get());
  playerHolder->setParent(gameobjectsHolder.get());
  starsHolder->setParent(gameobjectsHolder.get());

  // 2. The record. A copy: the database belongs to the scene data, the build to this builder.
  levelInfo = *in.record;
  const int characters = levelInfo.numberOfPlayers;

  // 3. Background: terrain for the map camera (layer 9) behind everything.
  GameObject* background = newSpriteObject(engine, "background", *in.background);
  background->setParent(levelHolder.get());
  background->getComponent<SpriteRenderer>()->setSortingOrder(kBackgroundOrder);
  background->setLayer(kBackgroundLayer);

  // 4.-5. Characters and their stars.
  players.assign(static_cast<std::size_t>(characters), Ref<GameObject>());
  stars.assign(static_cast<std::size_t>(characters), Ref<GameObject>());
  for (int i = 0; i < characters; ++i) {
    const auto k = static_cast<std::size_t>(i);
    GameObject* p = scene.clone(*in.playerTemplate);
    players[k] = p;
    p->getComponent<SpriteRenderer>()->setSortingOrder(kPlayerOrder);
    p->setName("player_" + std::to_string(i));
    p->setPosition(at(levelInfo.positions_player[k]));
    p->getComponent<SpriteRenderer>()->setColor(levelInfo.colors[k]);
    p->setParent(playerHolder.get());
    p->getComponent<Player>()->starName = "star_" + std::to_string(i);

    GameObject* s = scene.clone(*in.starTemplate);
    stars[k] = s;
    s->getComponent<SpriteRenderer>()->setSortingOrder(kStarOrder);
    s->setName("star_" + std::to_string(i));
    s->setPosition(at(levelInfo.positions_stars[k]));
    s->getComponent<SpriteRenderer>()->setColor(levelInfo.colors[k]);
    s->setParent(starsHolder.get());
  }

  // 6. The drawer, where its template puts it.
  GameObject* d = scene.clone(*in.drawerTemplate);
  drawer = d;
  d->setName("drawer");
  d->setTag("drawer");
  d->getComponent<SpriteRenderer>()->setSortingOrder(kDrawerOrder);

  // 7. Hidden from the first frame: a timer already at its end jumps straight there.
  DrawerController& dc = *in.drawerController;
  dc.drawer = d;
  dc.transitionFinished = false;
  dc.hidden = true;
  dc.transitionTimer = 0;
  dc.transitionTimer = dc.transitionTime;

  // 8.
  in.gameController->numberOfStars = characters;

  // 9.-10. Stickers, laid out in the drawer while it stands at its template's place.
  const int k = static_cast<int>(in.stickerImages.size());
  stickers.assign(static_cast<std::size_t>(k), Ref<GameObject>());
  for (int i = 0; i < k; ++i) {
    const Image& image = *in.stickerImages[static_cast<std::size_t>(i)];
    GameObject* sticker = newSpriteObject(engine, "sticker_" + std::to_string(i), image);
    stickers[static_cast<std::size_t>(i)] = sticker;
    sticker->setParent(d);
    sticker->setPosition(at(stickerLayout(k, i)));
    auto* sprite = sticker->getComponent<SpriteRenderer>();
    sprite->setSortingOrder(kStickerOrder);
    // The collider takes the sprite's size, in the sticker's own units.
    sticker->addComponent<BoxCollider>()->setSize(sprite->sprite() ? sprite->sprite()->worldSize() : Vec2{1, 1});
    sticker->setLayer(kStickerLayer);
    sticker->setTag("sticker");
    sticker->addComponent<StickerScript>();
  }

  // 11. A fresh move history: one entry per sticker, one point per character.
  InputScript& input = *in.inputScript;
  input.layer = -1;
  input.stickerOrder.assign(static_cast<std::size_t>(k), std::string());
  input.moveCount = 0;
  input.playerPositions.assign(static_cast<std::size_t>(k),
                               std::vector<Vec2>(players.size(), Vec2{0, 0}));
  return true;
}

void LevelLoader::ClearLevel() {
  if (!engine_) return;
  if (GameObject* root = gameobjectsHolder.get()) engine_->destroy(root);
  if (GameObject* d = drawer.get()) engine_->destroy(d);
}

Vec2 LevelLoader::stickerLayout(int count, int i) {
  switch (count) {
    case 1: return {0, 0};
    case 2: return {7.0f * static_cast<float>(i) - 3.5f, 0};
    case 3: return {6.0f * static_cast<float>(i) - 6.0f, 0};
    // Four: x in whole numbers, rows below and above the middle.
    case 4: return {static_cast<float>((i % 2) * 10 - 5), static_cast<float>(2 * (i / 2) - 1)};
    case 5:
      if (i == 4) return {0, 0};
      return {static_cast<float>(i % 2) * 11.8f + -5.9f, static_cast<float>(2 * (i / 2) - 1)};
    default: return {0, 0};
  }
}

std::string LevelLoader::graphicsPath(int levelNumber, const std::string& name) {
  return "Levels/level_" + std::to_string(levelNumber) + "/Graphics/" + name;
}

}  // namespace hs
