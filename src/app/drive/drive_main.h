#pragma once
// `ringpaw drive`: the automation driver on stdin and stdout.
#include <cstdio>

#include "app/game_session.h"

namespace app::drive {

struct DriveOptions {
  SessionOptions session;
  bool window = false;  // play in the desktop window (screenshots need it)
};

// Answers each line of `input` with one line on `answers`, flushed at once, until `quit`, the
// end of the input or the window closing. While it runs, anything else the process would
// write to stdout goes to stderr, so the answers stay the only lines there. Returns the exit
// code: 0, or 2 when the window cannot open.
int RunDrive(const DriveOptions& options);
// `input` is read through its descriptor (not its stdio buffer).
int RunDrive(const DriveOptions& options, std::FILE* input, std::FILE* answers);

}  // namespace app::drive
