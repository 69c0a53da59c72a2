// The world around the game: saved records, the wall clock, and a restart that reopens the
// saved data from disk as a relaunch would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

#include "drive_fixture.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/services/player_prefs.h"

namespace drivetest {
namespace {

// Sends protocol lines to a driver and compares the answers, covering saved records, the wall
// clock, pausing and restarting. The two tables pair a command with its answer and run top to
// bottom on one driver, so a row relies on the state earlier rows left behind. Other tests mix
// driver commands with direct calls to the engine's PlayerPrefs, Clock and Application, which
// shows that both sides see the same state. Tests that look for saved records after a restart call
// UseDataDirectory before anything else.
struct SessionAnswer {
  const char* command;
  const char* answer;
};

// In this order on one driver.
const SessionAnswer kPrefsSession[] = {
    {"prefs get name", "error no saved value name"},
    {"prefs has name", "ok false"},
    {"prefs set name Tom  Cat", "ok"},
    {"prefs get name", "ok Tom  Cat"},
    {"prefs has name", "ok true"},
    {"prefs set padded \"  x \"", "ok"},
    {"prefs get padded", "ok   x "},
    {"prefs set lines a\\nb", "ok"},
    {"prefs get lines", "ok a\\nb"},
    {"prefs set-int coins 250", "ok"},
    {"prefs get coins", "ok 250"},
    {"prefs set-int coins many", "error usage: prefs set-int KEY WHOLE-NUMBER"},
    {"prefs set-float volume 0.75", "ok"},
    {"prefs get volume", "ok 0.75"},
    {"prefs keys", "ok [coins, lines, name, padded, volume]"},
    {"prefs delete name", "ok"},
    {"prefs get name", "error no saved value name"},
    {"prefs get", "error usage: prefs get KEY"},
    {"prefs delete-all", "ok"},
    {"prefs keys", "ok []"},
};

// Rows can't be reordered freely: the key list is expected as [coins, lines, name, padded,
// volume], sorted by name although the keys were written in another order, and it needs each
// earlier set to have run.
TEST_F(DriveTest, PrefsReadAndWriteTheSavedRecordsOfEveryType) {
  for (const SessionAnswer& c : kPrefsSession) EXPECT_EQ(Run(c.command), c.answer) << c.command;
}

// Failed changes still take effect in memory, and the next successful save carries them to the
// file. Here "kept" is on disk before the lock, the refused delete-all empties the memory, and
// after the restart [name] is left: "kept" is gone although its deletion was answered with an
// error.
TEST_F(DriveTest, AChangeThatDidNotReachTheFileIsAnsweredWithAnError) {
  UseDataDirectory();
  EXPECT_EQ(Run("prefs set kept before"), "ok");
  // Another process holds the write lock for longer than the store waits.
  sqlite3* outside = nullptr;
  // A second connection in this same process plays the other process, since SQLite locks per
  // connection. It opens the file the store itself uses, so the name must match the store's.
  ASSERT_EQ(sqlite3_open((dataDirectory() / "playerprefs.sqlite").c_str(), &outside), SQLITE_OK);
  // EXCLUSIVE takes the lock at once; a plain BEGIN would wait for the first statement and block
  // nothing yet.
  ASSERT_EQ(sqlite3_exec(outside, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // delete-all comes last so that the memory is empty when the lock goes, which the final key list
  // depends on.
  for (const char* change : {"prefs set name Tom", "prefs set-int coins 3",
                             "prefs set-float volume 0.5", "prefs delete kept", "prefs delete-all"}) {
    const std::string answer = Run(change);
    // rfind with position 0 can match at the very start or not at all, so a result of 0 means
    // "begins with".
    EXPECT_EQ(answer.rfind("error kept in memory, not saved: ", 0), 0u) << change << " -> " << answer;
    EXPECT_NE(answer.find("locked"), std::string::npos) << answer;
  }
  // The lock must be gone before the next set, which is expected to reach the file.
  sqlite3_exec(outside, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(outside);
  EXPECT_EQ(Run("prefs set name Lion"), "ok");
  EXPECT_EQ(Run("restart"), "ok");
  EXPECT_EQ(Value("prefs keys"), "[name]");
  EXPECT_EQ(Value("prefs get name"), "Lion");
}

TEST_F(DriveTest, PrefsSetWritesWhatTheGameReads) {
  EXPECT_EQ(Run("prefs set lastcat TAB_1"), "ok");
  EXPECT_EQ(engine::PlayerPrefs::GetString("lastcat"), "TAB_1");
  engine::PlayerPrefs::SetInt("matchPlayed", 3);
  // A record saved as an integer is answered as its decimal text.
  EXPECT_EQ(Value("prefs get matchPlayed"), "3");
  // Control bytes a value holds are escaped, so the answer is the whole value on one line.
  engine::PlayerPrefs::SetString("raw", std::string("a\0b\x1b\nc", 6));
  // The length 6 given above counts a, NUL, b, ESC, newline and c; without it the string would end
  // at the NUL.
  EXPECT_EQ(Run("prefs get raw"), R"(ok a\x00b\x1b\nc)");
  // \x takes exactly two hex digits: in \x00e the e is a letter of its own although it is also a
  // hex digit, giving the three bytes d, NUL, e.
  EXPECT_EQ(Run(R"(prefs set raw d\x00e)"), "ok");
  EXPECT_EQ(engine::PlayerPrefs::GetString("raw"), std::string("d\0e", 3));
}

// Fractions of a second must carry over between commands: 21:05:09 plus 0.5 twice reads 21:05:10.
// Refused lines leave the clock alone, such as 29 February in 2027, which is no leap year. An
// answer ending in * is compared up to the star.
const SessionAnswer kClockSession[] = {
    {"clock set 2027-03-05 20:05:09", "ok"},
    {"clock get", "ok 2027-03-05 20:05:09"},
    {"clock advance 3600", "ok"},
    {"clock get", "ok 2027-03-05 21:05:09"},
    {"clock advance 0.5", "ok"},
    {"clock advance 0.5", "ok"},
    {"clock get", "ok 2027-03-05 21:05:10"},
    {"clock advance -86400", "ok"},
    {"clock get", "ok 2027-03-04 21:05:10"},
    {"clock set 2027-02-29 10:00:00", "error clock set wants a local time YYYY-MM-DD HH:MM:SS"},
    {"clock get", "ok 2027-03-04 21:05:10"},
    {"clock advance soon", "error clock advance wants seconds (negative goes back)"},
    {"clock advance 1e308", "error clock advance would leave the years 1 to 9999; the clock stays at 2027-03-04 21:05:10"},
    {"clock advance 1e15", "error clock advance would leave the years 1 to 9999*"},
    {"clock advance -1e12", "error clock advance would leave the years 1 to 9999*"},
    {"clock set 0000-12-31 10:00:00", "error clock set wants a local time YYYY-MM-DD HH:MM:SS"},
    {"clock set 10000-01-01 10:00:00", "error clock set wants a local time YYYY-MM-DD HH:MM:SS"},
    {"clock", "error usage: clock*"},
};

TEST_F(DriveTest, ClockSetsAndMovesTheWallTimeTheGameReads) {
  for (const SessionAnswer& c : kClockSession) {
    const std::string answer = Run(c.command);
    const std::string_view expected = c.answer;
    // back() needs a non-empty answer, so a table row can't expect an empty one.
    if (expected.back() == '*')
      EXPECT_EQ(answer.rfind(expected.substr(0, expected.size() - 1), 0), 0u) << answer;
    else
      EXPECT_EQ(answer, expected) << c.command;
  }
  // The rows after the step back by a day were refused, so the game still reads the time that step
  // left.
  EXPECT_EQ(engine::Clock::Now(), engine::DateTime(2027, 3, 4, 21, 5, 10));
}

TEST_F(DriveTest, AdvancingTheSystemClockFirstStopsItWhereItIs) {
  engine::Clock::UseSystem();
  const engine::DateTime before = engine::Clock::Now();
  EXPECT_EQ(Run("clock advance 86400"), "ok");
  EXPECT_TRUE(engine::Clock::IsSet());
  // Measured from a reading taken before the command, so real time spent in between adds to the
  // 86400; the minute of slack below allows for a slow machine.
  const std::int64_t moved = engine::Clock::Now().SecondsSince(before);
  EXPECT_GE(moved, 86400);
  EXPECT_LE(moved, 86400 + 60);
}

TEST_F(DriveTest, PauseAndResumeReachTheGameAsTheBackgroundWould) {
  EXPECT_EQ(Run("wait 2"), "ok");
  // Takes the start-up lines off the log, so the bare "ok" expected after the pause means that
  // pausing itself wrote nothing.
  Run("log");
  EXPECT_EQ(Run("pause"), "ok");
  EXPECT_TRUE(engine::Application::isPaused());
  EXPECT_EQ(Run("log"), "ok") << "going away is quiet";
  EXPECT_EQ(Run("resume"), "ok");
  EXPECT_FALSE(engine::Application::isPaused());
  EXPECT_NE(Run("log").find("UNPAUSED"), std::string::npos);
  // Paused once more on purpose: the restart has to clear the state, not inherit it.
  EXPECT_EQ(Run("pause"), "ok");
  EXPECT_EQ(Run("restart"), "ok");
  EXPECT_FALSE(engine::Application::isPaused()) << "a game launched again is in front";
}

TEST_F(DriveTest, RestartKeepsWhatWasSavedAndStartsAFreshGame) {
  UseDataDirectory();
  EXPECT_EQ(Run("wait 2"), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager currentScene"), "MAINMENU");
  EXPECT_EQ(Run("prefs set note kept across\\nlaunches"), "ok");
  EXPECT_EQ(Run("prefs set-int launches 1"), "ok");
  EXPECT_EQ(Run("restart"), "ok");
  // A new game: time from zero, start-up not yet run.
  EXPECT_EQ(Value("time"), "0 0");
  // Empty rather than MAINMENU, because no frame has run since the restart; the wait below brings
  // the scene back.
  EXPECT_EQ(Value("get /GameManager GameManager currentScene"), "");
  EXPECT_EQ(Value("prefs get note"), "kept across\\nlaunches");
  EXPECT_EQ(Value("prefs get launches"), "1");
  EXPECT_EQ(Run("wait 2"), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager currentScene"), "MAINMENU");
}

TEST_F(DriveTest, RestartReadsBackEveryRecordTheGameSavedItself) {
  UseDataDirectory();
  // Start-up, a match and its end: the game saves its records as it goes.
  EXPECT_EQ(Run("wait 2"), "ok");
  EXPECT_EQ(Run("click /MainMenuCanvas/StartButton"), "ok");
  EXPECT_EQ(Run("wait 30"), "ok");
  // Values are kept as the protocol answers them, so both sides of the comparison after the
  // restart have the same text form.
  std::map<std::string, std::string> saved;
  for (const std::string& key : engine::PlayerPrefs::Keys())
    saved[key] = Value("prefs get \"" + key + "\"");
  // With no records the loop below would compare nothing and pass, so the test reports itself as
  // skipped instead.
  if (saved.empty())
    GTEST_SKIP() << "the game saves no records yet (start-up and a match wrote none)";
  EXPECT_EQ(Run("restart"), "ok");
  for (const auto& [key, value] : saved)
    EXPECT_EQ(Value("prefs get \"" + key + "\""), value) << key;
}

}  // namespace
}  // namespace drivetest
