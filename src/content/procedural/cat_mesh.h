#pragma once
// The cats, built from soft round parts so they read as cats from the match camera high above
// and behind as well as from the shop's front view.
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/render/mesh_data.h"

namespace content::procedural {

enum class CatPattern {
  kPlain,
  kStriped,     // darker bands across the back, forehead and tail
  kPatched,     // calico blobs of the secondary colour and a dark shade of the fur
  kColorpoint,  // dark ears, mask, paws and tail on a light body
};

enum class CatEars { kPointed, kRounded, kFolded, kTufted };

enum class CatTail { kLong, kFluffy, kShort, kCurled };

// What a cat wears, in `accessoryColor`: worn by its figure in the shop and by the cat in the
// match, and drawn on its portrait.
enum class CatAccessory {
  kNone,
  kCollar,   // a band round the neck with a golden bell in front
  kBow,      // a ribbon bow on the head beside the right ear
  kScarf,    // a thick band round the neck, one end hanging down the chest
  kTopHat,   // a small hat between the ears, its band in a darker shade
  kCrown,    // a golden band with points and a jewel of the accessory colour
  kFlower,   // five petals round a yellow heart beside the left ear
  kGlasses,  // two round rims before the eyes
};

// Colours are RGB in 0..1; values outside are clamped, non-numbers read as grey.
struct CatLook {
  glm::vec3 furColor{0.96f, 0.62f, 0.26f};
  glm::vec3 secondaryColor{1.0f, 0.95f, 0.88f};  // belly, muzzle, paws, tail tip
  glm::vec3 eyeColor{0.40f, 0.78f, 0.30f};
  CatPattern pattern = CatPattern::kPlain;
  CatEars ears = CatEars::kPointed;
  CatTail tail = CatTail::kLong;
  std::uint32_t patternSeed = 0;  // moves the patches of a patched cat
  CatAccessory accessory = CatAccessory::kNone;
  glm::vec3 accessoryColor{0.86f, 0.16f, 0.24f};
};

// Size of a cat at scale 1. The origin is under the middle of the seated body, the cat faces
// +Z; it is about half a metre wide, so it sits in a bumper ring of radius 0.5.
inline constexpr float kCatBodyWidth = 0.48f;
inline constexpr float kCatHeadCentreHeight = 0.56f;
inline constexpr float kCatHeightToEarTips = 0.85f;  // pointed ears; others differ a little
// Nothing a cat wears reaches higher than this (a hat, a crown).
inline constexpr float kCatHeightWithAccessory = 0.98f;

// A colour of a look as the cat is drawn with it: clamped to 0..1, non-numbers grey.
glm::vec3 SafeLookColor(const glm::vec3& color);

// One mesh with vertex colours for the whole cat, so one draw shows all of its colours.
engine::MeshData Cat(const CatLook& look);

}  // namespace content::procedural
