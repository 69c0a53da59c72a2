#pragma once
// The text forms of numbers, dates and colours in saved records and on screen. They never
// depend on the machine's locale: a record written on one device reads the same on any other,
// and a decimal comma can never clash with the ',' between a record's fields.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/date_time.h"

namespace engine::text {

// The shortest text that reads back as the float rounded to 7 significant digits, with '.'
// and never an exponent: 0.2f -> "0.2", 3 -> "3", 1.75 -> "1.75", 350.5 -> "350.5",
// 1e-5f -> "0.00001", 123456789 -> "123456800". -0 is "0". Non-finite values are written as
// "NaN", "Infinity" and "-Infinity" (readable in a record; ParseFloat refuses them).
std::string FormatFloat(float value);

// Decimal 32-bit integers: blanks around, one leading '+' or '-', digits only.
// Anything else, or a value outside int, does not parse.
std::optional<int> TryParseInt(std::string_view text);
// 0 for text that does not parse, as the saved records want.
inline int ParseInt(std::string_view text) {
  return TryParseInt(text).value_or(0);
}

// Decimal floats: blanks around, a leading sign, '.' as the decimal point, an exponent
// ("1E-05"), and ',' between digits of the whole part as a thousands separator ("1,234.5",
// and so "1,5" reads 15: split a record on ',' before reading its numbers).
// Values outside float's range, NaN, infinities and hexadecimal forms do not parse.
std::optional<float> TryParseFloat(std::string_view text);
inline float ParseFloat(std::string_view text) {
  return TryParseFloat(text).value_or(0.0f);
}

// "YYYY-MM-DD HH:MM:SS", 24-hour clock.
std::string FormatDateTime(DateTime value);
// "YYYY-MM-DD".
std::string FormatDate(DateTime value);
// Reads our own form and the US short-date form that older records hold:
//   "2024-03-05 20:05:09", "3/5/2024 8:05:09 PM".
// Either date form may stand alone (midnight) or be followed by a time "H:MM" or "H:MM:SS",
// in 24-hour form or 12-hour form with AM/PM (any case). Blanks around are allowed. A date
// that does not exist (2023-02-29) or a field out of range gives nullopt.
std::optional<DateTime> ParseDateTime(std::string_view text);

// The pieces between separators. Without dropEmpty every separator makes a cut, so
// "a|b|" gives "a", "b", "" and "" gives one empty piece; with it, empty pieces are left out.
std::vector<std::string> Split(std::string_view text, char separator, bool dropEmpty);

// "RRGGBB" in upper case, each channel clamped to 0..1, scaled to 0..255 and rounded
// (NaN counts as 0): (1, 0.5, 0) -> "FF8000".
std::string ToUpperHex(float red, float green, float blue);

}  // namespace engine::text
