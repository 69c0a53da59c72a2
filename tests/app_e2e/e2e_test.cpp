// Plays the real desktop game for a few seconds the way a newcomer would (start button,
// camera glide, countdown) and checks what the screenshots show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/desktop/png_io.h"

namespace {

namespace fs = std::filesystem;

struct Colour {
  float r, g, b;
};

// Pixels within `tolerance` (0..1 per channel) of the colour.
int CountNear(const engine::ImageData& image, Colour c, float tolerance) {
  int count = 0;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const float r = image.rgba[i] / 255.f, g = image.rgba[i + 1] / 255.f, b = image.rgba[i + 2] / 255.f;
    if (std::fabs(r - c.r) < tolerance && std::fabs(g - c.g) < tolerance &&
        std::fabs(b - c.b) < tolerance)
      ++count;
  }
  return count;
}

// Grass: clearly green, brighter in green than in red and blue.
int CountGrass(const engine::ImageData& image) {
  int count = 0;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const int r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
    if (g > 120 && g > r + 30 && g > b + 40) ++count;
  }
  return count;
}

std::size_t DistinctColours(const engine::ImageData& image) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    colours.insert((image.rgba[i] >> 3) << 10 | (image.rgba[i + 1] >> 3) << 5 | (image.rgba[i + 2] >> 3));
  return colours.size();
}

class DesktopGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    dir_ = fs::temp_directory_path() / ("ringpaw_e2e_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  engine::ImageData Load(const std::string& name) {
    std::string error;
    auto image = engine::desktop::ReadPng((dir_ / name).string(), error);
    EXPECT_TRUE(image) << name << ": " << error;
    return image ? *image : engine::ImageData{};
  }
  int Run(const std::string& arguments) {
    const std::string command = std::string(RINGPAW_BINARY) + " --data-dir " + dir_.string() +
                                " " + arguments + " > " + (dir_ / "out.txt").string() + " 2>&1";
    return std::system(command.c_str());
  }
  fs::path dir_;
};

constexpr Colour kBiscuitFur{0.95f, 0.62f, 0.26f};    // the first cat of the roster
constexpr Colour kStartButton{1.f, 0.55f, 0.15f};

TEST_F(DesktopGame, MainMenuShowsTheCatOnItsStageAndTheStartButton) {
  ASSERT_EQ(Run("--screenshot 2:" + (dir_ / "menu.png").string()), 0);
  const engine::ImageData menu = Load("menu.png");
  ASSERT_TRUE(menu.Valid());
  EXPECT_GT(DistinctColours(menu), 200u) << "a real picture, not a blank frame";
  const int pixels = menu.width * menu.height;
  EXPECT_GT(CountNear(menu, kStartButton, 0.08f), pixels / 100) << "the start button";
  EXPECT_GT(CountNear(menu, kBiscuitFur, 0.1f), pixels / 200) << "the cat on the stage";
}

TEST_F(DesktopGame, TheStartButtonStartsAMatchOnTheArenaWithTheCats) {
  ASSERT_EQ(Run("--auto-start --screenshot 6.5:" + (dir_ / "match.png").string()), 0);
  const engine::ImageData match = Load("match.png");
  ASSERT_TRUE(match.Valid());
  EXPECT_GT(DistinctColours(match), 200u);
  const int pixels = match.width * match.height;
  EXPECT_GT(CountGrass(match), pixels / 20) << "the arena's grass";
  EXPECT_GT(CountNear(match, kBiscuitFur, 0.1f), 30) << "the player's cat";
  // Bots ride white-and-grey bumper rings; several of them stand on the arena.
  EXPECT_GT(CountNear(match, {0.95f, 0.95f, 0.95f}, 0.06f), pixels / 400) << "the rings";
}

// Pixels that differ clearly between two pictures of the same size.
int CountChanged(const engine::ImageData& a, const engine::ImageData& b) {
  int count = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
    if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
            std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 60)
      ++count;
  }
  return count;
}

constexpr Colour kCream{1.f, 0.97f, 0.9f};  // the match's big words

TEST_F(DesktopGame, AfterPlayTheTransitionMovesAndNamesTheMapThenTheCountdownRuns) {
  ASSERT_EQ(Run("--auto-start --screenshot 1.8:" + (dir_ / "curtain1.png").string() +
                " --screenshot 2.2:" + (dir_ / "curtain2.png").string() +
                " --screenshot 3.7:" + (dir_ / "ready.png").string()),
            0);
  const engine::ImageData first = Load("curtain1.png");
  const engine::ImageData second = Load("curtain2.png");
  const engine::ImageData ready = Load("ready.png");
  ASSERT_TRUE(first.Valid() && second.Valid() && ready.Valid());
  const int pixels = first.width * first.height;
  EXPECT_GT(CountChanged(first, second), 200) << "something moves on the curtain";
  EXPECT_GT(CountNear(second, kCream, 0.06f), pixels / 400) << "the map's name and a hint";
  EXPECT_GT(CountNear(ready, kCream, 0.06f), pixels / 100) << "the countdown's big words";
  EXPECT_GT(CountGrass(ready), pixels / 20) << "the arena behind the countdown";
}

}  // namespace
