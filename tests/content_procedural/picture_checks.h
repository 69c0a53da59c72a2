#pragma once
// How far apart two procedural pictures of the same size are, for tests that need two looks
// (or two inputs) to give visibly different pictures, or the same input the same picture.
#include <cstddef>
#include <cstdlib>

#include "platform/render/image_data.h"

namespace content::procedural::testing {

// Mean absolute difference per channel, 0..255.
inline double Difference(const engine::ImageData& a, const engine::ImageData& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i)
    sum += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
  return sum / static_cast<double>(a.rgba.size());
}

}  // namespace content::procedural::testing
