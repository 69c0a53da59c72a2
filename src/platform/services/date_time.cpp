/*
 * Converts between calendar fields and one signed count of seconds, the only thing a DateTime
 * stores. The constructor goes from fields to seconds through DaysFromCivil; the getters work
 * their field out again on each call, through CivilDate for the date and SecondOfDay for the time.
 * Splitting into days rounds down, so dates before 1970 follow the same path as later ones.
 */
#include "platform/services/date_time.h"

namespace engine {
namespace {

// Rounds toward negative infinity, where plain division cuts toward zero: -1 by 86400 gives -1, so
// the second before 1970 belongs to the day before.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a civil date (Howard Hinnant's days_from_civil); valid for any
// year, and linear in the day, so a day past the month's end simply runs on.
std::int64_t DaysFromCivil(std::int64_t year, int month, std::int64_t day) {
  // Years are counted from March here, which puts the leap day at the very end; January and
  // February therefore belong to the year before.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
  // The fraction gives the days before a month counted from March: April (1) gives 155 / 5 = 31,
  // May (2) gives 308 / 5 = 61.
  const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01 to 1970-01-01.
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  // Carry the month into the year first; the day, hour, minute and second are linear below.
  const std::int64_t monthIndex = static_cast<std::int64_t>(month) - 1;
  const std::int64_t fullYear = year + FloorDiv(monthIndex, 12);
  // Month 0 shows the carry: index -1 floors to -1 year, and -1 + 12 + 1 makes it December of the
  // year before.
  const auto monthOfYear = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
  const std::int64_t days = DaysFromCivil(fullYear, monthOfYear, day);
  seconds_ = days * kSecondsPerDay + static_cast<std::int64_t>(hour) * 3600 +
             static_cast<std::int64_t>(minute) * 60 + second;
}

bool DateTime::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Guards the table index below; the 0 also makes IsValid reject every day of such a month.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
  return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
         hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
  return Raw(seconds);
}

DateTime::Civil DateTime::CivilDate() const {
  // civil_from_days, the inverse of DaysFromCivil.
  const std::int64_t days = FloorDiv(seconds_, kSecondsPerDay) + 719468;
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days before dividing by 365. On the era's last day, 146096 - 100 + 4 - 1 =
  // 145999, which gives year 399 and not 400.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const auto day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const auto month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  const auto year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return Civil{year, month, day};
}

std::int64_t DateTime::SecondOfDay() const {
  return seconds_ - FloorDiv(seconds_, kSecondsPerDay) * kSecondsPerDay;
}

int DateTime::Year() const {
  return CivilDate().year;
}
int DateTime::Month() const {
  return CivilDate().month;
}
int DateTime::Day() const {
  return CivilDate().day;
}
int DateTime::Hour() const {
  return static_cast<int>(SecondOfDay() / 3600);
}
int DateTime::Minute() const {
  return static_cast<int>(SecondOfDay() / 60 % 60);
}
int DateTime::Second() const {
  return static_cast<int>(SecondOfDay() % 60);
}

engine::DayOfWeek DateTime::DayOfWeek() const {
  // 1970-01-01 was a Thursday.
  const std::int64_t days = FloorDiv(seconds_, kSecondsPerDay);
  // The remainder can be negative, hence the + 7; the 4 is Thursday's index. Day -1 gives 10 % 7 =
  // 3, a Wednesday.
  const std::int64_t weekday = ((days % 7) + 7 + 4) % 7;
  return static_cast<engine::DayOfWeek>(weekday);
}

DateTime DateTime::Date() const {
  return Raw(seconds_ - SecondOfDay());
}

}  // namespace engine
