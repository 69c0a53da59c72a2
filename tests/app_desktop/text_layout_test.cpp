/*
 * Checks where signs land when styled runs are laid out in a box: line breaks, anchors, baselines,
 * line spacing and kerning, and also how UTF-8 becomes code points. LayOutText asks a GlyphMetrics
 * for widths and line heights, so the tests pass in one with round numbers instead of a real font,
 * and each expected position can be worked out by hand. The result is a flat list of glyphs, and
 * each line names its stretch of that list.
 */
#include "app/desktop/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/table_cases.h"

namespace engine::desktop {
namespace {

// Every sign is as wide as the size, the ascent is 0.8 of it and lines are 1.2 apart; spaces
// are half as wide.
class FixedMetrics final : public GlyphMetrics {
 public:
  // Ascent first, then the distance between lines: size 10 gives 8 and 12, the numbers behind the
  // expected positions below.
  Line LineFor(const TextStyle& style) override { return {style.size * 0.8f, style.size * 1.2f}; }
  float Advance(char32_t codepoint, const TextStyle& style) override {
    return codepoint == U' ' ? style.size * 0.5f : style.size;
  }
};

TextStyle Size(float size) {
  TextStyle style;
  style.size = size;
  return style;
}

// One run in one style. At the default size a letter is 10 wide and a space 5.
std::vector<TextRun> Plain(const std::string& text, float size = 10.0f) {
  return {{text, Size(size)}};
}

// The text of each laid-out line (spaces are not placed, so they do not appear).
std::vector<std::u32string> LineTexts(const TextLayout& layout) {
  std::vector<std::u32string> lines;
  for (const LaidOutLine& line : layout.lines) {
    std::u32string text;
    // Lines hold no text themselves, just a first index and a count into the shared glyph list. An
    // empty line has a count of 0 and gives an empty string.
    for (std::size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      text += layout.glyphs[g].codepoint;
    }
    lines.push_back(text);
  }
  return lines;
}

// The expected lines are written without spaces, so "hello world" on one line reads "helloworld".
struct WrapCase {
  std::string name;
  std::string text;
  float width;
  bool wrap;
  std::vector<std::u32string> lines;
};

class TextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, BreaksLinesWhereTheRulesAllow) {
  const WrapCase& c = GetParam();
  FixedMetrics metrics;
  LayoutBox box;
  box.width = c.width;
  box.height = 100.0f;
  box.wrap = c.wrap;
  const TextLayout layout = LayOutText(Plain(c.text), box, metrics);
  EXPECT_EQ(LineTexts(layout), c.lines) << c.text;
}

// At size 10 "hello world" takes 50 + 5 + 50 = 105, too much for 60, so it breaks at the space. In
// "a bb ccc dd" the first two words take 35 of 45 and the third would make it 70. The comma in the
// Chinese case must not start a line: the first two signs would fill the 20 exactly, but the
// second moves down to stay with its comma.
INSTANTIATE_TEST_SUITE_P(
    Table, TextWrap,
    ::testing::Values(
        WrapCase{"fits", "hello world", 200.0f, true, {U"helloworld"}},
        WrapCase{"no wrap overflows", "hello world", 60.0f, false, {U"helloworld"}},
        WrapCase{"wraps at the space", "hello world", 60.0f, true, {U"hello", U"world"}},
        WrapCase{"several words", "a bb ccc dd", 45.0f, true, {U"abb", U"ccc", U"dd"}},
        WrapCase{"long word breaks between letters",
                 "abcdefghij",
                 35.0f,
                 true,
                 {U"abc", U"def", U"ghi", U"j"}},
        WrapCase{"newline breaks", "a\nb", 200.0f, false, {U"a", U"b"}},
        WrapCase{"empty line kept", "a\n\nb", 200.0f, true, {U"a", U"", U"b"}},
        WrapCase{"trailing newline adds a line", "a\n", 200.0f, true, {U"a", U""}},
        WrapCase{"CJK breaks between signs", "开始游戏吧", 25.0f, true, {U"开始", U"游戏", U"吧"}},
        WrapCase{"closing punctuation stays with its sign",
                 "你好，世界",
                 20.0f,
                 true,
                 {U"你", U"好，", U"世界"}},
        WrapCase{"CJK next to Latin", "go开始", 25.0f, true, {U"go", U"开始"}},
        WrapCase{"spaces at the wrap vanish", "ab    cd", 30.0f, true, {U"ab", U"cd"}}),
    testsupport::CaseName());

struct AlignCase {
  TextAnchor anchor;
  glm::vec2 firstPen;  // of "ab" (20 x 12) in a 100 x 100 box; baseline 8 below the top
};

class TextAlign : public ::testing::TestWithParam<AlignCase> {};

// The pen is at the left end of the baseline. Centred, x is (100 - 20) / 2 = 40; in the middle, y
// is (100 - 12) / 2 + 8 = 52; at the bottom it is 100 - 12 + 8 = 96.
TEST_P(TextAlign, PlacesTheBlockAtItsAnchor) {
  FixedMetrics metrics;
  LayoutBox box{100.0f, 100.0f, true, GetParam().anchor, 1.0f};
  const TextLayout layout = LayOutText(Plain("ab"), box, metrics);
  ASSERT_EQ(layout.glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(layout.glyphs[0].pen.x, GetParam().firstPen.x);
  EXPECT_FLOAT_EQ(layout.glyphs[0].pen.y, GetParam().firstPen.y);
  EXPECT_FLOAT_EQ(layout.glyphs[1].pen.x, GetParam().firstPen.x + 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, TextAlign,
                         ::testing::Values(AlignCase{TextAnchor::kUpperLeft, {0, 8}},
                                           AlignCase{TextAnchor::kUpperCenter, {40, 8}},
                                           AlignCase{TextAnchor::kUpperRight, {80, 8}},
                                           AlignCase{TextAnchor::kMiddleLeft, {0, 52}},
                                           AlignCase{TextAnchor::kMiddleCenter, {40, 52}},
                                           AlignCase{TextAnchor::kMiddleRight, {80, 52}},
                                           AlignCase{TextAnchor::kLowerLeft, {0, 96}},
                                           AlignCase{TextAnchor::kLowerCenter, {40, 96}},
                                           AlignCase{TextAnchor::kLowerRight, {80, 96}}));

// The lines are 40 and 20 wide, so against the right edge they start at 60 and 80. The block's
// size is that of its widest line and both line heights: 40 x 24.
TEST(TextLayout, EachLineIsAlignedOnItsOwn) {
  FixedMetrics metrics;
  LayoutBox box{100.0f, 100.0f, true, TextAnchor::kUpperRight, 1.0f};
  const TextLayout layout = LayOutText(Plain("abcd\nab"), box, metrics);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_FLOAT_EQ(layout.glyphs[layout.lines[0].firstGlyph].pen.x, 60.0f);
  EXPECT_FLOAT_EQ(layout.glyphs[layout.lines[1].firstGlyph].pen.x, 80.0f);
  EXPECT_FLOAT_EQ(layout.size.x, 40.0f);
  EXPECT_FLOAT_EQ(layout.size.y, 24.0f);
}

TEST(TextLayout, TrailingSpacesDoNotShiftCentredText) {
  FixedMetrics metrics;
  LayoutBox box{100.0f, 100.0f, true, TextAnchor::kUpperCenter, 1.0f};
  const TextLayout layout = LayOutText(Plain("ab   "), box, metrics);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_FLOAT_EQ(layout.lines[0].width, 20.0f);
  EXPECT_FLOAT_EQ(layout.glyphs[0].pen.x, 40.0f);
}

// The larger run sets the line: ascent 30 * 0.8 = 24 and height 30 * 1.2 = 36. The small letter
// sits on that baseline, not on its own at 8. The run index leads back to the style a glyph is
// drawn in.
TEST(TextLayout, MixedSizesShareTheTallestBaseline) {
  FixedMetrics metrics;
  LayoutBox box{200.0f, 100.0f, false, TextAnchor::kUpperLeft, 1.0f};
  const std::vector<TextRun> runs{{"a", Size(10.0f)}, {"B", Size(30.0f)}};
  const TextLayout layout = LayOutText(runs, box, metrics);
  ASSERT_EQ(layout.glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(layout.glyphs[0].pen.y, 24.0f);
  EXPECT_FLOAT_EQ(layout.glyphs[1].pen.y, 24.0f);
  EXPECT_EQ(layout.glyphs[1].run, 1u);
  EXPECT_FLOAT_EQ(layout.glyphs[1].pen.x, 10.0f);
  EXPECT_FLOAT_EQ(layout.size.y, 36.0f);
}

// The factor scales the distance between baselines: 12 * 1.5 = 18.
TEST(TextLayout, LineSpacingSpreadsLines) {
  FixedMetrics metrics;
  LayoutBox box{100.0f, 100.0f, false, TextAnchor::kUpperLeft, 1.5f};
  const TextLayout layout = LayOutText(Plain("a\nb"), box, metrics);
  ASSERT_EQ(layout.glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(layout.glyphs[1].pen.y - layout.glyphs[0].pen.y, 18.0f);
}

// Just the pair A, V is drawn closer, so V stands at 10 - 2 = 8. The last A follows at 8 + 10 =
// 18: the shift carries on to later signs, and the pair V, A adds none of its own.
TEST(TextLayout, KerningMovesTheNextSign) {
  class Kerned final : public GlyphMetrics {
   public:
    Line LineFor(const TextStyle&) override { return {8.0f, 12.0f}; }
    float Advance(char32_t, const TextStyle&) override { return 10.0f; }
    float Kerning(char32_t a, char32_t b, const TextStyle&) override {
      return a == U'A' && b == U'V' ? -2.0f : 0.0f;
    }
  } metrics;
  LayoutBox box{100.0f, 100.0f, false, TextAnchor::kUpperLeft, 1.0f};
  const TextLayout layout = LayOutText(Plain("AVA"), box, metrics);
  ASSERT_EQ(layout.glyphs.size(), 3u);
  EXPECT_FLOAT_EQ(layout.glyphs[1].pen.x, 8.0f);
  EXPECT_FLOAT_EQ(layout.glyphs[2].pen.x, 18.0f);
}

// Without runs there is not even one line's height, unlike the empty lines between newlines in the
// wrap table.
TEST(TextLayout, EmptyTextTakesNoRoom) {
  FixedMetrics metrics;
  const TextLayout layout = LayOutText({}, LayoutBox{}, metrics);
  EXPECT_TRUE(layout.glyphs.empty());
  EXPECT_EQ(layout.size, glm::vec2(0.0f));
}

struct Utf8Case {
  std::string bytes;
  std::u32string expected;
};

class Utf8Decode : public ::testing::TestWithParam<Utf8Case> {};

// Bad bytes must not stop the decoding: each gives a replacement sign and the text after it is
// still read.
TEST_P(Utf8Decode, DecodesOrReplacesAndGoesOn) {
  const std::vector<char32_t> decoded = DecodeUtf8(GetParam().bytes);
  EXPECT_EQ(std::u32string(decoded.begin(), decoded.end()), GetParam().expected);
}

// One sign stands for each bad byte, not for each bad sequence: the three bytes of the surrogate
// give three. In the last row the lead byte lacks its followers, and the "z" after it must not be
// swallowed.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decode,
    ::testing::Values(Utf8Case{"abc", U"abc"}, Utf8Case{"开始", U"开始"},
                      Utf8Case{"\xC3\xA9", U"\u00E9"}, Utf8Case{"\xF0\x9F\x90\xB1", U"\U0001F431"},
                      Utf8Case{"a\xFFz", U"a\uFFFDz"},                  // not a lead byte
                      Utf8Case{"a\xE5\xBC", U"a\uFFFD\uFFFD"},          // cut short
                      Utf8Case{"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
                      Utf8Case{"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
                      Utf8Case{"\xE5z", U"\uFFFDz"}));

}  // namespace
}  // namespace engine::desktop
