/*
 * Cuts delimited text into separate strings and turns a colour into six hex digits, each function
 * working from its arguments alone.
 */
#include "platform/services/text.h"

#include <cmath>
#include <string>

namespace engine::text {

std::vector<std::string> Split(std::string_view text, char separator, bool dropEmpty) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    const std::string_view piece =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!dropEmpty || !piece.empty()) pieces.emplace_back(piece);
    if (end == std::string_view::npos) break;
    // When the separator was the last character, start now equals text.size(), which substr still
    // accepts, so the closing empty piece is produced.
    start = end + 1;
  }
  return pieces;
}

std::string ToUpperHex(float red, float green, float blue) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string out(6, '0');
  const float channels[3] = {red, green, blue};
  for (int i = 0; i < 3; ++i) {
    const float clamped =
        std::isnan(channels[i]) ? 0.0f : std::fmin(std::fmax(channels[i], 0.0f), 1.0f);
    // 0.5 gives 127.5, which lround takes away from zero to 128, hex 80. The clamp keeps both
    // digit indexes within 0..15.
    const auto byte = static_cast<int>(std::lround(clamped * 255.0f));
    out[static_cast<std::size_t>(i) * 2] = kHexDigits[byte >> 4];
    out[static_cast<std::size_t>(i) * 2 + 1] = kHexDigits[byte & 15];
  }
  return out;
}

}  // namespace engine::text
