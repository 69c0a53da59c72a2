// A QA script on the real game: start-up reaches the main menu, the start button starts a
// match, and the player's cat answers the on-screen stick.
#include <gtest/gtest.h>

#include <cmath>

#include "app/drive/text_forms.h"
#include "drive_fixture.h"

namespace drivetest {
namespace {

class DriveMatchScript : public DriveTest {
 protected:
  // Waits in steps until the field reads `value`; false after `seconds` of game time.
  bool WaitFor(const std::string& get, const std::string& value, double seconds) {
    for (double waited = 0.0; waited < seconds; waited += 0.25) {
      if (Value(get) == value) return true;
      if (Run("wait 0.25") != "ok") return false;
    }
    return Value(get) == value;
  }

  engine::Vector3 PositionOf(const std::string& path) {
    const auto p = app::drive::ParseVector3(Value("get " + path + " Transform position"));
    EXPECT_TRUE(p.has_value()) << path;
    return p.value_or(engine::Vector3(0.f));
  }
  float HeadingOf(const std::string& path) {
    const auto e = app::drive::ParseVector3(Value("get " + path + " Transform eulerAngles"));
    EXPECT_TRUE(e.has_value()) << path;
    return e ? e->y : 0.f;
  }
};

// 0..180 between two compass headings in degrees.
float HeadingDifference(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.f);
  return d > 180.f ? 360.f - d : d;
}

TEST_F(DriveMatchScript, StartButtonStartsAMatchAndTheStickSteersThePlayersCat) {
  EXPECT_EQ(Run("wait 2"), "ok");
  ASSERT_EQ(Value("get /GameManager GameManager currentScene"), "MAINMENU");
  ASSERT_EQ(Value("active /MainMenuCanvas/StartButton"), "true");

  ASSERT_EQ(Run("click /MainMenuCanvas/StartButton"), "ok");
  EXPECT_EQ(Run("wait 1"), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager currentScene"), "MATCH");
  EXPECT_EQ(Value("get /GameManager GameManager matchStarted"), "false");  // the countdown runs
  // A first match waits on the hint until the player has read it.
  ASSERT_TRUE(CloseFirstMatchHint());
  EXPECT_EQ(Run("wait 3"), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager matchStarted"), "false") << "still the hint closing and the countdown";
  ASSERT_TRUE(WaitFor("get /GameManager GameManager matchStarted", "true", 15.0))
      << "the countdown did not end";

  const std::string cat = Value("get /GameManager GameManager mainCharacterBonklingRef");
  ASSERT_NE(cat, "none");
  ASSERT_EQ(Run("press /MatchCanvas/ControlArea"), "ok");
  const engine::Vector3 start = PositionOf(cat);
  ASSERT_EQ(Run("drag 120 0"), "ok");
  ASSERT_EQ(Run("frames 30"), "ok");
  const engine::Vector3 afterRight = PositionOf(cat);
  const float headingRight = HeadingOf(cat);
  ASSERT_EQ(Run("drag -120 0"), "ok");
  ASSERT_EQ(Run("frames 30"), "ok");
  const float headingLeft = HeadingOf(cat);
  EXPECT_EQ(Run("release"), "ok");

  // It drives while steered, and a drag the other way turns it round.
  const engine::Vector2 moved(afterRight.x - start.x, afterRight.z - start.z);
  EXPECT_GT(std::hypot(moved.x, moved.y), 0.2f);
  EXPECT_GT(HeadingDifference(headingRight, headingLeft), 150.f)
      << headingRight << " then " << headingLeft;
}

TEST_F(DriveMatchScript, TheBackKeyOpensTheQuitPromptOverTheMenuAndNoClosesIt) {
  EXPECT_EQ(Run("wait 2"), "ok");
  ASSERT_EQ(Value("get /GameManager GameManager currentScene"), "MAINMENU");
  EXPECT_EQ(Value("active /QuitGamePanel"), "false");
  EXPECT_EQ(Run("key Escape"), "ok");
  EXPECT_EQ(Run("wait 0.5"), "ok");
  ASSERT_EQ(Value("active /QuitGamePanel"), "true");
  // The prompt lies over the menu: a click on the start button would land on the prompt.
  const std::string covered = Run("click /MainMenuCanvas/StartButton");
  EXPECT_EQ(covered.rfind("error /MainMenuCanvas/StartButton is covered by /QuitGamePanel", 0), 0u)
      << covered;
  EXPECT_EQ(Value("get /GameManager GameManager currentScene"), "MAINMENU");
  EXPECT_EQ(Run("click /QuitGamePanel/Dialog/NoButton"), "ok");
  EXPECT_EQ(Run("wait 1"), "ok");
  EXPECT_EQ(Value("active /QuitGamePanel"), "false");
  EXPECT_EQ(Run("click /MainMenuCanvas/StartButton"), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager currentScene"), "MATCH");
}

TEST_F(DriveMatchScript, ConfirmQuitGameAloneLeavesTheGameRunningButTheYesButtonEndsIt) {
  EXPECT_EQ(Run("wait 2"), "ok");
  EXPECT_EQ(Run("key Escape"), "ok");
  EXPECT_EQ(Run("wait 0.5"), "ok");
  ASSERT_EQ(Value("active /QuitGamePanel"), "true");
  // The operation itself resets the reminders and closes the prompt; the game goes on.
  EXPECT_EQ(Run("call /GameManager GameManager ConfirmQuitGame"), "ok");
  EXPECT_EQ(Run("wait 1"), "ok");
  EXPECT_EQ(Value("active /QuitGamePanel"), "false");
  EXPECT_FALSE(driver().finished());

  // The prompt's YES button does that and then ends the game, as the window would close.
  EXPECT_EQ(Run("key Escape"), "ok");
  EXPECT_EQ(Run("wait 0.5"), "ok");
  EXPECT_EQ(Run("click /QuitGamePanel/Dialog/YesButton"), "error the game has quit");
  EXPECT_TRUE(driver().finished());
  EXPECT_EQ(Run("get /GameManager GameManager currentScene"), "error the game has quit");
}

}  // namespace
}  // namespace drivetest
