/*
 * Checks how text with colour, size, bold and italic tags is split into runs of one style each. A
 * table compares ParseRichText with hand-written runs, and further tests cover fading, canvas
 * scale and single colour values. Another feeds the same strings to the engine's own parser, used
 * for layout, and to this one, used for drawing, because text measured in one style and drawn in
 * another would not fit its place.
 */
#include "app/desktop/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/rich_text.h"
#include "support/table_cases.h"

namespace engine::desktop {
namespace {

// Black, 20 high, neither bold nor italic: the style outside the tags in the table.
const TextStyle kBase{{0.0f, 0.0f, 0.0f, 1.0f}, 20.0f, false, false};

// The defaults repeat kBase, so a case spells out just what its tags change. If kBase changes,
// these have to follow.
TextStyle With(glm::vec4 color, float size = 20.0f, bool bold = false, bool italic = false) {
  return {color, size, bold, italic};
}

constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

struct ParseCase {
  std::string name;
  std::string text;
  std::vector<TextRun> expected;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, SplitsIntoStyledRuns) {
  const ParseCase& c = GetParam();
  const std::vector<TextRun> runs = ParseRichText(c.text, kBase);
  // Stops the case here when the counts differ, as the loop below indexes both lists by the same
  // number.
  ASSERT_EQ(runs.size(), c.expected.size()) << c.text;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, c.expected[i].text) << c.text << " run " << i;
    EXPECT_EQ(runs[i].style.size, c.expected[i].style.size) << c.text << " run " << i;
    EXPECT_EQ(runs[i].style.bold, c.expected[i].style.bold) << c.text << " run " << i;
    EXPECT_EQ(runs[i].style.italic, c.expected[i].style.italic) << c.text << " run " << i;
    for (int k = 0; k < 4; ++k) {
      // Colour bytes are turned into fractions of 255, so channels are compared with a tolerance
      // and the other style fields exactly.
      EXPECT_NEAR(runs[i].style.color[k], c.expected[i].style.color[k], 1e-3f)
          << c.text << " run " << i << " channel " << k;
    }
  }
}

// A tag that is wrong is kept as text and changes no style. That covers unknown names, a
// five-digit hex value, a negative size and a closing tag that does not match the innermost open
// one. In "<b><color=red>x</b>y" the colour is innermost, so "</b>" is printed and red bold runs
// on to the end. Neighbouring pieces of the same style come out as one run, and tags around
// nothing leave no run behind.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    ::testing::Values(
        ParseCase{"plain", "Hello", {{"Hello", kBase}}}, ParseCase{"empty", "", {}},
        ParseCase{"hex colour",
                  "<color=#FF0000>red</color> plain",
                  {{"red", With(kRed)}, {" plain", kBase}}},
        ParseCase{"hex with alpha",
                  "<color=#00FF0080>half</color>",
                  {{"half", With({0.0f, 1.0f, 0.0f, 128.0f / 255.0f})}}},
        ParseCase{"named colour, any case",
                  "<color=Orange>o</color><color=lightblue>b</color>",
                  {{"o", With({1.0f, 165.0f / 255.0f, 0.0f, 1.0f})},
                   {"b", With({173.0f / 255.0f, 216.0f / 255.0f, 230.0f / 255.0f, 1.0f})}}},
        ParseCase{"quoted value", "<color=\"red\">r</color>", {{"r", With(kRed)}}},
        ParseCase{"size",
                  "a<size=40>big</size>b",
                  {{"a", kBase}, {"big", With(kBlack, 40.0f)}, {"b", kBase}}},
        ParseCase{"bold and italic nest",
                  "<b>B<i>BI</i></b>",
                  {{"B", With(kBlack, 20.0f, true)}, {"BI", With(kBlack, 20.0f, true, true)}}},
        ParseCase{"colour inside size",
                  "<size=30><color=red>x</color>y</size>",
                  {{"x", With(kRed, 30.0f)}, {"y", With(kBlack, 30.0f)}}},
        ParseCase{"closing an outer tag before the inner shows as written",
                  "<b><color=red>x</b>y",
                  {{"x</b>y", With(kRed, 20.0f, true)}}},
        ParseCase{"unknown colour stays as written",
                  "<color=nope>x</color>",
                  {{"<color=nope>x</color>", kBase}}},
        ParseCase{"bad hex stays as written", "<color=#12345>x", {{"<color=#12345>x", kBase}}},
        ParseCase{"bad size stays as written", "<size=-3>x</size>", {{"<size=-3>x</size>", kBase}}},
        ParseCase{"unknown tag stays as written", "<u>x</u>", {{"<u>x</u>", kBase}}},
        ParseCase{"a lone angle bracket", "a < b > c", {{"a < b > c", kBase}}},
        ParseCase{"unclosed bracket", "score <color=red", {{"score <color=red", kBase}}},
        ParseCase{"closing tag with nothing open", "</b>x", {{"</b>x", kBase}}},
        ParseCase{
            "tag left open styles the rest", "<color=red>to the end", {{"to the end", With(kRed)}}},
        ParseCase{"empty tags leave no empty runs", "<b></b>x<i></i>", {{"x", kBase}}},
        ParseCase{"Chinese inside tags",
                  "<color=red>开始</color>游戏",
                  {{"开始", With(kRed)}, {"游戏", kBase}}}),
    testsupport::CaseName());

// Alphas multiply, so a coloured word fades along with the text around it: 0.5 * 128 / 255 is
// about 0.25. The run without a tag keeps the plain 0.5.
TEST(RichText, TagColourAlphaFollowsTheTextAlpha) {
  TextStyle faded = kBase;
  faded.color.a = 0.5f;
  const std::vector<TextRun> runs = ParseRichText("<color=#FF000080>x</color>y", faded);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0].style.color.a, 0.5f * 128.0f / 255.0f, 1e-4f);
  EXPECT_FLOAT_EQ(runs[1].style.color.a, 0.5f);
}

// Sizes in tags are in canvas units and take the third argument as a factor: 30 * 1.5 = 45.
TEST(RichText, SizeTagsScaleWithTheCanvas) {
  const std::vector<TextRun> runs = ParseRichText("<size=30>x</size>", kBase, 1.5f);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FLOAT_EQ(runs[0].style.size, 45.0f);
}

// Layout measures with the engine's runs and the renderer draws these; they must read the same
// text in the same styles, even for tags that are wrong.
TEST(RichText, DrawnRunsAreTheRunsLayoutMeasures) {
  // Odd input on purpose: wrong nesting, a huge size, a size with an exponent, single quotes and
  // doubled brackets. The test does not say what each should give, just that both parsers agree on
  // it.
  const char* const texts[] = {
      "<b><color=red>x</b>y</color>",  // closed in the wrong order
      "</color>x<b>y</i></b>",         // closing tags with nothing of theirs open
      "<color=gray>x</color><color=GREY>y</color>",
      "<size=5000>huge</size><size=1e1>ten</size>",
      "<color='#11223344'>q</color>a<b></b>b",
      "<<b>x>",
  };
  TextStyle faded = kBase;
  faded.color.a = 0.5f;
  // The same base style in the engine's type. A field left out here would show up as a difference
  // between the parsers that neither of them has.
  RichTextStyle engineBase;
  engineBase.fontSize = faded.size;
  engineBase.color = {faded.color.r, faded.color.g, faded.color.b, faded.color.a};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::vector<TextRun> drawn = ParseRichText(text, faded, 2.0f);
    const std::vector<engine::TextRun> measured = engine::ParseRichText(text, engineBase, 2.0f);
    ASSERT_EQ(drawn.size(), measured.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const RichTextStyle& style = measured[i].style;
      EXPECT_EQ(drawn[i].text, measured[i].text);
      // Compared exactly, without a tolerance: both sides have to do the same arithmetic.
      EXPECT_EQ(drawn[i].style,
                (TextStyle{{style.color.r, style.color.g, style.color.b, style.color.a},
                           style.fontSize,
                           style.bold,
                           style.italic}));
    }
  }
}

// The result is empty for anything but a known name or a hex value of an accepted length;
// "#FF00001" has seven digits. Each ASSERT_TRUE comes before the dereference because reading an
// empty result is undefined. Names are matched in any case.
TEST(RichText, ColourValuesParseOnTheirOwn) {
  EXPECT_FALSE(ParseTextColor(""));
  EXPECT_FALSE(ParseTextColor("#"));
  EXPECT_FALSE(ParseTextColor("#GG0000"));
  EXPECT_FALSE(ParseTextColor("#FF00001"));
  ASSERT_TRUE(ParseTextColor("#0000FF"));
  EXPECT_EQ(*ParseTextColor("#0000FF"), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  ASSERT_TRUE(ParseTextColor("WHITE"));
  EXPECT_EQ(*ParseTextColor("WHITE"), glm::vec4(1.0f));
}

}  // namespace
}  // namespace engine::desktop
