/*
 * Turns styled runs of UTF-8 text into glyph positions inside a box. The runs are decoded into one
 * flat list of glyphs that remember their run, and each glyph's advance is measured once. Lines
 * are then filled greedily and placed from the top left, and a last pass shifts them into the
 * alignment, since line widths and block height are known only by then. All measurements come from
 * the caller's GlyphMetrics.
 */
#include "app/desktop/text_layout.h"

#include <algorithm>

namespace engine::desktop {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Glyph {
  char32_t codepoint;
  std::size_t run;
};

// U+3000 is the full-width space. The line break is not listed because the layout handles it on
// its own, and a no-break space counts as an ordinary sign.
bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

// Scripts written without spaces, where a line may break between any two signs.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line, and openers that must not end one.
bool NoBreakBefore(char32_t c) {
  constexpr std::u32string_view kClosers = U"，。、！？；：）」』】》〉,.!?;:)]}%～…·ー";
  return kClosers.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  constexpr std::u32string_view kOpeners = U"（「『【《〈([{";
  return kOpeners.find(c) != std::u32string_view::npos;
}

// Tells whether a line may end after glyph i. In "a b" that is after the space, not before it;
// between two CJK signs it is allowed, but not before a closer such as "。" or after an opener such
// as "（". Two Latin letters never give a break.
bool CanBreakAfter(const std::vector<Glyph>& glyphs, std::size_t i) {
  if (IsSpace(glyphs[i].codepoint)) return true;
  if (i + 1 >= glyphs.size()) return true;
  const char32_t here = glyphs[i].codepoint;
  const char32_t next = glyphs[i + 1].codepoint;
  if (IsSpace(next) || NoBreakBefore(next) || NoBreakAfter(here)) return false;
  return IsCjk(here) || IsCjk(next);
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  // Each pass consumes at least one byte and adds one code point, so the output never outgrows
  // this reservation.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      c = lead & 0x07;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Makes sure the last continuation byte exists before any is read. For example C3 A9 gives 3,
    // then 3 * 64 + 0x29 = 0xE9.
    bool valid = i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((byte & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      c = (c << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed too.
    constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // C0 AF would decode to 0x2F, below the 0x80 minimum for two bytes, and is refused.
    if (valid && (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) {
      valid = false;
    }
    if (!valid) {
      out.push_back(kReplacement);
      // Only the lead byte is skipped, so a cut-off E2 82 yields two replacement signs, one for
      // each byte.
      ++i;  // resynchronise on the next byte
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

TextLayout LayOutText(const std::vector<TextRun>& runs, const LayoutBox& box,
                      GlyphMetrics& metrics) {
  TextLayout layout;
  std::vector<Glyph> glyphs;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    for (char32_t c : DecodeUtf8(runs[r].text)) {
      if (c == U'\r') continue;
      glyphs.push_back({c, r});
    }
  }
  // With no glyphs there are no lines and the size is zero. The code below relies on at least one
  // glyph, as in glyphs.size() - 1.
  if (glyphs.empty()) return layout;

  std::vector<float> advances(glyphs.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    advances[i] = glyphs[i].codepoint == U'\n'
                      ? 0.0f
                      : metrics.Advance(glyphs[i].codepoint, runs[glyphs[i].run].style);
  }
  // Kerning applies within one run only, since neighbours from different runs may differ in style.
  auto kerning = [&](std::size_t i) {
    if (i == 0 || glyphs[i - 1].run != glyphs[i].run) return 0.0f;
    return metrics.Kerning(glyphs[i - 1].codepoint, glyphs[i].codepoint, runs[glyphs[i].run].style);
  };

  float top = 0.0f;
  std::size_t start = 0;
  bool more = true;
  while (more) {
    // Find where this line ends and where the next begins.
    float x = 0.0f;
    // One past the last glyph after which this line may break; a value not above start means none
    // was found.
    std::size_t breakAt = 0;
    std::size_t end = start;
    std::size_t next = 0;
    bool overflow = false;
    for (; end < glyphs.size(); ++end) {
      const char32_t c = glyphs[end].codepoint;
      if (c == U'\n') break;
      const float step = advances[end] + (end > start ? kerning(end) : 0.0f);
      // The end > start test puts at least one glyph on every line, so the loop advances even in a
      // box narrower than a glyph. Spaces never overflow and may hang past the edge. The 0.01
      // keeps rounding from wrapping text that just fits.
      if (box.wrap && end > start && !IsSpace(c) && x + step > box.width + 0.01f) {
        overflow = true;
        break;
      }
      x += step;
      if (CanBreakAfter(glyphs, end)) breakAt = end + 1;
    }
    if (overflow) {
      // With advances of 10 and a box 35 wide, "ab cd" overflows at c (40) and goes back to the
      // break after the space, so end is 3. Without such a break the word is split at the
      // overflowing glyph.
      if (breakAt > start) end = breakAt;
      next = end;
      // Spaces where a line wraps belong to neither line.
      while (next < glyphs.size() && IsSpace(glyphs[next].codepoint)) ++next;
    } else if (end < glyphs.size()) {
      next = end + 1;  // past the '\n'
    } else {
      more = false;
    }

    // Place the glyphs of [start, end) on one baseline.
    LaidOutLine line;
    line.firstGlyph = layout.glyphs.size();
    line.top = top;
    float ascent = 0.0f;
    float height = 0.0f;
    // An empty line is as tall as the style of the line break that made it.
    std::size_t from = start;
    std::size_t to = end;
    if (to <= from) {
      from = std::min(start, glyphs.size() - 1);
      to = from + 1;
    }
    // The tallest style on the line sets the shared baseline and the height; spaces count too.
    for (std::size_t i = from; i < to; ++i) {
      const GlyphMetrics::Line m = metrics.LineFor(runs[glyphs[i].run].style);
      ascent = std::max(ascent, m.ascent);
      height = std::max(height, m.lineHeight);
    }
    float pen = 0.0f;
    float inkWidth = 0.0f;
    for (std::size_t i = start; i < end; ++i) {
      if (i > start) pen += kerning(i);
      if (!IsSpace(glyphs[i].codepoint)) {
        layout.glyphs.push_back({glyphs[i].codepoint, glyphs[i].run, {pen, top + ascent}});
        // Updated only at visible glyphs, so trailing spaces do not count towards the width used
        // for alignment.
        inkWidth = pen + advances[i];
      }
      pen += advances[i];
    }
    line.glyphCount = layout.glyphs.size() - line.firstGlyph;
    line.width = inkWidth;
    line.height = height;
    layout.lines.push_back(line);
    top += height * box.lineSpacing;
    layout.size.x = std::max(layout.size.x, inkWidth);
    layout.size.y = line.top + height;
    start = next;
  }

  // Align: every line across, the block up and down.
  const float blockY = (box.height - layout.size.y) * FractionFromTop(box.alignment);
  for (LaidOutLine& line : layout.lines) {
    const float lineX = (box.width - line.width) * HorizontalFraction(box.alignment);
    line.top += blockY;
    for (std::size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      layout.glyphs[g].pen += glm::vec2(lineX, blockY);
    }
  }
  return layout;
}

}  // namespace engine::desktop
