/*
 * Drives the shop's cat carousel through its row position, touch state and queued input, and
 * checks where the row comes to rest and what the page then shows. Cats stand 400 units apart, so
 * cat i is in the spotlight when the row is at x = -400 * i. A test starts the managers, opens the
 * cat page, stages a release, drag or step, and waits for the shop to clear isScreenTouched, which
 * marks the row as settled. Changes to templates and preferences come before start-up, because the
 * roster and the figures are built from them then.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/services/player_prefs.h"
#include "platform/ui/event_system.h"
#include "support/game_fixture.h"
#include "support/shop_scene.h"
#include "support/sound_log.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;
using UnlockType = Bonkling::UNLOCKTYPE;

class Carousel : public testsupport::GameFixture {
 protected:
  // Must stay ahead of the three references below, which bind to objects it points to. Five cats
  // put the last slot at x = -1600.
  testsupport::ShopScene built = testsupport::BuildShopScene(scene(), {"a", "b", "c", "d", "e"});
  ShopManager& shop = *built.shop;
  CatManager& cats = *built.catManager;
  GameManager& gm = *built.gameManager;

  Carousel() {
    engine::EventSystem::Install(scene());
    content::BuildAudioManager(scene(), testsupport::TestAudioContent(), {.withSounds = false});
  }

  // The start-up initialises the roster and the shop; then the cat page opens.
  void StartAndOpen() {
    // One second is enough for start-up to reach the main menu. The ASSERT leaves only this helper
    // when it fails, so the calling test would still go on to its next line.
    runner().RunFor(1.0);
    ASSERT_EQ(gm.currentScene, "MAINMENU");
    shop.OpenShopMenu(0);
    runner().Step();
  }
  float RowX() const { return shop.lineUpParent->localPosition().x; }
  void PutRowAt(float x) { shop.lineUpParent->SetLocalPosition({x, shop.inlineY, shop.inlineZ}); }
  // A lifted finger whose gesture travelled `fractionOfWidth` of the screen (negative: left).
  void ReleaseAt(float x, float fractionOfWidth) {
    PutRowAt(x);
    const float width = static_cast<float>(engine::Screen::width());
    // The gesture starts in the middle of the screen and runs purely sideways. On a screen 720
    // wide, a fraction of -0.5 goes from x = 360 to x = 0.
    shop.firstTouchPosition = {width / 2.f, 100.f};
    shop.lastTouchPosition = {width / 2.f + fractionOfWidth * width, 100.f};
    // The flag up with canSwipe down is the state just after a finger has lifted. The shop lowers
    // the flag itself once the row is on its slot, and Settle waits for that.
    shop.isScreenTouched = true;
    shop.canSwipe = false;
  }
  // Returns false after five seconds, so a row that never comes to rest fails the caller's
  // ASSERT_TRUE instead of hanging the test.
  bool Settle() { return runner().RunUntil([&] { return !shop.isScreenTouched; }, 5.0); }
  engine::Vector3 Scale(int i) { return shop.shopCat.at(static_cast<std::size_t>(i))->transform().localScale(); }
  // The swipe area's centre in screen points.
  engine::Vector2 SwipeAreaCentre() {
    return {static_cast<float>(engine::Screen::width()) / 2.f,
            static_cast<float>(engine::Screen::height()) / 2.f + 150.f};
  }
};

TEST_F(Carousel, TheRowStandsInOrderAndOpensOnTheFirstCatAtFullSpotlightSize) {
  StartAndOpen();
  ASSERT_EQ(shop.totalCats, 5);
  for (int i = 0; i < 5; ++i) {
    const Bonkling& figure = *shop.shopCat[static_cast<std::size_t>(i)];
    EXPECT_EQ(figure.id, cats.allBonklingsDummy[static_cast<std::size_t>(i)]->id);
    // Cat 3, for example, stands at x = 1200 within the row, so moving the row to -1200 brings it
    // to the middle.
    EXPECT_EQ(figure.transform().localPosition(), engine::Vector3(400.f * static_cast<float>(i), 0.f, -250.f));
    EXPECT_EQ(figure.gameObject().layer, ShopManager::kShopLayer);
    EXPECT_NE(&figure, cats.allBonklingsDummy[static_cast<std::size_t>(i)].get()) << "a figure is a copy";
  }
  EXPECT_EQ(shop.spotlightScale, engine::Vector3(300.f));
  EXPECT_EQ(Scale(0), shop.spotlightScale);
  EXPECT_EQ(Scale(1), engine::Vector3(100.f));
  EXPECT_EQ(gm.currentScene, "SKINSHOP");
  EXPECT_FALSE(gm.mainMenuCanvas->enabled()) << "the shop's page stands in front";

  // Viewing cat 3, closing and opening again shows cat 0 at once.
  ReleaseAt(-1210.f, -0.05f);
  // The short swipe gives back the 10 units past the slot, so the row goes from -1210 to -1200,
  // which is cat 3.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(shop.currentCatIndex, 3);
  shop.OnCloseShopMenuButton();
  // Closing takes time, so the scene name and the page are checked only after 0.6 seconds.
  runner().RunFor(0.6);
  EXPECT_EQ(gm.currentScene, "MAINMENU");
  EXPECT_FALSE(shop.skinPageUI->activeSelf());
  shop.OpenShopMenu(0);
  // No frame is stepped after OpenShopMenu, so the call itself has to reset the index, the row,
  // the spotlight and the scale.
  EXPECT_EQ(shop.currentCatIndex, 0);
  EXPECT_EQ(RowX(), 0.f);
  EXPECT_EQ(shop.spotlightCat.get(), shop.shopCat[0].get());
  EXPECT_EQ(Scale(0), shop.spotlightScale);
}

// One release: where the row is let go, how far the gesture went as a signed share of the screen
// width, and the slot and cat it must end on. settlesAt is -400 times cat in every row of the
// table.
struct ReleaseCase {
  const char* name;
  float x;
  float fractionOfWidth;
  float settlesAt;
  int cat;
};

class Release : public Carousel, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(Release, SettlesOnTheRightCatWithinTheRowWithTheScrollSound) {
  StartAndOpen();
  testsupport::SoundLog log;
  // Sounds made while the page opened are collected and thrown away, so the log compared below
  // holds only those of the release.
  log.Collect();
  log.Clear();
  ReleaseAt(GetParam().x, GetParam().fractionOfWidth);
  ASSERT_TRUE(Settle());
  log.Collect();
  EXPECT_EQ(log.Fields(), std::vector<std::string>{"skinScrollSFX"}) << "once, as it settles";
  EXPECT_EQ(RowX(), GetParam().settlesAt);
  EXPECT_EQ(shop.currentCatIndex, GetParam().cat);
  EXPECT_EQ(shop.spotlightCat->id, cats.allBonklingsDummy[static_cast<std::size_t>(GetParam().cat)]->id);
  EXPECT_EQ(shop.bonklingNameText->text, shop.spotlightCat->catName);
}

// A short swipe drops the fraction of a slot: -350 is 0.875 slots and goes back to cat 0, although
// slot 1 is closer. A long left swipe adds one to that whole number, so -450 is 1.125, becomes 1,
// and ends on 2. A long right swipe rests on the whole number itself, so -770 is 1.925 and ends on
// 1. The ends hold: -1630 would lead to cat 5 but stays on 4.
INSTANTIATE_TEST_SUITE_P(
    Row, Release,
    ::testing::Values(ReleaseCase{"LongLeftSwipeGoesOnToTheNextCat", -450.f, -0.5f, -800.f, 2},
                      ReleaseCase{"ShortLeftSwipeReturnsToTheNearerSlotTowardZero", -450.f, -0.05f, -400.f, 1},
                      ReleaseCase{"ShortSwipeBeforeTheFirstSlotReturnsToTheFirstCat", -350.f, -0.05f, 0.f, 0},
                      ReleaseCase{"LongRightSwipeOnTheFirstCatStaysOnIt", 40.f, 0.5f, 0.f, 0},
                      ReleaseCase{"LongLeftSwipeOnTheLastCatStaysOnIt", -1630.f, -0.5f, -1600.f, 4},
                      ReleaseCase{"LongRightSwipeGoesBackOneCat", -770.f, 0.4f, -400.f, 1}),
    testsupport::CaseName());

TEST_F(Carousel, OnASlowMachineAReleaseStillSettlesAndTheSpotlightFollows) {
  StartAndOpen();
  // Frames of a tenth of a second carry the row all the way to its slot in one step.
  for (const auto& [from, fraction, lands, cat] :
       {std::tuple{-2.f, -0.5f, -400.f, 1}, std::tuple{-402.f, -0.5f, -800.f, 2},
        std::tuple{-830.f, -0.05f, -800.f, 2}}) {
    ReleaseAt(from, fraction);
    // Five frames are the limit, so a row that jumps back and forth over its slot on long frames
    // fails the next check instead of looping for ever.
    for (int frame = 0; frame < 5 && shop.isScreenTouched; ++frame) runner().StepWith(0.1);
    EXPECT_FALSE(shop.isScreenTouched) << "from " << from;
    EXPECT_EQ(RowX(), lands);
    EXPECT_EQ(shop.currentCatIndex, cat);
    EXPECT_EQ(shop.bonklingNameText->text, shop.spotlightCat->catName);
  }
  shop.StepCarousel(+1);
  // The loop above ended on cat 2. A quarter-second frame is longer still, and one step must
  // nevertheless end on cat 3 and not run past it.
  for (int frame = 0; frame < 5 && shop.isScreenTouched; ++frame) runner().StepWith(0.25);
  EXPECT_EQ(shop.currentCatIndex, 3) << "one key press, one cat";
}

TEST_F(Carousel, NeitherATapOnASlotNorAReleaseSettledUnderAHeldFingerPlaysTheScrollSound) {
  StartAndOpen();
  testsupport::SoundLog log;
  log.Collect();
  log.Clear();
  ReleaseAt(-400.f, -0.01f);  // right on cat 1's slot: nothing to settle
  runner().RunFor(0.5);
  EXPECT_TRUE(shop.isScreenTouched) << "left unsettled";
  // A finger back on the swipe area, not yet touching: the release settles there, silently.
  ReleaseAt(-450.f, -0.5f);
  shop.canSwipe = true;
  // The target follows the same rule as for a free release, so -450 with a long left swipe still
  // ends on cat 2. The held finger changes only the sound.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(RowX(), -800.f);
  log.Collect();
  EXPECT_TRUE(log.Fields().empty());
}

TEST_F(Carousel, AFingerDragsTheRowSlowlyAndTheNextCatGrowsUntilTheReleaseSettles) {
  StartAndOpen();
  engine::Vector2 finger = SwipeAreaCentre();
  engine::Input::QueuePointer({engine::PointerEvent::Kind::kPress, 0, finger});
  runner().Step();
  EXPECT_TRUE(shop.canSwipe);
  // Ninety moves of 4 pixels take the finger 360 pixels to the left, while the row covers only 80
  // to 170 units. The row travels at its own speed in the finger's direction and does not follow
  // it pixel for pixel.
  for (int frame = 0; frame < 90; ++frame) {  // one and a half seconds to the left
    finger.x -= 4.f;
    engine::Input::QueuePointer({engine::PointerEvent::Kind::kMove, 0, finger});
    runner().Step();
  }
  EXPECT_LT(RowX(), -80.f) << "about moveBy a second";
  EXPECT_GT(RowX(), -170.f);
  EXPECT_GT(Scale(1).x, 100.f) << "the next cat grows while the row moves";
  EXPECT_LT(Scale(0).x, 300.f);

  engine::Input::QueuePointer({engine::PointerEvent::Kind::kRelease, 0, finger});
  runner().Step();
  EXPECT_FALSE(shop.canSwipe);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(RowX(), -400.f) << "360 pixels of a 720 screen is a long swipe";
  EXPECT_EQ(shop.currentCatIndex, 1);
  // The figure keeps growing after the row has settled, so its size is read a second later and
  // with a small tolerance.
  runner().RunFor(1.0);
  EXPECT_NEAR(Scale(1).x, 300.f, 0.5f) << "the new spotlight cat grows to full size";
}

TEST_F(Carousel, ATurnInTheDragReAimsTheNeighboursAtTheCatItStartedOn) {
  StartAndOpen();
  ReleaseAt(-800.f, 0.f);  // cat 2, settled
  // A release exactly on a slot is never settled by the shop, so the flag and the index are set by
  // hand to give the state of a row resting on cat 2.
  shop.isScreenTouched = false;
  shop.currentCatIndex = 2;
  engine::Vector2 finger = SwipeAreaCentre();
  engine::Input::QueuePointer({engine::PointerEvent::Kind::kPress, 0, finger});
  runner().Step();
  EXPECT_EQ(shop.leftCatIndex, 1);
  EXPECT_EQ(shop.rightCatIndex, 3);
  for (int frame = 0; frame < 10; ++frame) {
    finger.x -= 5.f;
    engine::Input::QueuePointer({engine::PointerEvent::Kind::kMove, 0, finger});
    runner().Step();
  }
  EXPECT_EQ(shop.dragDirection, ShopManager::DIRECTION::LEFT);
  EXPECT_EQ(shop.middleCatIndex, 2) << "no turn yet";
  // The finger is still 45 pixels left of where it pressed, yet this one move back counts as a
  // turn. The direction comes from the latest movement, not from the whole distance travelled.
  finger.x += 5.f;
  engine::Input::QueuePointer({engine::PointerEvent::Kind::kMove, 0, finger});
  runner().Step();
  EXPECT_EQ(shop.dragDirection, ShopManager::DIRECTION::RIGHT);
  EXPECT_EQ(shop.leftCatIndex, 2) << "the cat the drag began on comes back and grows";
  EXPECT_EQ(shop.rightCatIndex, 3);
  // The row had moved left of -800 and so lay between cats 2 and 3. On the way back those two are
  // the neighbours, and the middle index is -1 because no cat holds that place.
  EXPECT_EQ(shop.middleCatIndex, -1);
}

TEST_F(Carousel, ArrowKeyAndWheelStepsMoveOneCatAndStopAtTheEnds) {
  StartAndOpen();
  engine::Input::QueueKey("Right", true);
  runner().Step();
  // The key goes up before the row has settled, so the test covers one press and expects exactly
  // one cat.
  engine::Input::QueueKey("Right", false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(shop.currentCatIndex, 1);
  EXPECT_EQ(RowX(), -400.f);
  engine::Input::QueueScroll({0.f, -1.f});
  runner().Step();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(shop.currentCatIndex, 2) << "the wheel turned towards the player goes on";
  shop.StepCarousel(-1);
  ASSERT_TRUE(Settle());
  shop.StepCarousel(-1);
  ASSERT_TRUE(Settle());
  // The steps back go from cat 2 to 1, to 0, and then ask for a cat before the first. A step
  // refused at an end must still clear isScreenTouched, or Settle would time out.
  shop.StepCarousel(-1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(shop.currentCatIndex, 0);
  EXPECT_EQ(RowX(), 0.f);
  // Six steps from cat 0 give 1, 2, 3, 4, 4, 4, so the last two press against the end of the row.
  for (int i = 0; i < 6; ++i) {
    shop.StepCarousel(+1);
    ASSERT_TRUE(Settle());
  }
  EXPECT_EQ(shop.currentCatIndex, 4);
  EXPECT_EQ(RowX(), -1600.f);
}

TEST_F(Carousel, ASpinIgnoresTheFingerAndEndsInTheStandingPose) {
  StartAndOpen();
  shop.canRotate = true;
  // Swiping is switched on and a finger pressed on purpose, so that only the running spin can be
  // what keeps isDragging false.
  shop.canSwipe = true;
  engine::Input::QueuePointer({engine::PointerEvent::Kind::kPress, 0, SwipeAreaCentre()});
  runner().RunFor(0.5);
  EXPECT_FALSE(shop.isDragging) << "the finger is not followed during a spin";
  EXPECT_NE(shop.spotlightCat->transform().localEulerAngles().y, 155.f);
  // By now 1.1 seconds have run. The spin must have ended by itself, cleared canRotate and put the
  // cat back at its standing angle of 155 degrees.
  runner().RunFor(0.6);
  EXPECT_FALSE(shop.canRotate);
  EXPECT_NEAR(shop.spotlightCat->transform().localEulerAngles().y, 155.f, 1e-3f);
}

// One state of cat 1 and the buttons expected for it. The booleans from coin to single each stand
// for one button, and bar stands for the progress bar, which can show together with a button.
struct ButtonCase {
  const char* name;
  UnlockType type;
  int owned;
  int progress, target;
  std::string itemPrice;  // for an item cat
  bool coin, locked, equip, pack, single;
  bool bar;
};

class Buttons : public Carousel, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(Buttons, FollowTheSpotlightCatsUnlockTypeAndOwnership) {
  const ButtonCase& c = GetParam();
  // The template is changed before StartAndOpen, since the roster copy and the figure take their
  // values from it at start-up.
  Bonkling& t = *built.templates[1];
  t.unlockType = c.type;
  t.owned = c.owned;
  t.currentProgress = c.progress;
  t.maxProgress = c.target;
  t.cost = 300;
  if (c.type == UnlockType::IAP) t.iapID = "com.tarnwick.starpack";
  // The price text decides whether a locked item cat gets a button: with an empty text the table
  // expects none, with "1 AD" it expects the pack button.
  for (IAPItem& item : shop.IAPItems)
    if (item.id == "com.tarnwick.starpack") item.SetCostRealMoneyString(c.itemPrice);
  // The saved entry has the form id, progress, owned, closed by a bar. It repeats the template's
  // values so that loading the save does not undo the case.
  engine::PlayerPrefs::SetString("cats", "b," + std::to_string(c.progress) + "," + std::to_string(c.owned) + "|");
  StartAndOpen();
  ReleaseAt(-410.f, 0.f);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(shop.currentCatIndex, 1);

  EXPECT_EQ(shop.unlockWithCoinButton->gameObject().activeSelf(), c.coin);
  EXPECT_EQ(shop.lockedButton->gameObject().activeSelf(), c.locked);
  EXPECT_EQ(shop.equipThisButton->gameObject().activeSelf(), c.equip);
  EXPECT_EQ(shop.unlockWithPackButton->gameObject().activeSelf(), c.pack);
  EXPECT_EQ(shop.unlockWithIAPButton->gameObject().activeSelf(), c.single);
  EXPECT_EQ(shop.progressBarGO->activeSelf(), c.bar);
  if (c.coin) {
    EXPECT_EQ(shop.unlockWithCoinCostText->text, "300");
  }
  if (c.bar) {
    // With 3 of 10 the bar is filled to 0.3 and the text reads "3 / 10".
    EXPECT_FLOAT_EQ(shop.unlockProgressBar->fillAmount,
                    static_cast<float>(c.progress) / static_cast<float>(c.target));
    EXPECT_EQ(shop.unlockProgressText->text, std::to_string(c.progress) + " / " + std::to_string(c.target));
  }
}

// ATargetReachedEquips keeps owned at 0, so 10 of 10 is enough by itself to offer the equip
// button, and the bar stays visible. No row expects the single-item button.
INSTANTIATE_TEST_SUITE_P(
    States, Buttons,
    ::testing::Values(
        ButtonCase{"OwnedEquips", UnlockType::COIN, 1, 0, 0, "", false, false, true, false, false, false},
        ButtonCase{"LockedCoinCatIsForSale", UnlockType::COIN, 0, 0, 0, "", true, false, false, false, false, false},
        ButtonCase{"LockedItemCatWithoutAPriceShowsNoButton", UnlockType::IAP, 0, 0, 1, "", false, false, false,
                   false, false, false},
        ButtonCase{"LockedItemCatWithAPriceOffersThePack", UnlockType::IAP, 0, 0, 1, "1 AD", false, false, false,
                   true, false, false},
        ButtonCase{"PlaysBelowTheTargetShowTheBarAndTheLock", UnlockType::PLAY, 0, 3, 10, "", false, true, false,
                   false, false, true},
        ButtonCase{"ATargetReachedEquips", UnlockType::WIN, 0, 10, 10, "", false, false, true, false, false, true}),
    testsupport::CaseName());

TEST_F(Carousel, ALockedCatOfNoUnlockTypeKeepsTheButtonsOfTheCatBeforeIt) {
  built.templates[0]->owned = 1;
  built.templates[0]->unlockType = UnlockType::NONE;
  built.templates[1]->unlockType = UnlockType::NONE;
  StartAndOpen();
  // The owned cat 0 leaves the equip button showing. Cat 1 then matches no unlock type and the
  // buttons are not touched, so that button must still be there after the move.
  ASSERT_TRUE(shop.equipThisButton->gameObject().activeSelf());
  ReleaseAt(-410.f, 0.f);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(shop.currentCatIndex, 1);
  EXPECT_TRUE(shop.equipThisButton->gameObject().activeSelf());
  EXPECT_FALSE(shop.progressBarGO->activeSelf());
}

TEST_F(Carousel, AnAlertedCatIsBadgedAndLeavesTheAlertListWhenTheShopCloses) {
  engine::PlayerPrefs::SetString("alert", "b|");
  StartAndOpen();
  EXPECT_FALSE(shop.newSkinGO->activeSelf());
  EXPECT_FALSE(cats.alertGO->activeSelf()) << "the menu's badge is hidden while the shop is open";
  ReleaseAt(-410.f, 0.f);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(shop.newSkinGO->activeSelf());
  // Closing empties the whole alert list and saves it, so the cat is not alerted again from the
  // saved list.
  shop.CloseSelectedShopMenu(0);
  EXPECT_TRUE(cats.alertCatId.empty());
  EXPECT_EQ(engine::PlayerPrefs::GetString("alert"), "");
  EXPECT_FALSE(cats.alertGO->activeSelf());
  EXPECT_FALSE(shop.canSwipe);
  EXPECT_FALSE(shop.shopCanvas->enabled());
}

TEST_F(Carousel, OpeningThePageTintsOwnedAndLockedFigures) {
  built.templates[2]->owned = 1;
  // StartAndOpen is not used here because it would open the page before the renderers exist, and
  // it is the opening that applies the tint.
  runner().RunFor(1.0);
  for (auto& figure : shop.shopCat)  // a model to tint, as every drawn cat has
    figure->modelRendererRef.push_back(&figure->gameObject().AddComponent<engine::MeshRenderer>());
  shop.OpenShopMenu(0);
  auto tint = [&](int i) {
    // The tint is read from the renderer's property block, the per-renderer override, and not from
    // a material.
    engine::MaterialPropertyBlock block;
    shop.shopCat.at(static_cast<std::size_t>(i))->modelRendererRef.at(0)->GetPropertyBlock(block);
    return block.GetColor("_Color");
  };
  EXPECT_EQ(tint(2), cats.activeCatMatColor);
  EXPECT_EQ(tint(1), cats.disableCatMatColor);
}

}  // namespace
