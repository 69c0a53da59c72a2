/*
 * Plays complete matches headless and checks the decision, the ranking and the order of
 * elimination against what MatchDriver saw from outside. The seeded test starts a match, plays to
 * the decision, keeps the result, then plays on to show that the result stays put. The second test
 * plays one seed twice through PlayAndRecord and compares the final poses. Both seed the random
 * generator before they build a MatchDriver, because its constructor already builds the scene and
 * runs one second of it.
 */
#include <set>
#include <string>
#include <vector>

#include "match/match_driver.h"
#include "platform/services/log.h"
#include "support/game_fixture.h"

namespace {

using testsupport::GameFixture;
using testsupport::MatchDriver;

constexpr double kMatchLimitSeconds = 300.0;

// Stops after ten lines, because one lasting fault can add a rule break on every frame and swamp
// the failure message.
std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (std::size_t i = 0; i < lines.size() && i < 10; ++i) all += "\n  " + lines[i];
  return all;
}

class WholeMatch : public GameFixture, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(WholeMatch, RunsFromTheStartButtonToOneDecisionByTheRules) {
  engine::Random::SetGlobalSeed(GetParam());
  engine::Random::InitState(GetParam());
  engine::Log::Capture log;
  MatchDriver match(runner());
  ASSERT_TRUE(match.StartMatch());
  GameManager& gm = match.gameManager();
  ASSERT_EQ(match.catCount(), 6);

  // Without a decision the expected place is still -1, so the checks below would mean nothing and
  // the test stops here.
  ASSERT_TRUE(match.PlayUntilDecided(kMatchLimitSeconds))
      << "no decision within " << kMatchLimitSeconds << " s; eliminated "
      << match.eliminationOrder().size();
  const int expectedPlace = match.expectedPlayerPlace();
  const int sameFrame = match.eliminatedInTheDecidingFrame();
  const int rankAtDecision = gm.resultRank;
  // A copy, so it can be compared with the manager's own list after the extra frames.
  const std::vector<engine::Ref<Bonkling>> arranged = gm.arrangedResultBonkling;

  // The bots play on after the decision; nothing decides the match again.
  for (int i = 0; i < 300; ++i) match.Step();

  EXPECT_TRUE(match.violations().empty()) << Lines(match.violations());
  std::size_t decisions = 0;
  for (const auto& line : log.Lines())
    if (line.text.rfind("Match decided", 0) == 0) ++decisions;
  EXPECT_EQ(decisions, 1u) << "EndMatch took effect once";
  EXPECT_EQ(gm.resultRank, rankAtDecision);
  EXPECT_EQ(gm.arrangedResultBonkling, arranged);

  // The player's place, as seen from outside when the match was decided.
  ASSERT_GE(rankAtDecision, 0);
  // Ranks count from 0. A player who goes out with three bots still in is expected at 3; if one
  // bot falls in that same frame, 3 and 4 are both accepted.
  EXPECT_GE(rankAtDecision, expectedPlace);
  EXPECT_LE(rankAtDecision, expectedPlace + sameFrame);
  EXPECT_EQ(arranged.at(static_cast<std::size_t>(rankAtDecision)).get(), &match.Cat(0));
  EXPECT_EQ(arranged.size(), 6u);

  // Every cat out has its own place in the order of elimination.
  std::set<int> deathOrders;
  // The set drops duplicates, so two cats sharing a deathOrder would leave it smaller than the
  // expected 0, 1, 2 and so on. Cats lost during the extra frames count on both sides.
  for (int n = 0; n < match.catCount(); ++n)
    if (match.Cat(n).isEliminated) deathOrders.insert(match.Cat(n).deathOrder);
  std::set<int> expected;
  for (std::size_t i = 0; i < match.eliminationOrder().size(); ++i)
    expected.insert(static_cast<int>(i));
  EXPECT_EQ(deathOrders, expected);
  EXPECT_FALSE(match.eliminationOrder().empty());
}
INSTANTIATE_TEST_SUITE_P(Seeds, WholeMatch, ::testing::Values(1u, 2u, 3u, 4u));

struct Pose {
  engine::Vector3 position;
  engine::Quaternion rotation;
  int point;
  bool eliminated;
  friend bool operator==(const Pose&, const Pose&) = default;
};

// Each call has its own runner. An empty result means the cats were never released.
std::vector<Pose> PlayAndRecord(std::uint64_t seed, int framesAfterRelease) {
  engine::Random::SetGlobalSeed(seed);
  engine::Random::InitState(seed);
  engine::HeadlessRunner runner;
  MatchDriver match(runner);
  if (!match.StartMatch()) return {};
  for (int i = 0; i < framesAfterRelease; ++i) match.Step();
  std::vector<Pose> poses;
  for (int n = 0; n < match.catCount(); ++n) {
    const Bonkling& cat = match.Cat(n);
    poses.push_back(
        {cat.transform().position(), cat.transform().rotation(), cat.point, cat.isEliminated});
  }
  return poses;
}

class SameSeed : public GameFixture {};

TEST_F(SameSeed, GivesTheSameMatch) {
  constexpr int kFrames = 60 * 20;
  const std::vector<Pose> first = PlayAndRecord(99, kFrames);
  const std::vector<Pose> second = PlayAndRecord(99, kFrames);
  // Two failed starts would give equal empty lists, so the size is checked first.
  ASSERT_EQ(first.size(), 6u);
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t n = 0; n < first.size(); ++n) {
    EXPECT_EQ(first[n].position, second[n].position) << "cat " << n;
    EXPECT_EQ(first[n].rotation, second[n].rotation) << "cat " << n;
    EXPECT_EQ(first[n].point, second[n].point) << "cat " << n;
    EXPECT_EQ(first[n].eliminated, second[n].eliminated) << "cat " << n;
  }
  // Another seed lays out and plays another match, so the equality above is no accident.
  const std::vector<Pose> other = PlayAndRecord(100, kFrames);
  ASSERT_EQ(other.size(), first.size());
  EXPECT_NE(other, first) << "another seed plays another match";
}

}  // namespace
