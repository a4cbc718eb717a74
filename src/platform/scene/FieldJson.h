#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/Fields.h"

namespace hs {

class AssetSource;
class GameObject;
class Scene;

/// What a field value read from scene data needs: where references and assets are found,
/// and the names an error message must carry.
struct FieldReadContext {
  Scene* scene = nullptr;
  GameObject* owner = nullptr;        ///< relative paths ("./x", "../x") start here
  AssetSource* assets = nullptr;
  std::string where;                  ///< "file: object \"path\": Type.field"
  /// Named colours ({"red": "#FF6B6BFF", ...}): a colour field may name one instead of giving
  /// its value. Null: names are not allowed.
  const nlohmann::json* palette = nullptr;
  /// Told about what loaded but not as written (an asset replaced by its stand-in); may be
  /// empty.
  std::function<void(const std::string&)> warn;
};

/// Sets the field from a JSON value; false with a message naming `ctx.where` and what was
/// expected. The field is left unchanged on failure.
bool readField(const nlohmann::json& value, const FieldRef& field, const FieldReadContext& ctx,
               std::string* error);

/// The field's value as JSON (state dumps): references as object paths, assets as paths.
nlohmann::json writeField(const FieldRef& field);

/// Resolves an object path from scene data: absolute from the scene root, or relative to
/// `owner` when it starts with "./" or "../".
GameObject* resolveObjectPath(const std::string& path, Scene& scene, GameObject* owner);

}  // namespace hs
