#pragma once
// Pictures, sound clips and materials are shared by every holder and known by name. The scene's
// builders add the ones they make to this library, so a content file or a script can point a
// field at one by its name. Main thread only.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct ImageData;
struct AudioClip;
struct Material;

enum class AssetKind { kSprite, kClip, kMaterial };
// "sprite", "clip", "material".
const char* AssetKindName(AssetKind kind);

class NamedAssets {
 public:
  // Adds an asset under its own name, replacing one of the same kind and name.
  static void Add(std::shared_ptr<const ImageData> sprite);
  static void Add(std::shared_ptr<const AudioClip> clip);
  static void Add(std::shared_ptr<Material> material);
  // Forgets every asset (a new scene, a test).
  static void Clear();

  // The asset of that kind and name, or false (and *out untouched) when there is none.
  static bool Find(std::string_view name, std::shared_ptr<const ImageData>* out);
  static bool Find(std::string_view name, std::shared_ptr<const AudioClip>* out);
  static bool Find(std::string_view name, std::shared_ptr<Material>* out);
  static bool Has(AssetKind kind, std::string_view name);
};

// An asset's name; "" for none.
std::string AssetName(const std::shared_ptr<const ImageData>& sprite);
std::string AssetName(const std::shared_ptr<const AudioClip>& clip);
std::string AssetName(const std::shared_ptr<Material>& material);

constexpr AssetKind AssetKindOf(const std::shared_ptr<const ImageData>*) {
  return AssetKind::kSprite;
}
constexpr AssetKind AssetKindOf(const std::shared_ptr<const AudioClip>*) {
  return AssetKind::kClip;
}
constexpr AssetKind AssetKindOf(const std::shared_ptr<Material>*) {
  return AssetKind::kMaterial;
}

}  // namespace engine
