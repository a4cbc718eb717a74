#include "platform/Resources.h"

namespace hs {

Resources::Resources(Engine& engine) : engine_(engine) {}
Resources::~Resources() = default;
std::shared_ptr<Asset> Resources::loadAsset(AssetKind, const std::string& path, std::string* error) {
  if (error) *error = "cannot load " + path + " yet";
  return nullptr;
}
std::shared_ptr<Sprite> Resources::loadSprite(const std::string&) { return nullptr; }
std::shared_ptr<Image> Resources::loadImage(const std::string&) { return nullptr; }
bool Resources::exists(const std::string&) const { return false; }
GameObject* Resources::instantiate(const std::string&, GameObject*) { return nullptr; }
bool Resources::openUrl(const std::string&) { return false; }

}  // namespace hs
