#pragma once
// Internal to src/platform/services: the character classes the readers of numbers and dates
// share. ASCII only and never the C locale's, unlike <cctype>.
namespace engine::text::chars {

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
inline bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace engine::text::chars
