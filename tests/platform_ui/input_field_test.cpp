/*
 * Drives an InputField through simulated taps, typed characters and key presses, and checks its
 * text, focus, caret, hint and events. The fixture builds one field in the middle of a canvas and
 * journals its two events in changes and ends. Typing reaches the field only once a tap has
 * focused it, so most tests call Focus first. The tests that loop over a table share that one
 * field, so each round resets the text and sets up what it varies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct TextEntry : testing::UiFixture {
  Canvas& canvas = MakeCanvas();
  // Members are built in declaration order: MakeField needs canvas, and its listeners write to
  // changes and ends, which do not exist yet while it runs. Nothing in MakeField may therefore
  // raise an event.
  InputField& field = MakeField();
  std::vector<std::string> changes;
  std::vector<std::string> ends;
  // The 400 x 60 field is centred on the 720 x 1280 screen, so it covers x 160..560 and y
  // 610..670; kElsewhere lies far below it.
  static constexpr Vector2 kField{360.f, 640.f};
  static constexpr Vector2 kElsewhere{360.f, 100.f};
  // The scene goes after these journals, and a field still focused then ends its edit.
  ~TextEntry() override {
    field.onValueChanged.RemoveAllListeners();
    field.onEndEdit.RemoveAllListeners();
  }

  InputField& MakeField() {
    Image& box = ImageElement(canvas, "nameInputField", {0.f, 0.f}, {400.f, 60.f});
    InputField& f = box.gameObject().AddComponent<InputField>();
    Text& label = Element(box, "Text", {0.f, 0.f}, {380.f, 50.f}).gameObject().AddComponent<Text>();
    // With the label and the hint out of the hit test, a press on the field lands on the box that
    // carries the InputField.
    label.raycastTarget = false;
    Text& hint =
        Element(box, "Placeholder", {0.f, 0.f}, {380.f, 50.f}).gameObject().AddComponent<Text>();
    hint.text = "Your name";
    hint.raycastTarget = false;
    f.textComponent = &label;
    f.placeholder = &hint;
    f.onValueChanged.AddListener([this](std::string t) { changes.push_back(std::move(t)); });
    f.onEndEdit.AddListener([this](std::string t) { ends.push_back(std::move(t)); });
    return f;
  }
  // A failed ASSERT returns from Focus alone, so the calling test still goes on.
  void Focus() {
    Tap(kField);
    ASSERT_TRUE(field.isFocused());
  }
};

TEST_F(TextEntry, AFocusedFieldTakesTypedTextAndShowsIt) {
  Type("ab");
  EXPECT_EQ(field.text(), "") << "not focused yet";
  Focus();
  Type("Tom");
  Type("<b>");
  EXPECT_EQ(field.text(), "Tom<b>");
  EXPECT_EQ(field.textComponent->text, "Tom<b>");
  EXPECT_FALSE(field.textComponent->richText) << "typed tags stay text";
  // Each character is reported by itself, even when one Type call delivers several. The "ab" typed
  // before the focus left no entry.
  EXPECT_THAT(changes, ElementsAre("T", "To", "Tom", "Tom<", "Tom<b", "Tom<b>"));
  EXPECT_EQ(field.caretPosition(), 6);
  EXPECT_TRUE(ends.empty());
}

TEST_F(TextEntry, TheCharacterLimitCountsCharactersNotBytes) {
  struct Case {
    int limit;
    std::string typed;
    std::string kept;
  };
  // A limit of 0 means no limit. "Zoë!" is four characters but five bytes in UTF-8, so counting
  // bytes would lose the "!"; "小猫" is two characters in six bytes.
  const Case cases[] = {
      {0, "Whiskers", "Whiskers"},
      {3, "Whiskers", "Whi"},
      {2, "小猫咪", "小猫"},
      {4, "Zoë!", "Zoë!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " limited to " + std::to_string(c.limit));
    field.SetTextWithoutNotify("");
    field.characterLimit = c.limit;
    Focus();
    Type(c.typed);
    EXPECT_EQ(field.text(), c.kept);
    Type("x");
    EXPECT_EQ(field.text(), c.limit > 0 ? c.kept : c.kept + "x");
    // Ends the edit, so that the next round's Focus starts a new one under its own limit.
    Key("Return");
  }
}

TEST_F(TextEntry, TheContentTypeFiltersAndShapesWhatIsTyped) {
  struct Case {
    InputField::ContentType type;
    std::string typed;
    std::string kept;
    std::string excluded = "";
  };
  using Content = InputField::ContentType;
  // A minus counts only at the start of a number. A name gets a capital at the start of each word
  // and small letters elsewhere, even after an apostrophe; leading or doubled spaces and
  // apostrophes are dropped, and so are digits. Excluded characters go on top of the type's rule
  // and do not start a new word. They match whole characters: 生 and 猫 share their first UTF-8
  // byte, yet 生 stays.
  const Case cases[] = {
      {Content::kStandard, "Ab 1-!", "Ab 1-!"},
      {Content::kAlphanumeric, "Ab 1-!x9", "Ab1x9"},
      {Content::kAlphanumeric, "Zoë", "Zo"},
      {Content::kIntegerNumber, "-12-3a4", "-1234"},
      {Content::kIntegerNumber, "4-2", "42"},
      {Content::kName, "john o'neil  smith", "John O'neil Smith"},
      {Content::kName, "mARY", "Mary"},
      {Content::kName, " 'x''y", "X'y"},
      {Content::kName, "李 小龙", "李 小龙"},
      {Content::kName, "r2d2", "Rd"},
      {Content::kStandard, "a|b,c|小猫", "abc小猫", "|,"},
      {Content::kName, "tom|cat", "Tomcat", "|"},
      {Content::kStandard, "猫咪先生", "咪先生", "猫"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field.SetTextWithoutNotify("");
    field.contentType = c.type;
    field.excludedCharacters = c.excluded;
    Focus();
    Type(c.typed);
    EXPECT_EQ(field.text(), c.kept);
    Key("Return");
    // Text set by code goes through the same rules.
    field.SetTextWithoutNotify("");
    field.SetText(c.typed);
    EXPECT_EQ(field.text(), c.kept);
  }
}

TEST_F(TextEntry, BackspaceAndTheCaretKeysEditAtTheCaret) {
  Focus();
  Type("Zoë");
  Key("Backspace");
  EXPECT_EQ(field.text(), "Zo");
  // The caret now stands between "Z" and "o", so the "e" goes in there and the caret ends up
  // behind it.
  Key("Left");
  Type("e");
  EXPECT_EQ(field.text(), "Zeo");
  Key("Home");
  Key("Delete");
  EXPECT_EQ(field.text(), "eo");
  Key("End");
  Key("Backspace");
  Key("Backspace");
  Key("Backspace");  // nothing left to remove
  EXPECT_EQ(field.text(), "");
  // The last Backspace finds an empty text and adds no entry.
  EXPECT_THAT(changes, ElementsAre("Z", "Zo", "Zoë", "Zo", "Zeo", "eo", "e", ""));
}

TEST_F(TextEntry, AnEditEndsOnceOnReturnFocusLossOrDeactivation) {
  struct Case {
    const char* name;
    std::function<void(TextEntry&)> end;
  };
  const Case cases[] = {
      {"Return", [](TextEntry& t) { t.Key("Return"); }},
      {"a press elsewhere", [](TextEntry& t) { t.Tap(kElsewhere); }},
      {"a press on another control",
       [](TextEntry& t) {
         // The centre is at y 640 - 400 = 240, where the tap below goes. The button stays for
         // later rounds, clear of both kField and kElsewhere.
         t.ImageElement(t.canvas, "button", {0.f, -400.f}, {100.f, 100.f})
             .gameObject()
             .AddComponent<Button>();
         t.Tap({360.f, 240.f});
       }},
      {"the field deactivated", [](TextEntry& t) { t.field.gameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case may leave the field deactivated, and a deactivated one could not be focused.
    field.gameObject().SetActive(true);
    field.SetTextWithoutNotify("");
    ends.clear();
    Focus();
    Type("Tom");
    c.end(*this);
    EXPECT_FALSE(field.isFocused());
    EXPECT_THAT(ends, ElementsAre("Tom"));
    // Gives a late second end event some frames to show up before ends is checked again.
    runner.Step(3);
    Type("my");
    EXPECT_EQ(field.text(), "Tom") << "no longer taking text";
    EXPECT_THAT(ends, ElementsAre("Tom"));
  }
}

TEST_F(TextEntry, EscapePutsBackTheTextTheEditBeganWith) {
  field.SetText("Old");
  // Drops whatever SetText journalled, so that changes holds this edit alone.
  changes.clear();
  Focus();
  Type("er");
  Key("Escape");
  EXPECT_EQ(field.text(), "Old");
  EXPECT_THAT(changes, ElementsAre("Olde", "Older", "Old"));
  // Escape still ends the edit, and the event carries the restored text instead of "Older".
  EXPECT_THAT(ends, ElementsAre("Old"));
}

TEST_F(TextEntry, APressFocusesTheFieldAgainAfterAnEdit) {
  Focus();
  Type("Al");
  Key("Return");
  Focus();
  // The second focus neither clears nor selects the old text: typing goes on at its end.
  Type("ex");
  EXPECT_EQ(field.text(), "Alex");
}

TEST_F(TextEntry, TheHintShowsExactlyWhileTheTextIsEmpty) {
  runner.Step();
  EXPECT_TRUE(field.placeholder->enabled());
  Focus();
  Type("A");
  EXPECT_FALSE(field.placeholder->enabled());
  Key("Backspace");
  EXPECT_TRUE(field.placeholder->enabled());
}

TEST_F(TextEntry, ANonInteractableFieldCannotBeFocused) {
  field.interactable = false;
  Tap(kField);
  EXPECT_FALSE(field.isFocused());
  Type("x");
  EXPECT_EQ(field.text(), "");
  EXPECT_THAT(changes, IsEmpty());
}

TEST_F(TextEntry, AReadOnlyFieldFocusesButKeepsItsText) {
  field.readOnly = true;
  // Being read-only stops the user's typing and Backspace, while text set by code still goes in.
  field.SetText("Fixed");
  Focus();
  Type("x");
  Key("Backspace");
  EXPECT_EQ(field.text(), "Fixed");
  Key("Return");
  EXPECT_THAT(ends, ElementsAre("Fixed"));
}

TEST_F(TextEntry, TheCaretBlinksWhileFocused) {
  EXPECT_FALSE(field.caretVisible());
  Focus();
  EXPECT_TRUE(field.caretVisible()) << "shown at once";
  const double halfPeriod = 0.5 / field.caretBlinkRate;
  // The extra 0.05 s carries the clock past the moment the caret goes off. It has to stay shorter
  // than another half period, or the caret would be back on.
  runner.RunFor(halfPeriod + 0.05);
  EXPECT_FALSE(field.caretVisible());
  Type("a");
  EXPECT_TRUE(field.caretVisible()) << "typing shows it again";
}

}  // namespace
}  // namespace engine
