#pragma once
// The headless set-up every game test shares, through the same service installation as the
// game: a fixed frame time, a fixed seed, a set wall clock, an in-memory preference store and
// in-memory reminders and analytics, so a test run is the same run every time.
#include <gtest/gtest.h>

#include "platform/analytics/analytics_service.h"
#include "platform/core/headless_runner.h"
#include "platform/notifications/notification_service.h"
#include "platform/services/install_services.h"

namespace testsupport {

inline constexpr std::uint64_t kTestSeed = 12345;

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    engine::ServiceOptions services;
    services.inMemoryPrefs = true;
    services.seed = kTestSeed;
    services.fixedClock = engine::DateTime(2026, 12, 22, 10, 0, 0);
    services.silentLog = true;
    services.notifications = std::make_unique<engine::InMemoryNotificationService>();
    services.analytics = std::make_unique<engine::InMemoryAnalytics>();
    engine::InstallServices(std::move(services));
  }
  ~GameFixture() override {
    runner_.reset();
    engine::RemoveServices();
  }

  engine::HeadlessRunner& runner() { return *runner_; }
  engine::Scene& scene() { return runner_->scene(); }
  engine::InMemoryNotificationService& notifications() {
    return static_cast<engine::InMemoryNotificationService&>(engine::NotificationService::Instance());
  }
  engine::InMemoryAnalytics& analytics() {
    return static_cast<engine::InMemoryAnalytics&>(engine::AnalyticsService::Instance());
  }

 private:
  std::unique_ptr<engine::HeadlessRunner> runner_ = std::make_unique<engine::HeadlessRunner>();
};

}  // namespace testsupport
