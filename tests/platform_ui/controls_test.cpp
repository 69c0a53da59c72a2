/*
 * Drives buttons and toggles with simulated pointer input on a canvas and checks which listeners
 * run, in what order, and how the graphics change. Events carry two kinds of listener: runtime
 * lambdas, and persistent bindings that name a component and its method. Removal, copying and a
 * destroyed target treat the two differently. The lambdas capture test locals by reference, so
 * they may only be raised while those locals live.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/log.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// The game's side of a wiring: an operation a button calls.
struct Counter final : Behaviour {
  ENGINE_COMPONENT(Counter)
  int calls = 0;
  // Keeps each value in the order received, so a test sees both how often and with what it was
  // called.
  std::vector<bool> values;
  void Count() { ++calls; }
  void Note(bool value) { values.push_back(value); }
};

struct Controls : testing::UiFixture {
  Canvas& canvas = MakeCanvas();
  // The screen point of an element placed at {0, 0}. Positions are offsets from here: {100, 0} is
  // tapped at {460, 640}, and {0, 300} at {360, 940}.
  static constexpr Vector2 kCentre{360.f, 640.f};

  Button& MakeButton(const std::string& name = "button", Vector2 position = {0.f, 0.f}) {
    // The Image goes on first; the helper never sets targetGraphic, so the tint test relies on
    // Button taking the Image from its own object.
    return ImageElement(canvas, name, position, {200.f, 80.f}).gameObject().AddComponent<Button>();
  }
  Toggle& MakeToggle(const std::string& name, Vector2 position) {
    Image& box = ImageElement(canvas, name, position, {60.f, 60.f});
    Toggle& toggle = box.gameObject().AddComponent<Toggle>();
    toggle.graphic = &ImageElement(box, "checkmark", {0.f, 0.f}, {40.f, 40.f});
    // The checkmark lies over the middle of the box, where the tests tap, so it must not take the
    // pointer itself.
    toggle.graphic->raycastTarget = false;
    return toggle;
  }
};

TEST_F(Controls, AButtonCallsItsListenersOncePerClick) {
  Button& button = MakeButton();
  std::vector<std::string> calls;
  button.onClick.AddListener([&] { calls.push_back("first"); });
  button.onClick.AddListener([&] { calls.push_back("second"); });
  Tap(kCentre);
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  Press(kCentre);
  // Still the two calls from the tap; the release completes a second click and brings them to
  // four.
  EXPECT_EQ(calls.size(), 2u) << "a press alone is no click";
  Release(kCentre);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(Controls, ANonInteractableButtonIgnoresClicksButStillCatchesThePointer) {
  struct Case {
    const char* name;
    std::function<void(Button&)> lock;
  };
  // Three ways to lock a button: its own flag, a CanvasGroup, and disabling the behaviour. Each
  // must stop the click without letting it through.
  const Case cases[] = {
      {"interactable off", [](Button& b) { b.interactable = false; }},
      {"a canvas group above locks it",
       [](Button& b) { b.gameObject().AddComponent<CanvasGroup>().interactable = false; }},
      {"the button behaviour disabled", [](Button& b) { b.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int behind = 0;
    int clicks = 0;
    // Made before the front button at the same spot, so it lies underneath. Its listener would
    // show a click falling through.
    Button& back = MakeButton("back");
    back.onClick.AddListener([&] { ++behind; });
    Button& button = MakeButton("front");
    button.onClick.AddListener([&] { ++clicks; });
    c.lock(button);
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 0) << "the locked button still covers the one behind it";
    // Both go before the next row, which puts a new pair in the same place.
    scene.DestroyImmediate(button.gameObject());
    scene.DestroyImmediate(back.gameObject());
  }
}

TEST_F(Controls, TheTargetGraphicIsTintedByTheButtonsState) {
  Button& button = MakeButton();
  Graphic& image = *button.targetGraphic;
  // Unequal channels show that the tint multiplies: the pressed green must be 0.5 times the tint's
  // green, and the zero blue stays zero.
  image.color = Color{1.f, 0.5f, 0.f, 1.f};
  runner.Step();
  EXPECT_EQ(image.drawColor(), image.color) << "normal tint is white";
  Press(kCentre);
  EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::kPressed);
  const Color pressed = button.colors.pressedColor;
  EXPECT_EQ(image.drawColor(), (Color{pressed.r, 0.5f * pressed.g, 0.f, 1.f}));
  Release(kCentre);
  // After the click the button is selected, not back to normal.
  EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::kSelected);
  button.interactable = false;
  // The disabled tint is checked only after a frame has run since the flag changed.
  runner.Step();
  // The tint is held apart from color, so the game can set its own colour without losing it to a
  // state change.
  EXPECT_EQ(image.transitionTint(), button.colors.disabledColor);
  EXPECT_EQ(image.color, (Color{1.f, 0.5f, 0.f, 1.f})) << "the game's colour is untouched";
}

TEST_F(Controls, PersistentBindingsAreNamedAndSurviveRemoveAllListeners) {
  Button& button = MakeButton();
  Counter& manager = scene.CreateGameObject("GameManager").AddComponent<Counter>();
  // The method pointer makes the call; the text is the name that persistentBindings reports.
  button.onClick.AddPersistentListener(manager, "Counter.Count", &Counter::Count);
  int runtime = 0;
  button.onClick.AddListener([&] { ++runtime; });
  EXPECT_THAT(button.onClick.persistentBindings(), ElementsAre("Counter.Count"));
  // Clears only the runtime lambda, so the tap still reaches the manager, once.
  button.onClick.RemoveAllListeners();
  Tap(kCentre);
  EXPECT_EQ(manager.calls, 1);
  EXPECT_EQ(runtime, 0);
}

TEST_F(Controls, ACopyTakesTheWiringIntoItselfButNotTheRuntimeListeners) {
  Button& button = MakeButton();
  Counter& own = button.gameObject().AddComponent<Counter>();
  Counter& outside = scene.CreateGameObject("outside").AddComponent<Counter>();
  // One target sits on the button's own object and is copied with it; the other lies outside. The
  // copy must swap the first for its own Counter and keep the second.
  button.onClick.AddPersistentListener(own, "Counter.Count", &Counter::Count);
  button.onClick.AddPersistentListener(outside, "Counter.Count", &Counter::Count);
  int runtime = 0;
  button.onClick.AddListener([&] { ++runtime; });

  Button& copy = scene.Instantiate(button, &canvas.transform());
  // Moved up by 300 so that it no longer covers the original and the tap lands on the copy alone.
  copy.GetComponent<RectTransform>()->SetAnchoredPosition({0.f, 300.f});
  Tap({360.f, 940.f});
  EXPECT_EQ(copy.GetComponent<Counter>()->calls, 1) << "re-pointed to the copy's own counter";
  EXPECT_EQ(own.calls, 0);
  EXPECT_EQ(outside.calls, 1) << "a target outside the copy stays";
  EXPECT_EQ(runtime, 0);
  // listenerCount leaves persistent bindings out: the copy has two that just ran, yet the count is
  // 0.
  EXPECT_EQ(copy.onClick.listenerCount(), 0u);
}

TEST_F(Controls, AListenerWhoseTargetIsGoneIsSkipped) {
  Button& button = MakeButton();
  GameObject& manager = scene.CreateGameObject("manager");
  Counter& counter = manager.AddComponent<Counter>();
  button.onClick.AddPersistentListener(counter, "Counter.Count", &Counter::Count);
  int runtime = 0;
  button.onClick.AddListener([&] { ++runtime; });
  // The binding outlives its target. The click must pass over it and still run the listener added
  // after it.
  scene.DestroyImmediate(manager);
  Tap(kCentre);
  EXPECT_EQ(runtime, 1);
}

TEST_F(Controls, AToggleFlipsOnClickAndRaisesOnce) {
  Toggle& sound = MakeToggle("sound", {0.f, 0.f});
  std::vector<bool> raised;
  sound.onValueChanged.AddListener([&](bool on) { raised.push_back(on); });
  // A new toggle starts on; the expected order of false, then true depends on it.
  ASSERT_TRUE(sound.isOn());
  Tap(kCentre);
  EXPECT_FALSE(sound.isOn());
  EXPECT_EQ(sound.graphic->fadeAlpha(), 0.f) << "the checkmark hides";
  Tap(kCentre);
  EXPECT_TRUE(sound.isOn());
  EXPECT_EQ(sound.graphic->fadeAlpha(), 1.f);
  EXPECT_THAT(raised, ElementsAre(false, true));
}

TEST_F(Controls, SettingAToggleRaisesOnlyForAChange) {
  struct Case {
    const char* name;
    std::function<void(Toggle&)> act;
    bool isOn;
    std::vector<bool> raised;
  };
  // Each row starts from a toggle that is on, so setting true is no change and raises nothing. The
  // last row needs this because it clicks through the fixture.
  const Case cases[] = {
      {"set to what it is", [](Toggle& t) { t.SetIsOn(true); }, true, {}},
      {"set to the other value", [](Toggle& t) { t.SetIsOn(false); }, false, {false}},
      {"set without notice", [](Toggle& t) { t.SetIsOnWithoutNotify(false); }, false, {}},
      {"not interactable: a click does nothing",
       [this](Toggle& t) {
         t.interactable = false;
         Tap(kCentre);
       },
       true,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Toggle& toggle = MakeToggle("music", {0.f, 0.f});
    std::vector<bool> raised;
    toggle.onValueChanged.AddListener([&](bool on) { raised.push_back(on); });
    c.act(toggle);
    EXPECT_EQ(toggle.isOn(), c.isOn);
    EXPECT_EQ(raised, c.raised);
    // The toggle goes while raised still exists, since its listener holds a reference to that
    // vector.
    scene.DestroyImmediate(toggle.gameObject());
  }
}

TEST_F(Controls, TogglesInAGroupTakeTurns) {
  ToggleGroup& group = scene.CreateGameObject("tabs").AddComponent<ToggleGroup>();
  Toggle& first = MakeToggle("first", {-100.f, 0.f});
  Toggle& second = MakeToggle("second", {100.f, 0.f});
  first.group = &group;
  second.group = &group;
  // Both toggles start on. The second is turned off quietly, before any listener is attached, so
  // the group begins with only the first on and raised begins empty.
  second.SetIsOnWithoutNotify(false);
  std::vector<std::string> raised;
  first.onValueChanged.AddListener(
      [&](bool on) { raised.push_back(on ? "first on" : "first off"); });
  second.onValueChanged.AddListener(
      [&](bool on) { raised.push_back(on ? "second on" : "second off"); });

  Tap({460.f, 640.f});
  EXPECT_TRUE(second.isOn());
  EXPECT_FALSE(first.isOn());
  // The toggle that gives way reports first, so by the time "second on" is heard the other has
  // already announced its change.
  EXPECT_THAT(raised, ElementsAre("first off", "second on"));

  raised.clear();
  // Tapping the toggle that is on would leave none on, so the group refuses and nothing is raised.
  Tap({460.f, 640.f});
  EXPECT_TRUE(second.isOn()) << "the group keeps one switch on";
  EXPECT_TRUE(raised.empty());

  // With this set, the same tap may leave the whole group off.
  group.allowSwitchOff = true;
  Tap({460.f, 640.f});
  EXPECT_FALSE(group.AnyTogglesOn());
  EXPECT_THAT(raised, ElementsAre("second off"));
}

TEST_F(Controls, ToggleWiringCallsTheGameWithTheNewValue) {
  Toggle& toggle = MakeToggle("vibration", {0.f, 0.f});
  Counter& settings = scene.CreateGameObject("settings").AddComponent<Counter>();
  toggle.onValueChanged.AddPersistentListener(settings, "Counter.Note", &Counter::Note);
  Tap(kCentre);
  Tap(kCentre);
  // Note receives the state after each flip, hence false first.
  EXPECT_THAT(settings.values, ElementsAre(false, true));
}

}  // namespace
}  // namespace engine
