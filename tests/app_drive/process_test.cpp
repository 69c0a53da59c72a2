// The real `ringpaw drive` process: a script piped through it answers one line per command
// on stdout, and nothing else reaches stdout.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "drive_process.h"

namespace {

class DriveProcess : public ::testing::Test {
 protected:
  // Runs the script (with `options` after `drive`); the answer lines, and the exit code in
  // `code`.
  std::vector<std::string> Drive(const std::string& script, int* code,
                                 const std::string& options = "") {
    std::ofstream(directory_.path() / "script.txt") << script;
    last_ = drivetest::RunDrive(directory_.path(), options + " --seed 7");
    *code = last_.exitCode;
    return last_.answers;
  }

  const std::string& Stderr() const { return last_.log; }

 private:
  drivetest::ScratchDirectory directory_{"drive-process"};
  drivetest::DriveRun last_;
};

TEST_F(DriveProcess, AnswersAPipedScriptLineByLineAndExitsOnQuit) {
  const std::string script =
      "# start-up reaches the main menu\n"
      "wait 2\n"
      "\n"
      "get /GameManager GameManager currentScene\n"
      "jump\n"
      "prefs set tester QA bot\n"
      "restart\n"
      "prefs get tester\n"
      "screenshot menu.png\n"
      "quit\n"
      "frames 1\n";
  int code = -1;
  const std::vector<std::string> answers = Drive(script, &code);
  EXPECT_EQ(code, 0) << Stderr();
  EXPECT_EQ(answers,
            (std::vector<std::string>{
                "ok", "ok MAINMENU", "error unknown command jump (help lists them)", "ok", "ok",
                "ok QA bot", "error screenshots need the window (ringpaw drive --window)", "ok"}))
      << Stderr();
  // The game's log went to stderr, not between the answers.
  EXPECT_NE(Stderr().find("[info]"), std::string::npos);
}

// The testers' panel comes only with --cheats: without it the game has none.
TEST_F(DriveProcess, TheCheatsOptionBringsTheTestersPanel) {
  const std::string script =
      "wait 2\n"
      "active /CheatCanvas/CheatPanel\n"
      "click /MainMenuCanvas/CheatButton\n"
      "active /CheatCanvas/CheatPanel\n";
  int code = -1;
  EXPECT_EQ(Drive(script, &code, "--cheats"),
            (std::vector<std::string>{"ok", "ok false", "ok", "ok true"}))
      << Stderr();
  EXPECT_EQ(code, 0) << Stderr();
  const std::vector<std::string> without = Drive(script, &code);
  ASSERT_EQ(without.size(), 4u) << Stderr();
  EXPECT_EQ(without[1].rfind("error", 0), 0u) << without[1];
  EXPECT_EQ(without[2].rfind("error", 0), 0u) << without[2];
}

TEST_F(DriveProcess, EndOfInputEndsTheDriverCleanly) {
  int code = -1;
  const std::vector<std::string> answers = Drive("frames 2\nactive /GameManager", &code);
  EXPECT_EQ(code, 0) << Stderr();
  EXPECT_EQ(answers, (std::vector<std::string>{"ok", "ok true"}));
}

}  // namespace
