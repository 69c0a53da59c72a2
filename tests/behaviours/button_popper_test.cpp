// The pop button: which of its three states each pointer event plays, for a plain button and
// for one the daily mission panel can take over.
#include <gtest/gtest.h>

#include <string>

#include "behaviours/button_popper.h"
#include "behaviours/touch_area.h"
#include "content/scene_parts.h"
#include "core/game_manager.h"
#include "support/game_fixture.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;

enum class Pointer { kDown, kUp, kClick };

struct PopperCase {
  const char* name;
  bool outsideForce;
  bool coinButtonAnimState;  // false while the daily mission panel is open
  const char* stateBefore;
  Pointer event;
  const char* stateAfter;
};

class ButtonPopperTest : public testsupport::GameFixture {
 protected:
  ButtonPopperTest() {
    gm = &scene().CreateGameObject("GameManager").AddComponent<GameManager>();
    gm->SetEnabled(false);  // no start-up: only its flag is wanted
    engine::GameObject& button = scene().CreateGameObject("Button");
    animator = &button.AddComponent<engine::Animator>();
    popper = &button.AddComponent<ButtonPopper>();
    popper->animator = animator;
  }
  void Send(Pointer event) {
    engine::PointerEventData data;
    switch (event) {
      case Pointer::kDown: popper->OnPointerDown(data); break;
      case Pointer::kUp: popper->OnPointerUp(data); break;
      case Pointer::kClick: popper->OnPointerClick(data); break;
    }
  }

  GameManager* gm = nullptr;
  engine::Animator* animator = nullptr;
  ButtonPopper* popper = nullptr;
};

class ButtonPopperEventTest : public ButtonPopperTest,
                              public ::testing::WithParamInterface<PopperCase> {};

TEST_P(ButtonPopperEventTest, PlaysTheStateOfEachPointerEvent) {
  const PopperCase& c = GetParam();
  popper->outsideForce = c.outsideForce;
  gm->ToggleCoinButtonAnim(c.coinButtonAnimState);
  if (*c.stateBefore) animator->Play(c.stateBefore);
  const std::uint32_t playsBefore = animator->playCount();
  Send(c.event);
  EXPECT_EQ(animator->currentState(), c.stateAfter);
  if (std::string(c.stateBefore) == c.stateAfter) {
    EXPECT_EQ(animator->playCount(), playsBefore) << "nothing should have been played";
  }
}

constexpr const char* kDefault = "ButtonPopper_Default";
constexpr const char* kPop = "ButtonPopper_Pop";
constexpr const char* kPress = "ButtonPopper_Press";

INSTANTIATE_TEST_SUITE_P(
    PointerEvents, ButtonPopperEventTest,
    ::testing::Values(
        PopperCase{"PressPlaysPress", false, true, kDefault, Pointer::kDown, kPress},
        PopperCase{"PressDuringThePopLeavesThePop", false, true, kPop, Pointer::kDown, kPop},
        PopperCase{"ReleasePlaysDefault", false, true, kPress, Pointer::kUp, kDefault},
        PopperCase{"ClickPops", false, true, kDefault, Pointer::kClick, kPop},
        PopperCase{"PlainButtonIgnoresTheFlagOnPress", false, false, kDefault, Pointer::kDown, kPress},
        PopperCase{"PlainButtonIgnoresTheFlagOnClick", false, false, kDefault, Pointer::kClick, kPop},
        PopperCase{"OutsideDrivenPressesWhileLetGo", true, true, kDefault, Pointer::kDown, kPress},
        PopperCase{"OutsideDrivenPopsWhileLetGo", true, true, kDefault, Pointer::kClick, kPop},
        PopperCase{"OutsideDrivenHeldBackIgnoresPress", true, false, kDefault, Pointer::kDown, kDefault},
        PopperCase{"OutsideDrivenHeldBackIgnoresClick", true, false, kDefault, Pointer::kClick, kDefault},
        PopperCase{"OutsideDrivenHeldBackStillRests", true, false, kPress, Pointer::kUp, kDefault}),
    testsupport::CaseName());

TEST_F(ButtonPopperTest, PlaysTheStateNamesTheSceneGaveIt) {
  popper->defaultAnimName = "Rest";
  popper->popAnimName = "Boing";
  popper->pressAnimName = "Squash";
  Send(Pointer::kDown);
  EXPECT_EQ(animator->currentState(), "Squash");
  Send(Pointer::kUp);
  EXPECT_EQ(animator->currentState(), "Rest");
  Send(Pointer::kClick);
  EXPECT_EQ(animator->currentState(), "Boing");
  // The pop is recognised by the scene's name for it.
  Send(Pointer::kDown);
  EXPECT_EQ(animator->currentState(), "Boing");
}

// A tap through the interface's event system: the finger presses the button in, lifting it
// rests the button, and the click that follows pops it, as a player sees it.
TEST_F(ButtonPopperTest, ATapOnTheButtonEndsInThePop) {
  engine::RectTransform& rect = behaviourtest::TouchArea(scene(), "TapButton", {200.f, 100.f});
  engine::GameObject& buttonObject = rect.gameObject();
  buttonObject.AddComponent<engine::Button>();
  auto& tapAnimator = buttonObject.AddComponent<engine::Animator>();
  auto& tapPopper = buttonObject.AddComponent<ButtonPopper>();
  tapPopper.animator = &tapAnimator;
  runner().Step();

  using Kind = engine::PointerEvent::Kind;
  const engine::Vector2 centre = rect.screenRect().center();
  behaviourtest::SendPointer(runner(), Kind::kPress, centre);
  EXPECT_EQ(tapAnimator.currentState(), kPress);
  behaviourtest::SendPointer(runner(), Kind::kRelease, centre);
  EXPECT_EQ(tapAnimator.currentState(), kPop);

  // The daily mission panel takes the button over: a tap no longer presses or pops it.
  tapPopper.outsideForce = true;
  gm->ToggleCoinButtonAnim(false);
  behaviourtest::SendPointer(runner(), Kind::kPress, centre);
  behaviourtest::SendPointer(runner(), Kind::kRelease, centre);
  EXPECT_EQ(tapAnimator.currentState(), kDefault);
}

// The menu's buttons as the scene builds them: the pop settles back to rest once it has played,
// so the next press shows again.
TEST_F(ButtonPopperTest, AMenuButtonsPopSettlesSoTheNextPressShows) {
  engine::RectTransform& rect = behaviourtest::TouchArea(scene(), "MenuButton", {200.f, 100.f});
  content::AddButtonPopper(rect.gameObject().AddComponent<engine::Button>());
  const auto* menuAnimator = rect.gameObject().GetComponent<engine::Animator>();
  ASSERT_NE(menuAnimator, nullptr);
  runner().Step();
  using Kind = engine::PointerEvent::Kind;
  const engine::Vector2 centre = rect.screenRect().center();
  behaviourtest::SendPointer(runner(), Kind::kPress, centre);
  behaviourtest::SendPointer(runner(), Kind::kRelease, centre);
  EXPECT_EQ(menuAnimator->currentState(), kPop);
  runner().RunFor(0.4);
  EXPECT_EQ(menuAnimator->currentState(), kDefault);
  behaviourtest::SendPointer(runner(), Kind::kPress, centre);
  EXPECT_EQ(menuAnimator->currentState(), kPress);
}

}  // namespace
