#pragma once
// A calendar date and time of day to the second, with no time zone attached (whether it is
// local or UTC is the caller's knowledge, as with the engine's DateTime). Proleptic Gregorian.
#include <compare>
#include <cstdint>

namespace engine {

enum class DayOfWeek { kSunday, kMonday, kTuesday, kWednesday, kThursday, kFriday, kSaturday };

class DateTime {
 public:
  // 0001-01-01 00:00:00, the "no date yet" value; earlier than any real clock reading.
  constexpr DateTime() = default;
  // Fields out of range carry over into the next larger one, both ways:
  // (2024, 1, 32) is 2024-02-01, (2024, 13, 1) is 2025-01-01, second -1 is the previous minute.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

  // Seconds since 1970-01-01 00:00:00 of the same calendar.
  static DateTime FromUnixSeconds(std::int64_t seconds);
  std::int64_t ToUnixSeconds() const { return seconds_; }

  int Year() const;
  int Month() const;  // 1..12
  int Day() const;    // 1..31
  int Hour() const;
  int Minute() const;
  int Second() const;
  engine::DayOfWeek DayOfWeek() const;
  DateTime Date() const;  // the same day at 00:00:00

  DateTime AddSeconds(std::int64_t seconds) const { return Raw(seconds_ + seconds); }
  DateTime AddMinutes(std::int64_t minutes) const { return AddSeconds(minutes * 60); }
  DateTime AddHours(std::int64_t hours) const { return AddSeconds(hours * 3600); }
  DateTime AddDays(std::int64_t days) const { return AddSeconds(days * kSecondsPerDay); }

  // This minus earlier, in seconds; negative when earlier is in fact later.
  std::int64_t SecondsSince(DateTime earlier) const { return seconds_ - earlier.seconds_; }
  // Whole days of SecondsSince, cut toward zero (23:59:59 apart is 0 days, as a TimeSpan's Days).
  std::int64_t WholeDaysSince(DateTime earlier) const {
    return SecondsSince(earlier) / kSecondsPerDay;
  }

  friend constexpr auto operator<=>(DateTime, DateTime) = default;

  static constexpr std::int64_t kSecondsPerDay = 86400;

 private:
  struct Civil {
    int year;
    int month;
    int day;
  };
  static DateTime Raw(std::int64_t seconds) {
    DateTime value;
    value.seconds_ = seconds;
    return value;
  }
  Civil CivilDate() const;
  std::int64_t SecondOfDay() const;

  // Unix seconds of 0001-01-01 00:00:00.
  static constexpr std::int64_t kFirstDay = -62135596800;
  std::int64_t seconds_ = kFirstDay;
};

}  // namespace engine
