// The testers' panel in the real game: absent unless the game is started with --cheats, and
// with it every control doing its job through the game's own managers, as a tester uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "behaviours/cheat.h"
#include "collection/cat_manager.h"
#include "support/road_home.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;

// Sends text commands such as "key F1" or "click PATH" to the game and compares the answers with
// the state of its managers. Whether the panel exists is settled when the driver is built, so the
// fixture asks for it in its constructor, ahead of the test's commands. A typical test reaches the
// main menu, opens the panel, types or clicks in it, closes it and lets game time run. Coins
// arrive on closing, while the map choices show up in the next match.
constexpr const char* kPanel = "/CheatCanvas/CheatPanel";

// Searching backwards from position 0 can match at the very start and nowhere else, so this is a
// prefix test.
bool IsError(const std::string& answer) { return answer.rfind("error", 0) == 0; }

class WithoutCheats : public drivetest::DriveTest {};

TEST_F(WithoutCheats, TheGameHasNoCheatPanelNorItsButtonAndF1DoesNothing) {
  Value("wait 2");
  // Run is used where an error is expected, because Value records a test failure for an answer
  // that does not begin with "ok".
  EXPECT_TRUE(IsError(Run("active /CheatCanvas")));
  EXPECT_TRUE(IsError(Run("active /MainMenuCanvas/CheatButton")));
  Value("key F1");
  EXPECT_TRUE(IsError(Run(std::string("active ") + kPanel)));
  EXPECT_EQ(Cheat::instance.get(), nullptr);
}

class CheatPanel : public testsupport::RoadHomeTest {
 protected:
  // The driver copies this flag when it is first used, so setting it after the first command would
  // change nothing.
  CheatPanel() { UseCheatPanel(); }
  void ToMainMenu() {
    // The instance is tested first because the loop may run before a manager exists. A failed
    // ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(RunUntil([&] { return GameManager::instance && gm().currentScene == "MAINMENU"; }, 10.0));
  }
  bool PanelShown() { return Value(std::string("active ") + kPanel) == "true"; }
  std::string Click(const std::string& control) {
    return Run("click " + std::string(kPanel) + "/" + control);
  }
  std::string Type(const std::string& field, const std::string& text) {
    return Run("type " + std::string(kPanel) + "/" + field + " " + text);
  }
  // Needs a game started with cheats: without them the instance is null, as the first test checks.
  Cheat& cheat() { return *Cheat::instance; }
};

TEST_F(CheatPanel, TheMenuCornerButtonAndF1OpenItAndEveryClosingGrantsTheCoins) {
  ToMainMenu();
  EXPECT_FALSE(PanelShown());
  const int coins = gm().GetCurrentCoin();
  ASSERT_EQ(Run("click /MainMenuCanvas/CheatButton"), "ok");
  EXPECT_TRUE(PanelShown());
  Type("CoinInput", "500");
  // The typed number reaches the component at once; the coins themselves follow when the panel
  // closes.
  EXPECT_EQ(cheat().coinCheat, 500);
  ASSERT_EQ(Click("CloseButton"), "ok");
  EXPECT_FALSE(PanelShown());
  RunFor(1.0);
  EXPECT_EQ(gm().GetCurrentCoin(), coins + 500);

  Value("key F1");
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Value(std::string("text ") + kPanel + "/CoinInput"), "500") << "the amount stays";
  Value("key F1");
  EXPECT_FALSE(PanelShown());
  RunFor(1.0);
  // The field still holds 500, so the second closing grants it again: coins + 500 + 500.
  EXPECT_EQ(gm().GetCurrentCoin(), coins + 1000);
}

TEST_F(CheatPanel, ShowsTheMeasuredFrameRate) {
  ToMainMenu();
  Value("key F1");
  Value("frames 2");
  EXPECT_EQ(Value(std::string("text ") + kPanel + "/FpsText"), "FPS: 60");
}

struct ForcedMapCase {
  const char* name;
  const char* typed;
  // Zero is a real map index, so "not forced" needs a value outside the range.
  int forced;  // the map the match must use; -1: the map sequence's
};

class CheatPanelForcedMap : public CheatPanel, public ::testing::WithParamInterface<ForcedMapCase> {};

TEST_P(CheatPanelForcedMap, TheNextMatchUsesTheForcedMapOrTheSequence) {
  const ForcedMapCase& c = GetParam();
  ToMainMenu();
  Value("key F1");
  Type("MapIndexInput", c.typed);
  Value("key F1");
  // Read before the match starts, to have the map the sequence would give without any forcing. For
  // "5" this is the expected map; for "2" it is ignored.
  const int sequenceMap = gm().GetMapSequence().at(static_cast<std::size_t>(gm().GetMapProgress()));
  ASSERT_TRUE(StartMatch());
  EXPECT_EQ(gm().chosenMapIndex, c.forced >= 0 ? c.forced : sequenceMap);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, CheatPanelForcedMap,
    ::testing::Values(ForcedMapCase{"AMapWithinTheMaps", "2", 2},
                      ForcedMapCase{"TextThatIsNotANumberForcesTheFirstMap", "abc", 0},
                      // The shipped game has five maps.
                      ForcedMapCase{"OnePastTheLastMapIsIgnored", "5", -1},
                      ForcedMapCase{"ANegativeIndexIsIgnored", "-3", -1}),
    testsupport::CaseName());

TEST_F(CheatPanel, AJumpInTheMapSequenceIsPlayedOnceAndCleared) {
  ToMainMenu();
  Value("key F1");
  Type("MapProgressInput", "3");
  Value("key F1");
  ASSERT_TRUE(StartMatch());
  EXPECT_EQ(gm().GetMapProgress(), 3);
  // The typed 3 is a position in the sequence, not a map index, so the expected map is looked up
  // there.
  EXPECT_EQ(gm().chosenMapIndex, gm().GetMapSequence().at(3));
  EXPECT_EQ(cheat().mapProgress, 0);
}

TEST_F(CheatPanel, AJumpPastTheEndOfTheSequenceIsIgnored) {
  ToMainMenu();
  const int progress = gm().GetMapProgress();
  Value("key F1");
  Type("MapProgressInput", "9");
  Value("key F1");
  ASSERT_TRUE(StartMatch());
  EXPECT_EQ(gm().GetMapProgress(), progress);
  EXPECT_EQ(gm().chosenMapIndex, gm().GetMapSequence().at(static_cast<std::size_t>(progress)));
  // A refused jump is cleared as well, so it does not stay pending for a later match.
  EXPECT_EQ(cheat().mapProgress, 0);
}

TEST_F(CheatPanel, UnlockAllCatsOwnsEveryCat) {
  ToMainMenu();
  Value("key F1");
  ASSERT_EQ(Click("UnlockAllCatsButton"), "ok");
  const std::string cats = Value("prefs get cats");
  for (const auto& copy : CatManager::instance->GetAllBonklings()) {
    EXPECT_EQ(copy->owned, 1) << copy->id;
    // The comma marks where an id ends: without it, the id "ab" would also be found in "abc,".
    EXPECT_NE(cats.find(copy->id + ","), std::string::npos) << copy->id;
  }
  EXPECT_EQ(Value("active /MainMenuCanvas/ShopButton/NewCatBadge"), "true");
}

TEST_F(CheatPanel, ClearingAllDataKeepsTheRunningGameAndTheNextStartIsAFirstStart) {
  // Must come before ToMainMenu, whose commands build the driver with whatever directory is set by
  // then.
  UseDataDirectory();
  ToMainMenu();
  Value("key F1");
  Type("CoinInput", "300");
  Value("key F1");
  RunFor(1.0);
  const int coins = gm().GetCurrentCoin();
  // Without coins to lose, the zero after the restart would prove nothing.
  ASSERT_GE(coins, 300);
  Value("key F1");
  ASSERT_EQ(Click("ClearDataButton"), "ok");
  EXPECT_EQ(Value("prefs keys"), "[]");
  EXPECT_EQ(gm().GetCurrentCoin(), coins) << "the running game keeps what it has";
  EXPECT_EQ(Value("text /MainMenuCanvas/CoinCounter/Amount"), std::to_string(coins));

  ASSERT_EQ(Run("restart"), "ok");
  ToMainMenu();
  EXPECT_EQ(gm().GetCurrentCoin(), 0);
  EXPECT_EQ(gm().GetMatchPlayed(), 0);
}

TEST_F(CheatPanel, TheReviveOfferButtonShowsTheOfferDuringAMatch) {
  ToMainMenu();
  Value("key F1");
  ASSERT_EQ(Click("ReviveOfferButton"), "ok");
  // The press is accepted on the menu too, so time has to pass before a missing offer means
  // anything.
  RunFor(2.0);
  EXPECT_FALSE(gm().saveCatWatchAdPanel->activeSelf()) << "not on the main menu";
  Value("key F1");

  ASSERT_TRUE(StartMatch());
  Value("key F1");
  ASSERT_EQ(Click("ReviveOfferButton"), "ok");
  Value("key F1");
  RunFor(1.2);
  EXPECT_TRUE(gm().saveCatWatchAdPanel->activeSelf());
  EXPECT_TRUE(RunUntil([&] { return gm().onCountdown; }, 1.0));
}

// The distance across the map from the cat to the nearest spawn point of the match's map.
float FromNearestSpawnPoint(const GameManager& gm, const Bonkling& cat) {
  const MapObject& map = gm.mapsAvailable.at(static_cast<std::size_t>(gm.chosenMapIndex));
  const engine::Vector3 at = cat.transform().position();
  // A map without a usable spawn point gives this huge distance, which fails the "back on a spawn
  // point" check.
  float nearest = 1e9f;
  for (const auto& point : map.availableSpawnPos) {
    if (!point) continue;
    const engine::Vector3 spawn = point->position();
    // Height is left out: a cat at (3, 5, 4) is 5 away from a spawn point at the origin.
    nearest = std::min(nearest, glm::length(engine::Vector2(spawn.x - at.x, spawn.z - at.z)));
  }
  return nearest;
}

TEST_F(CheatPanel, TheResetupButtonPutsThePlayersCatBackOnASpawnPoint) {
  ASSERT_TRUE(StartMatch());
  Bonkling& player = *gm().mainCharacterBonklingRef;
  // A step aside, still well on the map.
  player.transform().SetPosition(player.transform().position() + engine::Vector3(1.2f, 0.f, 0.f));
  // Makes sure the step really left the spawn points behind; otherwise the check after the press
  // could pass with no move at all.
  ASSERT_GT(FromNearestSpawnPoint(gm(), player), 1.f);
  Value("key F1");
  ASSERT_EQ(Click("ResetupMatchButton"), "ok");
  Value("key F1");
  // Placed at once, half a second after the press; free to move off again after that.
  EXPECT_TRUE(RunUntil([&] { return FromNearestSpawnPoint(gm(), player) < 0.1f; }, 1.0));
  EXPECT_FALSE(gm().GetIsMatchEnded());
}

}  // namespace
