/*
 * Converts values to one-line text and back: words of a command line, strings, numbers, vectors,
 * colors and lists. Readers return an empty optional or false on bad input, and several also give
 * a reason through `error`. Strings share one set of backslash escapes, written by EscapeLine and
 * undone by the Unescaped helpers. Lists work in two stages: SplitList only cuts the text into raw
 * elements, which still need the parser for their own type. The functions keep no state, and those
 * returning a string_view point into the caller's text.
 */
#include "app/drive/text_forms.h"

#include <charconv>
#include <cmath>

#include "platform/services/text.h"

namespace app::drive {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char Unescaped(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return c;  // \\ \" \, and any other character stand for themselves
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The character an escape at text[i] (just past the backslash) stands for; `i` is left on the
// escape's last character. \xNN is a byte in hex (how control bytes are written).
char Unescaped(std::string_view text, std::size_t& i) {
  // Both hex digits must be present, otherwise the 'x' stands for itself: "\x41" gives 'A', while
  // "\x4" gives "x4".
  if (text[i] == 'x' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
      HexDigit(text[i + 2]) >= 0) {
    const int byte = HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]);
    i += 2;
    return static_cast<char>(byte);
  }
  return Unescaped(text[i]);
}

// Reads a quoted string starting at text[0] == '"'; `end` gets the offset after the closing
// quote.
std::optional<std::string> ReadQuoted(std::string_view text, std::size_t* end, std::string* error) {
  // `end` is set only on success and counts from the start of `text`, opening quote included. An
  // escaped quote is consumed together with its backslash, so it does not close the string.
  std::string out;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      out.push_back(Unescaped(text, ++i));
    } else if (c == '"') {
      *end = i + 1;
      return out;
    } else {
      out.push_back(c);
    }
  }
  if (error) *error = "a quote is not closed";
  return std::nullopt;
}

// A lone backslash at the very end has nothing to escape and is kept.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size())
      out.push_back(Unescaped(text, ++i));
    else
      out.push_back(text[i]);
  }
  return out;
}

// The floats of "(a, b, c)" (parentheses optional), exactly `count` of them.
bool ParseFloats(std::string_view text, std::size_t count, float* out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '(') {
    // This also refuses a lone "(", so at least two characters are left and the size - 2 below
    // cannot wrap around.
    if (text.back() != ')') return false;
    text = text.substr(1, text.size() - 2);
  }
  const std::vector<std::string> parts = engine::text::Split(text, ',', false);
  if (parts.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<float> v = ParseFloat(parts[i]);
    if (!v) return false;
    // On failure the earlier elements of `out` have already been overwritten, so callers must use
    // it only when the result is true.
    out[i] = *v;
  }
  return true;
}

std::string JoinFloats(std::initializer_list<float> values) {
  std::string out = "(";
  bool first = true;
  for (float v : values) {
    if (!first) out += ", ";
    out += FormatFloat(v);
    first = false;
  }
  return out + ")";
}

std::optional<int> HexByte(std::string_view two) {
  int value = 0;
  const auto [ptr, ec] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
  // from_chars stops at the first character it cannot use. Without the end check "1g" would be
  // read as 1.
  if (ec != std::errc() || ptr != two.data() + two.size()) return std::nullopt;
  return value;
}

}  // namespace

// ---- words ----

bool SplitWords(std::string_view line, std::vector<Word>* words, std::string* error) {
  // Words found before an unclosed quote stay in `words` when this returns false.
  words->clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    Word word;
    // A quote is special only at the start of a word: a"b c" splits into a"b and c". Quoted words
    // have their escapes decoded and may be empty; unquoted ones keep their backslashes as typed.
    if (line[i] == '"') {
      std::size_t end = 0;
      std::optional<std::string> quoted = ReadQuoted(line.substr(i), &end, error);
      if (!quoted) return false;
      word.text = std::move(*quoted);
      // ReadQuoted was given the line from `i` on, so its offset is relative and is added.
      i += end;
    } else {
      const std::size_t start = i;
      while (i < line.size() && !IsBlank(line[i])) ++i;
      word.text = std::string(line.substr(start, i - start));
    }
    // The offset is in the raw line, past any closing quote, not in the decoded text. RestOfLine
    // takes such an offset to return what follows a word.
    word.end = i;
    words->push_back(std::move(word));
  }
  return true;
}

// The rest stays raw: quotes and escapes are not decoded, and trailing spaces and tabs are kept,
// as they may belong to the value.
std::string_view RestOfLine(std::string_view line, std::size_t from) {
  if (from >= line.size()) return {};
  std::size_t i = from;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string_view rest = line.substr(i);
  // A script written on another system may end its lines with CR.
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
  return rest;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// ---- strings ----

std::string EscapeLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
        // negative, compare below 0x20 and be escaped. With it they pass through unchanged. Byte
        // 0x1b becomes "\x1b".
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          // NUL and the other control bytes, so an answer is the whole value on one line that
          // a terminal shows as it is.
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\x";
          out.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
          out.push_back(kHex[static_cast<unsigned char>(c) & 15]);
        } else {
          out.push_back(c);
        }
    }
  }
  return out;
}

std::string FormatString(std::string_view text) {
  std::string out = EscapeLine(text);
  // ParseString takes a leading quote as the start of a quoted string. The backslash prevents
  // that, so the text "hi" with its quotes is written \"hi" and reads back whole.
  if (!out.empty() && out.front() == '"') out.insert(out.begin(), '\\');
  return out;
}

std::optional<std::string> ParseString(std::string_view text, std::string* error) {
  if (!text.empty() && text.front() == '"') {
    std::size_t end = 0;
    std::optional<std::string> quoted = ReadQuoted(text, &end, error);
    if (!quoted) return std::nullopt;
    // Only blanks may follow the closing quote. Text that does not begin with a quote is not
    // trimmed, so its outer blanks belong to the value.
    if (!Trim(text.substr(end)).empty()) {
      if (error) *error = "text after the closing quote";
      return std::nullopt;
    }
    return quoted;
  }
  return Unescape(text);
}

// ---- plain values ----

std::string FormatBool(bool value) {
  return value ? "true" : "false";
}

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::string FormatInt(int value) {
  return std::to_string(value);
}

std::optional<int> ParseInt(std::string_view text) {
  return engine::text::TryParseInt(text);
}

std::string FormatFloat(float value) {
  return engine::text::FormatFloat(value);
}

std::optional<float> ParseFloat(std::string_view text) {
  // The engine's reader takes ',' as a thousands separator; here a comma only ever separates
  // list elements, so "1,5" is refused rather than read as 15.
  if (text.find(',') != std::string_view::npos) return std::nullopt;
  return engine::text::TryParseFloat(text);
}

std::string FormatDouble(double value) {
  if (!std::isfinite(value))
    return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
  // Negative zero also compares equal to 0.0, so it is written "0" rather than "-0".
  if (value == 0.0) return "0";
  // Fixed notation without a precision gives the shortest digits that read back to the same
  // double, never an exponent. The largest values take 309 digits and the tiniest somewhat over
  // 320 characters, so the buffer is big enough and the error code needs no check.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::optional<double> ParseDouble(std::string_view text) {
  text = Trim(text);
  // from_chars accepts neither a leading '+' nor leading blanks, so both are removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up. from_chars also reads "inf" and "nan", which the finite check
  // refuses, so the "NaN" and "Infinity" that FormatDouble writes do not read back.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() ||
      !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string FormatVector(engine::Vector2 v) {
  return JoinFloats({v.x, v.y});
}
std::string FormatVector(engine::Vector3 v) {
  return JoinFloats({v.x, v.y, v.z});
}
// Written in the order x, y, z, w, so no rotation is (0, 0, 0, 1). ParseQuaternion expects the
// same order.
std::string FormatQuaternion(engine::Quaternion q) {
  return JoinFloats({q.x, q.y, q.z, q.w});
}
std::string FormatColor(engine::Color c) {
  return JoinFloats({c.r, c.g, c.b, c.a});
}

std::optional<engine::Vector2> ParseVector2(std::string_view text) {
  float f[2];
  if (!ParseFloats(text, 2, f)) return std::nullopt;
  return engine::Vector2(f[0], f[1]);
}

std::optional<engine::Vector3> ParseVector3(std::string_view text) {
  float f[3];
  if (!ParseFloats(text, 3, f)) return std::nullopt;
  return engine::Vector3(f[0], f[1], f[2]);
}

std::optional<engine::Quaternion> ParseQuaternion(std::string_view text) {
  float f[4];
  if (!ParseFloats(text, 4, f)) return std::nullopt;
  return engine::Quaternion(f[3], f[0], f[1], f[2]);  // glm takes w first
}

std::optional<engine::Color> ParseColor(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '#') {
    const std::string_view hex = text.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 1 and is replaced only by an eight-digit form: "#ff8000" gives 1, 128/255
    // (about 0.502), 0 and alpha 1.
    float channels[4] = {0.f, 0.f, 0.f, 1.f};
    for (std::size_t i = 0; i * 2 < hex.size(); ++i) {
      const std::optional<int> byte = HexByte(hex.substr(i * 2, 2));
      if (!byte) return std::nullopt;
      channels[i] = static_cast<float>(*byte) / 255.f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
  }
  float f[4];
  // ParseFloats wants the exact count, so three numbers fail the first try and get alpha 1 from
  // the second. Channels given as floats are not clamped.
  if (ParseFloats(text, 4, f)) return engine::Color{f[0], f[1], f[2], f[3]};
  if (ParseFloats(text, 3, f)) return engine::Color{f[0], f[1], f[2], 1.f};
  return std::nullopt;
}

// ---- lists ----

std::string FormatList(const std::vector<std::string>& elements) {
  std::string out = "[";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i) out += ", ";
    out += elements[i];
  }
  return out + "]";
}

std::string FormatListString(std::string_view text) {
  // An empty element would vanish, since "[]" reads as no elements, and SplitList trims outer
  // blanks; quotes preserve both.
  bool quote = text.empty() || IsBlank(text.front()) || IsBlank(text.back());
  for (char c : text)
    if (c == ',' || c == '(' || c == ')' || c == '[' || c == ']' || c == '"' || c == '\\')
      quote = true;
  if (!quote) return EscapeLine(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') {
      out += "\\\"";
    } else {
      // EscapeLine leaves quotes alone, which is why they are escaped separately above. The text
      // a,"b comes out as "a,\"b".
      out += EscapeLine(std::string_view(&c, 1));
    }
  }
  return out + "\"";
}

// Elements come back trimmed but still quoted and escaped; ParseString can decode the string ones.
std::optional<std::vector<std::string>> SplitList(std::string_view text, std::string* error) {
  text = Trim(text);
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
    if (error) *error = "a list is written [a, b, ...]";
    return std::nullopt;
  }
  text = text.substr(1, text.size() - 2);
  std::vector<std::string> elements;
  if (Trim(text).empty()) return elements;
  int depth = 0;
  bool inQuotes = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // The end of the text acts as a last comma and closes the final element. In "[(1, 2), 3]" the
    // first comma sits at depth 1 and is passed over, the second at depth 0 splits, giving "(1,
    // 2)" and "3".
    if (i == text.size() || (text[i] == ',' && depth == 0 && !inQuotes)) {
      elements.emplace_back(Trim(text.substr(start, i - start)));
      start = i + 1;
      continue;
    }
    const char c = text[i];
    if (c == '\\') {
      // Skipping keeps an escaped quote from toggling `inQuotes`. The bound check matters for a
      // trailing backslash: stepping past it would jump over i == text.size() and lose the last
      // element.
      if (i + 1 < text.size()) ++i;  // the next character is taken as it is
    } else if (c == '"') {
      inQuotes = !inQuotes;
    } else if (!inQuotes && (c == '(' || c == '[')) {
      ++depth;
    } else if (!inQuotes && (c == ')' || c == ']')) {
      --depth;
    }
  }
  // A quote or bracket left open hides the commas after it, so the elements gathered so far are
  // discarded.
  if (inQuotes || depth != 0) {
    if (error) *error = inQuotes ? "a quote is not closed" : "brackets do not pair up";
    return std::nullopt;
  }
  return elements;
}

}  // namespace app::drive
