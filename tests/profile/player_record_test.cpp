/*
 * Tests the player record from its text form up to its use in the running game. The first part
 * writes and reads records without a scene, including damaged ones. The rest builds a roster
 * scene, lets GameManager start or calls it directly, and compares its fields with the text stored
 * in PlayerPrefs. That split between fields and stored text is what most checks rest on, since
 * some changes reach the store at once and others wait for a later save. Time comes from a clock
 * the tests set, so dates are exact.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/services/log.h"
#include "platform/services/player_prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "support/game_fixture.h"
#include "support/roster_scene.h"
#include "support/table_cases.h"

namespace {

using engine::DateTime;
using engine::PlayerPrefs;
using testsupport::PrintTo;

// ---- the record's text ----

TEST(PlayerRecordText, WritesEveryFieldFollowedByItsSeparatorAndReadsItBack) {
  // Fields not set here are written as 0, which is why zeros stand between the given values. The
  // last field has its separator as well.
  PlayerRecord written;
  written.currentName = "Tiger";
  written.coin = 120;
  written.currentLevel = 2;
  written.exp = 350.5f;
  written.totalGamesWon = 3;
  written.totalElimCount = 17;
  written.totalDaysPlayed = 4;
  written.playTimeString = "2026-12-23 10:00:00";
  written.matchPlayed = 11;
  written.mapProgress = 2;
  EXPECT_EQ(written.RecordText(), "Tiger|120|2|350.5|3|17|4|2026-12-23 10:00:00|0|0|11|0|2|0|");

  PlayerRecord read;
  read.ReadRecordText(written.RecordText());
  // Comparing the texts covers all the fields in one go, including those the test never names.
  EXPECT_EQ(read.RecordText(), written.RecordText());
  EXPECT_FLOAT_EQ(read.exp, 350.5f);
  // The separator at the end must not produce a fifteenth, empty piece.
  EXPECT_EQ(read.saveDataModel.size(), PlayerRecord::kFieldCount);
  EXPECT_EQ(read.saveDataModel[7], "2026-12-23 10:00:00");
}

struct DamagedCase {
  const char* name;
  const char* record;
  const char* readBack;       // the record as the fields read it, written again
  const char* logFragment;    // "" when nothing is worth a log line
};

class DamagedRecord : public ::testing::TestWithParam<DamagedCase> {};

// Reading and writing again shows where each piece landed: a lost or shifted piece would move the
// values after it. The time is text, so when it is missing it comes back empty and not as 0.
TEST_P(DamagedRecord, KeepsEveryPieceInItsPlaceAndReadsWhatCannotBeReadAsZero) {
  engine::Log::Capture log;
  PlayerRecord record;
  record.ReadRecordText(GetParam().record);
  EXPECT_EQ(record.RecordText(), GetParam().readBack);
  if (*GetParam().logFragment) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::kError, GetParam().logFragment));
    // The message must also name the key the record is stored under.
    EXPECT_TRUE(log.Contains(engine::LogLevel::kError, "player"));
  } else {
    // Empty number pieces and surplus pieces are accepted silently. Only a short record or a piece
    // that is no valid number is reported.
    EXPECT_EQ(log.Count(engine::LogLevel::kError), 0u);
  }
}
// The range case goes just past the limits: -2147483649 is one below the smallest 32-bit integer,
// and 1e39 is above the largest float, about 3.4e38. Both read 0 instead of being clamped. In the
// long record the pieces 14 and 15 are dropped and 13 stays last.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecord,
    ::testing::Values(
        DamagedCase{"EmptyNameStartsWithTheSeparator", "|5|0|1|0|0|1||0|0|0|0|0|0|",
                    "|5|0|1|0|0|1||0|0|0|0|0|0|", ""},
        DamagedCase{"ShortRecordLeavesTheRestZero", "Tiger|120|2|",
                    "Tiger|120|2|0|0|0|0||0|0|0|0|0|0|", "holds 3 of its 14"},
        DamagedCase{"LongRecordIsCutAfterItsLastField",
                    "Tiger|1|2|3|4|5|6|T|8|9|10|11|12|13|14|15|",
                    "Tiger|1|2|3|4|5|6|T|8|9|10|11|12|13|", ""},
        DamagedCase{"NonNumbersReadZero", "Tiger|lots|2|much|3|17|4|T|0|0|11|0|2|0|",
                    "Tiger|0|2|0|3|17|4|T|0|0|11|0|2|0|", "(coin) \"lots\""},
        DamagedCase{"NumbersBeyond32BitsReadZero",
                    "Tiger|99999999999|2|1e39|3|17|4|T|0|0|-2147483649|0|2|0|",
                    "Tiger|0|2|0|3|17|4|T|0|0|0|0|2|0|", "(matchPlayed)"},
        DamagedCase{"BlanksAndSignsAroundNumbersRead", "Tiger| +7 |-1| 2.5 |0|0|0||0|0|0|0|0|0|",
                    "Tiger|7|-1|2.5|0|0|0||0|0|0|0|0|0|", ""},
        DamagedCase{"AnEmptyNumberPieceReadsZero", "Tiger||2||||||||||||",
                    "Tiger|0|2|0|0|0|0||0|0|0|0|0|0|", ""}),
    testsupport::CaseName());

// ---- the record in the game ----

class Profile : public testsupport::GameFixture {
 protected:
  // Must be declared before gm, which is bound to an object found in it; members are initialised
  // in the order they are declared.
  testsupport::RosterScene built = testsupport::BuildRosterScene(scene());
  GameManager& gm = *built.gameManager;

  // Reads the store and not the game's fields, so a test can tell a saved change from one held
  // only in memory.
  static std::string Saved() { return PlayerPrefs::GetString(PlayerRecord::kKey); }
  // One simulated second is enough for start-up to finish. Tests that need stored data must write
  // it before calling this.
  void StartUp() { runner().RunFor(1.0); }
};

TEST_F(Profile, AFirstRunStartsAsPlayerOnDayOneWithTheClockADayAhead) {
  // Capturing has to begin before start-up, or the message about the missing record would be gone.
  engine::Log::Capture log;
  StartUp();
  EXPECT_TRUE(log.Contains(engine::LogLevel::kInfo, "No saved data for key: player"));
  EXPECT_EQ(notifications().hideAllCount, 0) << "nothing to clean up on a first run";
  EXPECT_EQ(gm.GetName(), "Player");
  EXPECT_EQ(gm.coin, 0);
  // The count begins at 0 and a missing clock counts as a new day, so the first run already ends
  // on day 1.
  EXPECT_EQ(gm.GetDaysPlayed(), 1);
  EXPECT_EQ(gm.playTimeString, "2026-12-23 10:00:00");
  EXPECT_EQ(Saved(), "Player|0|0|0|0|0|1|2026-12-23 10:00:00|0|0|0|0|0|0|");
}

TEST_F(Profile, ASavedRecordIsReadAtStartUpAndShownRemindersAreCleared) {
  // The stored time is exactly one day after the fixture's clock, so the check at start-up adds no
  // day and the 4 survives. The values must be in place before StartUp, which reads them.
  PlayerPrefs::SetString("player", "Tiger|120|2|350.5|3|17|4|2026-12-23 10:00:00|1|1|11|1|2|3|");
  // A badge other than 0, so that clearing it can be seen.
  notifications().badgeNumber = 5;
  StartUp();
  EXPECT_EQ(gm.GetName(), "Tiger");
  EXPECT_EQ(gm.coin, 120);
  EXPECT_FLOAT_EQ(gm.exp, 350.5f);
  EXPECT_EQ(gm.GetTotalGamesWon(), 3);
  EXPECT_EQ(gm.GetTotalElimCount(), 17);
  EXPECT_EQ(gm.GetDaysPlayed(), 4) << "the clock is still a day away";
  EXPECT_EQ(gm.GetAllAccess(), 1);
  EXPECT_EQ(gm.GetIntAds(), 1);
  EXPECT_EQ(gm.GetMatchPlayed(), 11);
  EXPECT_EQ(gm.rated, 1);
  EXPECT_EQ(gm.GetMapProgress(), 2);
  EXPECT_EQ(gm.GetGrandPrixCompletedCount(), 3);
  EXPECT_EQ(notifications().hideAllCount, 1);
  EXPECT_EQ(notifications().badgeNumber, 0);
}

// ---- the days-played clock ----

struct DaysCase {
  const char* name;
  const char* clockText;  // playTimeString before the check
  DateTime now;           // UTC
  int daysAfter;          // from 4 before
  const char* clockAfter;
};

// Profile already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class DaysPlayed : public Profile, public ::testing::WithParamInterface<DaysCase> {};

// StartUp is not called, so the one check below is the only thing that can change the count or the
// clock.
TEST_P(DaysPlayed, CountAtMostOneDayPerCheckFromTheMomentTheClockIsReached) {
  const DaysCase& c = GetParam();
  gm.totalDaysPlayed = 4;
  gm.playTimeString = c.clockText;
  engine::Clock::Set(c.now);
  gm.CheckForDaysPlayed();
  EXPECT_EQ(gm.GetDaysPlayed(), c.daysAfter);
  EXPECT_EQ(gm.playTimeString, c.clockAfter);
  // This holds for the row that counts nothing as well.
  EXPECT_EQ(Saved(), gm.RecordText()) << "every check saves";
}
// The next clock is one day after the moment of the check, not after the old clock: a return on
// the 26th at 18:30 moves it to the 27th at 18:30 and adds one day, not three. Reaching the clock
// to the second is enough. An empty or unreadable clock counts a day at once, and an older date
// form is replaced by the usual one.
INSTANTIATE_TEST_SUITE_P(
    Clock, DaysPlayed,
    ::testing::Values(
        DaysCase{"OneSecondEarlyCountsNothing", "2026-12-23 10:00:00",
                 DateTime(2026, 12, 23, 9, 59, 59), 4, "2026-12-23 10:00:00"},
        DaysCase{"ExactlyAtTheClockCountsADay", "2026-12-23 10:00:00",
                 DateTime(2026, 12, 23, 10, 0, 0), 5, "2026-12-24 10:00:00"},
        DaysCase{"ThreeDaysAwayCountOneDay", "2026-12-23 10:00:00",
                 DateTime(2026, 12, 26, 18, 30, 0), 5, "2026-12-27 18:30:00"},
        DaysCase{"NoClockYetCountsTheFirstDay", "", DateTime(2026, 12, 23, 8, 0, 0), 5,
                 "2026-12-24 08:00:00"},
        DaysCase{"AnOlderDeviceFormReads", "12/23/2026 10:00:00 AM",
                 DateTime(2026, 12, 23, 11, 0, 0), 5, "2026-12-24 11:00:00"},
        DaysCase{"AnUnreadableClockCountsAsNone", "23.12.2026 kl. 10", DateTime(2026, 12, 23, 8, 0, 0),
                 5, "2026-12-24 08:00:00"}),
    testsupport::CaseName());

TEST_F(Profile, TheDaysClockRunsOnUtcWhateverTheLocalZone) {
  gm.totalDaysPlayed = 1;
  gm.playTimeString = "2026-12-23 10:00:00";
  engine::Clock::Set(DateTime(2026, 12, 23, 12, 0, 0));  // local noon is 09:00 UTC
  engine::Clock::SetUtcOffset(3 * 3600);
  // Compared in local time, 12:00 would already be past the 10:00 clock and would wrongly count a
  // day.
  gm.CheckForDaysPlayed();
  EXPECT_EQ(gm.GetDaysPlayed(), 1);
  // Another hour makes it exactly 10:00 UTC, so the day counts now, and the new clock is written
  // in UTC, not as 13:00.
  engine::Clock::Advance(3600);
  gm.CheckForDaysPlayed();
  EXPECT_EQ(gm.GetDaysPlayed(), 2);
  EXPECT_EQ(gm.playTimeString, "2026-12-24 10:00:00");
}

TEST_F(Profile, NextPlayTimeIsTheWholeSecondsLeftAndIsLogged) {
  gm.playTimeString = "2026-12-22 10:00:00";  // the fixture's clock: now, so a new day starts
  gm.CheckForDaysPlayed();
  engine::Log::Capture log;
  engine::Clock::Advance(100.75);
  // The check put the clock 86400 seconds ahead. After 100.75 of them 86299.25 remain, and the
  // started second still counts as left, which gives 86300.
  EXPECT_EQ(gm.GetNextPlayTime(), 86400 - 100);
  EXPECT_TRUE(log.Contains(engine::LogLevel::kInfo, "Seconds Left: 86300"));
  // The clock is now 100.75 seconds in the past, and the result is not held at 0.
  engine::Clock::Advance(86400);
  EXPECT_LT(gm.GetNextPlayTime(), 0) << "negative once the time has passed";
}

// ---- which changes save ----

struct SaveCase {
  const char* name;
  std::function<void(GameManager&)> change;
  bool saves;
};

class Saving : public Profile, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(Saving, ChangesSaveAtOnceExceptTheMatchCounters) {
  // Start-up has not run, so nothing is stored yet. Saving first makes the store match the fields,
  // and any later difference comes from the change alone.
  gm.SaveData();
  const std::string before = Saved();
  GetParam().change(gm);
  // Without this a change that did nothing would pass every row that expects no save.
  EXPECT_NE(gm.RecordText(), before) << "the change shows in the fields";
  EXPECT_EQ(Saved() != before, GetParam().saves);
}
// The arguments differ from the values a new record holds, so each call alters the text. The two
// match counters change only the fields and reach the store with whatever save comes next.
INSTANTIATE_TEST_SUITE_P(
    Operations, Saving,
    ::testing::Values(
        SaveCase{"IncreaseElimCount", [](GameManager& g) { g.IncreaseElimCount(); }, true},
        SaveCase{"SetAllAccess", [](GameManager& g) { g.SetAllAccess(1); }, true},
        SaveCase{"SetIntAds", [](GameManager& g) { g.SetIntAds(1); }, true},
        SaveCase{"OnConfirmNameChange", [](GameManager& g) { g.OnConfirmNameChange("Tiger"); },
                 true},
        SaveCase{"IncreaseTotalGamesWon", [](GameManager& g) { g.IncreaseTotalGamesWon(); }, false},
        SaveCase{"IncreaseMatchPlayed", [](GameManager& g) { g.IncreaseMatchPlayed(); }, false}),
    testsupport::CaseName());

// ---- the name on the main menu ----

class NameField : public Profile {
 protected:
  // The fields are wired up before any test calls StartUp, so start-up can already fill in the
  // name. The two colours differ so that tests can tell which one was used.
  NameField() {
    engine::GameObject& menu = scene().CreateGameObject("Menu");
    engine::GameObject& fieldObject = scene().CreateGameObject("NameInputField", &menu.transform());
    field = &fieldObject.AddComponent<engine::InputField>();
    engine::GameObject& nameObject = scene().CreateGameObject("PlayerName", &menu.transform());
    name = &nameObject.AddComponent<engine::Text>();
    icon = &scene().CreateGameObject("EmptyNameIcon", &menu.transform());
    gm.nameInputField = field;
    gm.mainMenuName = name;
    gm.nameInputFieldEmptyIcon = icon;
    gm.playerNameColorDefault = engine::Color{0.5f, 0.5f, 0.5f, 1.f};
    gm.playerNameColorChanged = engine::Color{1.f, 0.8f, 0.f, 1.f};
  }
  engine::InputField* field = nullptr;
  engine::Text* name = nullptr;
  engine::GameObject* icon = nullptr;
};

TEST_F(NameField, TheDefaultNameIsShownInItsOwnColourAndAChangedOneInTheOther) {
  StartUp();
  EXPECT_EQ(name->text, "Player");
  EXPECT_EQ(name->color, gm.playerNameColorDefault);
  EXPECT_TRUE(name->gameObject().activeSelf());
  EXPECT_FALSE(icon->activeSelf());

  field->SetText("小猫咪 Tiger");
  // SetName takes the name from the input field, so the text has to be set first.
  gm.SetName();
  EXPECT_EQ(name->text, "小猫咪 Tiger");
  EXPECT_EQ(name->color, gm.playerNameColorChanged);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  // The separator in the pattern makes sure that the stored name ends there.
  EXPECT_EQ(Saved().rfind("小猫咪 Tiger|", 0), 0u) << Saved();
}

// The name is hidden for as long as the field is being edited, whatever it holds. Only the icon
// depends on whether the text is empty.
TEST_F(NameField, EditingHidesTheNameAndTheIconStandsForAnEmptyField) {
  StartUp();
  field->SetText("T");
  gm.OnNameInputFieldChange();
  EXPECT_FALSE(name->gameObject().activeSelf());
  EXPECT_FALSE(icon->activeSelf());
  field->SetText("");
  gm.OnNameInputFieldChange();
  EXPECT_FALSE(name->gameObject().activeSelf());
  EXPECT_TRUE(icon->activeSelf());
}

TEST_F(NameField, AnEmptiedNameShowsTheIconAndIsSavedOnlyWithTheNextSave) {
  StartUp();
  field->SetText("Tiger");
  gm.SetName();
  field->SetText("");
  gm.SetName();
  EXPECT_EQ(gm.GetName(), "");
  EXPECT_FALSE(name->gameObject().activeSelf());
  EXPECT_TRUE(icon->activeSelf());
  // The empty name is already in the field of gm, but SetName did not write it to the store.
  EXPECT_EQ(Saved().rfind("Tiger|", 0), 0u) << "the record keeps the previous name";

  gm.IncreaseElimCount();  // any later save writes the empty name
  EXPECT_EQ(Saved().front(), '|');
  // The empty first piece must keep its place when read back. If it were skipped, the values after
  // it would move up by one, and the two counts below would be wrong.
  PlayerRecord read;
  read.ReadRecordText(Saved());
  EXPECT_EQ(read.currentName, "");
  EXPECT_EQ(read.totalElimCount, 1);
  EXPECT_EQ(read.totalDaysPlayed, 1);
}

TEST_F(NameField, AnEditThatChangesNothingKeepsTheSavedName) {
  PlayerPrefs::SetString("player", "Tiger|0|0|0|0|0|1|2026-12-23 10:00:00|0|0|0|0|0|0|");
  StartUp();
  EXPECT_EQ(field->text(), "Tiger") << "the edit starts from the name";
  // Ending an edit copies the field's text into the name, so a field that did not begin with the
  // saved name would wipe it here without a key being typed.
  field->onEndEdit.AddListener([this](const std::string&) { gm.SetName(); });
  field->ActivateInputField();
  field->DeactivateInputField();
  EXPECT_EQ(gm.GetName(), "Tiger");
  EXPECT_EQ(name->text, "Tiger");
}

// Unlike SetName, this path takes the name as an argument and stores it at once, but leaves the
// menu's text as it was.
TEST_F(NameField, AConfirmedNameIsSavedButNotRedrawn) {
  StartUp();
  gm.OnConfirmNameChange("Mochi");
  EXPECT_EQ(gm.GetName(), "Mochi");
  EXPECT_EQ(name->text, "Player");
  EXPECT_EQ(Saved().rfind("Mochi|", 0), 0u);
}

// ---- back from the background ----

class Pause : public Profile {
 protected:
  // Pausing goes through a static call and not through the fixture, so it is lifted here however a
  // test ends. The body runs before the base class and its scene are torn down.
  ~Pause() override { engine::Application::RaisePause(false); }
};

TEST_F(Pause, ComingBackSetsUpTheRemindersAgainOnceStartUpHasFinished) {
  // A single frame leaves start-up unfinished, which is the state the first half of this test
  // needs.
  runner().Step();
  const int initialised = notifications().initializeCount;
  engine::Log::Capture log;
  engine::Application::RaisePause(true);
  engine::Application::RaisePause(false);
  EXPECT_EQ(notifications().initializeCount, initialised) << "the loading screen is still up";
  EXPECT_FALSE(log.Contains(engine::LogLevel::kInfo, "UNPAUSED"));

  StartUp();
  // Baselines are taken after start-up, because start-up itself saves and may change the counts.
  const std::string saved = Saved();
  notifications().badgeNumber = 3;
  const int hidden = notifications().hideAllCount;
  engine::Application::RaisePause(true);
  EXPECT_EQ(notifications().initializeCount, initialised) << "going away does nothing";
  engine::Application::RaisePause(false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::kInfo, "UNPAUSED"));
  EXPECT_EQ(notifications().initializeCount, initialised + 1);
  // A fatal check, since the lines below look inside the value.
  ASSERT_TRUE(notifications().lastInit);
  EXPECT_TRUE(notifications().lastInit->handleReceivedNotifications);
  EXPECT_EQ(notifications().lastInit->firstNotificationId, 0);
  EXPECT_FALSE(notifications().lastInit->incrementalIds);
  EXPECT_EQ(notifications().badgeNumber, 0);
  EXPECT_EQ(notifications().hideAllCount, hidden + 1);
  EXPECT_EQ(Saved(), saved) << "nothing is saved on the way";
}

}  // namespace
