#pragma once
// Lays styled runs out in a rectangle: line breaks, wrapping and the nine alignments.
// Pure code over a GlyphMetrics interface, so it is tested with made-up metrics and used by the
// renderer with the real font.
#include <cstddef>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "app/desktop/frame_description.h"
#include "app/desktop/rich_text.h"

namespace engine::desktop {

// UTF-8 to code points; a malformed sequence becomes U+FFFD and decoding goes on.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// What the layout needs to know about a font.
class GlyphMetrics {
 public:
  struct Line {
    float ascent = 0.0f;      // baseline to the top of the line
    float lineHeight = 0.0f;  // baseline to baseline
  };
  virtual ~GlyphMetrics() = default;
  virtual Line LineFor(const TextStyle& style) = 0;
  virtual float Advance(char32_t codepoint, const TextStyle& style) = 0;
  virtual float Kerning(char32_t /*previous*/, char32_t /*next*/, const TextStyle& /*style*/) {
    return 0.0f;
  }
};

struct LayoutBox {
  float width = 0.0f;
  float height = 0.0f;
  bool wrap = true;
  TextAnchor alignment = TextAnchor::kUpperLeft;
  float lineSpacing = 1.0f;
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  std::size_t run = 0;  // index into the runs laid out
  glm::vec2 pen{0.0f};  // x at the pen, y at the baseline; from the box's top-left, y down
};

struct LaidOutLine {
  std::size_t firstGlyph = 0;  // into TextLayout::glyphs
  std::size_t glyphCount = 0;
  float width = 0.0f;  // without trailing spaces
  float top = 0.0f;
  float height = 0.0f;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // spaces and line breaks are not placed
  std::vector<LaidOutLine> lines;
  glm::vec2 size{0.0f};  // of the widest line, and of all lines
};

// Wraps at the box width when box.wrap (at spaces, and between CJK signs except before closing
// punctuation; a word wider than the box breaks between letters), breaks at '\n', then aligns
// the lines in the box. Text larger than the box overflows it.
TextLayout LayOutText(const std::vector<TextRun>& runs, const LayoutBox& box,
                      GlyphMetrics& metrics);

}  // namespace engine::desktop
