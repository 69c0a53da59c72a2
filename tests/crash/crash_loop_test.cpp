// A save-heavy `ringpaw drive` session killed with SIGKILL at random moments, a hundred times
// in all: after every kill the store opens, SQLite finds the file whole, and every change the
// driver acknowledged with "ok" before the kill is there. The kills come in chains that run
// side by side, each killing its own data directory over and over, so every start-up reads
// what the kills before it left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/player_prefs.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kChains = 5;
constexpr int kKillsPerChain = 20;

// What a key holds: a value, or nothing (deleted).
using Held = std::optional<std::string>;

// What the file may hold for each key: the last change answered "ok", or the one change sent
// after it whose answer the kill cut off.
struct Expected {
  Held acknowledged;
  std::optional<Held> unanswered;
};

class DriveProcess {
 public:
  explicit DriveProcess(const std::filesystem::path& dataDirectory) {
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = RINGPAW_EXECUTABLE;
    std::string drive = "drive";
    std::string dataOption = "--data-dir";
    std::string data = dataDirectory.string();
    char* argv[] = {program.data(), drive.data(), dataOption.data(), data.data(), nullptr};
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
  }
  ~DriveProcess() {
    Kill();
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
  }

  bool started() const { return pid_ > 0; }

  // Sends a command and waits for its answer until the deadline; nullopt when the deadline
  // came first (or the process is gone).
  std::optional<std::string> Ask(const std::string& command, Clock::time_point deadline) {
    const std::string line = command + "\n";
    if (::write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
      return std::nullopt;
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string answer = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return answer;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      pollfd waiting{out_, POLLIN, 0};
      if (::poll(&waiting, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[4096];
      const ssize_t got = ::read(out_, chunk, sizeof chunk);
      if (got <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  // SIGKILL: no destructor, no exit handler, no last write of the store.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
};

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

class CrashLoop : public ::testing::TestWithParam<int> {};

TEST_P(CrashLoop, EveryAcknowledgedRecordSurvivesEveryKillAndTheFileStaysWhole) {
  const int chain = GetParam();
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() /
      ("ringpaw-crash-loop-" + std::to_string(::getpid()) + "-" + std::to_string(chain));
  std::filesystem::remove_all(data);
  const std::filesystem::path file = data / "playerprefs.sqlite";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // One kill in five comes at a moment counted from the launch, so it may cut the start-up
  // (the game reads and writes its own records then); the others at a moment counted from the
  // first answer, so they cut a session that is saving however slowly the machine starts it.
  std::uniform_int_distribution<int> killAfterMs(0, 1000);
  std::uniform_int_distribution<int> pick(0, 9);
  // Generous: a start-up under a sanitizer on a busy machine takes seconds.
  constexpr auto kStartUpLimit = std::chrono::seconds(120);

  std::map<std::string, Expected> expected;
  int acknowledged = 0;
  int counter = 0;
  engine::Log::Capture quiet;  // the store's own log lines stay out of the test output
  // A driver gone early shows as a missing answer, not as SIGPIPE ending the test.
  ::signal(SIGPIPE, SIG_IGN);
  for (int kill = 0; kill < kKillsPerChain; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    {
      DriveProcess drive(data);
      ASSERT_TRUE(drive.started());
      if (pick(random) >= 2) {
        const auto ready = drive.Ask("time", Clock::now() + kStartUpLimit);
        ASSERT_TRUE(ready && ready->rfind("ok ", 0) == 0) << "the driver answers once started";
      }
      const Clock::time_point deadline =
          Clock::now() + std::chrono::milliseconds(killAfterMs(random));
      for (int n = 0; Clock::now() < deadline; ++n) {
        // Mostly new records, some overwrites of one counter, some deletions, and a few frames
        // so the game saves its own records too.
        std::string command;
        std::string key;
        Held change;
        const int what = pick(random);
        if (what < 5) {
          key = "record" + std::to_string(kill) + "_" + std::to_string(n);
          change = "value " + std::to_string(n) + " of run " + std::to_string(kill);
          command = "prefs set " + key + " " + *change;
        } else if (what < 8) {
          key = "counter";
          change = std::to_string(++counter);
          command = "prefs set " + key + " " + *change;
        } else if (what == 8 && n > 3) {
          key = "record" + std::to_string(kill) + "_" + std::to_string(n - 3);
          command = "prefs delete " + key;
        } else {
          command = "frames 3";
        }
        if (!key.empty()) expected[key].unanswered = change;
        const std::optional<std::string> answer = drive.Ask(command, deadline);
        if (!answer) break;  // the kill comes while this one is on its way
        if (key.empty()) continue;
        ASSERT_EQ(*answer, "ok") << command;
        expected[key] = Expected{change, std::nullopt};
        ++acknowledged;
      }
      drive.Kill();
    }
    if (!std::filesystem::exists(file)) continue;  // killed before the store was first opened

    ASSERT_EQ(IntegrityCheck(file), "ok");
    ASSERT_TRUE(engine::PlayerPrefs::Open(file)) << "the store opens for writing again";
    for (auto& [key, want] : expected) {
      const Held held = engine::PlayerPrefs::HasKey(key)
                            ? Held(engine::PlayerPrefs::GetString(key, "<not a string>"))
                            : Held();
      const bool asAcknowledged = held == want.acknowledged;
      const bool asUnanswered = want.unanswered && held == *want.unanswered;
      EXPECT_TRUE(asAcknowledged || asUnanswered)
          << key << " holds " << held.value_or("nothing") << ", acknowledged "
          << want.acknowledged.value_or("nothing");
      // What the file holds now is what the next run starts from.
      want = Expected{held, std::nullopt};
    }
    engine::PlayerPrefs::Close();
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(acknowledged, kKillsPerChain) << "the sessions should get through many changes";
  std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Chains, CrashLoop, ::testing::Range(0, kChains),
                         [](const ::testing::TestParamInfo<int>& chainInfo) {
                           return "chain" + std::to_string(chainInfo.param);
                         });

}  // namespace
