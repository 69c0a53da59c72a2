#pragma once
#include <filesystem>
#include <optional>

namespace app {

struct HeadlessPlayOptions {
  std::optional<std::uint64_t> seed;
  std::filesystem::path dataDirectory;  // empty: the user's data directory
  double seconds = 2.0;                 // game time to run
};

// Runs the game without a window: start-up to the main menu, then a little more. Returns
// the process exit code.
int RunHeadless(const HeadlessPlayOptions& options);

}  // namespace app
