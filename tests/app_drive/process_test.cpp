// The real `ringpaw drive` process: a script piped through it answers one line per command
// on stdout, and nothing else reaches stdout.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class DriveProcess : public ::testing::Test {
 protected:
  DriveProcess()
      : directory_(std::filesystem::temp_directory_path() /
                   ("ringpaw-drive-process-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
  }
  ~DriveProcess() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // Runs the script (with `options` after `drive`); the answer lines, and the exit code in `code`.
  std::vector<std::string> Drive(const std::string& script, int* code,
                                 const std::string& options = "") {
    const std::filesystem::path file = directory_ / "script.txt";
    std::ofstream(file) << script;
    const std::string command = std::string("'") + RINGPAW_EXECUTABLE +
                                "' drive " + options + " --seed 7 --data-dir '" + (directory_ / "data").string() +
                                "' < '" + file.string() + "' 2> '" +
                                (directory_ / "stderr.txt").string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::vector<std::string> lines;
    if (!pipe) return lines;
    std::string line;
    for (int c = 0; (c = std::fgetc(pipe)) != EOF;) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line.push_back(static_cast<char>(c));
      }
    }
    if (!line.empty()) lines.push_back(line + "<no line end>");
    const int status = ::pclose(pipe);
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return lines;
  }

  std::string Stderr() const {
    std::ifstream in(directory_ / "stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path directory_;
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
