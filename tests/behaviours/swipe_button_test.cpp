// The shop's swipe area: the finger held on it lets the carousel follow, lifting it or
// leaving the area lets the row settle.
#include <gtest/gtest.h>

#include "behaviours/swipe_button.h"
#include "behaviours/touch_area.h"
#include "collection/shop_manager.h"
#include "support/game_fixture.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;

// Checks how pointer events on the swipe area change the shop manager's swipe flag, first by
// calling the handlers directly and then by sending events through the event system. The fixture
// puts a manager and a swipe button in the scene without handing one to the other, and the tests
// read the result from the manager alone.
enum class SwipePointer { kDown, kUp, kExit };

struct SwipeCase {
  const char* name;
  bool canSwipeBefore;
  SwipePointer event;
  bool canSwipeAfter;
};

class SwipeButtonTest : public testsupport::GameFixture,
                        public ::testing::WithParamInterface<SwipeCase> {
 protected:
  SwipeButtonTest() {
    shop = &scene().CreateGameObject("ShopManager").AddComponent<ShopManager>();
    // The flag is still written and read through the manager's methods while the component is off.
    shop->SetEnabled(false);
    swipe = &scene().CreateGameObject("SwipeArea").AddComponent<SwipeButton>();
  }
  ShopManager* shop = nullptr;
  SwipeButton* swipe = nullptr;
};

TEST_P(SwipeButtonTest, SetsTheShopsSwipeFlag) {
  const SwipeCase& c = GetParam();
  // Starting from a chosen flag separates setting from toggling: a press on an already true flag
  // must leave it true.
  shop->SetCanSwipe(c.canSwipeBefore);
  engine::PointerEventData data;
  switch (c.event) {
    case SwipePointer::kDown: swipe->OnPointerDown(data); break;
    case SwipePointer::kUp: swipe->OnPointerUp(data); break;
    case SwipePointer::kExit: swipe->OnPointerExit(data); break;
  }
  EXPECT_EQ(shop->GetCanSwipe(), c.canSwipeAfter);
}

INSTANTIATE_TEST_SUITE_P(Pointers, SwipeButtonTest,
                         ::testing::Values(SwipeCase{"PressAllowsSwiping", false, SwipePointer::kDown, true},
                                           SwipeCase{"PressKeepsSwiping", true, SwipePointer::kDown, true},
                                           SwipeCase{"LiftingStopsSwiping", true, SwipePointer::kUp, false},
                                           SwipeCase{"LeavingStopsSwiping", true, SwipePointer::kExit, false},
                                           SwipeCase{"LeavingWhileNotSwiping", false, SwipePointer::kExit, false}),
                         testsupport::CaseName());

// Through the interface's event system: a finger that slides in from outside does not swipe;
// one pressed on the area does, until it slides out.
TEST_F(SwipeButtonTest, OnlyAFingerPressedOnTheAreaSwipes) {
  // The fixture's own button has no rectangle or image, so a second one is made here that the
  // pointer can hit.
  engine::RectTransform& rect = behaviourtest::TouchArea(scene(), "Area", {400.f, 300.f});
  rect.gameObject().AddComponent<SwipeButton>();
  runner().Step();
  const engine::Vector2 inside = rect.screenRect().center();
  // Half the area's height is 150, so 500 up from the centre is well clear of it.
  const engine::Vector2 outside = inside + engine::Vector2(0.f, 500.f);
  using Kind = engine::PointerEvent::Kind;
  // Each send also steps the frame that delivers the event, so the flag can be checked right after
  // it.
  auto send = [&](Kind kind, engine::Vector2 at) { behaviourtest::SendPointer(runner(), kind, at); };

  send(Kind::kPress, outside);
  send(Kind::kMove, inside);
  EXPECT_FALSE(shop->GetCanSwipe()) << "sliding in is not a press";
  // Ends the first touch, so that the next press counts as a new one.
  send(Kind::kRelease, inside);

  send(Kind::kPress, inside);
  EXPECT_TRUE(shop->GetCanSwipe());
  send(Kind::kMove, outside);
  EXPECT_FALSE(shop->GetCanSwipe()) << "sliding out lets the row settle";
  send(Kind::kRelease, outside);
  EXPECT_FALSE(shop->GetCanSwipe());
}

}  // namespace
