#pragma once
#include <filesystem>
#include <vector>

#include "app/game_session.h"

namespace app {

struct Screenshot {
  double atSeconds = 0.0;  // since the window opened (game time)
  std::filesystem::path file;
};

struct DesktopOptions {
  SessionOptions session;
  int width = 720;
  int height = 1280;
  // For tests and screenshots: press the start button once the main menu is up.
  bool autoStart = false;
  // Written in time order; the game exits after the last one.
  std::vector<Screenshot> screenshots;
  // For benchmarks: count this many frames, starting once `frameStatsAfter` seconds of game
  // time have passed, then print one line of frame times and exit. 0: no counting.
  int frameStats = 0;
  double frameStatsAfter = 0.0;
};

// Opens the window and plays until it is closed. Returns the process exit code; a missing
// display or GL gives a clear message and a non-zero code.
int RunDesktop(const DesktopOptions& options);

}  // namespace app
