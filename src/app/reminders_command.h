#pragma once
// `ringpaw reminders`: shows the reminders the game scheduled that are due, through the
// desktop's notification service, and exits; a systemd user timer runs it now and then.
#include <filesystem>
#include <string>

namespace CLI {
class App;
}  // namespace CLI

namespace app {

struct RemindersOptions {
  std::string dataDir;  // empty: the user's data directory
  bool list = false;    // only print what is kept
};

CLI::App* AddRemindersCommand(CLI::App& cli, RemindersOptions& options);

// 0 when every due reminder was shown (or none was due); 1, with a line on stderr, when some
// could not be shown and stay pending for the next run.
int RunReminders(const RemindersOptions& options);

}  // namespace app
