/*
 * Answers local time, UTC and the offset between them from either the system clock or one shared
 * state that is moved by hand. Set switches to that state, Advance and Sleep move it, and
 * UseSystem discards it. The queries check the active flag on each call, so a switch shows at the
 * next reading.
 */
#include "platform/services/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace engine {
namespace {

// All on the main thread, like the rest of the game.
struct SetClock {
  bool active = false;
  double localSeconds = 0.0;  // the local reading as Unix-style seconds; double so fractional
                              // advances accumulate
  std::int64_t offsetSeconds = 0;
};

SetClock& ClockState() {
  static SetClock state;
  return state;
}

std::int64_t SystemUtcSeconds() {
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  using std::chrono::system_clock;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Looks the offset up for the given instant, since daylight saving changes it through the year. If
// the conversion fails the offset is 0, and local time then reads as UTC.
std::int64_t SystemOffsetAt(std::int64_t utcSeconds) {
  const auto time = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (::localtime_r(&time, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

// Floors instead of casting directly, so readings before 1970 round to the earlier second too:
// -0.5 becomes -1, not 0.
std::int64_t SetLocalWholeSeconds() {
  return static_cast<std::int64_t>(std::floor(ClockState().localSeconds));
}

}  // namespace

DateTime Clock::Now() {
  if (ClockState().active) {
    return DateTime::FromUnixSeconds(SetLocalWholeSeconds());
  }
  // One reading serves both as the time and as the instant for the offset, so the two cannot fall
  // on different sides of a zone change.
  const std::int64_t utc = SystemUtcSeconds();
  return DateTime::FromUnixSeconds(utc + SystemOffsetAt(utc));
}

DateTime Clock::UtcNow() {
  if (ClockState().active) {
    return DateTime::FromUnixSeconds(SetLocalWholeSeconds() - ClockState().offsetSeconds);
  }
  return DateTime::FromUnixSeconds(SystemUtcSeconds());
}

std::int64_t Clock::UtcOffsetSeconds() {
  if (ClockState().active) return ClockState().offsetSeconds;
  return SystemOffsetAt(SystemUtcSeconds());
}

// Leaves the offset alone, so SetUtcOffset may come before or after this call.
void Clock::Set(DateTime local) {
  ClockState().active = true;
  ClockState().localSeconds = static_cast<double>(local.ToUnixSeconds());
}

void Clock::SetUtcOffset(std::int64_t seconds) {
  ClockState().offsetSeconds = seconds;
}

void Clock::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  if (ClockState().active) {
    Advance(milliseconds / 1000.0);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool Clock::Advance(double seconds) {
  if (!ClockState().active) return true;
  static const double earliest =
      static_cast<double>(DateTime(1, 1, 1).ToUnixSeconds());
  // One second past the last valid reading, used as an exclusive bound: 23:59:59.5 on the last day
  // is still accepted, because it floors to 23:59:59.
  static const double afterLatest =
      static_cast<double>(DateTime(9999, 12, 31, 23, 59, 59).ToUnixSeconds()) + 1.0;
  const double moved = ClockState().localSeconds + seconds;
  if (!std::isfinite(moved) || moved < earliest || moved >= afterLatest) return false;
  ClockState().localSeconds = moved;
  return true;
}

void Clock::UseSystem() {
  ClockState() = SetClock{};
}

bool Clock::IsSet() {
  return ClockState().active;
}

}  // namespace engine
