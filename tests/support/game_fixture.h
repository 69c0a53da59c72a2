#pragma once
// The headless set-up every game test shares: a fixed frame time, a fixed seed, a set wall
// clock and an in-memory preference store, so a test run is the same run every time.
#include <gtest/gtest.h>

#include "platform/core/headless_runner.h"
#include "platform/notifications/notification_service.h"
#include "platform/services/clock.h"
#include "platform/services/log.h"
#include "platform/services/player_prefs.h"
#include "platform/services/random.h"

namespace testsupport {

inline constexpr std::uint64_t kTestSeed = 12345;

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    engine::Log::Silence();
    engine::PlayerPrefs::OpenInMemory();
    engine::Random::SetGlobalSeed(kTestSeed);
    engine::Random::InitState(kTestSeed);
    engine::Clock::Set(engine::DateTime(2026, 12, 22, 10, 0, 0));
    engine::NotificationService::SetInstance(std::make_unique<engine::InMemoryNotificationService>());
  }
  ~GameFixture() override {
    runner_.reset();
    engine::PlayerPrefs::Close();
    engine::Clock::UseSystem();
    engine::Random::ClearGlobalSeed();
    engine::Log::UseStderr();
  }

  engine::HeadlessRunner& runner() { return *runner_; }
  engine::Scene& scene() { return runner_->scene(); }
  engine::InMemoryNotificationService& notifications() {
    return static_cast<engine::InMemoryNotificationService&>(engine::NotificationService::Instance());
  }

 private:
  std::unique_ptr<engine::HeadlessRunner> runner_ = std::make_unique<engine::HeadlessRunner>();
};

}  // namespace testsupport
