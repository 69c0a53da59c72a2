/*
 * Checks that installing the services puts the given options into the process-wide singletons and
 * that removing them restores the defaults. The options own the service objects and are moved into
 * the install call, so the test keeps plain pointers to recognise the objects later.
 */
#include "platform/services/install_services.h"

#include <gtest/gtest.h>

#include "platform/core/main_thread_queue.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/services/player_prefs.h"
#include "platform/services/random.h"

namespace engine {
namespace {

// Returns fixed answers; the test only needs its address, to see which object is installed.
struct CountingSdk final : NativeSdk {
  int CallInt(std::string_view) override { return 1; }
  std::optional<std::string> CallString(std::string_view) override { return std::nullopt; }
  void CallVoid(std::string_view) override {}
  void CallWithCallback(std::string_view, NativeResultHandler) override {}
};

TEST(InstallServices, SetsUpEveryServiceAndRemovingPutsThemBack) {
  ServiceOptions options;
  options.inMemoryPrefs = true;
  options.seed = 99;
  options.fixedClock = DateTime(2026, 3, 4, 5, 6, 7);
  options.silentLog = true;
  options.nativeSdk = std::make_unique<CountingSdk>();
  options.analytics = std::make_unique<InMemoryAnalytics>();
  options.notifications = std::make_unique<InMemoryNotificationService>();
  // Both pointers have to be taken before the move, which empties the owners inside options.
  auto* sdk = options.nativeSdk.get();
  auto* analytics = static_cast<InMemoryAnalytics*>(options.analytics.get());
  // Posted before the install so that the zero pending count below shows that installing clears
  // the queue.
  MainThreadQueue::Post([] {});
  InstallServices(std::move(options));

  EXPECT_EQ(NativeSdk::Installed(), sdk);
  EXPECT_EQ(&AnalyticsService::Instance(), analytics);
  EXPECT_TRUE(Random::HasGlobalSeed());
  EXPECT_EQ(Clock::Now(), DateTime(2026, 3, 4, 5, 6, 7));
  EXPECT_TRUE(PlayerPrefs::IsSaving());
  EXPECT_EQ(MainThreadQueue::PendingCount(), 0u) << "a new run starts with nothing posted";
  EXPECT_TRUE(MainThreadQueue::IsMainThread());
  PlayerPrefs::SetString("k", "v");
  AnalyticsService::Instance().SendCustomEvent("AD_BOOSTME", {});
  ASSERT_EQ(analytics->pending.size(), 1u);
  // The event's time comes from the fixed clock, which shows the services working together.
  EXPECT_EQ(analytics->pending[0].utcTime, DateTime(2026, 3, 4, 5, 6, 7));

  RemoveServices();
  EXPECT_EQ(NativeSdk::Installed(), nullptr);
  // The service may be gone after removal, so the old pointer is only compared, never followed.
  EXPECT_NE(&AnalyticsService::Instance(), static_cast<AnalyticsService*>(analytics));
  EXPECT_FALSE(Random::HasGlobalSeed());
  EXPECT_FALSE(Clock::IsSet());
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}

TEST(InstallServices, TheStateDirectoryFollowsAnOverriddenDataDirectory) {
  Application::SetDataDirectory("/tmp/ringpaw-run");
  EXPECT_EQ(Application::StateDirectory(), std::filesystem::path("/tmp/ringpaw-run"));
  Application::SetDataDirectory({});
  // Only the last folder is checked, because the path above it depends on the environment.
  EXPECT_EQ(Application::StateDirectory().filename(), "ringpaw");
}

}  // namespace
}  // namespace engine
