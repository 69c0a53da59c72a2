/*
 * Checks random numbers at two levels: Rng objects, whose seed and stream fix their output, and
 * the process-wide Random functions, which share one global generator. The distribution tests draw
 * from fixed seeds, so their tolerances give the same verdict on each run. A global seed also
 * governs what Rng::NewClockSeeded returns, so a seed left set would change later tests; the
 * fixture clears it after each one.
 */
#include "platform/services/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

namespace engine {
namespace {

constexpr int kDraws = 20000;

// Takes the generator by value, so the draws advance a copy and the caller's generator stays where
// it was.
std::vector<std::uint32_t> Draws(Rng rng, int count) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(rng.NextUInt32());
  return out;
}

class RandomTest : public ::testing::Test {
 protected:
  // Runs even when a failed ASSERT leaves the test body early.
  void TearDown() override { Random::ClearGlobalSeed(); }
};

TEST_F(RandomTest, MatchesTheReferencePcg32Sequence) {
  // The first outputs of the PCG32 reference demo (pcg32_srandom_r(&rng, 42u, 54u)): a check
  // that the generator is the published one, hence the same on every compiler.
  Rng rng(42u, 54u);
  const std::vector<std::uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                               0x83d2f293, 0xbfa4784b, 0xcbed606e};
  EXPECT_EQ(Draws(rng, 6), expected);
}

TEST_F(RandomTest, IntRangeExcludesTheUpperEndAndReachesEveryValue) {
  struct Case {
    int min;
    int max;
  };
  Rng rng(7);
  for (const Case c : {Case{0, 3}, Case{-5, 5}, Case{7, 8}, Case{-3, -1}}) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
      const int value = rng.Range(c.min, c.max);
      ASSERT_GE(value, c.min);
      ASSERT_LT(value, c.max);
      seen.insert(value);
    }
    // The count proves that no value is left out: {-5, 5} must yield exactly ten, -5 to 4, and {7,
    // 8} only the 7.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min));
  }
}

TEST_F(RandomTest, AnEmptyIntRangeGivesItsMinimum) {
  struct Case {
    int min;
    int max;
  };
  Rng rng(7);
  // An empty range has to be found by comparing the ends: for INT_MAX and INT_MIN, subtracting
  // them as int would overflow.
  for (const Case c : {Case{5, 5}, Case{5, 2}, Case{INT_MAX, INT_MIN}, Case{0, -1}}) {
    EXPECT_EQ(rng.Range(c.min, c.max), c.min);
    EXPECT_EQ(rng.Next(c.min, c.max), c.min);
  }
  EXPECT_EQ(rng.Next(0), 0);
  EXPECT_EQ(rng.Next(-4), 0);
}

TEST_F(RandomTest, WideIntRangesHaveNoModuloBias) {
  // With a plain modulo, the lowest third of this span would come up half of the time.
  Rng rng(11);
  constexpr int kMin = INT_MIN;
  // The span is 3 * 2^30 values, too wide for an int, so the sum is done in 64 bits; the result,
  // 2^30, fits again. A 32-bit draw has 4 * 2^30 values, and a modulo would fold the last quarter
  // onto the lowest third, giving it 2 of 4 parts.
  constexpr int kMax = static_cast<int>(std::int64_t{INT_MIN} + 3 * (std::int64_t{1} << 30));
  int lowThird = 0;
  for (int i = 0; i < kDraws; ++i) {
    const int value = rng.Range(kMin, kMax);
    ASSERT_LT(value, kMax);
    lowThird += value < INT_MIN + (1 << 30) ? 1 : 0;
  }
  // With 20000 draws the standard error is about 0.0033, so 0.02 leaves some six of them as
  // margin.
  EXPECT_NEAR(static_cast<double>(lowThird) / kDraws, 1.0 / 3.0, 0.02);
}

TEST_F(RandomTest, FloatRangeIncludesBothEnds) {
  struct Case {
    float min;
    float max;
  };
  for (const Case c : {Case{0.0f, 1.0f}, Case{-2.0f, 3.0f}, Case{1e-3f, 1e6f}, Case{3.0f, -2.0f},
                       Case{1.5f, 1.5f}}) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
    // Zero bits must give min and all ones must give max exactly, so rounding may neither
    // overshoot nor fall short. It holds for reversed ends too: {3, -2} runs from 3 down to -2.
    EXPECT_EQ(Rng::FloatInRange(0u, c.min, c.max), c.min);
    EXPECT_EQ(Rng::FloatInRange(UINT32_MAX, c.min, c.max), c.max);
    const float lowest = std::min(c.min, c.max);
    const float highest = std::max(c.min, c.max);
    Rng rng(3);
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) {
      const float value = rng.Range(c.min, c.max);
      ASSERT_GE(value, lowest);
      ASSERT_LE(value, highest);
      sum += value;
    }
    const double middle = (static_cast<double>(c.min) + c.max) / 2.0;
    // The added 1e-6 keeps the tolerance above zero when both ends are equal.
    EXPECT_NEAR(sum / kDraws, middle, (highest - lowest) * 0.02 + 1e-6);
  }
}

TEST_F(RandomTest, FloatRangeGrowsWithTheDrawnBits) {
  float previous = Rng::FloatInRange(0u, -1.0f, 1.0f);
  // The counter is 64 bits wide because a 32-bit one could never exceed UINT32_MAX and the loop
  // would not end. The step gives 256 samples across the range.
  for (std::uint64_t bits = 1; bits <= UINT32_MAX; bits += 0x01000193u) {
    const float value = Rng::FloatInRange(static_cast<std::uint32_t>(bits), -1.0f, 1.0f);
    ASSERT_GE(value, previous);
    previous = value;
  }
}

TEST_F(RandomTest, SystemRandomStyleDrawsStayInTheirRanges) {
  Rng rng(5);
  double sum = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    const double unit = rng.NextDouble();
    ASSERT_GE(unit, 0.0);
    ASSERT_LT(unit, 1.0);
    sum += unit;
    ASSERT_GE(rng.Next(), 0);
    const int below = rng.Next(10);
    ASSERT_GE(below, 0);
    ASSERT_LT(below, 10);
    // Value may return 1.0, unlike NextDouble above, which stays below it.
    const float value = rng.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST_F(RandomTest, SeedsAndStreamsDecideTheSequence) {
  EXPECT_EQ(Draws(Rng(99), 8), Draws(Rng(99), 8));
  EXPECT_NE(Draws(Rng(99), 8), Draws(Rng(100), 8));
  EXPECT_NE(Draws(Rng(99, 1), 8), Draws(Rng(99, 2), 8));
}

TEST_F(RandomTest, ClockSeededGeneratorsMadeBackToBackDiffer) {
  // Made in a tight loop, many of these share a clock tick; the counter keeps them apart.
  std::set<std::vector<std::uint32_t>> sequences;
  for (int i = 0; i < 1000; ++i) sequences.insert(Draws(Rng::NewClockSeeded(), 2));
  // Two draws make 64 bits per sequence, so a chance match among 1000 is negligible.
  EXPECT_EQ(sequences.size(), 1000u);
}

TEST_F(RandomTest, AGlobalSeedReplaysTheWholeRun) {
  // Mixes new generators with draws from the global one, so a replay must restore both, and in the
  // same order.
  const auto run = [] {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < 3; ++i) {
      for (std::uint32_t value : Draws(Rng::NewClockSeeded(), 4)) out.push_back(value);
      out.push_back(static_cast<std::uint32_t>(Random::Range(0, 1000)));
      out.push_back(static_cast<std::uint32_t>(Random::Range(0.0f, 1000.0f)));
    }
    return out;
  };
  Random::SetGlobalSeed(1234);
  EXPECT_TRUE(Random::HasGlobalSeed());
  const std::vector<std::uint32_t> first = run();
  // Setting the same seed again must rewind whatever the first run advanced.
  Random::SetGlobalSeed(1234);
  EXPECT_EQ(run(), first);
  Random::SetGlobalSeed(4321);
  EXPECT_NE(run(), first);
}

TEST_F(RandomTest, ClearingTheGlobalSeedGoesBackToTheClock) {
  // Seeded, the first generator after SetGlobalSeed is always the same one; cleared, it is not.
  const auto firstAfterSeedAndClear = [] {
    // The seed is cleared before the generator is made; if any of it lingered, both calls would
    // return the same four numbers.
    Random::SetGlobalSeed(1234);
    Random::ClearGlobalSeed();
    return Draws(Rng::NewClockSeeded(), 4);
  };
  const std::vector<std::uint32_t> first = firstAfterSeedAndClear();
  EXPECT_FALSE(Random::HasGlobalSeed());
  EXPECT_NE(firstAfterSeedAndClear(), first);
}

TEST_F(RandomTest, InitStateRestartsTheGlobalGenerator) {
  Random::InitState(8);
  const int a = Random::Range(0, 1 << 30);
  const float b = Random::Range(0.0f, 1.0f);
  Random::InitState(8);
  // The int and the float come from one generator, so they must be drawn in the same order as
  // before.
  EXPECT_EQ(Random::Range(0, 1 << 30), a);
  EXPECT_EQ(Random::Range(0.0f, 1.0f), b);
}

}  // namespace
}  // namespace engine
