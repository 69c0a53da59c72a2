/*
 * Keeps one process-wide map per asset type, from name to shared pointer, behind the NamedAssets
 * overloads. The pointer type of the argument picks the map, so a sprite and a clip may carry the
 * same name. The maps share ownership, so a listed asset lives at least until Clear or a
 * replacement drops it.
 */
#include "platform/core/named_assets.h"

#include <map>

#include "platform/audio/audio_clip.h"
#include "platform/components/render_components.h"
#include "platform/render/image_data.h"

namespace engine {

namespace {

// Each instantiation has its own static map, made on first use. The transparent std::less<> lets
// lookups take a string_view without building a string.
template <class Shared>
std::map<std::string, Shared, std::less<>>& Shelf() {
  static std::map<std::string, Shared, std::less<>> shelf;
  return shelf;
}

template <class Shared>
void Put(Shared asset) {
  if (!asset) return;
  // The key is a copy of the name at this moment; changing the asset's name later doesn't move its
  // entry.
  std::string name = asset->name;
  Shelf<Shared>()[std::move(name)] = std::move(asset);
}

template <class Shared>
bool Take(std::string_view name, Shared* out) {
  const auto& shelf = Shelf<Shared>();
  const auto it = shelf.find(name);
  if (it == shelf.end()) return false;
  *out = it->second;
  return true;
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::kSprite:
      return "sprite";
    case AssetKind::kClip:
      return "clip";
    case AssetKind::kMaterial:
      return "material";
  }
  // Reached only by a value outside the enum.
  return "asset";
}

void NamedAssets::Add(std::shared_ptr<const ImageData> sprite) {
  Put(std::move(sprite));
}
void NamedAssets::Add(std::shared_ptr<const AudioClip> clip) {
  Put(std::move(clip));
}
void NamedAssets::Add(std::shared_ptr<Material> material) {
  Put(std::move(material));
}

void NamedAssets::Clear() {
  // Only the library's share is dropped; other holders keep their assets alive.
  Shelf<std::shared_ptr<const ImageData>>().clear();
  Shelf<std::shared_ptr<const AudioClip>>().clear();
  Shelf<std::shared_ptr<Material>>().clear();
}

bool NamedAssets::Find(std::string_view name, std::shared_ptr<const ImageData>* out) {
  return Take(name, out);
}
bool NamedAssets::Find(std::string_view name, std::shared_ptr<const AudioClip>* out) {
  return Take(name, out);
}
bool NamedAssets::Find(std::string_view name, std::shared_ptr<Material>* out) {
  return Take(name, out);
}

bool NamedAssets::Has(AssetKind kind, std::string_view name) {
  switch (kind) {
    case AssetKind::kSprite:
      return Shelf<std::shared_ptr<const ImageData>>().contains(name);
    case AssetKind::kClip:
      return Shelf<std::shared_ptr<const AudioClip>>().contains(name);
    case AssetKind::kMaterial:
      return Shelf<std::shared_ptr<Material>>().contains(name);
  }
  return false;
}

std::string AssetName(const std::shared_ptr<const ImageData>& sprite) {
  return sprite ? sprite->name : std::string();
}
std::string AssetName(const std::shared_ptr<const AudioClip>& clip) {
  return clip ? clip->name : std::string();
}
std::string AssetName(const std::shared_ptr<Material>& material) {
  return material ? material->name : std::string();
}

}  // namespace engine
