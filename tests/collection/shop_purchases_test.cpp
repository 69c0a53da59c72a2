/*
 * Checks what buying, equipping, restoring and watching adverts do to coins, ownership, alerts,
 * saved preferences and the shop's pages. Ownership lives on the roster copies and is mirrored on
 * the shop's figures, so the tests look at both through Copy and Figure. Without an advert channel
 * BuyIAP grants the item at once; with the fake SDK installed, a test answers the video request
 * itself through the last stored handler. Whether the cat page is open decides if a newly owned
 * cat raises an alert.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdk/native_sdk.h"
#include "sdk/ad_state.h"
#include "sdk/fake_native_sdk.h"
#include "platform/services/player_prefs.h"
#include "support/game_fixture.h"
#include "support/shop_scene.h"
#include "support/sound_log.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;
using UnlockType = Bonkling::UNLOCKTYPE;

// Cats a (owned), b and c of the star pack, d a coin cat of 300.
class Purchases : public testsupport::GameFixture {
 protected:
  // The fractional 2.9 is there for the coin pack test, which expects only the whole part, 2
  // coins, to be paid.
  testsupport::ShopScene built = testsupport::BuildShopScene(scene(), {"a", "b", "c", "d"}, 2.9f);
  ShopManager& shop = *built.shop;
  CatManager& cats = *built.catManager;
  GameManager& gm = *built.gameManager;

  Purchases() {
    content::BuildAudioManager(scene(), testsupport::TestAudioContent(), {.withSounds = false});
    // Ownership, unlock types and prices are set on the templates before the second of start-up,
    // in which the roster and the figures are copied from them.
    built.templates[0]->owned = 1;
    for (int i : {1, 2}) {
      built.templates[static_cast<std::size_t>(i)]->unlockType = UnlockType::IAP;
      built.templates[static_cast<std::size_t>(i)]->iapID = "com.tarnwick.starpack";
    }
    built.templates[3]->cost = 300;
    runner().RunFor(1.0);  // start-up
  }
  // The fake records its calls in native_, so it is uninstalled here, before the members are
  // destroyed.
  ~Purchases() override { engine::NativeSdk::Install(nullptr); }

  Bonkling& Copy(std::size_t i) { return *cats.allBonklingsDummy.at(i); }
  Bonkling& Figure(std::size_t i) { return *shop.shopCat.at(i); }
  void ShowCat(int i) {
    // The row is put 10 units past the slot, since a row exactly on a slot would never settle. For
    // cat 3 that is -1210, and with a gesture of no length it returns to -1200.
    shop.lineUpParent->SetLocalPosition({-400.f * static_cast<float>(i) - 10.f, shop.inlineY, shop.inlineZ});
    shop.firstTouchPosition = shop.lastTouchPosition = {10.f, 10.f};
    shop.isScreenTouched = true;
    runner().RunUntil([&] { return !shop.isScreenTouched; }, 3.0);
    // On failure this leaves only ShowCat, not the test that called it.
    ASSERT_EQ(shop.currentCatIndex, i);
  }
  // An advert side that answers only when told to.
  testsupport::FakeNativeSdk::Shared& InstallAdverts() {
    native_.channel = 1;
    engine::NativeSdk::Install(std::make_unique<testsupport::FakeNativeSdk>(native_));
    return native_;
  }
  testsupport::SoundLog log;
  // Counts the videos asked for, not those shown or rewarded, which is how the tests see that a
  // press was ignored.
  int VideoRequests() const {
    return static_cast<int>(std::count(native_.calls.begin(), native_.calls.end(), "showVideo"));
  }

 private:
  testsupport::FakeNativeSdk::Shared native_;
};

TEST_F(Purchases, ACoinCatCostsExactlyItsPriceAndSpins) {
  // The balance equals the price, the edge at which the purchase must still go through and leave
  // 0.
  gm.coin = 300;
  shop.OpenShopMenu(0);
  ShowCat(3);
  log.Collect();
  log.Clear();
  shop.UnlockThisCatWithCoin();
  log.Collect();
  EXPECT_EQ(log.Fields(), std::vector<std::string>{"buyCatSFX"});
  EXPECT_EQ(gm.coin, 0);
  EXPECT_EQ(Copy(3).owned, 1);
  EXPECT_EQ(Figure(3).owned, 1);
  EXPECT_TRUE(shop.canRotate);
  EXPECT_TRUE(shop.equipThisButton->gameObject().activeSelf());
  EXPECT_FALSE(shop.unlockWithCoinButton->gameObject().activeSelf());
  // Each entry is id, progress, owned. The purchase is saved at once, and d is the only entry that
  // differs from the start state.
  EXPECT_EQ(engine::PlayerPrefs::GetString("cats"), "a,0,1|b,0,0|c,0,0|d,0,1|");
  EXPECT_TRUE(cats.alertCatId.empty()) << "a cat bought on the page raises no alert";
}

TEST_F(Purchases, OneCoinShortOpensTheCoinPageAndTakesNothing) {
  gm.coin = 299;
  shop.OpenShopMenu(0);
  ShowCat(3);
  log.Collect();
  log.Clear();
  shop.UnlockThisCatWithCoin();
  log.Collect();
  // The button sound, then the coin page's first offer popping in.
  const std::vector<std::string> sounds = log.Fields();
  ASSERT_EQ(sounds.size(), 2u);
  // The button sound has two variants and either may be played, so both names are accepted.
  EXPECT_TRUE(sounds[0] == "buttonSFX[0]" || sounds[0] == "buttonSFX[1]") << sounds[0];
  EXPECT_EQ(sounds[1], "uiPopSFX");
  EXPECT_EQ(gm.coin, 299);
  EXPECT_EQ(Copy(3).owned, 0);
  EXPECT_FALSE(shop.canRotate);
  EXPECT_TRUE(shop.coinPageUI->activeSelf());
  EXPECT_EQ(gm.currentScene, "COINSHOP");
  // Page 1 is the coin page. Closing it returns to the page it was opened over, so the scene
  // becomes SKINSHOP here, whereas a coin page opened from the menu goes back to MAINMENU.
  shop.CloseSelectedShopMenu(1);
  EXPECT_EQ(gm.currentScene, "SKINSHOP") << "back on the cat page underneath";
  EXPECT_FALSE(shop.coinPageUI->activeSelf());
}

TEST_F(Purchases, EquippingPutsTheCatOnTheStageAndRemembersIt) {
  shop.OpenShopMenu(0);
  // Ownership is written straight to the roster copy without a purchase, so UpdateShopCat is
  // called before the cat is shown and equipped.
  Copy(2).owned = 1;
  shop.UpdateShopCat();
  ShowCat(2);
  shop.UseThisCat();
  EXPECT_EQ(cats.GetMainMenuCat()->id, "c");
  EXPECT_EQ(engine::PlayerPrefs::GetString("lastcat"), "c");
  runner().RunFor(0.6);
  EXPECT_EQ(gm.currentScene, "MAINMENU");
}

TEST_F(Purchases, APackBoughtWithThePageClosedAlertsItsCats) {
  // The coin page is open but the cat page is not, so the player cannot see the new cats and both
  // are put on the alert list.
  shop.OpenShopMenu(1);
  shop.BuyIAP("com.tarnwick.starpack");  // no advert channel: granted at once
  EXPECT_EQ(Copy(1).owned, 1);
  EXPECT_EQ(Copy(2).owned, 1);
  EXPECT_EQ(cats.alertCatId, (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(cats.alertGO->activeSelf());
  EXPECT_EQ(gm.noIntAds, 1);
  EXPECT_FALSE(shop.starPackContainer->activeSelf()) << "the pack's offers go";
  EXPECT_EQ(engine::PlayerPrefs::GetString("iapinventory"), "com.tarnwick.starpack|");
  EXPECT_EQ(engine::PlayerPrefs::GetString("cats"), "a,0,1|b,0,1|c,0,1|d,0,0|");
}

TEST_F(Purchases, APackBoughtOnTheCatPageShowsItsFiguresOwnedAtOnce) {
  shop.OpenShopMenu(0);
  ShowCat(1);
  shop.UnlockThisCatWithPack("");
  EXPECT_TRUE(cats.alertCatId.empty());
  EXPECT_EQ(Figure(1).owned, 1);
  EXPECT_EQ(Figure(2).owned, 1);
  EXPECT_EQ(Figure(3).owned, 0);
  // The button changes without the row moving, so the purchase itself has to refresh the spotlight
  // cat's buttons.
  EXPECT_TRUE(shop.equipThisButton->gameObject().activeSelf());
}

TEST_F(Purchases, AllAccessWithThePageClosedAlertsEveryCatAndHidesEveryOffer) {
  // No page has been opened at all, which counts as the cat page being closed. Alerts go to the
  // whole roster without a look at who was owned before.
  shop.BuyIAP("com.tarnwick.allaccess");
  EXPECT_EQ(cats.alertCatId, (std::vector<std::string>{"a", "b", "c", "d"})) << "the owned cat a too";
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Copy(i).owned, 1);
  EXPECT_EQ(gm.allAccess, 1);
  EXPECT_EQ(gm.noIntAds, 1);
  for (const ShopManager::IAPUIObj& offer : shop.adsAndPacksUI) EXPECT_FALSE(offer.obj->activeSelf());
}

TEST_F(Purchases, AllAccessOnTheCatPageRefreshesTheSpotlight) {
  shop.OpenShopMenu(0);
  ShowCat(3);
  ASSERT_TRUE(shop.unlockWithCoinButton->gameObject().activeSelf());
  shop.BuyIAP("com.tarnwick.allaccess");
  EXPECT_TRUE(cats.alertCatId.empty());
  EXPECT_TRUE(shop.equipThisButton->gameObject().activeSelf());
  EXPECT_FALSE(shop.unlockWithCoinButton->gameObject().activeSelf());
}

TEST_F(Purchases, ACoinPackPaysItsTruncatedAmountAfterOneAndAFifteenthSeconds) {
  const int before = gm.coin;
  shop.BuyIAP("com.tarnwick.coinst1");
  EXPECT_EQ(engine::PlayerPrefs::GetString("iapinventory"), "") << "written, and empty";
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("iapinventory"));
  // The payment is checked around its delay: after 0.55 s the animation is showing, after 1.10 s
  // nothing is paid yet, and after 1.60 s the coins are in and the animation is gone.
  runner().RunFor(0.55);
  EXPECT_TRUE(shop.watchAdEarnCoinAnimObj->activeSelf());
  runner().RunFor(0.55);
  EXPECT_EQ(gm.coin, before) << "not before 1.15 s";
  runner().RunFor(0.5);  // the count-up
  EXPECT_EQ(gm.coin, before + 2);
  EXPECT_FALSE(shop.watchAdEarnCoinAnimObj->activeSelf());
}

TEST_F(Purchases, TheInventoryHoldsOnlyThisRunsItems) {
  shop.BuyIAP("com.tarnwick.starpack");
  shop.BuyIAP("com.tarnwick.starpack");
  // A repeated purchase is listed twice; duplicates are not merged.
  EXPECT_EQ(engine::PlayerPrefs::GetString("iapinventory"), "com.tarnwick.starpack|com.tarnwick.starpack|");
  shop.purchasedIAPId.clear();  // the next run starts with none
  // The preference is written anew from purchasedIAPId and not added to, so the two earlier
  // entries disappear once the list has been cleared.
  shop.BuyIAP("r");
  EXPECT_EQ(engine::PlayerPrefs::GetString("iapinventory"), "r|");
}

TEST_F(Purchases, AnUnknownItemStillPlaysTheVideoAndGrantsNothing) {
  auto& adverts = InstallAdverts();
  shop.BuyIAP("com.tarnwick.nothing");
  ASSERT_EQ(VideoRequests(), 1);
  adverts.handlers.back()(static_cast<int>(AdState::SUCC));
  runner().Step();
  // The missing key shows that an unknown item does not even cause the inventory to be written.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("iapinventory"));
  EXPECT_TRUE(shop.purchasedIAPId.empty());
}

TEST_F(Purchases, AnItemIsGrantedOnlyOnSuccessAndASecondPressWhileTheAdvertShowsAsksForNoOther) {
  auto& adverts = InstallAdverts();
  shop.BuyIAP("com.tarnwick.starpack");
  // The first request has not been answered yet, so this press is dropped. SHOW does not free the
  // way for another request, but CLOSE does, as the later press shows.
  shop.BuyIAP("com.tarnwick.starpack");
  EXPECT_EQ(VideoRequests(), 1);
  adverts.handlers.back()(static_cast<int>(AdState::SHOW));
  runner().Step();
  shop.BuyIAP("com.tarnwick.starpack");
  EXPECT_EQ(VideoRequests(), 1) << "still on screen";
  adverts.handlers.back()(static_cast<int>(AdState::CLOSE));
  runner().Step();
  EXPECT_EQ(Copy(1).owned, 0) << "closed without success: nothing";

  shop.BuyIAP("com.tarnwick.starpack");
  ASSERT_EQ(VideoRequests(), 2);
  // back() is the handler of the newest request. Answering an earlier one would not test the
  // second purchase.
  adverts.handlers.back()(static_cast<int>(AdState::SUCC));
  runner().Step();
  EXPECT_EQ(Copy(1).owned, 1);
  EXPECT_EQ(shop.purchasedIAPId.size(), 1u);
}

TEST_F(Purchases, TheWatchAdControlPaysItsCoinsOnlyAfterASuccessfulVideo) {
  auto& adverts = InstallAdverts();
  shop.watchAdCoinAmount = 25;
  const int before = gm.coin;
  shop.OnWatchAdToEarnCoin();
  adverts.handlers.back()(static_cast<int>(AdState::ERROR));
  // Two seconds outlast the delay before a payment, so an unchanged balance means that nothing is
  // on its way. The failed video must also leave the control free for the next request.
  runner().RunFor(2.0);
  EXPECT_EQ(gm.coin, before);
  shop.OnWatchAdToEarnCoin();
  adverts.handlers.back()(static_cast<int>(AdState::SUCC));
  runner().RunFor(2.0);
  EXPECT_EQ(gm.coin, before + 25);
}

TEST_F(Purchases, RestoringReappliesThisRunsItems) {
  // The list mixes a pack with two ids that grant no cat here. Those are passed over without
  // stopping the restore, and they stay in the saved inventory.
  shop.purchasedIAPId = {"com.tarnwick.starpack", "nothing", "r"};
  shop.RestoreIAPLocally();
  EXPECT_EQ(Copy(1).owned, 1);
  EXPECT_EQ(Copy(3).owned, 0);
  EXPECT_EQ(gm.noIntAds, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetString("iapinventory"), "com.tarnwick.starpack|nothing|r|");
  shop.purchasedIAPId = {"com.tarnwick.allaccess"};
  shop.RestoreIAPLocally();
  // Cat d is a coin cat outside the star pack, so only the all-access item can have made it owned.
  EXPECT_EQ(Copy(3).owned, 1);
  EXPECT_EQ(gm.allAccess, 0) << "the all-access flag is not set by a restore";
}

TEST_F(Purchases, OfferObjectsShowAndHideByKind) {
  // Kind 3 addresses every offer at once, while kind 2 touches only the offers whose iapType is 2
  // and leaves the others as they were.
  shop.ToggleIAPUIObject(3, false);
  for (const ShopManager::IAPUIObj& offer : shop.adsAndPacksUI) EXPECT_FALSE(offer.obj->activeSelf());
  shop.ToggleIAPUIObject(3, true);
  for (const ShopManager::IAPUIObj& offer : shop.adsAndPacksUI) EXPECT_TRUE(offer.obj->activeSelf());
  shop.ToggleIAPUIObject(2, false);
  for (const ShopManager::IAPUIObj& offer : shop.adsAndPacksUI)
    EXPECT_EQ(offer.obj->activeSelf(), offer.iapType != 2);
}

// One start state of the coin page, the panels it must reveal and the times of their pop sounds.
// An empty price text means that the all-access panel is not offered.
struct RevealCase {
  const char* name;
  int starCatOwned;
  std::string allAccessPrice;
  int allAccess;
  bool starPack, allAccessPanel;
  std::vector<double> pops;  // seconds after opening, one per offer shown
};

class CoinPage : public Purchases, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(CoinPage, PopsItsPanelsInAQuarterOfASecondApart) {
  const RevealCase& c = GetParam();
  // The roster copy is renamed after start-up so that the page finds the cat it checks for the
  // star pack. Its ownership then replaces the 1 set by the fixture.
  Copy(0).id = "BAL_0";  // the star pack's cat
  Copy(0).owned = c.starCatOwned;
  gm.allAccess = c.allAccess;
  for (IAPItem& item : shop.IAPItems)
    if (item.id == "com.tarnwick.allaccess") item.SetCostRealMoneyString(c.allAccessPrice);
  log.Collect();
  log.Clear();
  // Taken before the page opens, because the first panel pops during OpenShopMenu itself, at 0.0
  // seconds.
  const double opened = engine::Time::time();
  shop.OpenShopMenu(1);
  log.Collect();
  EXPECT_EQ(gm.currentScene, "COINSHOP");
  // Holds as well when the scene has no such button; if there is one, it must not be pressable
  // while the page is open.
  EXPECT_FALSE(gm.getCoinButton && gm.getCoinButton->interactable);
  EXPECT_TRUE(shop.watchAdEarnCoinContainer->activeSelf());
  EXPECT_FALSE(shop.starPackContainer->activeSelf());
  // Sixty frames make one second, well past the last pop at 0.5 seconds. Frame 15 is the sixteenth
  // step, about 0.267 seconds in, just after the second panel is due at 0.25.
  for (int frame = 0; frame < 60; ++frame) {
    runner().Step();
    log.Collect();
    if (frame == 15) {
      EXPECT_EQ(shop.starPackContainer->activeSelf(), c.starPack);
    }
  }
  EXPECT_EQ(shop.allAccessContainer->activeSelf(), c.allAccessPanel);
  const std::vector<double> pops = log.TimesOf("uiPopSFX");
  ASSERT_EQ(pops.size(), c.pops.size());
  for (std::size_t i = 0; i < pops.size(); ++i)
    EXPECT_NEAR(pops[i] - opened, c.pops[i], 1.0 / 60.0 + 1e-6) << "pop " << i;
  shop.CloseSelectedShopMenu(1);
  EXPECT_EQ(gm.currentScene, "MAINMENU");
  EXPECT_FALSE(shop.watchAdEarnCoinContainer->activeSelf());
}

// A hidden panel leaves no gap in time: when the star pack is skipped, the all-access panel moves
// up from 0.5 to 0.25 seconds.
INSTANTIATE_TEST_SUITE_P(
    Reveal, CoinPage,
    ::testing::Values(
        RevealCase{"WithoutPricesNeverTheAllAccessPanel", 0, "", 0, true, false, {0.0, 0.25}},
        RevealCase{"WithAPriceAllThree", 0, "1 AD", 0, true, true, {0.0, 0.25, 0.5}},
        RevealCase{"AnOwnedStarCatHidesTheStarPack", 1, "1 AD", 0, false, true, {0.0, 0.25}},
        RevealCase{"AllAccessOwnedHidesItsPanel", 0, "1 AD", 1, true, false, {0.0, 0.25}}),
    testsupport::CaseName());

}  // namespace
