// Plays the real desktop game for a few seconds the way a newcomer would (start button,
// camera glide, countdown) and checks what the screenshots show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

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
  // `ringpaw drive --window` on a script; its answers, one per line.
  std::vector<std::string> Drive(const std::string& script) {
    std::ofstream(dir_ / "script.txt") << script;
    const std::string command = std::string(RINGPAW_BINARY) + " drive --window --seed 5 --data-dir " +
                                dir_.string() + " < " + (dir_ / "script.txt").string() + " 2> " +
                                (dir_ / "err.txt").string();
    std::vector<std::string> answers;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return answers;
    std::string line;
    for (int c = 0; (c = std::fgetc(pipe)) != EOF;) {
      if (c != '\n') {
        line.push_back(static_cast<char>(c));
        continue;
      }
      answers.push_back(line);
      line.clear();
    }
    ::pclose(pipe);
    return answers;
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

// Pixels that differ between two shots within the rectangle of fractions [x0, x1) x [y0, y1),
// y from the top.
int DifferingIn(const engine::ImageData& a, const engine::ImageData& b, float x0, float x1,
                float y0, float y1) {
  int differing = 0;
  for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); ++y)
    for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                             static_cast<std::size_t>(x)) * 4;
      if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2])
        ++differing;
    }
  return differing;
}

constexpr Colour kGoldMedal{1.f, 0.84f, 0.25f};
constexpr Colour kContinueButton{0.16f, 0.72f, 0.68f};

TEST_F(DesktopGame, TheResultScreenShowsThePlaceAndTheMenuAfterwardsTheReward) {
  const std::string shots = dir_.string();
  const std::vector<std::string> answers = Drive(
      "wait 2\n"
      "screenshot " + shots + "/before.png\n"
      "click /MainMenuCanvas/StartButton\n"
      "wait 8\n"
      // The last cat in: first place.
      "call /GameManager GameManager EndMatch true\n"
      "wait 5\n"
      "screenshot " + shots + "/result.png\n"
      "click /MatchCanvas/ResultPanel/QuitMatchButton\n"
      "wait 3\n"
      "get /GameManager GameManager currentScene\n"
      "text /MainMenuCanvas/CoinCounter/Amount\n"
      "screenshot " + shots + "/after.png\n"
      "quit\n");
  ASSERT_EQ(answers.size(), 13u);
  for (const std::string& answer : answers) EXPECT_EQ(answer.rfind("ok", 0), 0u) << answer;
  EXPECT_EQ(answers[9], "ok MAINMENU");
  EXPECT_NE(answers[10], "ok 0") << "the reward was paid";

  const engine::ImageData result = Load("result.png");
  ASSERT_TRUE(result.Valid());
  const int pixels = result.width * result.height;
  EXPECT_GT(CountNear(result, kGoldMedal, 0.08f), pixels / 2000) << "the winner's medal";
  EXPECT_GT(CountNear(result, kContinueButton, 0.06f), pixels / 400) << "the continue button";

  const engine::ImageData before = Load("before.png");
  const engine::ImageData after = Load("after.png");
  ASSERT_TRUE(before.Valid());
  ASSERT_TRUE(after.Valid());
  ASSERT_EQ(before.width, after.width);
  ASSERT_EQ(before.height, after.height);
  // The coin counter at the top left reads the new balance.
  EXPECT_GT(DifferingIn(before, after, 0.f, 0.35f, 0.f, 0.08f), 20) << "the coin counter";
  EXPECT_GT(CountNear(after, kStartButton, 0.08f), pixels / 100) << "the start button";
}

constexpr Colour kProgressTeal{0.16f, 0.72f, 0.68f};
constexpr Colour kPrizeGold{1.f, 0.79f, 0.3f};

TEST_F(DesktopGame, TheMissionPanelShowsItsProgressAndThePrizeBoxOpensOntoTheCoins) {
  const std::string shots = dir_.string();
  const std::vector<std::string> answers = Drive(
      "clock set 2026-12-22 10:00:00\n"
      "wait 2\n"
      "click /MainMenuCanvas/DailyButton\n"
      "wait 0.5\n"
      "screenshot " + shots + "/mission.png\n"
      "text /DailyMissionCanvas/DailyMissionUI/Dialog/Timer/Text\n"
      // The first mission, three matches, played to its end.
      "call /DailyMissionManager DailyMissionManager UpdateTodayMission 3\n"
      "call /DailyMissionManager DailyMissionManager UpdateDailyMissionUI\n"
      "wait 0.5\n"
      "screenshot " + shots + "/complete.png\n"
      "text /DailyMissionCanvas/DailyMissionUI/Dialog/Description/ProgressBar/Amount\n"
      "click /DailyMissionCanvas/DailyMissionUI/Dialog/Prize/PrizeBox\n"
      "wait 0.9\n"
      "screenshot " + shots + "/opening.png\n"
      "wait 1.2\n"
      "screenshot " + shots + "/prize.png\n"
      "wait 2\n"
      "text /MainMenuCanvas/CoinCounter/Amount\n"
      "quit\n");
  ASSERT_EQ(answers.size(), 19u);
  for (const std::string& answer : answers) EXPECT_EQ(answer.rfind("ok", 0), 0u) << answer;
  EXPECT_EQ(answers[5], "ok 18h : 0m") << "until 04:00 tomorrow";
  EXPECT_EQ(answers[10], "ok 3/3");
  EXPECT_EQ(answers[17], "ok 100") << "the prize was paid";

  const engine::ImageData mission = Load("mission.png");
  const engine::ImageData complete = Load("complete.png");
  const engine::ImageData opening = Load("opening.png");
  const engine::ImageData prize = Load("prize.png");
  ASSERT_TRUE(mission.Valid() && complete.Valid() && opening.Valid() && prize.Valid());
  const int pixels = mission.width * mission.height;
  EXPECT_GT(CountNear(mission, kCream, 0.03f), pixels / 5) << "the panel over the menu";
  EXPECT_GT(CountNear(complete, kProgressTeal, 0.06f), CountNear(mission, kProgressTeal, 0.06f) + pixels / 200)
      << "the full progress bar and the complete mark";
  EXPECT_GT(DifferingIn(complete, opening, 0.1f, 0.9f, 0.25f, 0.4f), pixels / 100)
      << "the description gives way to the opening box";
  EXPECT_GT(CountNear(prize, kPrizeGold, 0.1f), pixels / 100) << "the coins of the prize";
}

}  // namespace
