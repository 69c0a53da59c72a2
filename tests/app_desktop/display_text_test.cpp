// Text through the real font: glyphs on screen, rich colours, alignment, measuring, caching.
#include <gtest/gtest.h>

#include "app_desktop/display_fixture.h"

namespace engine::desktop::testing {
namespace {

using DisplayText = DisplayTest;

// White text matters here because Inked looks for bright channels. The rect holds x, y, width and
// height. Fields not set here keep their UiText defaults, and the tag tests rely on richText being
// on by default.
UiText Text(std::string content, glm::vec4 rect, float size = 32.0f) {
  UiText text;
  text.text = std::move(content);
  text.rect = rect;
  text.fontSize = size;
  text.color = {1, 1, 1, 1};
  return text;
}

// One bright channel is enough, so coloured glyphs count as well as white ones, while the faint
// edge pixels of antialiased glyphs drop out. The background has to stay at or below 100 in each
// channel, or every count in these tests would include it.
bool Inked(glm::ivec4 p) {
  return p.r > 100 || p.g > 100 || p.b > 100;
}

TEST_F(DisplayText, ChineseTextPutsGlyphsInsideItsRectOnly) {
  ASSERT_TRUE(renderer_->HasFont());
  FrameDescription frame;
  frame.ui.push_back(Element(Text("开始游戏", {40, 100, 280, 60}, 48.0f)));
  const ImageData shot = Render(frame);
  const Box inside = Find(shot, Inked, {40, 100, 280, 60});
  EXPECT_GT(inside.count, 600);
  // Four separate signs: ink spreads across the run, with gaps between signs.
  EXPECT_GT(inside.max.x - inside.min.x, 150);
  // This search has no rect and so covers the whole image. The two counts can be equal only if no
  // inked pixel lies outside the text rect.
  const Box outside = Find(shot, Inked);
  EXPECT_EQ(outside.count, inside.count) << "glyph pixels outside the text rect";
}

TEST_F(DisplayText, ColourTagsColourTheirRuns) {
  FrameDescription frame;
  UiText text =
      Text("<color=red>红红</color><color=#0000FF>蓝蓝</color>", {20, 20, 320, 80}, 48.0f);
  frame.ui.push_back(Element(text));
  const ImageData shot = Render(frame);
  const Box red = Find(shot, Reddish);
  const Box blue = Find(shot, Bluish);
  ASSERT_GT(red.count, 200);
  ASSERT_GT(blue.count, 200);
  // Strict order of the extents also proves that the runs do not overlap: the rightmost red pixel
  // lies left of the leftmost blue one.
  EXPECT_LT(red.max.x, blue.min.x) << "the red run comes first";
}

TEST_F(DisplayText, RichTextOffDrawsTheTagsAsWritten) {
  FrameDescription frame;
  UiText rich = Text("<b>x</b>", {0, 0, 360, 60});
  UiText raw = rich;
  raw.richText = false;
  // Moving the second copy down to y 100 keeps its rows (100 to 160) apart from the first copy's
  // (0 to 60), so each search below sees one element only.
  raw.rect.y = 100;
  frame.ui.push_back(Element(rich));
  frame.ui.push_back(Element(raw));
  const ImageData shot = Render(frame);
  const Box richInk = Find(shot, Inked, {0, 0, 360, 60});
  const Box rawInk = Find(shot, Inked, {0, 100, 360, 60});
  // With tags read, one glyph is drawn; with tags off, all eight characters of the string are. A
  // factor of three leaves room for narrow characters such as the slash and brackets.
  EXPECT_GT(rawInk.max.x - rawInk.min.x, 3 * (richInk.max.x - richInk.min.x));
}

struct AnchorCase {
  TextAnchor anchor;
  glm::vec2 centre;  // expected ink centre as fractions of the rect
};

// DisplayTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class DisplayTextAnchor : public DisplayTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(DisplayTextAnchor, TextSitsAtItsAnchor) {
  const glm::vec4 rect{30, 100, 300, 300};
  FrameDescription frame;
  UiText text = Text("Ringpaw", rect, 40.0f);
  text.alignment = GetParam().anchor;
  frame.ui.push_back(Element(text));
  const Box ink = Find(Render(frame), Inked);
  ASSERT_GT(ink.count, 100);
  // Turns the ink centre from pixels into fractions of the rect. A centre at pixel (180, 250)
  // gives (150 / 300, 150 / 300), which is (0.5, 0.5). The tolerances below are therefore 36
  // pixels across and 24 down.
  const glm::vec2 at = (ink.centre - glm::vec2(rect.x, rect.y)) / glm::vec2(rect.z, rect.w);
  EXPECT_NEAR(at.x, GetParam().centre.x, 0.12f);
  EXPECT_NEAR(at.y, GetParam().centre.y, 0.08f);
}

// Fractions run from the top-left corner with y downwards. An expected x of 0.23 is 69 pixels from
// the left edge, half the width of a word about 138 pixels wide; right alignment mirrors it to
// 0.77. A line about 40 pixels high has its centre near 20 / 300, hence 0.07 and 0.93.
INSTANTIATE_TEST_SUITE_P(Table, DisplayTextAnchor,
                         ::testing::Values(AnchorCase{TextAnchor::kUpperLeft, {0.23f, 0.07f}},
                                           AnchorCase{TextAnchor::kMiddleCenter, {0.5f, 0.5f}},
                                           AnchorCase{TextAnchor::kLowerRight, {0.77f, 0.93f}},
                                           AnchorCase{TextAnchor::kMiddleLeft, {0.23f, 0.5f}},
                                           AnchorCase{TextAnchor::kUpperRight, {0.77f, 0.07f}}));

TEST_F(DisplayText, MeasureTextFollowsSizeWrappingAndTags) {
  // The rect is far wider than the word, so neither size wraps and the ratios below depend on font
  // size alone.
  const glm::vec2 small = renderer_->MeasureText(Text("Ringpaw", {0, 0, 1000, 100}, 20.0f));
  const glm::vec2 large = renderer_->MeasureText(Text("Ringpaw", {0, 0, 1000, 100}, 40.0f));
  ASSERT_GT(small.x, 0.0f);
  EXPECT_NEAR(large.x / small.x, 2.0f, 0.2f);
  EXPECT_NEAR(large.y / small.y, 2.0f, 0.2f);

  const UiText sentence = Text("cats on bumper rings", {0, 0, 1000, 100}, 30.0f);
  UiText narrow = sentence;
  narrow.rect.z = 120.0f;
  const glm::vec2 oneLine = renderer_->MeasureText(sentence);
  const glm::vec2 wrapped = renderer_->MeasureText(narrow);
  // More than 2.5 times the height of one line means that the sentence broke into at least three
  // lines, given equal line heights.
  EXPECT_GT(wrapped.y, oneLine.y * 2.5f);
  EXPECT_LE(wrapped.x, 120.0f + 0.5f);

  const glm::vec2 tagged =
      renderer_->MeasureText(Text("a<size=60>B</size>", {0, 0, 1000, 100}, 20.0f));
  // The tallest run sets the height of the line: the tag asks for 60 against a base of 20, so
  // about three times small.y is expected and twice is the floor.
  EXPECT_GT(tagged.y, small.y * 2.0f);
  EXPECT_GT(renderer_->MeasureText(Text("开始", {0, 0, 1000, 100})).x, 40.0f);
  EXPECT_EQ(renderer_->MeasureText(Text("", {0, 0, 1000, 100})), glm::vec2(0.0f));
}

TEST_F(DisplayText, DrawnTextMatchesItsMeasure) {
  UiText text = Text("Ringpaw 开始", {10, 10, 1000, 200}, 36.0f);
  const glm::vec2 measured = renderer_->MeasureText(text);
  FrameDescription frame;
  frame.ui.push_back(Element(text));
  const Box ink = Find(Render(frame), Inked);
  ASSERT_GT(ink.count, 100);
  // Subtracting the rect's origin of 10 makes the ink edge comparable with the measured size. Ink
  // may pass the measure by two pixels at most, and may fall short by 15 % of the width, since a
  // glyph's advance can include blank space. Height has no lower bound because a line also
  // reserves room that these glyphs need not fill.
  EXPECT_LE(ink.max.x - 10, measured.x + 2.0f);
  EXPECT_GE(ink.max.x - 10, measured.x * 0.85f);
  EXPECT_LE(ink.max.y - 10, measured.y + 2.0f);
}

TEST_F(DisplayText, SteadyFramesDoNotRasteriseAgain) {
  FrameDescription frame;
  frame.ui.push_back(Element(Text("<b>Score</b> 1200 开始", {0, 0, 360, 100})));
  Render(frame);
  // The counter runs on across frames rather than restarting with each one, so an unchanged value
  // means that the later frames took every glyph from the cache.
  const std::uint64_t afterFirst = renderer_->Stats().glyphsRasterised;
  EXPECT_GT(afterFirst, 5u);
  Render(frame);
  Render(frame);
  EXPECT_EQ(renderer_->Stats().glyphsRasterised, afterFirst);
  frame.ui.push_back(Element(Text("新", {0, 200, 360, 100})));
  Render(frame);
  // The old text is still in the frame and must add nothing; only the one new sign is rasterised.
  EXPECT_EQ(renderer_->Stats().glyphsRasterised, afterFirst + 1);
}

TEST_F(DisplayText, MissingFontLeavesTextOutWithoutFailing) {
  // The old renderer has to go first. Assigning straight away would run Create on the same window
  // while the old renderer was still alive, since the right-hand side is evaluated before the
  // pointer lets go of its object.
  renderer_.reset();
  RendererOptions options;
  options.fontPath = "/nonexistent/font.ttf";
  std::string error;
  renderer_ = Renderer::Create(*window_, options, error);
  ASSERT_TRUE(renderer_) << error;
  // A font that cannot be loaded does not make Create fail; HasFont is how a caller finds out.
  // Drawing and measuring text then still work and give no ink and a zero size.
  EXPECT_FALSE(renderer_->HasFont());
  FrameDescription frame;
  frame.ui.push_back(Element(Text("开始", {0, 0, 360, 100})));
  EXPECT_EQ(Find(Render(frame), Inked).count, 0);
  EXPECT_EQ(renderer_->MeasureText(Text("开始", {0, 0, 360, 100})), glm::vec2(0.0f));
}

}  // namespace
}  // namespace engine::desktop::testing
