#pragma once
// A driver on the real game, headless, with a fixed seed and wall clock; saved data in memory
// unless a test asks for a data directory of its own (removed afterwards).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/drive/driver.h"
#include "platform/services/clock.h"

namespace drivetest {

inline constexpr std::uint64_t kSeed = 12345;

class DriveTest : public ::testing::Test {
 protected:
  DriveTest() { engine::Clock::Set(engine::DateTime(2026, 12, 22, 10, 0, 0)); }
  ~DriveTest() override {
    driver_.reset();
    engine::Clock::UseSystem();
    if (!dataDirectory_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(dataDirectory_, ignored);
    }
  }

  // Saved data on disk in a fresh directory (for restarts); call before the first command.
  void UseDataDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDirectory_ = std::filesystem::temp_directory_path() /
                     ("ringpaw-drive-" + std::string(info->test_suite_name()) + "-" + info->name() +
                      "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDirectory_);
  }

  // The game as `--cheats` starts it, with the testers' panel; call before the first command.
  void UseCheatPanel() { cheats_ = true; }

  app::drive::Driver& driver() {
    if (!driver_) {
      app::drive::DriverOptions options;
      options.session.cheats = cheats_;
      options.session.seed = kSeed;
      options.session.dataDirectory = dataDirectory_;
      options.session.inMemoryPrefs = dataDirectory_.empty();
      driver_ = std::make_unique<app::drive::Driver>(options);
    }
    return *driver_;
  }

  // The answer to a command that must get one.
  std::string Run(std::string_view line) {
    const std::optional<std::string> answer = driver().Execute(line);
    EXPECT_TRUE(answer.has_value()) << "no answer to: " << line;
    return answer.value_or("<no answer>");
  }

  // The value of an "ok VALUE" answer; a failure names the command otherwise.
  std::string Value(std::string_view line) {
    const std::string answer = Run(line);
    if (answer == "ok") return {};
    EXPECT_EQ(answer.rfind("ok ", 0), 0u) << line << " -> " << answer;
    return answer.size() > 3 ? answer.substr(3) : std::string();
  }

  // A player's first match waits on its hint panel: once it is up (within `seconds` of game
  // time), the player presses its button, as anyone reading it would. False when it never
  // came or its button could not be pressed.
  bool CloseFirstMatchHint(double seconds = 5.0) {
    for (double waited = 0.0; Value("active /NewbiePanel") != "true"; waited += 0.25)
      if (waited >= seconds || Run("wait 0.25") != "ok") return false;
    return Run("click /NewbiePanel/Dialog/GotItButton") == "ok";
  }

  const std::filesystem::path& dataDirectory() const { return dataDirectory_; }

 private:
  std::filesystem::path dataDirectory_;
  bool cheats_ = false;
  std::unique_ptr<app::drive::Driver> driver_;
};

}  // namespace drivetest
