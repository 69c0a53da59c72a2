// The game killed at random moments on the way home from a match (the result screen, the
// clean-up, the count-ups): after every restart the record reads back whole, no counter is
// below what the last completed save held, and the game reaches the main menu.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "journey/player_record_fields.h"

namespace {

namespace fs = std::filesystem;
using journey::ReadRecord;
using journey::RecordFields;

// Fifty kills in all, in five chains of ten that run side by side; each chain kills one data
// directory over and over, so every restart reads what the kills before it left.
constexpr int kChains = 5;
constexpr int kKillsPerChain = 10;
constexpr const char* kRecordCommand = "prefs get player";

// One run of `ringpaw drive` on `script`, killed with SIGKILL right after answer `killAfter`
// (or left to finish when that is past the end). The answers read before the kill.
std::vector<std::string> RunAndKill(const fs::path& data, const fs::path& script, int seed,
                                    std::size_t killAfter) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    std::FILE* in = std::freopen(script.c_str(), "r", stdin);
    std::FILE* err = std::freopen("/dev/null", "w", stderr);
    if (!in || !err) ::_exit(127);
    const std::string seedText = std::to_string(seed);
    ::execl(RINGPAW_EXECUTABLE, RINGPAW_EXECUTABLE, "drive", "--seed", seedText.c_str(),
            "--data-dir", data.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::vector<std::string> answers;
  std::string line;
  char c = 0;
  bool killed = false;
  while (::read(out[0], &c, 1) == 1) {
    if (c != '\n') {
      line.push_back(c);
      continue;
    }
    answers.push_back(line);
    line.clear();
    if (answers.size() == killAfter) {
      ::kill(child, SIGKILL);
      killed = true;
      break;
    }
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!killed) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  return answers;
}

// Every counter at least what it was.
void ExpectNoneBelow(const RecordFields& now, const RecordFields& before, int run) {
  EXPECT_GE(now.coin, before.coin) << "run " << run;
  EXPECT_GE(now.exp, before.exp) << "run " << run;
  EXPECT_GE(now.matchPlayed, before.matchPlayed) << "run " << run;
  EXPECT_GE(now.totalGamesWon, before.totalGamesWon) << "run " << run;
  EXPECT_GE(now.totalDaysPlayed, before.totalDaysPlayed) << "run " << run;
  EXPECT_GE(now.grandPrixCompletedCount, before.grandPrixCompletedCount) << "run " << run;
}

class KilledOnTheWayHome : public ::testing::TestWithParam<int> {};

TEST_P(KilledOnTheWayHome, EveryRestartReadsTheLastCompletedSaveAndReachesTheMainMenu) {
  const int chain = GetParam();
  const fs::path dir = fs::temp_directory_path() /
                       ("ringpaw-kill-" + std::to_string(::getpid()) + "-" + std::to_string(chain));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path data = dir / "data";
  const fs::path script = dir / "script.txt";

  // The start of every run checks the restart after the last kill; then a match is decided
  // (the first match ever has its hint read first; later ones answer that it is not there),
  // its result screen left, and the record read all along the clean-up and the count-ups.
  std::vector<std::string> lines = {"wait 1", "get /GameManager GameManager currentScene",
                                    kRecordCommand, "click /MainMenuCanvas/StartButton", "wait 3",
                                    "click /NewbiePanel/Dialog/GotItButton", "wait 4",
                                    "call /GameManager GameManager EndMatch true"};
  const std::size_t decided = lines.size();
  for (int i = 0; i < 24; ++i) lines.insert(lines.end(), {"wait 0.2", kRecordCommand});
  lines.push_back("click /MatchCanvas/ResultPanel/QuitMatchButton");
  for (int i = 0; i < 24; ++i) lines.insert(lines.end(), {"wait 0.1", kRecordCommand});
  lines.push_back("quit");
  {
    std::ofstream out(script);
    for (const std::string& line : lines) out << line << "\n";
  }

  std::mt19937 draw(20261225 + chain);
  std::uniform_int_distribution<std::size_t> moment(decided, lines.size() - 1);
  std::optional<RecordFields> saved;  // the last record seen before a kill
  for (int run = 0; run <= kKillsPerChain; ++run) {
    // The last run is left to finish: the check after the last kill.
    const std::size_t killAfter = run < kKillsPerChain ? moment(draw) : lines.size() + 1;
    const int seed = chain * (kKillsPerChain + 1) + run + 1;
    const std::vector<std::string> answers = RunAndKill(data, script, seed, killAfter);
    ASSERT_GE(answers.size(), 3u) << "run " << run << " did not start";
    EXPECT_EQ(answers[1], "ok MAINMENU") << "run " << run;
    // A fresh directory has its first record once start-up has counted the first day.
    const std::optional<RecordFields> first = ReadRecord(answers[2].substr(3));
    ASSERT_TRUE(first) << "run " << run << ": " << answers[2];
    if (saved) ExpectNoneBelow(*first, *saved, run);
    saved = first;
    for (std::size_t i = 3; i < answers.size(); ++i) {
      if (lines[i] != kRecordCommand) continue;
      const std::optional<RecordFields> seen = ReadRecord(answers[i].substr(3));
      ASSERT_TRUE(seen) << "run " << run << ": " << answers[i];
      ExpectNoneBelow(*seen, *saved, run);
      saved = seen;
    }
  }
  EXPECT_GE(saved->matchPlayed, 1);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Chains, KilledOnTheWayHome, ::testing::Range(0, kChains),
                         [](const ::testing::TestParamInfo<int>& chainInfo) {
                           return "chain" + std::to_string(chainInfo.param);
                         });

}  // namespace
