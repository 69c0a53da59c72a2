/*
 * Checks rich text parsing, tag stripping, tag colour parsing, the estimating text measurer and
 * the UTF-8 helpers. Most tests walk a table of inputs with expected results and name the current
 * row with SCOPED_TRACE, so a failure points at its case. Parser expectations are lists of styled
 * runs, while measurer expectations are built from the measurer's own em constants, so they follow
 * those constants when they change.
 */
#include "platform/ui/rich_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/utf8.h"

namespace engine {
namespace {

using M = EstimatingTextMeasurer;

struct RunExpectation {
  std::string text;
  float size;
  Color color;
  bool bold;
  bool italic;
};

// A closing tag counts only when it matches the innermost open one: in "<b><color=red>x</b>y"
// colour is innermost, so "</b>" stays as text and y is still red and bold. Runs that are empty or
// styled like their neighbour leave no trace: "<size=14>x</size>y" gives the single run "xy",
// because 14 is already the base size.
TEST(RichText, TagsStyleTheirStretchAndBadTagsShowAsWritten) {
  const Color base{0.2f, 0.2f, 0.2f, 1.f};
  const Color red{1.f, 0.f, 0.f, 1.f};
  struct Case {
    const char* text;
    std::vector<RunExpectation> runs;
  };
  const Case cases[] = {
      {"plain", {{"plain", 14, base, false, false}}},
      {"<color=#FF0000>Tom</color> wins",
       {{"Tom", 14, red, false, false}, {" wins", 14, base, false, false}}},
      {"<color=#00FF0080>half</color>",
       {{"half", 14, {0.f, 1.f, 0.f, 128.f / 255.f}, false, false}}},
      {"<color=red>x</color>", {{"x", 14, red, false, false}}},
      {"<color=\"red\">x</color>", {{"x", 14, red, false, false}}},
      {"<size=40>big</size>", {{"big", 40, base, false, false}}},
      {"<b>bold <i>both</i></b>",
       {{"bold ", 14, base, true, false}, {"both", 14, base, true, true}}},
      {"<B>caps</B>", {{"caps", 14, base, true, false}}},
      {"<b>left open", {{"left open", 14, base, true, false}}},
      {"a < b", {{"a < b", 14, base, false, false}}},
      {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", 14, base, false, false}}},
      {"<size=0>x</size>", {{"<size=0>x</size>", 14, base, false, false}}},
      {"<size=big>x", {{"<size=big>x", 14, base, false, false}}},
      {"<b=1>x", {{"<b=1>x", 14, base, false, false}}},
      {"<b>x</i></b>", {{"x</i>", 14, base, true, false}}},
      {"<u>x</u>", {{"<u>x</u>", 14, base, false, false}}},
      {"</b>x", {{"</b>x", 14, base, false, false}}},
      {"<b><color=red>x</b>y", {{"x</b>y", 14, red, true, false}}},
      {"<size=5000>x", {{"x", 5000, base, false, false}}},
      {"<color=gray>x", {{"<color=gray>x", 14, base, false, false}}},
      {"a<b></b>b<i></i>", {{"ab", 14, base, false, false}}},
      {"<size=14>x</size>y", {{"xy", 14, base, false, false}}},
  };
  // Only the colour is set, so the 14 and the two false flags in the table are the style's
  // defaults.
  RichTextStyle style;
  style.color = base;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<TextRun> runs = ParseRichText(c.text, style);
    // A fatal check, because the loop below indexes both lists with the same i and would read past
    // the shorter one.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      EXPECT_EQ(runs[i].style.fontSize, c.runs[i].size);
      EXPECT_EQ(runs[i].style.color, c.runs[i].color);
      EXPECT_EQ(runs[i].style.bold, c.runs[i].bold);
      EXPECT_EQ(runs[i].style.italic, c.runs[i].italic);
    }
  }
}

// The last argument scales sizes given in tags only: 30 * 1.5 = 45, while text outside a size tag
// stays at 14.
TEST(RichText, TagColoursFadeWithTheBaseAndSizeTagsScale) {
  RichTextStyle faded;
  faded.color = {0.f, 0.f, 0.f, 0.5f};
  const std::vector<TextRun> runs =
      ParseRichText("<color=#FF000080>x<size=30>y</size></color>z", faded, 1.5f);
  ASSERT_EQ(runs.size(), 3u);
  // The tag's alpha multiplies the base alpha instead of replacing it: 0x80 is 128, so 0.5 * 128 /
  // 255 is about 0.251.
  EXPECT_NEAR(runs[0].style.color.a, 0.5f * 128.f / 255.f, 1e-6f);
  EXPECT_EQ(runs[0].style.fontSize, 14.f) << "the base size is the caller's, not scaled";
  EXPECT_EQ(runs[1].style.fontSize, 45.f);
  EXPECT_EQ(runs[1].style.color, runs[0].style.color);
  EXPECT_EQ(runs[2].style.color, faded.color);
}

TEST(RichText, StrippingLeavesWhatTheScreenReads) {
  EXPECT_EQ(StripRichText("<color=#FF8800>Tom</color> knocked out <b>Max</b>"),
            "Tom knocked out Max");
  // A "<" that opens no known tag is kept, so stripping removes just what the parser would have
  // taken as a tag.
  EXPECT_EQ(StripRichText("2 < 3 <size=50>!</size>"), "2 < 3 !");
}

// Hex values need six or eight digits, in either case, and six mean full alpha. Names ignore case
// as well. A value that fits neither form gives no colour, which is different from giving black.
TEST(RichText, TagColoursParseAsHexOrByName) {
  struct Case {
    const char* value;
    std::optional<Color> color;
  };
  const Case cases[] = {
      {"#FFFFFF", Color{1.f, 1.f, 1.f, 1.f}},
      {"#ff000000", Color{1.f, 0.f, 0.f, 0.f}},
      {"#0000ff", Color{0.f, 0.f, 1.f, 1.f}},
      {"grey", Color{128.f / 255.f, 128.f / 255.f, 128.f / 255.f, 1.f}},
      {"Yellow", Color{1.f, 1.f, 0.f, 1.f}},
      {"#FFF", std::nullopt},
      {"#12345G", std::nullopt},
      {"", std::nullopt},
      {"chartreuse", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ParseTagColor(c.value), c.color);
  }
}

struct Estimate : ::testing::Test {
  M measurer;
  // A wrap of 0 means no wrapping. Tags in the text are interpreted, since richText is left at its
  // default.
  Vector2 Size(std::string_view text, float fontSize, float wrap = 0.f) {
    TextMeasureRequest request;
    request.text = text;
    request.fontSize = fontSize;
    request.wrapWidth = wrap;
    return measurer.Measure(request);
  }
};

TEST_F(Estimate, WideSignsTakeAFullEmAndOthersAboutHalf) {
  EXPECT_FLOAT_EQ(Size("abc", 20).x, 3 * M::kNarrowEm * 20);
  EXPECT_FLOAT_EQ(Size("猫咪", 20).x, 2 * M::kWideEm * 20);
  EXPECT_FLOAT_EQ(Size("ねこ", 20).x, 2 * M::kWideEm * 20);
  EXPECT_FLOAT_EQ(Size("a b", 20).x, (2 * M::kNarrowEm + M::kSpaceEm) * 20);
  EXPECT_FLOAT_EQ(Size("abc", 20).y, M::kLineHeightEm * 20);
  // Empty text has no height either, unlike an empty line between two newlines, which takes a full
  // line.
  EXPECT_EQ(Size("", 20), Vector2(0.f));
}

TEST_F(Estimate, LinesBreakAtNewlinesAndWhereTheyWouldOverflow) {
  const float word = 3 * M::kNarrowEm * 10;  // "aaa" at size 10
  const float space = M::kSpaceEm * 10;
  const float line = M::kLineHeightEm * 10;
  struct Case {
    const char* name;
    std::string text;
    float wrap;
    Vector2 size;
  };
  // The space at a break adds no width: "aaa bbb" measures two words and one space although
  // another space follows. With 25 to fill, two wide signs of 10 fit, so four make two lines. Ten
  // narrow signs in a width of 20 go three to a line, giving 3 + 3 + 3 + 1 and so four lines.
  const Case cases[] = {
      {"no wrap width: one line", "aaa bbb ccc", 0.f, {3 * word + 2 * space, line}},
      {"room for all", "aaa bbb ccc", 100.f, {3 * word + 2 * space, line}},
      {"two words to a line", "aaa bbb ccc", 2 * word + space + 1.f, {2 * word + space, 2 * line}},
      {"a newline breaks", "aaa\nbbb", 0.f, {word, 2 * line}},
      {"an empty line still counts", "aaa\n\nbbb", 0.f, {word, 3 * line}},
      {"wide signs break between any two", "猫猫猫猫", 25.f, {20.f, 2 * line}},
      {"a word too long breaks between its signs",
       "aaaaaaaaaa",
       20.f,
       {3 * M::kNarrowEm * 10, 4 * line}},
      {"exactly the width fits", "aaa bbb", 2 * word + space, {2 * word + space, line}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector2 size = Size(c.text, 10, c.wrap);
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
  }
}

TEST_F(Estimate, SizeTagsAndBoldChangeTheMeasure) {
  const Vector2 mixed = Size("a<size=40>b</size>", 10);
  EXPECT_FLOAT_EQ(mixed.x, M::kNarrowEm * 10 + M::kNarrowEm * 40);
  EXPECT_FLOAT_EQ(mixed.y, M::kLineHeightEm * 40) << "the tallest sign sets the line";
  EXPECT_GT(Size("<b>abc</b>", 10).x, Size("abc", 10).x);
  TextMeasureRequest literal;
  literal.text = "<b>abc</b>";
  literal.fontSize = 10;
  literal.richText = false;
  // With rich text off the tags are measured as signs too: 3 for "<b>", 3 for "abc" and 4 for
  // "</b>" make 10.
  EXPECT_FLOAT_EQ(measurer.Measure(literal).x, 10 * M::kNarrowEm * 10);
}

// The number of replacement signs depends on the fault: the overlong form and the surrogate give
// one for the whole sequence, but a three-byte sign cut after two bytes gives one for each byte.
TEST(Utf8, BrokenSequencesDecodeAsReplacementSigns) {
  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  const Case cases[] = {
      {"Zoë猫", U"Zoë猫"},           {"\xC3", U"\uFFFD"},
      {"\xC0\xAF", U"\uFFFD"},        // an overlong '/'
      {"\xED\xA0\x80", U"\uFFFD"},    // a surrogate
      {"a\x80z", U"a\uFFFDz"},        // a stray continuation byte
      {"\xE7\x8C", U"\uFFFD\uFFFD"},  // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(utf8::Decode(c.bytes), c.decoded);
    // Counting must agree with decoding on broken input too, or lengths and positions taken from
    // the two would drift apart.
    EXPECT_EQ(utf8::CodePointCount(c.bytes), c.decoded.size());
  }
  // Covers signs of one to four bytes. Only well-formed text can make this round trip, as
  // replacement signs do not remember the bytes they stood for.
  EXPECT_EQ(utf8::Encode(utf8::Decode("Zoë猫🐱")), "Zoë猫🐱");
}

}  // namespace
}  // namespace engine
