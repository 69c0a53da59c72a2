#include "platform/services/install_services.h"

#include <utility>

#include "platform/analytics/analytics_service.h"
#include "platform/core/main_thread_queue.h"
#include "platform/notifications/notification_service.h"
#include "platform/sdk/native_sdk.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/services/log.h"
#include "platform/services/player_prefs.h"
#include "platform/services/random.h"

namespace engine {

namespace {
// Whoever owns the process may have chosen where the log goes; only a log these services
// silenced is given back to stderr.
bool& SilencedTheLog() {
  static bool silenced = false;
  return silenced;
}
}  // namespace

void InstallServices(ServiceOptions options) {
  if (options.silentLog) {
    Log::Silence();
    SilencedTheLog() = true;
  }
  Application::SetDataDirectory(options.dataDirectory);
  if (options.seed) {
    Random::SetGlobalSeed(*options.seed);
    Random::InitState(*options.seed);
  } else {
    Random::ClearGlobalSeed();
  }
  if (options.fixedClock)
    Clock::Set(*options.fixedClock);
  else
    Clock::UseSystem();
  if (options.inMemoryPrefs)
    PlayerPrefs::OpenInMemory();
  else
    PlayerPrefs::OpenDefault();
  MainThreadQueue::Clear();
  MainThreadQueue::BindToCurrentThread();
  NotificationService::SetInstance(std::move(options.notifications));
  NativeSdk::Install(std::move(options.nativeSdk));
  AnalyticsService::Install(std::move(options.analytics));
}

void RemoveServices() {
  AnalyticsService::Instance().Flush();
  AnalyticsService::Install(nullptr);
  // The native side goes before the queue is emptied: a result it still reports lands in the
  // queue and is dropped with the rest.
  NativeSdk::Install(nullptr);
  MainThreadQueue::Clear();
  NotificationService::SetInstance(nullptr);
  PlayerPrefs::Close();
  Clock::UseSystem();
  Random::ClearGlobalSeed();
  Application::SetDataDirectory({});
  if (std::exchange(SilencedTheLog(), false)) Log::UseStderr();
}

}  // namespace engine
