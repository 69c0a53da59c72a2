/*
 * Converts between UTF-8 bytes and code points, and classifies code points as wide or as letters.
 * Next holds the decoding rules; Decode and CodePointCount both loop over it, so a count equals
 * the length of the decoded string even for broken input. Append is the reverse step, which Encode
 * repeats for each code point. Nothing is shared between calls: the caller's offset or output
 * string carries the progress.
 */
#include "platform/ui/utf8.h"

namespace engine::utf8 {

namespace {
bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0u) == 0x80u;
}
}  // namespace

// The offset must be below text.size(), since the lead byte is read unchecked. Every path advances
// it by at least one, which is what ends the loops in Decode and CodePointCount.
char32_t Next(std::string_view text, std::size_t& offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80u) {
    ++offset;
    return lead;
  } else if ((lead & 0xE0u) == 0xC0u) {
    length = 2;
    value = lead & 0x1Fu;
  } else if ((lead & 0xF0u) == 0xE0u) {
    length = 3;
    value = lead & 0x0Fu;
  } else if ((lead & 0xF8u) == 0xF0u) {
    length = 4;
    value = lead & 0x07u;
  } else {
    ++offset;
    return kReplacement;
  }
  // A sequence cut short by the end of the text gives up only its lead byte; the rest is decoded
  // afresh.
  if (offset + length > text.size()) {
    ++offset;
    return kReplacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[offset + i]);
    if (!IsContinuation(byte)) {
      // Skipping just the lead keeps a valid character that follows: E2 82 41 gives U+FFFD twice,
      // then 'A'.
      ++offset;
      return kReplacement;
    }
    // Each continuation byte adds six bits: C3 A9 starts at 3 and becomes 3 * 64 + 0x29 = 0xE9.
    value = (value << 6) | (byte & 0x3Fu);
  }
  offset += length;
  // Overlong forms, surrogates and values past the last plane are not text.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // The table is indexed by sequence length: C0 80 decodes to 0, below the 0x80 required of two
  // bytes. The offset is already past the sequence, so it yields a single U+FFFD.
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return kReplacement;
  return value;
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  // Each code point uses at least one byte, so the byte count is an upper bound.
  out.reserve(text.size());
  std::size_t offset = 0;
  while (offset < text.size()) out.push_back(Next(text, offset));
  return out;
}

// The lead byte takes the top bits and each later byte six more: 0x20AC becomes E2 82 AC.
void Append(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) Append(out, c);
  return out;
}

std::size_t CodePointCount(std::string_view text) {
  std::size_t count = 0;
  std::size_t offset = 0;
  while (offset < text.size()) {
    Next(text, offset);
    ++count;
  }
  return count;
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) ||    // hangul jamo
         (c >= 0x2E80 && c <= 0x303E) ||    // CJK radicals, punctuation
         (c >= 0x3041 && c <= 0x33FF) ||    // kana, CJK compatibility
         (c >= 0x3400 && c <= 0x4DBF) ||    // CJK extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||    // CJK unified ideographs
         (c >= 0xA000 && c <= 0xA4CF) ||    // Yi
         (c >= 0xAC00 && c <= 0xD7A3) ||    // hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||    // CJK compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||    // CJK compatibility forms
         (c >= 0xFF00 && c <= 0xFF60) ||    // full-width forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||    // full-width signs
         (c >= 0x1F300 && c <= 0x1F64F) ||  // pictographs, emoticons
         (c >= 0x1F900 && c <= 0x1F9FF) ||  // more pictographs
         (c >= 0x20000 && c <= 0x3FFFD);    // CJK extensions B..
}

bool IsLetter(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  // Both fall inside the Latin range below, so they must be excluded first.
  if (c == 0xD7 || c == 0xF7) return false;  // multiplication and division signs
  return (c >= 0xC0 && c <= 0x24F) ||        // Latin-1 and Latin extended letters
         (c >= 0x370 && c <= 0x3FF && c != 0x37E && c != 0x387) ||  // Greek
         (c >= 0x400 && c <= 0x52F) ||                              // Cyrillic
         (c >= 0x1E00 && c <= 0x1FFF) ||                            // Latin and Greek extended
         (c >= 0x3041 && c <= 0x3096) ||                            // hiragana
         (c >= 0x30A1 && c <= 0x30FA) ||                            // katakana
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace engine::utf8
