#pragma once
// Wall-clock time for the game's calendar rules (days played, daily mission expiry,
// reminders). Reads the system clock unless a test or the automation driver has set it.
#include <cstdint>

#include "platform/services/date_time.h"

namespace engine {

class Clock {
 public:
  static DateTime Now();     // local time
  static DateTime UtcNow();  // UTC
  // Local minus UTC in seconds, right now (east of Greenwich is positive).
  static std::int64_t UtcOffsetSeconds();

  // Freezes the clock at a local time: it only moves through Advance. The local-UTC offset of
  // a set clock is 0 (local time equals UTC) unless SetUtcOffset says otherwise, so tests give
  // the same answers in every time zone the machine may be in.
  static void Set(DateTime local);
  // The offset of the set clock (kept until UseSystem). The local reading stays what Set gave;
  // UtcNow is that reading minus the offset.
  static void SetUtcOffset(std::int64_t seconds);
  // Moves a set clock forward (or back, negative); on the system clock it does nothing.
  // Fractions add up: two Advance(0.5) move one second. A move that is not a finite number or
  // would leave the calendar's years 1 to 9999 is refused (false) and the clock stays.
  static bool Advance(double seconds);
  // Holds the calling thread for `milliseconds` of wall time (the frame-rate cap). A set clock
  // holds nothing: it moves on by that much, as the wall clock would have, so a test never waits.
  static void Sleep(int milliseconds);
  // Back to the system clock and its zone.
  static void UseSystem();
  static bool IsSet();
};

}  // namespace engine
