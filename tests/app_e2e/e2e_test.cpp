// Plays the real desktop game for a few seconds the way a newcomer would (start button,
// camera glide, countdown, the shop, the opening shot of every map) and checks what the
// screenshots show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/desktop/png_io.h"
#include "app_drive/drive_process.h"

namespace {

namespace fs = std::filesystem;

struct Colour {
  float r, g, b;
};

// Pixels of the rectangle of fractions [x0, x1) x [y0, y1), y from the top, that `pick` takes.
int CountIn(const engine::ImageData& image, float x0, float x1, float y0, float y1,
            const std::function<bool(int r, int g, int b)>& pick) {
  int count = 0;
  for (int y = static_cast<int>(y0 * image.height); y < static_cast<int>(y1 * image.height); ++y)
    for (int x = static_cast<int>(x0 * image.width); x < static_cast<int>(x1 * image.width); ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(x)) * 4;
      if (pick(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2])) ++count;
    }
  return count;
}

bool Near(int r, int g, int b, Colour c, float tolerance) {
  return std::fabs(r / 255.f - c.r) < tolerance && std::fabs(g / 255.f - c.g) < tolerance &&
         std::fabs(b / 255.f - c.b) < tolerance;
}

// Pixels of the whole screen within `tolerance` (0..1 per channel) of the colour.
int CountNear(const engine::ImageData& image, Colour c, float tolerance) {
  return CountIn(image, 0.f, 1.f, 0.f, 1.f,
                 [&](int r, int g, int b) { return Near(r, g, b, c, tolerance); });
}

// Grass: clearly green, brighter in green than in red and blue.
int CountGrass(const engine::ImageData& image) {
  return CountIn(image, 0.f, 1.f, 0.f, 1.f,
                 [](int r, int g, int b) { return g > 120 && g > r + 30 && g > b + 40; });
}

std::size_t DistinctColours(const engine::ImageData& image) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    colours.insert((image.rgba[i] >> 3) << 10 | (image.rgba[i + 1] >> 3) << 5 | (image.rgba[i + 2] >> 3));
  return colours.size();
}

engine::ImageData LoadShot(const fs::path& file) {
  std::string error;
  auto image = engine::desktop::ReadPng(file.string(), error);
  EXPECT_TRUE(image) << file << ": " << error;
  return image ? *image : engine::ImageData{};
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
  engine::ImageData Load(const std::string& name) { return LoadShot(dir_ / name); }
  // `ringpaw drive --window` on a script, with its saved data in the test's directory; its
  // answers, one per line.
  std::vector<std::string> Drive(const std::string& script) {
    std::ofstream(dir_ / "script.txt") << script;
    return drivetest::RunDrive(dir_, "--window --seed 5").answers;
  }
  int Run(const std::string& arguments) {
    const std::string command = std::string(RINGPAW_EXECUTABLE) + " --data-dir " + (dir_ / "data").string() +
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
  // A first match: the countdown comes once the hint (read at once by --auto-start) is gone.
  // Its big words grow and shrink with each count, so three shots a little apart make sure
  // one of them catches a word at its size, however the machine paces the frames.
  ASSERT_EQ(Run("--auto-start --screenshot 1.8:" + (dir_ / "curtain1.png").string() +
                " --screenshot 2.2:" + (dir_ / "curtain2.png").string() +
                " --screenshot 4.4:" + (dir_ / "ready1.png").string() +
                " --screenshot 5:" + (dir_ / "ready2.png").string() +
                " --screenshot 5.6:" + (dir_ / "ready3.png").string()),
            0);
  const engine::ImageData first = Load("curtain1.png");
  const engine::ImageData second = Load("curtain2.png");
  ASSERT_TRUE(first.Valid() && second.Valid());
  const int pixels = first.width * first.height;
  EXPECT_GT(CountChanged(first, second), 200) << "something moves on the curtain";
  EXPECT_GT(CountNear(second, kCream, 0.06f), pixels / 400) << "the map's name and a hint";
  int mostWords = 0;
  std::vector<engine::ImageData> readies;
  for (const char* shot : {"ready1.png", "ready2.png", "ready3.png"}) {
    readies.push_back(Load(shot));
    const engine::ImageData& ready = readies.back();
    ASSERT_TRUE(ready.Valid()) << shot;
    mostWords = std::max(mostWords, CountNear(ready, kCream, 0.06f));
  }
  // A slow software renderer shows few frames a second, and steps that wait a frame take
  // longer in game time there: the curtain may still be lifting at the first shot, never at
  // the last.
  EXPECT_GT(CountGrass(readies.back()), pixels / 20) << "the arena behind the countdown";
  // "READY?" and the counts are thin letters: a few hundredths of the screen between them.
  EXPECT_GT(mostWords, pixels / 300) << "the countdown's big words";
  EXPECT_GT(CountChanged(readies.front(), readies.back()), pixels / 400)
      << "the picture moves on as the count runs";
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
      "wait 3\n"
      // The first match's hint, read and closed.
      "click /NewbiePanel/Dialog/GotItButton\n"
      "wait 5\n"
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
  ASSERT_EQ(answers.size(), 15u);
  for (const std::string& answer : answers) EXPECT_EQ(answer.rfind("ok", 0), 0u) << answer;
  EXPECT_EQ(answers[11], "ok MAINMENU");
  EXPECT_NE(answers[12], "ok 0") << "the reward was paid";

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

// Cream dialogs in the middle of the screen, as the prompts show them.
int CreamIn(const engine::ImageData& image, float y0, float y1) {
  return CountIn(image, 0.f, 1.f, y0, y1,
                 [](int r, int g, int b) { return r > 235 && g > 225 && b > 200 && b < 245; });
}

// Where the cat page shows its figures, the spotlight cat in the middle of them, and the texts
// and buttons below, as fractions of the screen.
struct Region {
  float x0, x1, y0, y1;
};
constexpr Region kFigures{0.f, 1.f, 0.17f, 0.6f};
constexpr Region kSpotlight{0.3f, 0.7f, 0.2f, 0.5f};
constexpr Region kBelowFigures{0.f, 1.f, 0.62f, 1.f};
constexpr Region kSpotlightBody{0.4f, 0.6f, 0.25f, 0.38f};  // mostly the cat, little sky

int CountIn(const engine::ImageData& image, Region r, const std::function<bool(int, int, int)>& pick) {
  return CountIn(image, r.x0, r.x1, r.y0, r.y1, pick);
}
int DifferingIn(const engine::ImageData& a, const engine::ImageData& b, Region r) {
  return DifferingIn(a, b, r.x0, r.x1, r.y0, r.y1);
}
// Mean of the brightest channel over the region, 0..255.
double MeanBrightness(const engine::ImageData& image, Region region) {
  double sum = 0.0;
  int count = 0;
  CountIn(image, region, [&](int r, int g, int b) {
    sum += std::max({r, g, b});
    ++count;
    return false;
  });
  return count > 0 ? sum / count : 0.0;
}
int Area(const engine::ImageData& image, Region r) {
  return static_cast<int>((r.x1 - r.x0) * static_cast<float>(image.width) * (r.y1 - r.y0) *
                          static_cast<float>(image.height));
}

constexpr Colour kEquipGreen{0.35f, 0.75f, 0.3f};
constexpr Colour kBuyOrange{1.f, 0.55f, 0.15f};
constexpr Colour kOfferCream{1.f, 0.97f, 0.9f};
constexpr Colour kCoinTitleGold{1.f, 0.8f, 0.2f};
// What the first two cats of the roster wear: a red collar, a teal scarf.
bool CollarRed(int r, int g, int b) { return r > 150 && g < 90 && b < 100; }
bool ScarfTeal(int r, int g, int b) { return g > r + 60 && std::abs(g - b) < 30; }

constexpr int kMapCount = 5;

// One run of the game through the shop and then the opening shot of every map, whose
// screenshots the tests below share: a start-up under a software renderer is dear.
class DesktopTour : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) return;
    dir_ = fs::temp_directory_path() / ("ringpaw_e2e_tour_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const std::string shots = dir_.string() + "/";
    lines_.clear();
    asked_.clear();
    auto add = [](std::string line) { lines_.push_back(std::move(line)); };
    // A line whose answer a test reads, by the name it reads it under.
    auto ask = [&](const std::string& name, std::string line) {
      asked_[name] = lines_.size();
      add(std::move(line));
    };
    add("wait 2");
    add("click /MainMenuCanvas/ShopButton");
    add("wait 1");
    add("screenshot " + shots + "rest.png");
    // A finger on the row, moving left and held: the row follows it.
    add("press /ShopCanvas/SkinPage/SwipeArea");
    for (int step = 1; step <= 5; ++step) add("drag " + std::to_string(-30 * step) + " 0");
    add("screenshot " + shots + "swipe.png");
    add("drag -180 0");
    add("release");
    add("wait 1.5");
    ask("name after the swipe", "text /ShopCanvas/SkinPage/CatName");
    add("screenshot " + shots + "locked.png");
    // Just the coins for the cat in the spotlight.
    add("set /GameManager GameManager coin 300");
    add("click /ShopCanvas/SkinPage/CoinButton");
    ask("coins after buying", "get /GameManager GameManager coin");
    add("wait 0.3");
    add("screenshot " + shots + "spin.png");
    add("wait 1.2");
    add("screenshot " + shots + "bought.png");
    add("click /ShopCanvas/SkinPage/CoinsButton");
    add("wait 1");
    add("screenshot " + shots + "coins.png");
    add("click /ShopCanvas/CoinPage/CloseButton");
    add("click /ShopCanvas/SkinPage/BackButton");
    add("wait 0.7");
    ask("map sequence", "get /GameManager GameManager mapSequence");
    // Each map's opening, from a fresh start on the menu.
    for (int map = 0; map < kMapCount; ++map) {
      if (map > 0) {
        add("restart");
        // The loading screen lasts 0.7 s of game time in three waits; on a slow renderer a frame
        // may step the clock by up to a third of a second, and each wait ends only at the
        // first frame past it, so the menu can open as late as about 2 s in.
        add("wait 2.5");
      }
      add("set /GameManager GameManager mapProgress " + std::to_string(map));
      // A returning player's opening: no first-match hint over the arena.
      add("set /GameManager GameManager matchPlayed 1");
      add("click /MainMenuCanvas/StartButton");
      add("wait 2.6");
      ask("map " + std::to_string(map), "get /GameManager GameManager chosenMapIndex");
      add("screenshot " + shots + "intro" + std::to_string(map) + ".png");
    }
    add("quit");
    std::ofstream script(dir_ / "script.txt");
    for (const std::string& line : lines_) script << line << "\n";
    script.close();
    answers_ = drivetest::RunDrive(dir_, "--window --seed 5").answers;
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  }

  // The game's answer to the line asked under `name`.
  static std::string AnswerTo(const std::string& name) {
    const auto asked = asked_.find(name);
    if (asked == asked_.end() || asked->second >= answers_.size()) return "<no answer: " + name + ">";
    return answers_[asked->second];
  }
  static engine::ImageData Shot(const std::string& name) { return LoadShot(dir_ / name); }

  static inline fs::path dir_;
  static inline std::vector<std::string> lines_;
  static inline std::vector<std::string> answers_;
  static inline std::map<std::string, std::size_t> asked_;
};

TEST_F(DesktopTour, EveryStepIsTaken) {
  ASSERT_EQ(answers_.size(), lines_.size());
  for (std::size_t i = 0; i < answers_.size(); ++i)
    EXPECT_EQ(answers_[i].rfind("ok", 0), 0u) << lines_[i] << " -> " << answers_[i];
}

TEST_F(DesktopTour, TheCatPageOpensOnTheFirstCatLitAndWearingItsCollar) {
  const engine::ImageData rest = Shot("rest.png");
  ASSERT_TRUE(rest.Valid());
  const int pixels = rest.width * rest.height;
  EXPECT_GT(CountIn(rest, kSpotlight, [](int r, int g, int b) { return Near(r, g, b, kBiscuitFur, 0.1f); }),
            Area(rest, kSpotlight) / 50)
      << "the owned cat in its own colours";
  EXPECT_GT(CountIn(rest, kSpotlight, CollarRed), 15) << "its collar";
  EXPECT_GT(CountNear(rest, kEquipGreen, 0.06f), pixels / 200) << "the equip button";
}

TEST_F(DesktopTour, TheRowFollowsTheFingerAndTheSpotlightChangesOnlyOnceItSettles) {
  const engine::ImageData rest = Shot("rest.png");
  const engine::ImageData swipe = Shot("swipe.png");
  const engine::ImageData locked = Shot("locked.png");
  ASSERT_TRUE(rest.Valid() && swipe.Valid() && locked.Valid());
  const int pixels = rest.width * rest.height;
  EXPECT_GT(DifferingIn(rest, swipe, kFigures), pixels / 50) << "the figures moved under the finger";
  EXPECT_LT(DifferingIn(rest, swipe, kBelowFigures), pixels / 500)
      << "name and buttons wait for the release";
  EXPECT_EQ(AnswerTo("name after the swipe"), "ok Mackerel") << "settled on the next cat";
  EXPECT_GT(DifferingIn(swipe, locked, kBelowFigures), pixels / 500) << "its name and button";
}

TEST_F(DesktopTour, ABoughtCatSpinsThenStandsLitInItsScarfBesideTheEquipButton) {
  const engine::ImageData locked = Shot("locked.png");
  const engine::ImageData spin = Shot("spin.png");
  const engine::ImageData bought = Shot("bought.png");
  ASSERT_TRUE(locked.Valid() && spin.Valid() && bought.Valid());
  const int pixels = locked.width * locked.height;
  EXPECT_EQ(AnswerTo("coins after buying"), "ok 0") << "the price was paid";
  EXPECT_GT(CountNear(locked, kBuyOrange, 0.06f), pixels / 200) << "a locked coin cat offers the buy button";
  EXPECT_LT(CountNear(locked, kEquipGreen, 0.06f), pixels / 2000);
  EXPECT_GT(CountNear(bought, kEquipGreen, 0.06f), pixels / 200) << "a bought cat is equipped from here";
  EXPECT_GT(MeanBrightness(bought, kSpotlightBody), MeanBrightness(locked, kSpotlightBody) + 40.0)
      << "the locked tint is dark, the owned one lets the fur show";
  EXPECT_GT(CountIn(bought, kSpotlight, ScarfTeal), 15) << "its scarf";
  EXPECT_LT(CountIn(locked, kSpotlight, ScarfTeal), 5) << "locked, the scarf is in the dark too";
  EXPECT_GT(DifferingIn(spin, bought, kSpotlight), Area(bought, kSpotlight) / 50) << "turned while spinning";
}

TEST_F(DesktopTour, TheCoinPageShowsItsOffersOverTheCatPage) {
  const engine::ImageData coins = Shot("coins.png");
  ASSERT_TRUE(coins.Valid());
  const int pixels = coins.width * coins.height;
  EXPECT_GT(CountNear(coins, kOfferCream, 0.05f), pixels / 6) << "the offer panels";
  EXPECT_GT(CountNear(coins, kCoinTitleGold, 0.08f), pixels / 2000) << "its title";
  EXPECT_LT(CountNear(coins, kEquipGreen, 0.06f), pixels / 2000) << "the cat page is dimmed behind it";
}

TEST_F(DesktopTour, EveryMapOpensOnItsArenaWithThePlayersCatInView) {
  std::string sequence;
  for (int map = 0; map < kMapCount; ++map) sequence += (map ? ", " : "") + std::to_string(map);
  ASSERT_EQ(AnswerTo("map sequence"), "ok [" + sequence + "]")
      << "a map was added: take its opening shot too";
  std::vector<engine::ImageData> intros;
  for (int map = 0; map < kMapCount; ++map) {
    EXPECT_EQ(AnswerTo("map " + std::to_string(map)),
              "ok " + std::to_string(map));
    intros.push_back(Shot("intro" + std::to_string(map) + ".png"));
    const engine::ImageData& intro = intros.back();
    ASSERT_TRUE(intro.Valid()) << map;
    const int pixels = intro.width * intro.height;
    EXPECT_GT(CountGrass(intro), pixels / 20) << "map " << map << ": the arena, not the open sea";
    EXPECT_GT(CountNear(intro, kBiscuitFur, 0.1f), 30) << "map " << map << ": the player's cat";
  }
  for (int a = 0; a < kMapCount; ++a)
    for (int b = a + 1; b < kMapCount; ++b)
      EXPECT_GT(CountChanged(intros[static_cast<std::size_t>(a)], intros[static_cast<std::size_t>(b)]),
                intros[0].width * intros[0].height / 20)
          << "maps " << a << " and " << b << " look alike";
}

TEST_F(DesktopGame, TheQuitPromptRatePromptNoticeAndFirstMatchHintShowOverTheGame) {
  const std::string shots = dir_.string();
  const std::vector<std::string> answers = Drive(
      "wait 2\n"
      "screenshot " + shots + "/menu.png\n"
      "key Escape\n"
      "wait 0.6\n"
      "screenshot " + shots + "/quit.png\n"
      "click /QuitGamePanel/Dialog/NoButton\n"
      "wait 1\n"
      "call /GameManager GameManager ToggleRateUsUi true\n"
      "wait 0.6\n"
      "screenshot " + shots + "/rate.png\n"
      "click /RateUsPanel/Dialog/LaterButton\n"
      "wait 1\n"
      "call /GameManager GameManager AddNotification true \"New map!\" \"Mossy Rock\" none\n"
      "wait 0.5\n"
      "screenshot " + shots + "/notice.png\n"
      "wait 2.5\n"
      "click /MainMenuCanvas/StartButton\n"
      "wait 3\n"
      "get /GameManager GameManager matchStarted\n"
      "screenshot " + shots + "/hint.png\n"
      "click /NewbiePanel/Dialog/GotItButton\n"
      "wait 5\n"
      "get /GameManager GameManager matchStarted\n"
      "quit\n");
  ASSERT_EQ(answers.size(), 24u);
  for (const std::string& answer : answers) EXPECT_EQ(answer.rfind("ok", 0), 0u) << answer;
  EXPECT_EQ(answers[18], "ok false") << "the set-up waits on the hint";
  EXPECT_EQ(answers[22], "ok true") << "and goes on once it is closed";

  const engine::ImageData menu = Load("menu.png");
  ASSERT_TRUE(menu.Valid());
  const int pixels = menu.width * menu.height;
  for (const char* shot : {"quit.png", "rate.png", "hint.png"}) {
    const engine::ImageData prompt = Load(shot);
    ASSERT_TRUE(prompt.Valid()) << shot;
    EXPECT_GT(CreamIn(prompt, 0.35f, 0.65f), pixels / 40) << shot << ": a dialog in the middle";
    EXPECT_GT(DifferingIn(menu, prompt, 0.f, 1.f, 0.f, 0.2f), pixels / 20) << shot << ": the dim over the rest";
  }
  const engine::ImageData notice = Load("notice.png");
  ASSERT_TRUE(notice.Valid());
  // The banner pops in near the top; the menu below it stays as it was.
  EXPECT_GT(DifferingIn(menu, notice, 0.2f, 0.8f, 0.12f, 0.3f), pixels / 60) << "the notice banner";
}

}  // namespace
