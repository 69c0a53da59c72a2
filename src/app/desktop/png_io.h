#pragma once
// PNG files of RGBA images (screenshots, and reading them back in tests).
#include <optional>
#include <string>

#include "platform/render/image_data.h"

namespace engine::desktop {

// False and a message when the image is not valid or the file cannot be written.
bool WritePng(const std::string& path, const ImageData& image, std::string& error);

// Any PNG, converted to RGBA8. Nothing and a message when it is missing or not a PNG.
std::optional<ImageData> ReadPng(const std::string& path, std::string& error);

}  // namespace engine::desktop
