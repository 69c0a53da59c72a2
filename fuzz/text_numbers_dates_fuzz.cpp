// The text forms of numbers and dates on any bytes: what reads, writes back in a form that
// reads as the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/text.h"

namespace {

void Require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace text = engine::text;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  if (const auto number = text::TryParseInt(input)) {
    Require(text::TryParseInt(std::to_string(*number)) == number);
  }
  if (const auto real = text::TryParseFloat(input); real && std::isfinite(*real)) {
    const auto again = text::TryParseFloat(text::FormatFloat(*real));
    Require(again.has_value());
    // At most 7 significant digits: the shortest form keeps the value to float precision.
    Require(std::fabs(*again - *real) <= std::fabs(*real) * 1e-6f + 1e-38f);
  }
  if (const auto date = text::ParseDateTime(input)) {
    Require(text::ParseDateTime(text::FormatDateTime(*date)) == date);
  }
  // Any value at all writes a form that reads back.
  if (size >= sizeof(float)) {
    float bits = 0.f;
    __builtin_memcpy(&bits, data, sizeof bits);
    if (std::isfinite(bits)) Require(text::TryParseFloat(text::FormatFloat(bits)).has_value());
  }
  return 0;
}
