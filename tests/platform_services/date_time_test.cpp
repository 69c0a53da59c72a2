/*
 * Tests calendar arithmetic: conversion to and from Unix seconds, fields that carry over,
 * validity, differences and the default value. The conversion is compared with the C library on
 * random instants, and the rest uses tables of hand-picked edges such as leap days and year ends.
 * The constructor normalises out-of-range fields while IsValid rejects them, so the two are tested
 * apart.
 */
#include "platform/services/date_time.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/services/random.h"

namespace engine {
namespace {

// Holds raw numbers, so a table can state a date such as January 32 before any carrying takes
// place.
struct Fields {
  int year, month, day, hour, minute, second;
};

// Uses EXPECT rather than ASSERT so that one failure shows all the fields that differ.
void ExpectFields(DateTime value, Fields expected) {
  EXPECT_EQ(value.Year(), expected.year);
  EXPECT_EQ(value.Month(), expected.month);
  EXPECT_EQ(value.Day(), expected.day);
  EXPECT_EQ(value.Hour(), expected.hour);
  EXPECT_EQ(value.Minute(), expected.minute);
  EXPECT_EQ(value.Second(), expected.second);
}

TEST(DateTime, AgreesWithTheCLibraryCalendarFromYearOneToYear9999) {
  // gmtime is the oracle: fields and weekday of random instants over the whole supported range.
  Rng rng(2024);
  // Negative, since year 1 lies long before 1970; the conversion therefore has to work on both
  // sides of zero.
  const std::int64_t first = DateTime(1, 1, 1).ToUnixSeconds();
  const std::int64_t last = DateTime(9999, 12, 31, 23, 59, 59).ToUnixSeconds();
  // The generator has a fixed seed, so a failing instant comes up again on the next run.
  for (int i = 0; i < 20000; ++i) {
    // The span is about 3.2e11 seconds, well within what a double holds exactly.
    const std::int64_t seconds =
        first + static_cast<std::int64_t>(rng.NextDouble() * static_cast<double>(last - first));
    const auto time = static_cast<std::time_t>(seconds);
    std::tm expected{};
    ASSERT_NE(::gmtime_r(&time, &expected), nullptr);
    const DateTime value = DateTime::FromUnixSeconds(seconds);
    SCOPED_TRACE(seconds);
    // The C struct counts years from 1900 and months from 0, hence the added 1900 and 1.
    ExpectFields(value, {expected.tm_year + 1900, expected.tm_mon + 1, expected.tm_mday,
                         expected.tm_hour, expected.tm_min, expected.tm_sec});
    // tm_wday starts at 0 for Sunday, so the DayOfWeek values must be numbered the same way.
    ASSERT_EQ(static_cast<int>(value.DayOfWeek()), expected.tm_wday);
    // Building a date from the fields just read must lead back to the same instant.
    ASSERT_EQ(DateTime(value.Year(), value.Month(), value.Day(), value.Hour(), value.Minute(),
                       value.Second()),
              value);
  }
}

TEST(DateTime, FieldsOutOfRangeCarryOver) {
  struct Case {
    Fields given;
    Fields expected;
  };
  // Day 0 is the last day of the month before, so March 0 is February 29 in 2024 but 28 in 2023.
  // In the last row 61 minutes become 1 hour 1 minute, 25 + 1 = 26 hours become one day and 2
  // hours, giving 02:01 on the 2nd.
  const Case cases[] = {
      {{2024, 1, 32, 0, 0, 0}, {2024, 2, 1, 0, 0, 0}},
      {{2024, 13, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}},
      {{2024, 0, 1, 0, 0, 0}, {2023, 12, 1, 0, 0, 0}},
      {{2024, 3, 0, 0, 0, 0}, {2024, 2, 29, 0, 0, 0}},
      {{2023, 3, 0, 0, 0, 0}, {2023, 2, 28, 0, 0, 0}},
      {{2024, 12, 31, 23, 59, 60}, {2025, 1, 1, 0, 0, 0}},
      {{2024, 1, 1, 0, 0, -1}, {2023, 12, 31, 23, 59, 59}},
      {{2024, 1, 1, 25, 61, 0}, {2024, 1, 2, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.given.year << "-" << c.given.month << "-" << c.given.day);
    ExpectFields(DateTime(c.given.year, c.given.month, c.given.day, c.given.hour, c.given.minute,
                          c.given.second),
                 c.expected);
  }
}

TEST(DateTime, ValidityFollowsTheGregorianCalendar) {
  struct Case {
    Fields fields;
    bool valid;
  };
  // 2000 is a leap year because 400 divides it; 1900 is not, as it is divisible by 100 only. Hour
  // 24 and second 60 are invalid, and years run from 1 to 9999.
  const Case cases[] = {
      {{2024, 2, 29, 0, 0, 0}, true},  {{2023, 2, 29, 0, 0, 0}, false},
      {{2000, 2, 29, 0, 0, 0}, true},  {{1900, 2, 29, 0, 0, 0}, false},
      {{2024, 4, 31, 0, 0, 0}, false}, {{2024, 12, 31, 23, 59, 59}, true},
      {{2024, 1, 1, 24, 0, 0}, false}, {{2024, 1, 1, 0, 60, 0}, false},
      {{2024, 1, 1, 0, 0, 60}, false}, {{2024, 0, 1, 0, 0, 0}, false},
      {{2024, 13, 1, 0, 0, 0}, false}, {{0, 1, 1, 0, 0, 0}, false},
      {{10000, 1, 1, 0, 0, 0}, false}, {{1, 1, 1, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    const Fields& f = c.fields;
    EXPECT_EQ(DateTime::IsValid(f.year, f.month, f.day, f.hour, f.minute, f.second), c.valid)
        << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":"
        << f.second;
  }
}

TEST(DateTime, ArithmeticAndDifferences) {
  // Half past ten on the evening before a leap day, so small steps cross both midnight and the end
  // of February.
  const DateTime leapEve(2024, 2, 28, 22, 30, 0);
  ExpectFields(leapEve.AddDays(1), {2024, 2, 29, 22, 30, 0});
  ExpectFields(leapEve.AddDays(2), {2024, 3, 1, 22, 30, 0});
  ExpectFields(leapEve.AddHours(2), {2024, 2, 29, 0, 30, 0});
  ExpectFields(leapEve.AddMinutes(-31), {2024, 2, 28, 21, 59, 0});
  ExpectFields(DateTime(2024, 12, 31, 23, 59, 59).AddSeconds(1), {2025, 1, 1, 0, 0, 0});
  ExpectFields(leapEve.Date(), {2024, 2, 28, 0, 0, 0});

  struct Case {
    DateTime later;
    DateTime earlier;
    std::int64_t seconds;
    std::int64_t wholeDays;
  };
  // Whole days are cut towards zero: -129600 seconds is -1.5 days and gives -1, not -2, while
  // 86399 seconds is still 0. The first row has 3 days because February 29 lies in between.
  const Case cases[] = {
      {DateTime(2024, 3, 2), DateTime(2024, 2, 28), 3 * 86400, 3},
      {DateTime(2024, 3, 1, 23, 59, 59), DateTime(2024, 3, 1), 86399, 0},
      {DateTime(2024, 3, 2, 0, 0, 1), DateTime(2024, 3, 1), 86401, 1},
      {DateTime(2024, 3, 1), DateTime(2024, 3, 2, 12, 0, 0), -129600, -1},
      {DateTime(2025, 1, 1), DateTime(2024, 1, 1), 366 * 86400, 366},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.later.SecondsSince(c.earlier), c.seconds);
    EXPECT_EQ(c.later.WholeDaysSince(c.earlier), c.wholeDays);
  }
}

TEST(DateTime, TheDefaultIsTheFirstDayAndComesBeforeEveryClockReading) {
  ExpectFields(DateTime(), {1, 1, 1, 0, 0, 0});
  // January 1 of year 1 is a Monday when the Gregorian calendar is extended backwards.
  EXPECT_EQ(DateTime().DayOfWeek(), DayOfWeek::kMonday);
  EXPECT_LT(DateTime(), DateTime::FromUnixSeconds(0));
  EXPECT_LT(DateTime(2024, 3, 5), DateTime(2024, 3, 5, 0, 0, 1));
}

}  // namespace
}  // namespace engine
