/*
 * Tests the process-wide clock in its two modes: a set time that moves only through Advance, and
 * the machine's own time. Local and UTC readings are tied together by an offset, which is zero for
 * a freshly set clock and comes from the time zone in system mode. The fixture switches back to
 * system time after each test so that no set time leaks out.
 */
#include "platform/services/clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

#include "platform_services/test_support.h"

namespace engine {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { Clock::UseSystem(); }
};

TEST_F(ClockTest, ASetClockStandsStillUntilAdvanced) {
  Clock::Set(DateTime(2024, 3, 5, 20, 5, 9));
  EXPECT_TRUE(Clock::IsSet());
  EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 5, 20, 5, 9));
  EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 5, 20, 5, 9));
  Clock::Advance(86400);
  EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 6, 20, 5, 9));
  // Fractions add up even though readings are whole seconds: the first half leaves 20:05:09, the
  // second reaches 20:05:10.
  Clock::Advance(0.5);
  EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 6, 20, 5, 9));
  Clock::Advance(0.5);
  EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 6, 20, 5, 10));
  Clock::Advance(-10);
  EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 6, 20, 5, 0));
}

TEST_F(ClockTest, AnAdvanceOutOfTheYearsOneToNineThousandNineHundredNinetyNineIsRefused) {
  // A refused step returns false and leaves the time alone. 1e15 seconds fits a 64-bit integer but
  // is over 31 million years, while 1e308 and infinity do not fit at all. NaN fails every
  // comparison, so a range test has to be written to reject it.
  const struct {
    DateTime from;
    double seconds;
    bool moves;
  } cases[] = {
      {DateTime(2024, 3, 5), 1e308, false},
      {DateTime(2024, 3, 5), 1e15, false},
      {DateTime(2024, 3, 5), -1e308, false},
      {DateTime(2024, 3, 5), std::numeric_limits<double>::infinity(), false},
      {DateTime(2024, 3, 5), std::numeric_limits<double>::quiet_NaN(), false},
      {DateTime(9999, 12, 31, 23, 59, 58), 1.0, true},
      {DateTime(9999, 12, 31, 23, 59, 59), 1.0, false},
      {DateTime(1, 1, 1, 0, 0, 1), -1.0, true},
      {DateTime(1, 1, 1, 0, 0, 0), -0.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    Clock::Set(c.from);
    EXPECT_EQ(Clock::Advance(c.seconds), c.moves);
    // The cast is made only for steps that move, because converting 1e308 or NaN to an integer is
    // undefined behaviour.
    if (c.moves)
      EXPECT_EQ(Clock::Now(), c.from.AddSeconds(static_cast<std::int64_t>(c.seconds)));
    else
      EXPECT_EQ(Clock::Now(), c.from);
  }
}

TEST_F(ClockTest, ASetClockIsInUtcUnlessGivenAnOffset) {
  const DateTime local(2024, 3, 5, 1, 30, 0);
  Clock::Set(local);
  EXPECT_EQ(Clock::UtcNow(), local);
  EXPECT_EQ(Clock::UtcOffsetSeconds(), 0);

  // Three hours east: just after midnight local is still the previous day in UTC.
  Clock::SetUtcOffset(3 * 3600);
  // Setting the offset keeps the local reading and shifts UTC: 01:30 on the 5th minus three hours
  // is 22:30 on the 4th.
  EXPECT_EQ(Clock::Now(), local);
  EXPECT_EQ(Clock::UtcNow(), DateTime(2024, 3, 4, 22, 30, 0));
  EXPECT_EQ(Clock::UtcOffsetSeconds(), 3 * 3600);
  Clock::Advance(3600);
  EXPECT_EQ(Clock::UtcNow(), DateTime(2024, 3, 4, 23, 30, 0));
}

// The machine's real-time clock (not time(), which may lag it by a kernel tick).
std::int64_t MachineSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

TEST_F(ClockTest, TheSystemClockFollowsTheMachine) {
  Clock::Set(DateTime(2000, 1, 1));
  Clock::UseSystem();
  EXPECT_FALSE(Clock::IsSet());
  // Machine readings on both sides give the UTC value room for a second that ticks over in
  // between.
  const std::int64_t before = MachineSeconds();
  const DateTime utc = Clock::UtcNow();
  const std::int64_t after = MachineSeconds();
  EXPECT_GE(utc.ToUnixSeconds(), before);
  EXPECT_LE(utc.ToUnixSeconds(), after);
  Clock::Advance(86400);  // ignored on the system clock
  EXPECT_LE(Clock::UtcNow().ToUnixSeconds(), MachineSeconds());
}

TEST_F(ClockTest, SystemLocalTimeUsesTheMachinesZone) {
  struct Case {
    const char* zone;
    std::int64_t offset;
  };
  // POSIX zone strings count hours west of UTC, so the sign flips: XYZ-3 is 10800 seconds east,
  // and ABC+5:30 is -(5 x 3600 + 30 x 60) = -19800.
  for (const Case c : {Case{"UTC0", 0}, Case{"XYZ-3", 3 * 3600}, Case{"ABC+5:30", -19800}}) {
    SCOPED_TRACE(c.zone);
    // The C library rereads TZ on tzset, hence the call here and another after the loop, once the
    // old value is back.
    testing_support::ScopedEnv zone("TZ", c.zone);
    ::tzset();
    EXPECT_EQ(Clock::UtcOffsetSeconds(), c.offset);
    // Read twice so a second boundary between the two calls cannot fail the test.
    std::int64_t difference = Clock::Now().SecondsSince(Clock::UtcNow());
    if (difference != c.offset) difference = Clock::Now().SecondsSince(Clock::UtcNow());
    EXPECT_EQ(difference, c.offset);
  }
  ::tzset();
}

}  // namespace
}  // namespace engine
