#pragma once
// Little country-style flags for the cats' nationalities: stripes, crosses, discs, triangles
// and stars in bold colours, distinct from each other at a glance.
#include "platform/render/image_data.h"

namespace content::procedural {

inline constexpr int kFlagWidth = 64;
inline constexpr int kFlagHeight = 40;

// How many different flags there are.
int FlagCount();

// Flag number `index`, which wraps around FlagCount() in both directions, so any number names
// a flag. `width` and `height` default to 64 x 40 and are clamped to 8..1024.
engine::ImageData Flag(int index, int width = kFlagWidth, int height = kFlagHeight);

}  // namespace content::procedural
