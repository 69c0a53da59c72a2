#pragma once
// UTF-8 for interface text: names may be typed in any script, so texts are counted, cut and
// measured by code point, never by byte. Broken sequences decode as U+FFFD instead of failing.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at `offset` and moves `offset` past it.
char32_t Next(std::string_view text, std::size_t& offset);
std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
std::string Encode(std::u32string_view codePoints);
std::size_t CodePointCount(std::string_view text);

// East Asian wide and full-width signs (CJK, kana, hangul, full-width forms, emoji): they take
// a full em where Latin letters take about half.
bool IsWide(char32_t codePoint);
// Letters of the scripts a player name may use; ASCII, Latin, Greek, Cyrillic, kana, CJK and
// hangul (no general Unicode tables here, so other scripts count as non-letters).
bool IsLetter(char32_t codePoint);

}  // namespace engine::utf8
