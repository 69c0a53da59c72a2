#pragma once
// An RGBA8 picture (sprites, icons, flags), rows top to bottom.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct ImageData {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool Valid() const {
    return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width * height * 4);
  }
};

using SharedImage = std::shared_ptr<const ImageData>;
// What the game calls a picture it shows (portraits, flags, icons).
using Sprite = SharedImage;

}  // namespace engine
