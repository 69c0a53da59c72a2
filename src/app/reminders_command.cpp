/*
 * Adds the reminders subcommand and carries it out: AddRemindersCommand binds the options that the
 * parse fills, and RunReminders then lists or delivers what the data folder holds and reports the
 * outcome.
 */
#include "app/reminders_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "platform/notifications/reminder_delivery.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"

namespace app {

// The options must outlive the parse, since CLI11 writes into them then; cli owns the returned
// subcommand.
CLI::App* AddRemindersCommand(CLI::App& cli, RemindersOptions& options) {
  CLI::App* reminders = cli.add_subcommand(
      "reminders", "Show the game's reminders that are due on the desktop, then exit");
  reminders->add_option("--data-dir", options.dataDir,
                        "Where saved data lives (default: ~/.local/share/ringpaw)");
  reminders->add_flag("--list", options.list, "Only list the reminders that are kept");
  return reminders;
}

int RunReminders(const RemindersOptions& options) {
  // Must come before DataDirectory() is read, or --data-dir would not decide the folder.
  engine::Application::SetDataDirectory(options.dataDir);
  const std::filesystem::path folder = engine::Application::DataDirectory();
  const engine::DeliveryOutcome outcome =
      options.list ? engine::ListReminders(folder)
                   : engine::DeliverDueReminders(folder, engine::Clock::UtcNow().ToUnixSeconds());
  if (outcome.exitCode == 0)
    std::printf("%s\n", outcome.message.c_str());
  else
    std::fprintf(stderr, "ringpaw reminders: %s\n", outcome.message.c_str());
  return outcome.exitCode;
}

}  // namespace app
