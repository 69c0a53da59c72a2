#include "app/sim/sim.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/game_session.h"
#include "platform/services/log.h"
#include "platform/services/output_file.h"
#include "platform/services/player_prefs.h"

namespace app::sim {

namespace {

// Error lines of the game, counted; info lines are dropped (a run logs thousands of them and
// they would tear the progress bar).
class ErrorTally {
 public:
  static constexpr std::size_t kDistinctKept = 8;

  ErrorTally() : state_(std::make_shared<State>()) {
    previous_ =
        engine::Log::SetSink([state = state_](engine::LogLevel level, std::string_view line) {
          if (level != engine::LogLevel::kError) return;
          ++state->lines;
          for (auto& [text, count] : state->distinct) {
            if (text == line) {
              ++count;
              return;
            }
          }
          if (state->distinct.size() < kDistinctKept) state->distinct.emplace_back(line, 1);
        });
  }
  ~ErrorTally() { engine::Log::SetSink(std::move(previous_)); }
  ErrorTally(const ErrorTally&) = delete;
  ErrorTally& operator=(const ErrorTally&) = delete;

  int lines() const { return state_->lines; }
  const std::vector<std::pair<std::string, int>>& distinct() const { return state_->distinct; }

 private:
  struct State {
    int lines = 0;
    std::vector<std::pair<std::string, int>> distinct;
  };
  std::shared_ptr<State> state_;
  engine::LogSink previous_;
};

std::uint64_t SeedFromClock() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  // Short enough to type back in.
  return static_cast<std::uint64_t>(ticks) % 1000000000ULL;
}

class ProgressBar {
 public:
  explicit ProgressBar(bool wanted) : shown_(wanted && ::isatty(STDERR_FILENO) == 1) {}
  ~ProgressBar() { Clear(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Show(int done, int total) {
    if (!shown_ || total <= 0) return;
    constexpr int kWidth = 40;
    const int filled = done * kWidth / total;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\r  [%s] %d/%d matches", bar.c_str(), done, total);
    std::fflush(stderr);
    drawn_ = true;
  }
  void Clear() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r%*s\r", 70, "");
    std::fflush(stderr);
    drawn_ = false;
  }

 private:
  bool shown_;
  bool drawn_ = false;
};

}  // namespace

bool Simulate(const SimOptions& options, SimSummary* summary, std::string* error,
              const ProgressFn& progress) {
  const std::uint64_t seed = options.seed.value_or(SeedFromClock());
  *summary = Summarise(seed, options.timeLimitSeconds, {});
  if (!LoadGameContent()) {
    if (error) *error = "the game content cannot be used";
    return false;
  }

  SessionOptions session;
  session.seed = seed;
  session.dataDirectory = options.dataDirectory;
  session.inMemoryPrefs = options.dataDirectory.empty();
  ErrorTally errors;
  OpenSession(session);
  if (!options.dataDirectory.empty() && !engine::PlayerPrefs::IsSaving())
    std::fprintf(stderr,
                 "ringpaw sim: the saved data in %s cannot be used; this run keeps it in memory\n",
                 options.dataDirectory.string().c_str());

  MatchSettings settings;
  settings.bots = options.bots;
  settings.mapId = options.mapId;
  settings.timeLimitSeconds = options.timeLimitSeconds;
  std::vector<MatchRecord> records;
  bool ok = true;
  if (progress) progress(0, options.matches);
  for (int i = 0; i < options.matches; ++i) {
    MatchRecord record;
    std::string reason;
    if (!PlayMatch(settings, &record, &reason)) {
      if (error) *error = "match " + std::to_string(i + 1) + ": " + reason;
      ok = false;
      break;
    }
    records.push_back(std::move(record));
    if (progress) progress(i + 1, options.matches);
  }
  CloseSession();

  *summary = Summarise(seed, options.timeLimitSeconds, std::move(records));
  summary->errorLines = errors.lines();
  summary->errors = errors.distinct();
  return ok;
}

int RunSim(const SimOptions& options) {
  // Refused before a single match is played, so a typo in the path costs no waiting. A file
  // that is there keeps its figures until the new ones are ready.
  const bool wantJson = !options.jsonFile.empty();
  if (std::string why; wantJson && !engine::CanWriteOutputFile(options.jsonFile, &why)) {
    std::fprintf(stderr, "ringpaw sim: %s\n", why.c_str());
    return 2;
  }

  SimSummary summary;
  std::string error;
  const auto began = std::chrono::steady_clock::now();
  bool ok = false;
  {
    ProgressBar bar(options.progress);
    ok = Simulate(options, &summary, &error, [&](int done, int total) { bar.Show(done, total); });
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  // A run that could not play a single match has nothing to sum up.
  if (summary.matches > 0) {
    std::fputs(FormatSummary(summary).c_str(), stdout);
    std::printf("%s\n", FormatSpeed(summary.simulatedSeconds, wall).c_str());
    std::fflush(stdout);
  }
  if (std::string why;
      wantJson && summary.matches > 0 &&
      !engine::WriteOutputFile(options.jsonFile, SummaryJson(summary, wall), &why)) {
    std::fprintf(stderr, "ringpaw sim: %s\n", why.c_str());
    return 2;
  }
  if (!ok) {
    std::fprintf(stderr, "ringpaw sim: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace app::sim
