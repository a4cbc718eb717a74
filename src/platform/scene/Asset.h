#pragma once
#include <memory>
#include <string>

namespace hs {

/// The kinds of shared data that scene fields can name by path.
enum class AssetKind { Sprite, AudioClip, Image, Font };

const char* assetKindName(AssetKind kind);

/// True when `path` (from scene data) names something inside the assets folder: relative,
/// without ".." parts or a drive letter.
bool isAssetPath(const std::string& path);

/// Base of loaded or created shared data (sprites, clips, images). `path` is where it was
/// loaded from under the assets folder, or empty for data made at run time.
class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& path() const { return path_; }
  void setPath(std::string p) { path_ = std::move(p); }

 private:
  std::string path_;
};

class AssetRefBase {
 public:
  Asset* raw() const { return asset_.get(); }
  const std::shared_ptr<Asset>& shared() const { return asset_; }
  void setShared(std::shared_ptr<Asset> a) { asset_ = std::move(a); }
  explicit operator bool() const { return asset_ != nullptr; }

 protected:
  std::shared_ptr<Asset> asset_;
};

/// A shared handle to an asset of type T (T declares `static constexpr AssetKind kAssetKind`).
template <class T>
class AssetRef : public AssetRefBase {
 public:
  AssetRef() = default;
  AssetRef(std::shared_ptr<T> t) { asset_ = std::move(t); }  // NOLINT: assigned like a pointer
  T* get() const { return static_cast<T*>(asset_.get()); }
  T* operator->() const { return get(); }
  std::shared_ptr<T> shared() const { return std::static_pointer_cast<T>(asset_); }
  bool operator==(const AssetRef& o) const { return asset_ == o.asset_; }
};

}  // namespace hs
