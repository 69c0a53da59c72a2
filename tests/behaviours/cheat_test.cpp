// The testers' panel on the game's own managers: how its fields read, the bounds of the map
// choice it offers the match set-up, the coins of every closing, unlocking every cat, wiping
// the saved data, and its key and frame-rate display.
#include <gtest/gtest.h>

#include <string>

#include "behaviours/cheat.h"
#include "core/saved_record.h"
#include "platform/core/input.h"
#include "platform/services/player_prefs.h"
#include "support/game_fixture.h"
#include "support/roster_scene.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;

// ---- reading a field ----

struct NumberCase {
  const char* name;
  const char* text;
  int value;
};

class CheatNumberTest : public ::testing::TestWithParam<NumberCase> {};

// ReadNumber is static and needs no scene, so this suite runs on a plain test class and not on the
// fixture used further down.
TEST_P(CheatNumberTest, ReadsAWholeNumberOrZero) {
  EXPECT_EQ(Cheat::ReadNumber(GetParam().text), GetParam().value);
}

// The whole text has to be a number: "12abc" gives 0, not 12. Values outside 32 bits also give 0
// and are not clamped to the nearest limit. The smallest value is written as -2147483647 - 1
// because 2147483648 does not fit an int before the minus sign is applied.
INSTANTIATE_TEST_SUITE_P(
    Fields, CheatNumberTest,
    ::testing::Values(NumberCase{"Digits", "500", 500},
                      NumberCase{"SurroundingSpaces", "  7 ", 7},
                      NumberCase{"PlusSign", "+3", 3},
                      NumberCase{"MinusSign", "-4", -4},
                      NumberCase{"Empty", "", 0},
                      NumberCase{"Letters", "abc", 0},
                      NumberCase{"DigitsThenLetters", "12abc", 0},
                      NumberCase{"Fraction", "1.5", 0},
                      NumberCase{"TwoSigns", "+-5", 0},
                      NumberCase{"SpaceInside", "1 000", 0},
                      NumberCase{"Largest32Bit", "2147483647", 2147483647},
                      NumberCase{"Smallest32Bit", "-2147483648", -2147483647 - 1},
                      NumberCase{"OneBeyond32Bits", "2147483648", 0},
                      NumberCase{"OneBelow32Bits", "-2147483649", 0},
                      NumberCase{"FarBeyond32Bits", "99999999999999999999", 0},
                      NumberCase{"FullWidthDigits", "\xEF\xBC\x95", 0}),
    testsupport::CaseName());

// ---- on the managers ----

class CheatTest : public testsupport::GameFixture {
 protected:
  // The managers already exist here, since the member built is initialised before this body runs.
  // Start-up is given a second of frames before the panel is added, so the coin counts read by the
  // tests are those of a started game.
  CheatTest() {
    runner().Step();  // start-up begins: the record is read, the counters shown
    runner().RunFor(1.0);
    engine::GameObject& canvas = scene().CreateGameObject("CheatCanvas");
    cheat = &canvas.AddComponent<Cheat>();
    // The Cheat component sits on the canvas and the panel is a child of it. Hiding the panel
    // therefore leaves the component running, which it must be for F1 to open the panel again and
    // for the frame rate text to be updated.
    panel = &scene().CreateGameObject("CheatPanel", &canvas.transform());
    cheat->cheatInterface = panel;
    for (engine::InputField** field : {&mapField, &progressField, &coinField}) {
      *field = &scene().CreateGameObject("Field", &panel->transform()).AddComponent<engine::InputField>();
    }
    cheat->mapModifierInput = mapField;
    cheat->mapProgressInput = progressField;
    cheat->coinModifierInput = coinField;
    fps = &scene().CreateGameObject("Fps", &panel->transform()).AddComponent<engine::Text>();
    cheat->fpsText = fps;
    panel->SetActive(false);
  }
  GameManager& gm() { return *built.gameManager; }
  // A field edited by a tester: its handler reads it, as the panel's change event does.
  void Type(engine::InputField& field, const std::string& text, void (Cheat::*handler)()) {
    // Setting the text silently keeps the field from raising its own change event, so the handler
    // runs exactly once, through the call below.
    field.SetTextWithoutNotify(text);
    (cheat->*handler)();
  }

  testsupport::RosterScene built = testsupport::BuildRosterScene(scene());
  Cheat* cheat = nullptr;
  engine::GameObject* panel = nullptr;
  engine::InputField* mapField = nullptr;
  engine::InputField* progressField = nullptr;
  engine::InputField* coinField = nullptr;
  engine::Text* fps = nullptr;
};

// Shared by the map index and map progress suites. Each uses one of maps and entries as its limit
// and leaves the other at 0.
struct BoundCase {
  const char* name;
  int maps;       // maps available
  int entries;    // length of the map sequence
  int asked;      // the value the tester entered
  int answer;     // what the set-up is told
  int keptAfter;  // what the panel holds afterwards
};

class CheatMapIndexTest : public CheatTest, public ::testing::WithParamInterface<BoundCase> {};

// The check happens inside GetMapIndex, which also changes the stored value, so keptAfter is
// compared after the call. The list is resized first to replace whatever maps the scene came with.
TEST_P(CheatMapIndexTest, AnswersAForcedIndexOnlyWithinTheMaps) {
  const BoundCase& c = GetParam();
  gm().mapsAvailable.assign(static_cast<std::size_t>(c.maps), MapObject{});
  cheat->mapIndex = c.asked;
  EXPECT_EQ(cheat->GetMapIndex(), c.answer);
  EXPECT_EQ(cheat->mapIndex, c.keptAfter);
}

// With 2 maps, index 1 is the last valid one; 2 is answered with -1 and the stored choice becomes
// -1 too. Negative values are passed through unchanged, so -9 comes back as -9 and a caller has to
// treat any negative number as no choice, not just -1.
INSTANTIATE_TEST_SUITE_P(Bounds, CheatMapIndexTest,
                         ::testing::Values(BoundCase{"NoneForced", 2, 0, -1, -1, -1},
                                           BoundCase{"TheFirstMap", 2, 0, 0, 0, 0},
                                           BoundCase{"TheLastMap", 2, 0, 1, 1, 1},
                                           BoundCase{"OnePastTheLastIsDropped", 2, 0, 2, -1, -1},
                                           BoundCase{"FarPastTheLastIsDropped", 2, 0, 40, -1, -1},
                                           BoundCase{"ANegativeOneMeansNone", 2, 0, -9, -9, -9},
                                           BoundCase{"NoMapsAtAll", 0, 0, 0, -1, -1}),
                         testsupport::CaseName());

class CheatMapProgressTest : public CheatTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(CheatMapProgressTest, AnswersAJumpOnlyWithinTheSequence) {
  const BoundCase& c = GetParam();
  gm().mapSequence.assign(static_cast<std::size_t>(c.entries), 0);
  cheat->mapProgress = c.asked;
  EXPECT_EQ(cheat->GetMapProgress(), c.answer);
  EXPECT_EQ(cheat->mapProgress, c.keptAfter);
}

// Here 0 stands for no jump, unlike the map index, where 0 is a real map. With 5 entries a jump to
// 4 is kept, while 5 is dropped to 0. Negative values again pass through as they are.
INSTANTIATE_TEST_SUITE_P(Bounds, CheatMapProgressTest,
                         ::testing::Values(BoundCase{"NoJump", 0, 5, 0, 0, 0},
                                           BoundCase{"AJumpWithin", 0, 5, 3, 3, 3},
                                           BoundCase{"TheLastEntry", 0, 5, 4, 4, 4},
                                           BoundCase{"PastTheEndIsDropped", 0, 5, 5, 0, 0},
                                           BoundCase{"ANegativeOneIsNoJump", 0, 5, -2, -2, -2},
                                           BoundCase{"AnEmptySequence", 0, 0, 1, 0, 0}),
                         testsupport::CaseName());

TEST_F(CheatTest, ResettingTheProgressClearsTheJump) {
  cheat->mapProgress = 3;
  cheat->ResetMapProgress();
  EXPECT_EQ(cheat->mapProgress, 0);
}

// Unreadable text becomes 0, and 0 is a valid map index, so a typing mistake forces the first map
// and does not clear the choice. Changing what ReadNumber returns on failure would change this as
// well.
TEST_F(CheatTest, TextThatIsNotANumberInTheMapFieldForcesTheFirstMap) {
  gm().mapsAvailable.assign(2, MapObject{});
  Type(*mapField, "abc", &Cheat::OnInputMapId);
  EXPECT_EQ(cheat->mapIndex, 0);
  EXPECT_EQ(cheat->GetMapIndex(), 0);
}

// The amount of coins has to survive reopening because every closing pays it out again, while a
// map choice left over from an earlier visit would steer the next match unnoticed.
TEST_F(CheatTest, ShowingThePanelClearsTheMapChoiceButKeepsTheCoins) {
  Type(*mapField, "1", &Cheat::OnInputMapId);
  Type(*progressField, "2", &Cheat::OnInputMapProgress);
  Type(*coinField, "40", &Cheat::OnInputCoinAmount);
  cheat->ToggleCheatInterface(true);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(cheat->mapIndex, -1);
  EXPECT_EQ(cheat->mapProgress, 0);
  EXPECT_EQ(mapField->text(), "");
  EXPECT_EQ(progressField->text(), "");
  EXPECT_EQ(cheat->coinCheat, 40);
  EXPECT_EQ(coinField->text(), "40");
}

// The amount is typed once and paid at each closing: before + 500 after the first, before + 1000
// after the second. The second round opens and closes without touching the field.
TEST_F(CheatTest, ClosingThePanelTwiceAfterEntering500Grants500Twice) {
  const int before = gm().GetCurrentCoin();
  cheat->ToggleCheatInterface(true);
  Type(*coinField, "500", &Cheat::OnInputCoinAmount);
  cheat->ToggleCheatInterface(false);
  runner().RunFor(1.0);  // the counter counts up
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(gm().GetCurrentCoin(), before + 500);
  cheat->ToggleCheatInterface(true);
  cheat->ToggleCheatInterface(false);
  runner().RunFor(1.0);
  EXPECT_EQ(gm().GetCurrentCoin(), before + 1000);
  // Saved with the player record, as every earning is.
  EXPECT_NE(engine::PlayerPrefs::GetString("player").find(std::to_string(before + 1000)),
            std::string::npos);
}

TEST_F(CheatTest, ClosingWithNoAmountGrantsNothing) {
  const int before = gm().GetCurrentCoin();
  cheat->ToggleCheatInterface(false);
  runner().RunFor(1.0);
  EXPECT_EQ(gm().GetCurrentCoin(), before);
}

TEST_F(CheatTest, UnlockingAllCatsOwnsAndAlertsEveryRosterCatAndSavesTheRoster) {
  CatManager& cats = *built.catManager;
  ASSERT_EQ(cats.GetAllBonklings().size(), 3u);
  cats.allBonklingsDummy[1]->currentProgress = 6;
  cheat->OnUnlockAllCats();
  // The expected text is put together from the roster after the unlock: id, progress and 1 for
  // owned, each cat closed by a bar, in roster order. The alert list is a separate record holding
  // just the ids.
  std::string record;
  for (const auto& copy : cats.GetAllBonklings()) {
    EXPECT_EQ(copy->owned, 1) << copy->id;
    record += copy->id + "," + std::to_string(copy->currentProgress) + ",1|";
  }
  EXPECT_EQ(cats.alertCatId, (std::vector<std::string>{"BAL_0", "TAB_1", "SIA_2"}));
  EXPECT_TRUE(cats.alertGO->activeSelf());
  EXPECT_EQ(engine::PlayerPrefs::GetString("cats"), record);
  EXPECT_EQ(engine::PlayerPrefs::GetString("alert"), "BAL_0|TAB_1|SIA_2|");
}

TEST_F(CheatTest, ClearingAllDataDeletesEverySavedRecordAndLeavesTheRunningGameAsItIs) {
  // Earning coins gets the player record written, so there is something to delete. The audio
  // record is added by hand below to show that records of other managers go too.
  gm().EarnCoin(70);
  runner().RunFor(1.0);
  const int coins = gm().GetCurrentCoin();
  ASSERT_TRUE(engine::PlayerPrefs::HasKey("player"));
  engine::PlayerPrefs::SetString("audio", "1,1");
  cheat->OnClearPlayerData();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("player"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("audio"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("cats"));
  // Clearing empties the storage but not the memory: the running game keeps its coin count.
  EXPECT_EQ(gm().GetCurrentCoin(), coins);
}

TEST_F(CheatTest, F1OpensAndClosesThePanel) {
  engine::Input::QueueKey("F1", true);
  runner().Step();
  EXPECT_TRUE(panel->activeSelf());
  engine::Input::QueueKey("F1", false);
  // The extra frames after the release would expose a toggle that also reacts to the key going up
  // or repeats on later frames.
  runner().Step(3);
  EXPECT_TRUE(panel->activeSelf()) << "one press, one change";
  engine::Input::QueueKey("F1", true);
  runner().Step();
  engine::Input::QueueKey("F1", false);
  EXPECT_FALSE(panel->activeSelf());
}

struct RateCase {
  const char* name;
  double frameSeconds;
  const char* shown;
};

class CheatFrameRateTest : public CheatTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(CheatFrameRateTest, ShowsTheWholeFramesASecondOfTheLastFrame) {
  runner().StepWith(GetParam().frameSeconds);
  EXPECT_EQ(fps->text, GetParam().shown);
}

// The rate is one divided by the frame length, cut to a whole number: 1 / 0.021 is about 47.6 and
// shows 47. A frame of exactly a sixtieth must still show 60, so arithmetic that lands a hair
// below it would show 59 and fail.
INSTANTIATE_TEST_SUITE_P(Rates, CheatFrameRateTest,
                         ::testing::Values(RateCase{"Sixty", 1.0 / 60.0, "FPS: 60"},
                                           RateCase{"Thirty", 1.0 / 30.0, "FPS: 30"},
                                           RateCase{"AFractionIsDropped", 0.021, "FPS: 47"},
                                           RateCase{"AHitch", 0.25, "FPS: 4"}),
                         testsupport::CaseName());

// At a scale of 0.25 the scaled frame would last 1/240 s and show 240. The scale is global state,
// so it is put back before the check to keep it from reaching later tests.
TEST_F(CheatTest, TheFrameRateIgnoresTheTimeScale) {
  engine::Time::SetTimeScale(0.25);
  runner().StepWith(1.0 / 60.0);
  engine::Time::SetTimeScale(1.0);
  EXPECT_EQ(fps->text, "FPS: 60");
}

// One frame is run before looking, which gives the second object time to be removed. The first
// panel must remain the shared instance.
TEST_F(CheatTest, ASecondPanelRemovesItself) {
  engine::GameObject& second = scene().CreateGameObject("SecondCheat");
  second.AddComponent<Cheat>();
  runner().Step();
  EXPECT_EQ(Cheat::instance.get(), cheat);
  EXPECT_EQ(scene().FindPath("/SecondCheat"), nullptr);
}

TEST_F(CheatTest, TheMatchButtonsDoNothingOnTheMainMenu) {
  cheat->OnOfferRevive();
  cheat->OnResetupMatch();
  // Two seconds of frames give a countdown or a match end that starts with a delay time to show
  // up.
  runner().RunFor(2.0);
  EXPECT_FALSE(gm().onCountdown);
  EXPECT_FALSE(gm().GetIsMatchEnded());
}

}  // namespace
