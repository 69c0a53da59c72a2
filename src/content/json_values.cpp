#include "content/json_values.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace content::json_values {

namespace {

using nlohmann::json;

// Always returns false, so a caller can fill in the reason and fail in one return statement.
bool Mismatch(const json& value, const char* expected, std::string& reason) {
  reason = std::string("expected ") + expected + ", found " + DescribeKind(value);
  return false;
}

// Reads `count` numbers of an array into `out`.
bool Numbers(const json& value, std::size_t count, float* out, const char* expected,
             std::string& reason) {
  if (!value.is_array()) return Mismatch(value, expected, reason);
  if (value.size() != count) {
    reason = std::string("expected ") + expected + ", found " + std::to_string(value.size()) +
             (value.size() == 1 ? " entry" : " entries");
    return false;
  }
  // A bad entry stops the loop with earlier ones already written to out, so callers pass a scratch
  // array and copy it over only on success.
  for (std::size_t i = 0; i < count; ++i) {
    if (!ToFloat(value[i], out[i], reason)) {
      reason = "entry " + std::to_string(i) + ": " + reason;
      return false;
    }
  }
  return true;
}

// -1 marks a character that is no hex digit, and callers must test for it before doing arithmetic.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string DescribeKind(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "a string";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "a whole number";
    case json::value_t::number_float:
      return "a number with a fraction";
    case json::value_t::binary:
      return "binary data";
    case json::value_t::discarded:
      return "nothing";
  }
  return "an unknown value";
}

std::string Quote(const json& value) {
  constexpr std::size_t kLongest = 60;
  // With its default handler dump throws on text that is not UTF-8; replace keeps the error
  // message itself from failing.
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > kLongest) {
    // text[cut] is the first byte dropped. While it is a continuation byte the cut moves back, so
    // a character that spans bytes 59 and 60 is dropped whole, with cut at 59.
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // UTF-8
    text = text.substr(0, cut) + "...";
  }
  return text;
}

bool ToBool(const json& value, bool& out, std::string& reason) {
  if (!value.is_boolean()) return Mismatch(value, "true or false", reason);
  out = value.get<bool>();
  return true;
}

bool ToInt(const json& value, int& out, std::string& reason) {
  // Unsigned must come first, since is_number_integer is true for it as well: 18446744073709551615
  // read as int64_t would turn into -1 and pass the range check.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      reason = "number " + Quote(value) + " out of range";
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      reason = "number " + Quote(value) + " out of range";
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }
  // The stored kind decides, not the value, so 3.0 is refused too.
  if (value.is_number_float()) {
    reason = "expected a whole number, found " + Quote(value);
    return false;
  }
  return Mismatch(value, "a whole number", reason);
}

bool ToDouble(const json& value, double& out, std::string& reason) {
  if (!value.is_number()) return Mismatch(value, "a number", reason);
  const double v = value.get<double>();
  if (!std::isfinite(v)) {
    reason = "number out of range";
    return false;
  }
  out = v;
  return true;
}

bool ToFloat(const json& value, float& out, std::string& reason) {
  double v = 0.0;
  if (!ToDouble(value, v, reason)) return false;
  // Checked before the cast, because converting a double beyond float's range is undefined: 1e39
  // is a fine double but exceeds the float limit of about 3.4e38.
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    reason = "number " + Quote(value) + " out of range";
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

bool ToString(const json& value, std::string& out, std::string& reason) {
  if (!value.is_string()) return Mismatch(value, "a string", reason);
  out = value.get_ref<const std::string&>();
  return true;
}

bool ToVector2(const json& value, engine::Vector2& out, std::string& reason) {
  float v[2];
  if (!Numbers(value, 2, v, "[x, y]", reason)) return false;
  out = {v[0], v[1]};
  return true;
}

bool ToVector3(const json& value, engine::Vector3& out, std::string& reason) {
  float v[3];
  if (!Numbers(value, 3, v, "[x, y, z]", reason)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool ToQuaternion(const json& value, engine::Quaternion& out, std::string& reason) {
  float v[4];
  if (!Numbers(value, 4, v, "[x, y, z, w]", reason)) return false;
  out = engine::Quaternion(v[3], v[0], v[1], v[2]);  // glm takes w first
  return true;
}

std::optional<engine::Color> ParseHexColor(std::string_view text) {
  // The length test runs first, so an empty text never reaches text[0].
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {0.f, 0.f, 0.f, 1.f};
  // Seven characters give c = 0 to 2 and leave alpha at 1; nine also fill alpha. "#FF8000" becomes
  // 255/255 = 1, 128/255 = about 0.502, and 0.
  for (std::size_t c = 0; c * 2 + 1 < text.size(); ++c) {
    const int high = HexDigit(text[1 + 2 * c]);
    const int low = HexDigit(text[2 + 2 * c]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[c] = static_cast<float>(high * 16 + low) / 255.f;
  }
  return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

bool ToColor(const json& value, engine::Color& out, std::string& reason) {
  if (value.is_string()) {
    const auto parsed = ParseHexColor(value.get_ref<const std::string&>());
    if (!parsed) {
      reason = "expected a colour \"#RRGGBB\", found " + Quote(value);
      return false;
    }
    out = *parsed;
    return true;
  }
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    return Mismatch(value, "a colour \"#RRGGBB\" or [r, g, b, a]", reason);
  float v[4] = {0.f, 0.f, 0.f, 1.f};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!ToFloat(value[i], v[i], reason)) {
      reason = "entry " + std::to_string(i) + ": " + reason;
      return false;
    }
    // Channels are fractions, so [255, 0, 0] is refused at channel 0.
    if (v[i] < 0.f || v[i] > 1.f) {
      reason = "colour channel " + std::to_string(i) + " must lie in 0..1";
      return false;
    }
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

json FromFloat(float value) {
  if (!std::isfinite(value)) return nullptr;  // JSON has no such number
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  // Widening 0.1f directly gives 0.10000000149..., but its shortest text is "0.1", and reading
  // that as a double makes the JSON print 0.1.
  double shortest = static_cast<double>(value);
  std::from_chars(buffer, written.ptr, shortest);
  return shortest;
}

json FromVector2(const engine::Vector2& value) {
  return json::array({FromFloat(value.x), FromFloat(value.y)});
}

json FromVector3(const engine::Vector3& value) {
  return json::array({FromFloat(value.x), FromFloat(value.y), FromFloat(value.z)});
}

// Lists w last, the order ToQuaternion reads.
json FromQuaternion(const engine::Quaternion& value) {
  return json::array(
      {FromFloat(value.x), FromFloat(value.y), FromFloat(value.z), FromFloat(value.w)});
}

json FromColor(const engine::Color& value) {
  return json::array(
      {FromFloat(value.r), FromFloat(value.g), FromFloat(value.b), FromFloat(value.a)});
}

}  // namespace content::json_values
