// Numbers go through std::to_chars / std::from_chars only: they are exact and never look at
// the C or C++ locale, unlike printf, strtod and streams.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/services/text.h"
#include "platform/services/text_chars.h"

namespace engine::text {
namespace {

using chars::IsBlank;
using chars::IsDigit;

// Only narrows the view, so the result points into the caller's characters; text of blanks alone
// becomes empty.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string FormatFloat(float value) {
  // These cases leave early because the code below relies on finding an 'e' and an exponent.
  // Negative zero compares equal to 0.0f, which is how it loses its sign.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0.0f) return "0";

  // Seven significant digits, correctly rounded: "d.dddddde[+-]xx".
  std::array<char, 32> scientific{};
  // Precision 6 means six digits after the point, seven in all. The longest result, such as
  // "-1.401298e-45", has 13 characters, so the buffer cannot run out and the error code needs no
  // check.
  const auto written = std::to_chars(scientific.data(), scientific.data() + scientific.size(),
                                     value, std::chars_format::scientific, 6);
  const std::string_view form(scientific.data(), written.ptr - scientific.data());
  const bool negative = form.front() == '-';
  const std::string_view magnitude = negative ? form.substr(1) : form;
  const std::size_t exponentAt = magnitude.find('e');

  std::array<char, 8> digits{};
  std::size_t digitCount = 0;
  // Collects the digits without the point: "1.750000" becomes 1750000, and dropping the closing
  // zeros leaves 175. At least one digit stays.
  for (char c : magnitude.substr(0, exponentAt)) {
    if (IsDigit(c)) digits[digitCount++] = c;
  }
  while (digitCount > 1 && digits[digitCount - 1] == '0') --digitCount;
  int exponent = 0;
  const std::string_view exponentText = magnitude.substr(exponentAt + 1);
  // from_chars accepts '-' but not '+', so the plus of "+02" is stepped over while "-05" is passed
  // whole.
  const char* exponentBegin = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
  std::from_chars(exponentBegin, exponentText.data() + exponentText.size(), exponent);

  // The first digit stands for 10^exponent; write it out in plain positional form.
  std::string out;
  out.reserve(static_cast<std::size_t>(std::abs(exponent)) + digitCount + 3);
  if (negative) out.push_back('-');
  // The first digit sits -exponent places after the point, so one zero fewer goes before it: 1e-5f
  // has exponent -5 and gets four zeros, then "1".
  if (exponent < 0) {
    out.append("0.");
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits.data(), digitCount);
    return out;
  }
  // 350.5 is 3.505000e+02: exponent 2 means three whole digits, so the digits 3505 split into
  // "350" and "5".
  const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
  // Zeros fill the places beyond the seven kept digits: 123456789 leaves 1234568 with exponent 8,
  // so nine whole digits are due and two zeros are added.
  if (digitCount <= wholeDigits) {
    out.append(digits.data(), digitCount);
    out.append(wholeDigits - digitCount, '0');
  } else {
    out.append(digits.data(), wholeDigits);
    out.push_back('.');
    out.append(digits.data() + wholeDigits, digitCount - wholeDigits);
  }
  return out;
}

std::optional<int> TryParseInt(std::string_view text) {
  text = Trim(text);
  // from_chars takes a '-' itself but no '+'; after either sign only digits may follow.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  const bool minus = !plus && !text.empty() && text.front() == '-';
  // The size test runs first, so a lone "-" or an empty text is refused before the index is read.
  // Requiring a digit here also stops "+-5", which from_chars would take once the plus is gone.
  if (text.size() <= (minus ? 1u : 0u) || !IsDigit(text[minus ? 1 : 0])) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The error covers values outside int, such as 2147483648; the end test covers trailing junk, as
  // in "12a".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> TryParseFloat(std::string_view text) {
  text = Trim(text);
  // Check the whole form here and hand from_chars a copy without '+' and thousands
  // separators; on its own it would also take "inf", "nan" and stop early on junk.
  std::string cleaned;
  cleaned.reserve(text.size());
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    if (text[at] == '-') cleaned.push_back('-');
    ++at;
  }
  bool anyDigit = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (IsDigit(c)) {
      cleaned.push_back(c);
      anyDigit = true;
    } else if (c == ',' && anyDigit && at + 1 < text.size() && IsDigit(text[at + 1])) {
      // A comma is dropped only between two digits, so "1,234" becomes 1234, while ",5" and "1,,2"
      // stop the loop and fail later. Group lengths are not checked.
      continue;
    } else {
      break;
    }
  }
  if (at < text.size() && text[at] == '.') {
    cleaned.push_back('.');
    // Digits may be absent on one side of the point, so ".5" and "5." both pass; "." alone is
    // caught by anyDigit below.
    for (++at; at < text.size() && IsDigit(text[at]); ++at) {
      cleaned.push_back(text[at]);
      anyDigit = true;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    cleaned.push_back('e');
    ++at;
    // Unlike the leading sign, a '+' in the exponent is accepted by from_chars and can be copied.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) cleaned.push_back(text[at++]);
    const std::size_t exponentDigitsAt = at;
    for (; at < text.size() && IsDigit(text[at]); ++at) cleaned.push_back(text[at]);
    // Refuses "1e" and "1e+", where an exponent is announced but has no digits.
    if (at == exponentDigitsAt) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;

  float value = 0.0f;
  const auto [end, error] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
  if (error != std::errc() || end != cleaned.data() + cleaned.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace engine::text
