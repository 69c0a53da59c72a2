/*
 * Runs the procedural generators over a fixed list of inputs and boils each result down to a
 * labelled digest. The Of overloads feed the fields of a clip, picture or mesh into a fresh Digest
 * in a set order, and ProceduralFingerprints pairs the text they return with a label. Labels are
 * the keys when two tables are compared, so each must be unique and free of tabs and newlines,
 * which separate the printed entries. A changed label, input or field order shows up as a
 * difference, so both sides must be built from the same list.
 */
#include "content_procedural/fingerprints.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "content/procedural/arena_meshes.h"
#include "content/procedural/cat_mesh.h"
#include "content/procedural/flags.h"
#include "content/procedural/notice_pictures.h"
#include "content/procedural/place_badges.h"
#include "content/procedural/platform_mesh.h"
#include "content/procedural/scenery_meshes.h"
#include "content/procedural/sound_library.h"
#include "content/procedural/sprites.h"

namespace testsupport {
namespace {

using namespace content::procedural;

// FNV-1a over raw bytes, with the byte count beside it so a truncated copy never matches.
class Digest {
 public:
  // Hashes the elements as they lie in memory, so T has to be plain data without padding or
  // pointers, such as floats, bytes or vectors of floats.
  template <typename T>
  void Add(const std::vector<T>& values) {
    Bytes(values.data(), values.size() * sizeof(T));
  }
  void Add(const std::string& text) { Bytes(text.data(), text.size()); }
  template <typename T>
  void AddValue(const T& value) {
    // An int goes in as its bytes in the machine's own order, so digests compare only between
    // builds for like platforms.
    Bytes(&value, sizeof value);
  }
  std::string Text() const { return std::to_string(bytes_) + ":" + std::to_string(hash_); }

 private:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Xor first, then multiply: the other order is FNV-1 and gives other digests. The product
    // wraps modulo 2^64, as unsigned arithmetic defines. With size 0 the pointer is never read, so
    // empty vectors are fine.
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    bytes_ += size;
  }
  std::uint64_t hash_ = 14695981039346656037ull;
  std::size_t bytes_ = 0;
};

std::string Of(const engine::ImageData& image) {
  Digest d;
  d.Add(image.name);
  d.AddValue(image.width);
  d.AddValue(image.height);
  d.Add(image.rgba);
  return d.Text();
}

std::string Of(const engine::MeshData& mesh) {
  Digest d;
  d.Add(mesh.name);
  d.Add(mesh.positions);
  d.Add(mesh.normals);
  d.Add(mesh.uvs);
  d.Add(mesh.colors);
  d.Add(mesh.indices);
  return d.Text();
}

std::string Of(const engine::AudioClip& clip) {
  Digest d;
  d.Add(clip.name);
  d.AddValue(clip.sampleRate);
  d.AddValue(clip.channels);
  d.Add(clip.samples());
  return d.Text();
}

// Looks that between them wear every pattern, ear, tail and accessory.
std::vector<CatLook> Looks() {
  std::vector<CatLook> looks;
  // Each field steps at its own pace so that the pairings vary. For i = 5 the pattern is 1, the
  // ears 5 / 2 = 2, the tail 6 % 4 = 2, the seed 35 and the accessory 5. The accessory takes i
  // itself, so the loop's length decides how many are covered.
  for (int i = 0; i < 8; ++i) {
    CatLook look;
    look.furColor = {0.2f + 0.1f * static_cast<float>(i), 0.5f, 0.9f - 0.1f * static_cast<float>(i)};
    look.eyeColor = {0.3f, 0.1f * static_cast<float>(i), 0.8f};
    look.pattern = static_cast<CatPattern>(i % 4);
    look.ears = static_cast<CatEars>((i / 2) % 4);
    look.tail = static_cast<CatTail>((i + 1) % 4);
    look.patternSeed = static_cast<std::uint32_t>(i * 7);
    look.accessory = static_cast<CatAccessory>(i);
    looks.push_back(look);
  }
  return looks;
}

}  // namespace

std::vector<Fingerprint> ProceduralFingerprints() {
  std::vector<Fingerprint> table;
  const auto add = [&table](std::string what, std::string digest) {
    table.push_back({std::move(what), std::move(digest)});
  };
  for (const std::string& name : SoundNames()) add("clip " + name, Of(*MakeSound(name, true)));

  // Counts from zero to the last enumerator, inclusive. A kind added after kVideo is left out
  // until this bound moves.
  for (int kind = 0; kind <= static_cast<int>(IconKind::kVideo); ++kind)
    add("picture icon " + std::to_string(kind), Of(Icon(static_cast<IconKind>(kind))));
  add("picture gear icon 96", Of(Icon(IconKind::kGear, 96)));
  add("picture app icon", Of(AppIcon(128)));
  for (int stars = 0; stars <= 5; ++stars) {
    // The colour shifts with the stars, from red 0.9 at none to 0.4 at five, so both inputs of the
    // badge are exercised.
    const glm::vec3 color{0.9f - 0.1f * static_cast<float>(stars), 0.6f, 0.2f};
    add("picture rank badge " + std::to_string(stars), Of(RankBadge(color, stars)));
  }
  add("picture circle", Of(CircleSprite()));
  add("picture ring", Of(RingSprite()));
  add("picture panel", Of(PanelSprite()));
  add("picture glow", Of(GlowSprite()));
  add("picture waves", Of(WaveTexture()));
  for (int i = 0; i < FlagCount(); ++i) add("picture flag " + std::to_string(i), Of(Flag(i)));
  for (int place = 0; place < 5; ++place)
    add("picture place badge " + std::to_string(place), Of(PlaceBadge(place)));

  const std::vector<CatLook> looks = Looks();
  for (std::size_t i = 0; i < looks.size(); ++i) {
    add("picture cat portrait " + std::to_string(i), Of(CatPortrait(looks[i])));
    add("mesh cat " + std::to_string(i), Of(Cat(looks[i])));
  }
  for (int shape = 0; shape <= static_cast<int>(PlatformShape::kNotchedIsland); ++shape) {
    const auto platform = static_cast<PlatformShape>(shape);
    const std::string n = std::to_string(shape);
    add("picture map notice " + n, Of(MapNoticePicture(platform, {0.1f, 0.4f, 0.8f})));
    add("mesh platform " + n, Of(Platform(platform, 6.0f)));
    add("mesh walkable " + n, Of(PlatformWalkableTriangles(platform, 6.0f)));
  }
  for (int kind = 0; kind <= static_cast<int>(ObstacleKind::kCrate); ++kind)
    add("mesh obstacle " + std::to_string(kind), Of(Obstacle(static_cast<ObstacleKind>(kind))));
  add("mesh bumper ring", Of(BumperRing()));
  add("mesh ring marker", Of(RingMarker()));
  add("mesh sea", Of(Sea()));
  add("mesh sky", Of(SkyDome()));
  for (std::uint32_t seed = 0; seed < 4; ++seed)
    add("mesh cloud " + std::to_string(seed), Of(Cloud(seed)));
  return table;
}

}  // namespace testsupport
