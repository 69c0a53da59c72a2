#include "app/sim/sim.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/game_session.h"
#include "app/sim/sim_workers.h"
#include "content/procedural/canvas.h"
#include "platform/services/log.h"
#include "platform/services/output_file.h"
#include "platform/services/player_prefs.h"
#include "platform/services/random.h"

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

// Every match has a seed of its own, spread from the run's seed and its index, so a match
// plays the same on whichever worker it lands and in whatever order the workers take them.
std::uint64_t MatchSeed(std::uint64_t runSeed, int index) {
  std::uint64_t x = runSeed ^ (0x9e3779b97f4a7c15ULL * (static_cast<std::uint64_t>(index) + 1));
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// The distinct error lines of the matches in their order, with their counts summed.
void MergeErrors(const std::vector<std::pair<std::string, int>>& from,
                 std::vector<std::pair<std::string, int>>* into) {
  for (const auto& line : from) {
    const std::string& text = line.first;
    auto same = std::find_if(into->begin(), into->end(),
                             [&text](const auto& kept) { return kept.first == text; });
    if (same != into->end()) {
      same->second += line.second;
    } else if (into->size() < ErrorTally::kDistinctKept) {
      into->push_back(line);
    }
  }
}

// One bar for the run and, under it, one mark per worker: '>' while it plays a match.
class ProgressBar {
 public:
  explicit ProgressBar(bool wanted) : shown_(wanted && ::isatty(STDERR_FILENO) == 1) {}
  ~ProgressBar() { Clear(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Show(const std::vector<int>& playing, int done, int total) {
    if (!shown_ || total <= 0) return;
    constexpr int kWidth = 40;
    constexpr std::size_t kMostMarks = 64;
    const int filled = done * kWidth / total;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kWidth - filled), '.');
    int busy = 0;
    std::string marks;
    for (int index : playing) {
      busy += index >= 0;
      if (marks.size() < kMostMarks) marks += index >= 0 ? '>' : '.';
    }
    std::string line = "  [" + bar + "] " + std::to_string(done) + "/" + std::to_string(total) +
                       " matches, " + std::to_string(busy) + "/" +
                       std::to_string(playing.size()) + " workers playing " + marks;
    const std::size_t width = std::max(line.size(), drawnWidth_);
    line.append(width - line.size(), ' ');
    std::fprintf(stderr, "\r%s", line.c_str());
    std::fflush(stderr);
    drawnWidth_ = width;
  }
  void Clear() {
    if (drawnWidth_ == 0) return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(drawnWidth_), "");
    std::fflush(stderr);
    drawnWidth_ = 0;
  }

 private:
  bool shown_;
  std::size_t drawnWidth_ = 0;
};

}  // namespace

MatchOutcome PlayRunMatch(const SimOptions& options, std::uint64_t seed, int index) {
  MatchSettings settings;
  settings.bots = options.bots;
  settings.mapId = options.mapId;
  settings.timeLimitSeconds = options.timeLimitSeconds;
  // In memory every match starts from the same saved data, none; in a data directory, or for
  // a player's progression, the matches follow one another on the saved data, as one
  // player's would.
  const bool freshData = options.dataDirectory.empty() && !options.progression;
  MatchOutcome outcome;
  ErrorTally errors;
  engine::Random::SetGlobalSeed(MatchSeed(seed, index));
  if (freshData) engine::PlayerPrefs::DeleteAll();
  outcome.played = PlayMatch(settings, &outcome.record, &outcome.reason);
  outcome.errorLines = errors.lines();
  outcome.errors = errors.distinct();
  return outcome;
}

int WorkersFor(const SimOptions& options) {
  // Matches that follow one another on one player's saved data are played in turn.
  if (!options.dataDirectory.empty() || options.progression) return 1;
  return std::min(options.jobs > 0 ? options.jobs : DefaultWorkerCount(), options.matches);
}

bool Simulate(const SimOptions& options, SimSummary* summary, std::string* error,
              const ProgressFn& progress) {
  const std::uint64_t seed = options.seed.value_or(SeedFromClock());
  *summary = Summarise(seed, options.timeLimitSeconds, {});
  // No one looks at the matches: their pictures take their sizes, undrawn.
  const content::procedural::UndrawnPictures undrawn;
  if (!LoadGameContent()) {
    if (error) *error = "the game content cannot be used";
    return false;
  }

  SessionOptions session;
  session.seed = seed;
  session.dataDirectory = options.dataDirectory;
  session.inMemoryPrefs = options.dataDirectory.empty();
  auto openSession = [&] {
    OpenSession(session);
    if (!options.dataDirectory.empty() && !engine::PlayerPrefs::IsSaving())
      std::fprintf(stderr,
                   "ringpaw sim: the saved data in %s cannot be used; this run keeps it in memory\n",
                   options.dataDirectory.string().c_str());
  };

  auto play = [&](int index) { return PlayRunMatch(options, seed, index); };

  const int workers = WorkersFor(options);
  std::vector<MatchOutcome> outcomes;
  std::string failure;
  if (progress) progress(std::vector<int>(static_cast<std::size_t>(workers), -1), 0, options.matches);
  bool ok = PlayOnWorkers(options.matches, workers, openSession, play, &outcomes, &failure,
                          [&](const std::vector<int>& playing, int done) {
                            if (progress) progress(playing, done, options.matches);
                          });
  if (workers == 1) CloseSession();

  std::vector<MatchRecord> records;
  int errorLines = 0;
  std::vector<std::pair<std::string, int>> distinct;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    const MatchOutcome& outcome = outcomes[i];
    errorLines += outcome.errorLines;
    MergeErrors(outcome.errors, &distinct);
    if (!outcome.played) {
      if (ok) failure = "match " + std::to_string(i + 1) + ": " + outcome.reason;
      ok = false;
      break;
    }
    records.push_back(outcome.record);
  }
  if (!ok && error) *error = failure;

  *summary = Summarise(seed, options.timeLimitSeconds, std::move(records));
  summary->errorLines = errorLines;
  summary->errors = std::move(distinct);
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
    ok = Simulate(options, &summary, &error,
                  [&](const std::vector<int>& playing, int done, int total) {
                    bar.Show(playing, done, total);
                  });
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  // A run that could not play a single match has nothing to sum up.
  if (summary.matches > 0) {
    std::fputs(FormatSummary(summary).c_str(), stdout);
    if (options.progression) std::fputs(FormatProgression(summary).c_str(), stdout);
    std::printf("%s\n", FormatSpeed(summary.simulatedSeconds, wall, WorkersFor(options)).c_str());
    std::fflush(stdout);
  }
  if (std::string why;
      wantJson && summary.matches > 0 &&
      !engine::WriteOutputFile(options.jsonFile, SummaryJson(summary, wall, WorkersFor(options)), &why)) {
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
