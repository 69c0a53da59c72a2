#pragma once
// One delivery run, as `ringpaw reminders` makes it from a systemd user timer: every reminder
// that is due and not yet delivered is shown once on the desktop, a repeating one moves to its
// next time, and the run ends. Nothing is lost when the desktop cannot be reached: the
// reminders stay pending for the next run.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

struct DeliveryOutcome {
  int exitCode = 0;     // 0: done (also when nothing was due); 1: reminders are left pending
  std::string message;  // one line for the person or the journal
};

// `dataDirectory` holds the saved data (the preference store's file); `nowUtc` in Unix seconds.
DeliveryOutcome DeliverDueReminders(const std::filesystem::path& dataDirectory,
                                    std::int64_t nowUtc);

// What is kept: every reminder with its time and state, the badge and the switches.
DeliveryOutcome ListReminders(const std::filesystem::path& dataDirectory);

}  // namespace engine
