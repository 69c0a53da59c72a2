// The player record on the shipped main menu: the counters, the rank-up screen and the name
// field, played through the driver as a QA script would.
#include <gtest/gtest.h>

#include "drive_fixture.h"

namespace drivetest {
namespace {

// These are whole command lines, not paths, because Value takes a command and returns what follows
// the ok.
constexpr const char* kRankName = "text /MainMenuCanvas/RankCounter/RankName";
constexpr const char* kExpAmount = "text /MainMenuCanvas/RankCounter/ExpBar/Amount";
constexpr const char* kScene = "get /GameManager GameManager currentScene";

// The data directory is chosen before the first command, since the restart further down expects
// the record to outlast the running game.
TEST_F(DriveTest, ARankUpOpensTheLevelUpScreenAndItsButtonLeadsBackToTheMenu) {
  UseDataDirectory();
  EXPECT_EQ(Run("wait 2"), "ok");
  EXPECT_EQ(Value(kRankName), "Kitten");
  EXPECT_EQ(Value(kExpAmount), "0/100");
  EXPECT_EQ(Value("active /LevelUpPanel"), "false");

  // The fraction is dropped, not rounded: 120.8 counts as 120. The first rank takes 100 of it,
  // which leaves 20 of the 150 for the next and gives "20/150" below.
  EXPECT_EQ(Run("call /GameManager GameManager EarnExp 120.8"), "ok");
  EXPECT_EQ(Run("wait 1"), "ok");
  EXPECT_EQ(Value(kScene), "LEVEL");
  EXPECT_EQ(Value("active /LevelUpPanel"), "true");
  EXPECT_EQ(Value("text /LevelUpPanel/RankName"), "Whisker Cadet");
  EXPECT_EQ(Run("click /MainMenuCanvas/StartButton").rfind("error", 0), 0u)
      << "the screen covers the menu";

  EXPECT_EQ(Run("click /LevelUpPanel/CloseButton"), "ok");
  EXPECT_EQ(Value(kScene), "MAINMENU");
  EXPECT_EQ(Value("active /LevelUpPanel"), "false");
  EXPECT_EQ(Value(kRankName), "Whisker Cadet");
  EXPECT_EQ(Value(kExpAmount), "20/150");
  // The record stores the total of 120, not the 20 shown on the bar. The 1 before it was 0 in a
  // new record.
  EXPECT_EQ(Value("prefs get player").rfind("Player|0|1|120|", 0), 0u);

  // The next launch shows the same counters and no second screen for the same rank.
  EXPECT_EQ(Run("restart"), "ok");
  EXPECT_EQ(Run("wait 2"), "ok");
  EXPECT_EQ(Value(kScene), "MAINMENU");
  EXPECT_EQ(Value("active /LevelUpPanel"), "false");
  EXPECT_EQ(Value(kRankName), "Whisker Cadet");
  EXPECT_EQ(Value(kExpAmount), "20/150");
}

// Without '|' and ',' the typed text starts with three Chinese characters, and "Tiger-of-the-"
// adds 13 to reach 16. The limit counts characters, not bytes; counting UTF-8 bytes would cut the
// name earlier.
TEST_F(DriveTest, TheNameFieldKeepsTheRecordsSeparatorsOutAndSixteenCharactersIn) {
  EXPECT_EQ(Run("wait 2"), "ok");
  EXPECT_EQ(Value("text /MainMenuCanvas/NameInputField/PlayerName"), "Player");
  EXPECT_EQ(Value("type /MainMenuCanvas/NameInputField 小猫|咪,Tiger-of-the-big-ring"),
            "小猫咪Tiger-of-the-");
  EXPECT_EQ(Value("text /MainMenuCanvas/NameInputField/PlayerName"), "小猫咪Tiger-of-the-");
  EXPECT_EQ(Value("active /MainMenuCanvas/NameInputField/EmptyNameIcon"), "false");
  EXPECT_EQ(Value("prefs get player").rfind("小猫咪Tiger-of-the-|0|0|0|", 0), 0u);

  // The quotes pass an empty word as the text. The name label and the empty-name icon then swap
  // places.
  EXPECT_EQ(Run("type /MainMenuCanvas/NameInputField \"\""), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager currentName"), "");
  EXPECT_EQ(Value("active /MainMenuCanvas/NameInputField/PlayerName"), "false");
  EXPECT_EQ(Value("active /MainMenuCanvas/NameInputField/EmptyNameIcon"), "true");
  EXPECT_EQ(Value("prefs get player").rfind("小猫咪Tiger-of-the-|", 0), 0u)
      << "an emptied name waits for the next save";
}

}  // namespace
}  // namespace drivetest
