#pragma once
#include "app/game_session.h"

namespace app {

// Runs the game without a window: start-up to the main menu, then `seconds` more of game
// time. Returns the process exit code.
int RunHeadless(const SessionOptions& options, double seconds = 2.0);

}  // namespace app
