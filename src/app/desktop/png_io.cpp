/*
 * Converts between RGBA images and PNG files with libpng's simplified interface, whose zeroed
 * png_image carries the state from call to call. Writing encodes the whole picture in memory
 * before touching the output file, so a failed encode leaves that file alone. Reading takes the
 * header first, to size the pixel buffer, and then decodes into it.
 */
#include "app/desktop/png_io.h"

#include <png.h>

#include <cstring>
#include <string>

#include "platform/services/output_file.h"

namespace engine::desktop {

bool WritePng(const std::string& path, const ImageData& image, std::string& error) {
  if (!image.Valid()) {
    error = "cannot write " + path + ": the image is empty or its size does not match its pixels";
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // Encoded in memory first (a size query, then the bytes), then written whole and renamed.
  png_alloc_size_t size = 0;
  std::string bytes;
  // This libpng macro takes the structure and size themselves, not pointers. The row stride of 0
  // means tightly packed rows.
  if (png_image_write_get_memory_size(png, size, 0, image.rgba.data(), 0, nullptr) != 0) {
    bytes.resize(size);
    if (png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr) ==
        0)
      bytes.clear();
  }
  // Empty stands for failure of either the size query or the encoding.
  if (bytes.empty()) {
    error = "cannot write " + path + ": " + png.message;
    png_image_free(&png);
    return false;
  }
  // The encoding call sets `size` to the bytes it wrote, so any excess is cut off.
  bytes.resize(size);
  return engine::WriteOutputFile(path, bytes, &error);
}

std::optional<ImageData> ReadPng(const std::string& path, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = "cannot read " + path + ": " + png.message;
    return std::nullopt;
  }
  // Must be set before PNG_IMAGE_SIZE, which computes from it: 10 by 10 pixels in RGBA need 400
  // bytes.
  png.format = PNG_FORMAT_RGBA;
  ImageData image;
  image.name = path;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) == 0) {
    error = "cannot read " + path + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace engine::desktop
