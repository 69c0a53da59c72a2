// A player's road through the game from a fresh data directory: start-up, a whole match with
// real physics to its decision, the result screen, the quit button, the icons flying home,
// the counters counting up, and the record on disk; then more matches, and a restart that
// shows the same counters; then the coins buy a cat in the shop, swiped to with a finger, and
// the next match and the next start have it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "collection/cat_manager.h"
#include "collection/shop_manager.h"
#include "journey/player_record_fields.h"
#include "missions/daily_mission_manager.h"
#include "platform/core/input.h"
#include "platform/notifications/notification_store.h"
#include "platform/services/clock.h"
#include "platform/services/player_prefs.h"
#include "platform/ui/text.h"
#include "profile/flying_rewards.h"
#include "support/road_home.h"

namespace {

using journey::ReadRecord;
using journey::RecordFields;
using testsupport::RoadHomeTest;

class Journey : public RoadHomeTest {
 protected:
  void SetUp() override { UseDataDirectory(); }

  RecordFields Record() {
    const std::optional<RecordFields> record = ReadRecord(engine::PlayerPrefs::GetString("player"));
    EXPECT_TRUE(record) << engine::PlayerPrefs::GetString("player");
    return record.value_or(RecordFields{});
  }

  struct Paid {
    int coins = 0;
    int experience = 0;
  };

  // One match played out by the game itself (the player's cat drives on until it is out or
  // the last one in), its result screen watched and left; what the place's row paid.
  Paid PlayOneMatch() {
    EXPECT_TRUE(StartMatch());
    if (gm().mainCharacterBonklingRef) playedWith = gm().mainCharacterBonklingRef->id;
    if (metFirstMatchHint) hintMetAtMatch.push_back(gm().matchPlayed + 1);
    EXPECT_TRUE(RunUntil([&] { return gm().matchEnded; }, 240.0)) << "no decision";
    GameManager& g = gm();

    // The rows in the timeline's order, a quarter of a second apart.
    std::map<std::string, double> shown;
    const auto look = [&](const char* row, const engine::Ref<engine::GameObject>& part) {
      if (part->activeInHierarchy() && !shown.count(row)) shown[row] = Now();
    };
    EXPECT_TRUE(RunUntil(
        [&] {
          look("place", g.rankingBG);
          look("eliminations", g.totalKilledBG);
          look("rewards", g.expGetBG);
          look("end", g.resultEndContainer);
          return shown.size() == 4;
        },
        10.0));
    EXPECT_NEAR(shown["eliminations"] - shown["place"], 0.25, 1.0 / 60.0);
    EXPECT_NEAR(shown["rewards"] - shown["eliminations"], 0.25, 1.0 / 60.0);
    EXPECT_NEAR(shown["end"] - shown["rewards"], 0.25, 1.0 / 60.0);

    const MatchReward row = g.matchRewardRank.at(static_cast<std::size_t>(g.resultRank));
    const int coinBefore = g.coin;
    EXPECT_EQ(Run("click /MatchCanvas/ResultPanel/QuitMatchButton"), "ok");

    // The icons fly, then the counter counts up from the old balance to the new one.
    bool iconsFlew = false;
    bool countedBetween = false;
    EXPECT_TRUE(RunUntil(
        [&] {
          for (const auto& icon : g.flyingRewardPool)
            if (icon && icon->gameObject().activeInHierarchy()) iconsFlew = true;
          const int onCounter = std::stoi(g.coinAmountText->text);
          if (onCounter > coinBefore && onCounter < coinBefore + row.coinAmount)
            countedBetween = true;
          return g.coin == coinBefore + row.coinAmount;
        },
        5.0));
    EXPECT_TRUE(iconsFlew);
    EXPECT_TRUE(countedBetween) << "the coins were added without a count-up";
    RunFor(0.5);
    EXPECT_EQ(g.coinAmountText->text, std::to_string(g.coin));
    EXPECT_TRUE(g.currentScene == "MAINMENU" || g.currentScene == "LEVEL" || g.currentScene == "RATE")
        << g.currentScene;
    if (g.currentScene == "LEVEL") {
      EXPECT_EQ(Run("click /LevelUpPanel/CloseButton"), "ok");
      RunFor(0.1);
    }
    // After a listed match the game asks for a rating; this player answers "later".
    if (g.currentScene == "RATE") {
      rateOfferedAtMatch.push_back(g.matchPlayed);
      EXPECT_EQ(Run("click /RateUsPanel/Dialog/LaterButton"), "ok");
      RunFor(0.5);
      EXPECT_EQ(g.currentScene, "MAINMENU");
    }
    RunFor(0.5);
    return {row.coinAmount, static_cast<int>(std::trunc(row.expAmount))};
  }

  // The player's cat in the last match played.
  std::string playedWith;

  ShopManager& shop() { return *ShopManager::instance; }

  // The cheapest cat sold for coins, and its place in the row.
  std::pair<int, const Bonkling*> CheapestCoinCat() {
    const auto& roster = CatManager::instance->GetAllBonklings();
    int best = -1;
    for (std::size_t i = 0; i < roster.size(); ++i) {
      const Bonkling& cat = *roster[i];
      if (cat.unlockType != Bonkling::UNLOCKTYPE::COIN || cat.owned != 0) continue;
      if (best < 0 || cat.cost < roster[static_cast<std::size_t>(best)]->cost) best = static_cast<int>(i);
    }
    return {best, best < 0 ? nullptr : roster[static_cast<std::size_t>(best)].get()};
  }

  // One finger laid on the row, moved a fifth of the screen to the left a little at a time
  // and lifted: the row settles on the next cat.
  void SwipeToTheNextCat() {
    const int before = shop().currentCatIndex;
    ASSERT_EQ(Run("press /ShopCanvas/SkinPage/SwipeArea"), "ok");
    ASSERT_TRUE(shop().canSwipe) << "the swipe area took the finger";
    const float reach = 0.2f * static_cast<float>(engine::Screen::width());
    for (int step = 1; step <= 10; ++step)
      ASSERT_EQ(Run("drag " + std::to_string(-reach * static_cast<float>(step) / 10.f) + " 0"), "ok");
    EXPECT_LT(shop().lineUpParent->localPosition().x, -400.f * static_cast<float>(before))
        << "the row follows the finger";
    ASSERT_EQ(Run("release"), "ok");
    ASSERT_TRUE(RunUntil([&] { return !shop().isScreenTouched; }, 3.0)) << "the release settles";
    EXPECT_EQ(shop().currentCatIndex, before + 1);
  }
  std::vector<int> hintMetAtMatch;      // the matches that opened with the first-match hint
  std::vector<int> rateOfferedAtMatch;  // the matches after which the rate prompt came
};

TEST_F(Journey, MatchAfterMatchTheRecordGrowsARestartKeepsItAndTheCoinsBuyACatThatStaysThePlayers) {
  const Paid first = PlayOneMatch();
  RecordFields record = Record();
  EXPECT_EQ(record.matchPlayed, 1);
  EXPECT_EQ(record.coin, first.coins);
  EXPECT_FLOAT_EQ(record.exp, static_cast<float>(first.experience));
  EXPECT_EQ(record.totalDaysPlayed, 1);

  const Paid second = PlayOneMatch();
  const Paid third = PlayOneMatch();
  record = Record();
  EXPECT_EQ(record.matchPlayed, 3);
  EXPECT_EQ(record.coin, first.coins + second.coins + third.coins);
  EXPECT_FLOAT_EQ(record.exp, static_cast<float>(first.experience + second.experience +
                                                  third.experience));
  EXPECT_EQ(record.totalDaysPlayed, 1);
  EXPECT_EQ(hintMetAtMatch, std::vector<int>{1}) << "only the first match ever shows the hint";
  ASSERT_FALSE(gm().matchPlayedToShowRateApp.empty());
  EXPECT_EQ(gm().matchPlayedToShowRateApp.front(), 3) << "the shipped list starts at the third match";
  EXPECT_EQ(rateOfferedAtMatch, std::vector<int>{3});
  EXPECT_EQ(record.rated, 0) << "later is not a no";
  const std::string coins = gm().coinAmountText->text;
  const std::string experience = gm().expAmountText->text;
  const std::string rank = gm().rankNameText->text;

  ASSERT_EQ(Run("restart"), "ok");
  ASSERT_TRUE(RunUntil([&] { return GameManager::instance && gm().gameLoaded; }, 10.0));
  EXPECT_EQ(gm().coinAmountText->text, coins);
  EXPECT_EQ(gm().expAmountText->text, experience);
  EXPECT_EQ(gm().rankNameText->text, rank);
  EXPECT_EQ(gm().matchPlayed, 3);
  ASSERT_TRUE(RunUntil([&] { return gm().currentScene == "MAINMENU"; }, 10.0));

  // Matches until the coins pay for the cheapest coin cat.
  const auto [place, wanted] = CheapestCoinCat();
  ASSERT_NE(wanted, nullptr) << "the roster sells a cat for coins";
  const std::string id = wanted->id;
  const int cost = wanted->cost;
  for (int more = 0; gm().coin < cost && more < 15; ++more) PlayOneMatch();
  ASSERT_GE(gm().coin, cost) << "fifteen more matches did not pay for a " << cost << "-coin cat";
  EXPECT_NE(playedWith, id);
  const int coinsBefore = gm().coin;

  // Into the shop, along the row with a finger, and the cat bought with the coins.
  ASSERT_EQ(Run("click /MainMenuCanvas/ShopButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return gm().currentScene == "SKINSHOP"; }, 2.0));
  EXPECT_EQ(shop().currentCatIndex, 0);
  while (shop().currentCatIndex < place && !HasFatalFailure()) SwipeToTheNextCat();
  ASSERT_EQ(shop().spotlightCat->id, id);
  EXPECT_EQ(Value("text /ShopCanvas/SkinPage/CatName"), wanted->catName);
  EXPECT_EQ(Value("text /ShopCanvas/SkinPage/CoinButton/Price"), std::to_string(cost));
  ASSERT_EQ(Run("click /ShopCanvas/SkinPage/CoinButton"), "ok");
  EXPECT_EQ(gm().coin, coinsBefore - cost);
  EXPECT_TRUE(shop().canRotate) << "the bought cat spins";
  ASSERT_TRUE(RunUntil([&] { return !shop().canRotate; }, 5.0));
  ASSERT_EQ(Value("active /ShopCanvas/SkinPage/EquipButton"), "true");
  EXPECT_EQ(Value("active /ShopCanvas/SkinPage/CoinButton"), "false");
  ASSERT_EQ(Run("click /ShopCanvas/SkinPage/EquipButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return gm().currentScene == "MAINMENU"; }, 2.0));
  EXPECT_EQ(CatManager::instance->GetMainMenuCat()->id, id) << "the cat stands on the stage";

  // The next match is played with it.
  PlayOneMatch();
  EXPECT_EQ(playedWith, id);

  // A new start: still owned, still the player's cat.
  ASSERT_EQ(Run("restart"), "ok");
  ASSERT_TRUE(RunUntil([&] { return GameManager::instance && gm().gameLoaded; }, 10.0));
  EXPECT_EQ(CatManager::instance->GetBonklingWithId(id)->owned, 1);
  EXPECT_EQ(CatManager::instance->GetMainMenuCat()->id, id);
  EXPECT_EQ(engine::PlayerPrefs::GetString("lastcat"), id);
  EXPECT_NE(engine::PlayerPrefs::GetString("cats").find(id + ",0,1|"), std::string::npos)
      << engine::PlayerPrefs::GetString("cats");
  ASSERT_EQ(Run("click /MainMenuCanvas/ShopButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return gm().currentScene == "SKINSHOP"; }, 2.0));
  EXPECT_EQ(shop().shopCat.at(static_cast<std::size_t>(place))->owned, 1) << "the shop shows it owned";
}

TEST_F(Journey, TheFirstMissionIsCompletedByPlayingItsPrizeBoxPaysAndTheNextDayDrawsAnew) {
  ASSERT_TRUE(RunUntil([&] { return GameManager::instance && gm().gameLoaded; }, 10.0));
  DailyMissionManager& dm = *DailyMissionManager::instance;
  const DailyMission& first = *dm.GetTodayMission();
  ASSERT_EQ(first.missionType, MISSIONTYPE::MATCHCOUNT) << "a first start plays matches";
  for (int match = 1; match <= first.maxProgress; ++match) {
    PlayOneMatch();
    EXPECT_EQ(dm.GetTodayMission()->currentProgress, match);
  }
  EXPECT_TRUE(dm.alertGO->activeInHierarchy()) << "the daily button says the prize waits";

  ASSERT_EQ(Run("click /MainMenuCanvas/DailyButton"), "ok");
  EXPECT_EQ(gm().currentScene, "DAILY");
  const int coinBefore = gm().coin;
  ASSERT_EQ(Run("click /DailyMissionCanvas/DailyMissionUI/Dialog/Prize/PrizeBox"), "ok");
  int iconsInFlight = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        int flying = 0;
        for (const auto& icon : gm().flyingRewardPool)
          if (icon && icon->gameObject().activeInHierarchy()) ++flying;
        iconsInFlight = std::max(iconsInFlight, flying);
        return gm().coin == coinBefore + dm.coinRewardAmount;
      },
      6.0));
  EXPECT_EQ(iconsInFlight, 10);
  ASSERT_TRUE(RunUntil([&] { return dm.closeDailyButtonContainer->activeInHierarchy(); }, 3.0));
  ASSERT_EQ(Run("click /DailyMissionCanvas/DailyMissionRewardUI/CloseContainer/CloseButton"), "ok");
  EXPECT_EQ(gm().currentScene, "DAILY");
  ASSERT_EQ(Run("click /DailyMissionCanvas/DailyMissionUI/Dialog/CloseButton"), "ok");
  EXPECT_EQ(gm().currentScene, "MAINMENU");
  EXPECT_TRUE(dm.inactiveButtonOverlay->activeInHierarchy());
  EXPECT_EQ(engine::PlayerPrefs::GetString("dailymission").substr(0, 2), "1|") << "paid, and saved";

  // The next morning: past the check time a new mission is drawn, with its reminder.
  const engine::DateTime expiry = dm.expireTime;
  const std::int64_t untilExpiry = expiry.SecondsSince(engine::Clock::Now());
  ASSERT_EQ(Run("clock advance " + std::to_string(untilExpiry + 60)), "ok");
  Frame();
  EXPECT_EQ(dm.expireTime, expiry.AddDays(1));
  EXPECT_EQ(dm.rewardCollected, 0);
  EXPECT_EQ(dm.GetTodayMission()->currentProgress, 0);
  EXPECT_FALSE(dm.inactiveButtonOverlay->activeInHierarchy());
  // The reminder waits in the saved data for `ringpaw reminders`, due at the new expiry.
  std::string error;
  const auto store =
      engine::NotificationStore::Open(engine::PlayerPrefs::FileIn(dataDirectory()), false, error);
  ASSERT_NE(store, nullptr) << error;
  const std::vector<engine::StoredNotification> kept = store->All();
  const auto reminder = std::find_if(kept.begin(), kept.end(),
                                     [](const engine::StoredNotification& n) { return n.id == 5; });
  ASSERT_NE(reminder, kept.end());
  EXPECT_EQ(reminder->triggerUtc,
            expiry.AddDays(1).ToUnixSeconds() - engine::Clock::UtcOffsetSeconds());
  EXPECT_EQ(reminder->title, "New event is on.");
  EXPECT_FALSE(reminder->deliveredUtc);
}

TEST_F(Journey, ARankUpAfterTheRewardOpensTheLevelUpScreenAndClosesBackToTheMenu) {
  ASSERT_TRUE(StartMatch());
  GameManager& g = gm();
  ASSERT_GE(g.rankDb.size(), 2u);
  // Just short of the next rank; any place's reward carries the player over.
  g.exp = static_cast<float>(g.rankDb[1].expReq) - 1.f;
  ASSERT_TRUE(DecideAndShowResult(true));
  ASSERT_EQ(Run("click /MatchCanvas/ResultPanel/QuitMatchButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return g.currentScene == "LEVEL"; }, 5.0));
  EXPECT_EQ(g.currentLevel, 1);
  EXPECT_TRUE(g.levelUpSequenceUIPanel->activeInHierarchy());
  EXPECT_EQ(g.levelUpSequenceCurrentLevelName->text, g.rankDb[1].name);
  EXPECT_FALSE(g.genericBlockerPanel->activeInHierarchy());

  ASSERT_EQ(Run("click /LevelUpPanel/CloseButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return g.currentScene == "MAINMENU"; }, 2.0));
  EXPECT_FALSE(g.levelUpSequenceUIPanel->activeInHierarchy());
  EXPECT_EQ(Run("click /MainMenuCanvas/StartButton"), "ok") << "the menu takes the next match";
}

}  // namespace
