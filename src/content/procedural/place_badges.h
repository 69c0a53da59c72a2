#pragma once
// The result screen's place badges: a medal on a ribbon, gold for the winner, then silver and
// bronze, and a plain steel medal for every place after those.
#include "platform/render/image_data.h"

namespace content::procedural {

// `place` 0-based; `size` pixels on a side (clamped to 8..1024).
engine::ImageData PlaceBadge(int place, int size = 128);

}  // namespace content::procedural
