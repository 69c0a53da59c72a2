/*
 * Checks where layout groups put their children, how content size fitters size a frame, and how
 * LayoutUtility chooses between components that ask for different sizes. A test builds a small
 * tree under the fixture's canvas, lets the layout run through LayoutRebuilder, SettleCanvas or a
 * frame of the runner, and then compares rectangles. Text is measured with a fixed advance per
 * sign, so expected widths are plain sums. Several tests loop over a table and destroy their group
 * at the end of each round, because the canvas is shared.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/interface_tree.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::FixedWidthMeasurer;

// Expected text sizes are written as multiples of these two, so they hold whatever values the
// measurer uses.
constexpr float kAdvance = FixedWidthMeasurer::kAdvance;
constexpr float kLine = FixedWidthMeasurer::kLineHeight;

struct Layouts : testing::UiFixture {
  // The canvas member is made before this body runs, which is fine as it holds no text yet; the
  // measurer is in place before a test adds some.
  Layouts() { SetTextMeasurer(std::make_shared<FixedWidthMeasurer>()); }
  Canvas& canvas = MakeCanvas();

  // A child that asks for a size through a LayoutElement.
  RectTransform& Sized(Component& parent, const std::string& name, Vector2 preferred) {
    // The starting width of 10 differs from the widths the tests ask for, so a child the group
    // never sized shows up in the comparison.
    RectTransform& rt = Element(parent, name, {0.f, 0.f}, {10.f, 10.f});
    auto& e = rt.gameObject().AddComponent<LayoutElement>();
    e.preferredWidth = preferred.x;
    e.preferredHeight = preferred.y;
    return rt;
  }

  // A 200 x 400 column: padding 6 left, 4 right, 10 top, spacing 5, heights as asked.
  RectTransform& PaddedColumn() {
    RectTransform& column = Element(canvas, "column", {0.f, 0.f}, {200.f, 400.f});
    auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. The inner width is 200 - 6 - 4 = 190.
    group.padding = RectOffset{6, 4, 10, 0};
    group.spacing = 5.f;
    // Otherwise the spare height of the 400 unit column would be shared out among the children
    // instead of leaving them as tall as they ask.
    group.childForceExpandHeight = false;
    return column;
  }
};

// Where a child ended up inside its group: from the group's left and top edges.
struct Slot {
  float left, top, width, height;
};

// Screen y grows upwards, so the top distance is the difference of the upper edges. A column
// centred on the screen ends at y 840; a child ending at 830 has top 10. Screen pixels equal
// canvas units here because the canvas scale is 1 at the fixture's screen size.
Slot SlotIn(RectTransform& group, RectTransform& child) {
  const Rect g = group.screenRect();
  const Rect c = child.screenRect();
  return {c.x - g.x, g.yMax() - c.yMax(), c.width, c.height};
}

// The tolerance takes up the rounding from subtracting two screen positions.
void ExpectSlot(const Slot& actual, const Slot& expected) {
  EXPECT_NEAR(actual.left, expected.left, 1e-3f);
  EXPECT_NEAR(actual.top, expected.top, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(Layouts, ARowPlacesItsChildrenWithPaddingAndSpacing) {
  // A 500 x 100 row, padding 10 left, 20 right, 5 top, 15 bottom, spacing 8; children ask for
  // widths 100, 50 and 70 and height 40, 266 units in all with padding and spacing.
  struct Case {
    const char* name;
    std::function<void(HorizontalLayoutGroup&, std::vector<RectTransform*>&)> setUp;
    std::vector<Slot> slots;
  };
  // The surplus is 234, or 78 for each of three children. Shared out, the widths become 178, 128
  // and 148, and the second child starts at 10 + 178 + 8 = 196. Centred, the first child starts at
  // 10 + 117 = 127 instead.
  const float surplus = 500.f - 266.f;
  const Case cases[] = {
      {"upper left, sizes as asked",
       [](auto&, auto&) {},
       {{10, 5, 100, 40}, {118, 5, 50, 40}, {176, 5, 70, 40}}},
      {"spare width shared out",
       [](HorizontalLayoutGroup& g, auto&) { g.childForceExpandWidth = true; },
       {{10, 5, 100 + surplus / 3, 40},
        {10 + 100 + surplus / 3 + 8, 5, 50 + surplus / 3, 40},
        {10 + 150 + 2 * surplus / 3 + 16, 5, 70 + surplus / 3, 40}}},
      {"centred in the middle",
       [](HorizontalLayoutGroup& g, auto&) { g.childAlignment = TextAnchor::kMiddleCenter; },
       // Along: half the surplus before; across: (100 - 20 - 40) / 2 more from the top.
       {{10 + surplus / 2, 25, 100, 40},
        {10 + surplus / 2 + 108, 25, 50, 40},
        {10 + surplus / 2 + 166, 25, 70, 40}}},
      {"full height when heights expand",
       [](HorizontalLayoutGroup& g, auto&) { g.childForceExpandHeight = true; },
       {{10, 5, 100, 80}, {118, 5, 50, 80}, {176, 5, 70, 80}}},
      {"sizes left to the children",
       [](HorizontalLayoutGroup& g, std::vector<RectTransform*>& children) {
         // The group now takes the widths from sizeDelta and ignores the preferred ones: 10, then
         // 10 + 60 + 8 = 78, then 146. The heights are still the group's to set.
         g.childControlWidth = false;
         for (RectTransform* c : children) c->sizeDelta.x = 60.f;
       },
       {{10, 5, 60, 40}, {78, 5, 60, 40}, {146, 5, 60, 40}}},
      {"an inactive child leaves no gap",
       [](auto&, std::vector<RectTransform*>& children) {
         // The third child moves up to 10 + 100 + 8 = 118: the missing child takes neither its
         // width nor a second spacing.
         children[1]->gameObject().SetActive(false);
       },
       {{10, 5, 100, 40}, {118, 5, 50, 40} /* unused */, {118, 5, 70, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& row = Element(canvas, "row", {0.f, 0.f}, {500.f, 100.f});
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.padding = RectOffset{10, 20, 5, 15};
    group.spacing = 8.f;
    // Both expansions start switched off, so a case that wants one turns it on itself; setUp
    // therefore has to run after these lines.
    group.childForceExpandWidth = false;
    group.childForceExpandHeight = false;
    std::vector<RectTransform*> children{&Sized(row, "a", {100.f, 40.f}),
                                         &Sized(row, "b", {50.f, 40.f}),
                                         &Sized(row, "c", {70.f, 40.f})};
    c.setUp(group, children);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    for (std::size_t i = 0; i < children.size(); ++i) {
      // An inactive child is not placed, but its slot stays in the table so that the indexes of
      // children and slots keep matching.
      if (!children[i]->gameObject().activeSelf()) continue;
      SCOPED_TRACE(children[i]->gameObject().name);
      ExpectSlot(SlotIn(row, *children[i]), c.slots[i]);
    }
    // The next round adds another row to the same canvas, so this one goes first.
    scene.DestroyImmediate(row.gameObject());
  }
}

TEST_F(Layouts, AColumnStacksItsChildrenDownwards) {
  RectTransform& column = PaddedColumn();
  RectTransform& title = Sized(column, "title", {80.f, 30.f});
  RectTransform& body = Sized(column, "body", {120.f, 40.f});
  RectTransform& fixed = Sized(column, "fixed", {50.f, 20.f});
  // The group neither places this child nor counts it, so it keeps the position set on the next
  // line.
  fixed.gameObject().GetComponent<LayoutElement>()->ignoreLayout = true;
  fixed.anchoredPosition = {70.f, -150.f};
  // Taken before the rebuild, since the check is that the rebuild leaves this rectangle alone.
  const Rect fixedBefore = fixed.screenRect();
  LayoutRebuilder::ForceRebuildLayoutImmediate(column);
  // Widths expand to the inner width (200 - 10); heights are as asked.
  ExpectSlot(SlotIn(column, title), {6, 10, 190, 30});
  // The top is 10 of padding, 30 of title and 5 of spacing.
  ExpectSlot(SlotIn(column, body), {6, 45, 190, 40});
  EXPECT_EQ(fixed.screenRect(), fixedBefore) << "a child that ignores layout stays put";
}

// Settling skips a canvas whose layout inputs are as they were: each change the layout reads,
// made alone after a settle, must still be laid out by the next one.
TEST_F(Layouts, SettlingAgainFollowsEachChangeTheLayoutReads) {
  struct Change {
    const char* name;
    std::function<void(RectTransform& column, RectTransform& title)> make;
    Slot body;  // where the second child ends up
  };
  // Before a change the body's top is 10 + 30 + 5 = 45. A title of 50 makes it 65, a spacing of 15
  // or a top padding of 20 makes it 55, and without the title it is 10. A column 300 wide leaves
  // 290 inside. Most changes are bare assignments to fields, so the next settle has to notice them
  // by itself.
  const Change changes[] = {
      {"the first child asks for more height",
       [](RectTransform&, RectTransform& title) {
         title.gameObject().GetComponent<LayoutElement>()->preferredHeight = 50.f;
       },
       {6, 65, 190, 40}},
      {"more spacing",
       [](RectTransform& column, RectTransform&) {
         column.gameObject().GetComponent<VerticalLayoutGroup>()->spacing = 15.f;
       },
       {6, 55, 190, 40}},
      {"more padding at the top",
       [](RectTransform& column, RectTransform&) {
         column.gameObject().GetComponent<VerticalLayoutGroup>()->padding = RectOffset{6, 4, 20, 0};
       },
       {6, 55, 190, 40}},
      {"the first child switched off",
       [](RectTransform&, RectTransform& title) { title.gameObject().SetActive(false); },
       {6, 10, 190, 40}},
      {"the first child leaves the layout",
       [](RectTransform&, RectTransform& title) {
         title.gameObject().GetComponent<LayoutElement>()->ignoreLayout = true;
       },
       {6, 10, 190, 40}},
      {"a wider column",
       [](RectTransform& column, RectTransform&) { column.sizeDelta = {300.f, 400.f}; },
       {6, 45, 290, 40}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    RectTransform& column = PaddedColumn();
    RectTransform& title = Sized(column, "title", {80.f, 30.f});
    RectTransform& body = Sized(column, "body", {120.f, 40.f});
    SettleCanvas(canvas);
    ExpectSlot(SlotIn(column, body), {6, 45, 190, 40});
    // A settle with nothing new must keep the result, and it leaves the change below as the sole
    // reason to lay out again.
    SettleCanvas(canvas);  // nothing changed
    ExpectSlot(SlotIn(column, body), {6, 45, 190, 40});
    change.make(column, title);
    SettleCanvas(canvas);
    ExpectSlot(SlotIn(column, body), change.body);
    scene.DestroyImmediate(column.gameObject());
  }
}

TEST_F(Layouts, ARebuildFitsALabelToANewNameAtOnce) {
  // The name label over a cat: a world-space canvas whose frame holds a flag and a name.
  GameObject& cat = scene.CreateGameObject("cat");
  Canvas& floating = cat.AddComponent<Canvas>();
  floating.renderMode = Canvas::RenderMode::kWorldSpace;
  RectTransform& frame = Element(floating, "frame", {0.f, 0.f}, {10.f, 10.f});
  auto& row = frame.gameObject().AddComponent<HorizontalLayoutGroup>();
  row.padding = RectOffset{8, 8, 8, 8};
  row.spacing = 4.f;
  row.childForceExpandWidth = false;
  row.childForceExpandHeight = false;
  // The group works out the preferred size from its children and the fitter gives the frame that
  // size, so the 10 x 10 the frame starts with does not matter.
  auto& fitter = frame.gameObject().AddComponent<ContentSizeFitter>();
  fitter.horizontalFit = ContentSizeFitter::FitMode::kPreferredSize;
  fitter.verticalFit = ContentSizeFitter::FitMode::kPreferredSize;
  Sized(frame, "flag", {24.f, 24.f});
  Text& name = Element(frame, "name", {0.f, 0.f}, {10.f, 10.f}).gameObject().AddComponent<Text>();

  name.text = "Tom";
  LayoutRebuilder::ForceRebuildLayoutImmediate(frame);
  // Padding, flag, spacing, three signs and padding again. The height comes from the flag, which
  // holds as long as a line of text is no taller than 24.
  EXPECT_EQ(frame.rect().size(), Vector2(8 + 24 + 4 + 3 * kAdvance + 8, 8 + 24 + 8));

  name.text = "Whiskers";
  LayoutRebuilder::ForceRebuildLayoutImmediate(frame);
  EXPECT_EQ(frame.rect().size(), Vector2(8 + 24 + 4 + 8 * kAdvance + 8, 8 + 24 + 8));
  EXPECT_EQ(name.rectTransform().rect().width, 8 * kAdvance);

  name.text = "Al";  // without a rebuild the frame catches up in the next frame
  // The frame still has the width for "Whiskers": assigning the text lays nothing out by itself.
  EXPECT_EQ(frame.rect().width, 8 + 24 + 4 + 8 * kAdvance + 8);
  runner.Step();
  EXPECT_EQ(frame.rect().width, 8 + 24 + 4 + 2 * kAdvance + 8);
}

TEST_F(Layouts, AWrappedTextIsAsTallAsItsWidthMakesIt) {
  RectTransform& column = Element(canvas, "column", {0.f, 0.f}, {10.f, 10.f});
  auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
  group.childForceExpandHeight = false;
  auto& fitter = column.gameObject().AddComponent<ContentSizeFitter>();
  // Just the height is fitted. The width stays the ten signs set below, and the wrapping depends
  // on it, so widths have to be settled before heights are asked for.
  fitter.verticalFit = ContentSizeFitter::FitMode::kPreferredSize;
  column.SetSizeDelta({10 * kAdvance, column.sizeDelta.y});
  Text& notice =
      Element(column, "notice", {0.f, 0.f}, {10.f, 10.f}).gameObject().AddComponent<Text>();
  notice.text = "twenty signs of text";
  LayoutRebuilder::ForceRebuildLayoutImmediate(column);
  EXPECT_EQ(notice.rectTransform().rect().width, 10 * kAdvance);
  EXPECT_EQ(notice.rectTransform().rect().height, 2 * kLine) << "twenty signs on two lines";
  EXPECT_EQ(column.rect().height, 2 * kLine);
  // Without wrapping the twenty signs stay on one line, twice as wide as the column, so the height
  // drops to a single line.
  notice.horizontalOverflow = Text::HorizontalWrapMode::kOverflow;
  LayoutRebuilder::ForceRebuildLayoutImmediate(column);
  EXPECT_EQ(column.rect().height, kLine);
}

TEST_F(Layouts, TheHighestPriorityWithAnOpinionDecidesASize) {
  RectTransform& rt = Element(canvas, "badge", {0.f, 0.f}, {200.f, 10.f});  // wide: no wrap
  Text& text = rt.gameObject().AddComponent<Text>();
  text.text = "12345";  // asks for 5 signs
  // LayoutUtility asks the components directly, so this test needs no rebuild between its changes.
  EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), 5 * kAdvance);
  auto& element = rt.gameObject().AddComponent<LayoutElement>();
  element.preferredWidth = 20.f;
  EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), 20.f) << "the layout element outranks the text";
  EXPECT_EQ(LayoutUtility::GetPreferredHeight(rt), kLine) << "it has no opinion on height";
  // The minimum of 35 is above the preferred 20 and wins.
  element.minWidth = 35.f;
  EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), 35.f) << "never below the minimum";
  // A disabled element loses its say altogether, its minimum included, and the text decides again.
  element.SetEnabled(false);
  EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), 5 * kAdvance);
}

TEST_F(Layouts, ShortOfRoomChildrenShrinkFromPreferredTowardMinimum) {
  RectTransform& row = Element(canvas, "row", {0.f, 0.f}, {150.f, 50.f});
  auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
  // The children ask for 200 units in a row of 150, so there is no spare width to share.
  group.childForceExpandWidth = false;
  RectTransform& a = Sized(row, "a", {100.f, 10.f});
  RectTransform& b = Sized(row, "b", {100.f, 10.f});
  a.gameObject().GetComponent<LayoutElement>()->minWidth = 50.f;
  b.gameObject().GetComponent<LayoutElement>()->minWidth = 50.f;
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  // 150 lies halfway between the minimum total (100) and the preferred one (200).
  EXPECT_EQ(a.rect().width, 75.f);
  // The available 150 is (150 - 100) / (200 - 100) = 0.5 of the way, so each child gets 50 + 0.5 *
  // 50 = 75.
  EXPECT_EQ(b.rect().width, 75.f);
  // The row has neither padding nor spacing set, so the second child starts where the first one
  // ends.
  EXPECT_EQ(SlotIn(row, b).left, 75.f);
}

}  // namespace
}  // namespace engine
