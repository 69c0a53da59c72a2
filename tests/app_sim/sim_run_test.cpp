// Whole simulated matches of the real game: the same seed replays the same run, the figures
// add up, and --bots sets the size of the match.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <glm/geometric.hpp>
#include <numeric>
#include <string>

#include "app/game_session.h"
#include "app/sim/match_runner.h"
#include "app/sim/sim.h"
#include "cat/bonkling.h"
#include "content/content_data.h"
#include "content/content_location.h"
#include "content/remembered_pictures.h"
#include "core/game_manager.h"
#include "platform/nav/nav_mesh.h"

namespace {

// Short matches keep the suite quick; a match not decided by then counts as timed out.
app::sim::SimOptions SmallRun(int matches, std::uint64_t seed) {
  app::sim::SimOptions options;
  options.matches = matches;
  options.seed = seed;
  options.timeLimitSeconds = 30.0;
  options.progress = false;
  options.jobs = 1;
  return options;
}

int ContentBotCount() {
  std::string error;
  const auto data = content::LoadContent(content::ResolveContentPath().path, &error);
  return data ? data->tuning.maxEnemyCount : -1;
}

class SimRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    firstOk_ = app::sim::Simulate(SmallRun(2, 11), &first_, &error);
    firstError_ = error;
    secondOk_ = app::sim::Simulate(SmallRun(2, 11), &second_, &error);
  }
  static inline app::sim::SimSummary first_;
  static inline app::sim::SimSummary second_;
  static inline bool firstOk_ = false;
  static inline bool secondOk_ = false;
  static inline std::string firstError_;
};

TEST_F(SimRun, TheSameSeedGivesTheSameSummaryByteForByte) {
  ASSERT_TRUE(firstOk_) << firstError_;
  ASSERT_TRUE(secondOk_);
  EXPECT_EQ(app::sim::FormatSummary(first_), app::sim::FormatSummary(second_));
  // The JSON without its wall-clock part.
  EXPECT_EQ(app::sim::SummaryJson(first_, -1.0), app::sim::SummaryJson(second_, -1.0));
}

TEST_F(SimRun, EveryMatchIsDecidedOrTimedOutAndTheFiguresAddUp) {
  ASSERT_TRUE(firstOk_) << firstError_;
  const app::sim::SimSummary& s = first_;
  const int bots = ContentBotCount();
  ASSERT_GT(bots, 0);
  EXPECT_EQ(s.matches, 2);
  EXPECT_EQ(s.bots, bots);
  EXPECT_EQ(s.decided + s.timedOut, s.matches);
  ASSERT_EQ(s.places.size(), static_cast<std::size_t>(bots + 1));
  EXPECT_EQ(std::accumulate(s.places.begin(), s.places.end(), 0), s.decided);
  EXPECT_EQ(s.wins, s.places.front());
  EXPECT_LE(s.eliminationsWithoutHitter, s.eliminations);
  EXPECT_GE(s.eliminationsWithoutHitter, 0);
  for (const app::sim::MatchRecord& r : s.perMatch) {
    EXPECT_EQ(r.cats, bots + 1);
    EXPECT_FALSE(r.mapId.empty());
    EXPECT_NE(r.decided, r.timedOut);
    if (r.decided) {
      EXPECT_GE(r.place, 1);
      EXPECT_LE(r.place, bots + 1);
      EXPECT_GT(r.matchSeconds, 0.0);
      EXPECT_LE(r.matchSeconds, 30.0 + 1.0 / 60.0);
    } else {
      EXPECT_EQ(r.place, 0);
      EXPECT_GE(r.matchSeconds, 30.0);
    }
    EXPECT_LE(r.eliminations, bots + 1);
    EXPECT_LE(r.playerEliminations, r.eliminations);
    // Start-up, the six seconds of set-up before the release, the match and the way home.
    EXPECT_GT(r.simulatedSeconds, 6.0 + r.matchSeconds + app::sim::kLeaveSeconds);
  }
}

TEST(SimJobs, OneWorkerAndFourWorkersGiveTheSameSummaryByteForByte) {
  app::sim::SimOptions options = SmallRun(5, 23);
  options.timeLimitSeconds = 20.0;
  app::sim::SimSummary alone, shared;
  std::string error;
  ASSERT_TRUE(app::sim::Simulate(options, &alone, &error)) << error;
  options.jobs = 4;
  int lastDone = 0;
  ASSERT_TRUE(app::sim::Simulate(options, &shared, &error,
                                 [&](const std::vector<int>& playing, int done, int total) {
                                   EXPECT_EQ(total, 5);
                                   EXPECT_EQ(playing.size(), 4u) << "every worker is shown";
                                   lastDone = done;
                                 }))
      << error;
  EXPECT_EQ(lastDone, 5);
  ASSERT_EQ(shared.perMatch.size(), 5u);
  EXPECT_EQ(app::sim::FormatSummary(alone), app::sim::FormatSummary(shared));
  EXPECT_EQ(app::sim::SummaryJson(alone, -1.0), app::sim::SummaryJson(shared, -1.0));
  // The matches differ from one another: each has its own seed.
  bool allAlike = true;
  for (const app::sim::MatchRecord& r : shared.perMatch)
    allAlike = allAlike && r.matchSeconds == shared.perMatch.front().matchSeconds &&
               r.eliminations == shared.perMatch.front().eliminations;
  EXPECT_FALSE(allAlike);
}

// A run keeps what never changes from match to match (the floors' navigation tiles, the
// pictures) and builds the rest of each match's scene anew: its matches play as they do each
// in a process that kept nothing.
TEST(SimReuse, MatchesPlayedInTurnEqualEachPlayedFromNothingKept) {
  app::sim::SimOptions options = SmallRun(3, 31);
  options.timeLimitSeconds = 20.0;
  app::sim::SimSummary inTurn;
  std::string error;
  ASSERT_TRUE(app::sim::Simulate(options, &inTurn, &error)) << error;

  std::vector<app::sim::MatchRecord> fresh;
  for (int index = 0; index < options.matches; ++index) {
    engine::nav::ForgetKeptTiles();
    content::ForgetRememberedPictures();
    app::SessionOptions session;
    session.seed = 31;
    session.inMemoryPrefs = true;
    app::OpenSession(session);
    const app::sim::MatchOutcome outcome = app::sim::PlayRunMatch(options, 31, index);
    app::CloseSession();
    ASSERT_TRUE(outcome.played) << "match " << index + 1 << ": " << outcome.reason;
    fresh.push_back(outcome.record);
  }
  const app::sim::SimSummary apart = app::sim::Summarise(31, options.timeLimitSeconds, fresh);
  EXPECT_EQ(app::sim::SummaryJson(inTurn, -1.0), app::sim::SummaryJson(apart, -1.0));
}

TEST(SimBots, ABotCountGivesMatchesOfThatSize) {
  app::sim::SimOptions options = SmallRun(1, 5);
  options.bots = 9;
  options.timeLimitSeconds = 2.0;
  app::sim::SimSummary summary;
  std::string error;
  ASSERT_TRUE(app::sim::Simulate(options, &summary, &error)) << error;
  EXPECT_EQ(summary.bots, 9);
  ASSERT_EQ(summary.perMatch.size(), 1u);
  EXPECT_EQ(summary.perMatch.front().cats, 10);
}

TEST(SimSavedData, StaysInMemoryUnlessADirectoryIsGiven) {
  char pattern[] = "/tmp/ringpaw-sim-test-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path root(pattern);
  const std::filesystem::path home = root / "home";
  const std::filesystem::path saves = root / "saves";
  // Where the player's saves would be.
  ASSERT_EQ(::setenv("XDG_DATA_HOME", home.c_str(), 1), 0);
  app::sim::SimOptions options = SmallRun(1, 2);
  options.timeLimitSeconds = 1.0;
  app::sim::SimSummary summary;
  std::string error;
  ASSERT_TRUE(app::sim::Simulate(options, &summary, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(home)) << "the simulation wrote into the player's data";

  options.dataDirectory = saves;
  ASSERT_TRUE(app::sim::Simulate(options, &summary, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(home));
  ASSERT_TRUE(std::filesystem::exists(saves));
  EXPECT_FALSE(std::filesystem::is_empty(saves)) << "no saved data in the given directory";
  ::unsetenv("XDG_DATA_HOME");
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

class SimSession : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app::LoadGameContent());
    app::SessionOptions session;
    session.seed = 3;
    session.inMemoryPrefs = true;
    app::OpenSession(session);
  }
  void TearDown() override { app::CloseSession(); }
};

TEST_F(SimSession, ManyBotsAreReleasedOnThePlatformWithoutABumpBeforehand) {
  app::sim::MatchSession match;
  app::sim::MatchSettings settings;
  settings.bots = 40;
  std::string error;
  ASSERT_TRUE(match.Start(settings, &error)) << error;
  const GameManager& manager = match.manager();
  const auto& cats = manager.inMatchBonkling;
  ASSERT_EQ(cats.size(), 41u);
  std::string contentError;
  const auto data = content::LoadContent(content::ResolveContentPath().path, &contentError);
  ASSERT_TRUE(data) << contentError;
  ASSERT_LT(static_cast<std::size_t>(manager.chosenMapIndex), data->maps.size());
  // No point of the platform lies farther from its middle than its size.
  const float reach = data->maps[static_cast<std::size_t>(manager.chosenMapIndex)].size;
  const glm::vec3 middle = manager.mapMidPoint->position();
  // The release is this very frame: a cat that touched another while they stood waiting was
  // thrown, and is still being thrown.
  for (const auto& cat : cats) {
    const glm::vec3 at = cat->transform().position();
    EXPECT_LE(glm::distance(glm::vec2(at.x, at.z), glm::vec2(middle.x, middle.z)), reach)
        << cat->playerName;
    EXPECT_FALSE(cat->isPushingCat) << cat->playerName;
    EXPECT_EQ(cat->lastHitByPlayer, -1) << cat->playerName;
  }
}

TEST_F(SimSession, AChosenMapIsPlayedAndAnUnknownOneIsRefusedByName) {
  app::sim::MatchSession match;
  app::sim::MatchSettings settings;
  std::string error;
  settings.mapId = "MAP_NO_SUCH_PLACE";
  EXPECT_FALSE(match.Start(settings, &error));
  EXPECT_NE(error.find("MAP_NO_SUCH_PLACE"), std::string::npos) << error;

  const auto data = content::LoadContent(content::ResolveContentPath().path, &error);
  ASSERT_TRUE(data) << error;
  ASSERT_FALSE(data->maps.empty());
  // The last map: the sequence starts elsewhere unless it has a single map.
  settings.mapId = data->maps.back().id;
  ASSERT_TRUE(match.Start(settings, &error)) << error;
  const GameManager& manager = match.manager();
  EXPECT_EQ(manager.mapsAvailable[static_cast<std::size_t>(manager.chosenMapIndex)].id,
            settings.mapId);
}

// Two cats that never meet again keep a match undecided long after the time limit, and there
// is no way out of a match but its decision: such a match is given up where it stands and
// the run goes on.
TEST_F(SimSession, AMatchNeverDecidedAfterTheTimeLimitIsGivenUpUnpaid) {
  app::sim::MatchSettings settings;
  settings.timeLimitSeconds = 1.0;     // six cats are all still on the map a second in
  settings.resultLimitSeconds = 0.25;  // and the game decides nothing in a quarter second more
  app::sim::MatchRecord record;
  std::string error;
  ASSERT_TRUE(app::sim::PlayMatch(settings, &record, &error)) << error;
  EXPECT_TRUE(record.timedOut);
  EXPECT_FALSE(record.decided);
  EXPECT_EQ(record.place, 0);
  EXPECT_GE(record.matchSeconds, 1.0);
  EXPECT_LT(record.matchSeconds, 1.1);
  // Until the moment it was given up, and unpaid.
  EXPECT_GE(record.simulatedSeconds, 6.0 + record.matchSeconds + settings.resultLimitSeconds);
  EXPECT_LT(record.simulatedSeconds, 6.0 + record.matchSeconds + app::sim::kLeaveSeconds + 1.0);
  EXPECT_EQ(record.coin, 0);
  EXPECT_EQ(record.exp, 0.f);

  // The next match is played as ever.
  settings.timeLimitSeconds = 20.0;
  settings.resultLimitSeconds = app::sim::kResultLimitSeconds;
  ASSERT_TRUE(app::sim::PlayMatch(settings, &record, &error)) << error;
  EXPECT_GT(record.simulatedSeconds, 6.0 + record.matchSeconds + app::sim::kLeaveSeconds);
}

}  // namespace
