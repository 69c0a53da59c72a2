#pragma once
// The pictures of the in-game notices: a cat's portrait for "a new cat is yours", and a map's
// badge for "a new map is open". RGBA, anti-aliased, transparent around the shape, with a dark
// outline so they read on the notice's light banner.
#include <glm/vec3.hpp>

#include "content/procedural/cat_mesh.h"
#include "content/procedural/platform_mesh.h"
#include "platform/render/image_data.h"

namespace content::procedural {

inline constexpr int kNoticePictureSize = 128;

// The cat's face as the notice shows it: its fur, pattern, ears, eyes and what it wears, the
// same look its model has. `size` pixels on a side (clamped to 8..1024).
engine::ImageData CatPortrait(const CatLook& look, int size = kNoticePictureSize);

// The map seen from above: its island's outline in grass on a disc of its sea, ringed by a
// dark rim with a little flag on the island. `size` pixels on a side (clamped to 8..1024).
engine::ImageData MapNoticePicture(PlatformShape shape, const glm::vec3& seaColor,
                                   int size = kNoticePictureSize);

}  // namespace content::procedural
