#pragma once
// The services every way of running the game needs, set up in one place: the preference
// store, the random seed, the wall clock, the log, the notification service, the publisher's
// native SDK and the analytics service. The game session, the simulator, the driver and the
// test fixtures all install through here, so none of them runs with a service missing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/analytics/analytics_service.h"
#include "platform/notifications/notification_service.h"
#include "platform/sdk/native_sdk.h"
#include "platform/services/date_time.h"

namespace engine {

struct ServiceOptions {
  // Saved records: the file in the data directory, or a store that saves nowhere lasting.
  bool inMemoryPrefs = false;
  std::filesystem::path dataDirectory;  // empty: the user's data directory
  std::optional<std::uint64_t> seed;    // one seed makes the whole run reproducible
  std::optional<DateTime> fixedClock;   // a set local wall clock (tests); none: the system's
  bool silentLog = false;
  // None: the game runs where the publisher's SDK does not exist.
  std::unique_ptr<NativeSdk> nativeSdk;
  // None: events are dropped (analytics off).
  std::unique_ptr<AnalyticsService> analytics;
  // None: reminders are kept in memory.
  std::unique_ptr<NotificationService> notifications;
};

void InstallServices(ServiceOptions options);

// Flushes the analytics, closes the preference store and puts every service back to how a
// process starts (system clock, no seed, no native SDK, nothing posted, a log silenced here
// back on stderr).
void RemoveServices();

}  // namespace engine
