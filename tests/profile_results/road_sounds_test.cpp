// What a match sounds like on the real game, from the countdown to the menu: the ticks and the
// start sound of the countdown, the stinger and the pops of the result screen, the music's
// fades, and the coin sounds of the payment, each at its moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/toggle.h"
#include "support/road_home.h"
#include "support/sound_log.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;
using testsupport::SoundLog;

constexpr double kFrame = 1.0 / 60.0;

class RoadSounds : public testsupport::RoadHomeTest {
 protected:
  void AfterFrame() override { log.Collect(); }

  // The times of `field`'s shots, relative to `origin`.
  std::vector<double> Since(double origin, const std::string& field) const {
    std::vector<double> times = log.TimesOf(field);
    for (double& t : times) t -= origin;
    return times;
  }
  // The one fade of the music to `to` since the log was cleared.
  const SoundLog::Fade* FadeTo(const std::string& to) const {
    const SoundLog::Fade* found = nullptr;
    for (const SoundLog::Fade& fade : log.fades)
      if (fade.to == to) {
        EXPECT_EQ(found, nullptr) << "a second fade to " << to;
        found = &fade;
      }
    EXPECT_NE(found, nullptr) << "no fade to " << to;
    return found;
  }

  SoundLog log;
};

// Each expected time is met in the first frame at or after it.
void ExpectTimes(const std::vector<double>& seen, const std::vector<double>& expected,
                 const std::string& what) {
  ASSERT_EQ(seen.size(), expected.size()) << what;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], expected[i] - 1e-6) << what << " #" << i;
    EXPECT_LE(seen[i], expected[i] + 2 * kFrame) << what << " #" << i;
  }
}

void ExpectFade(const SoundLog::Fade* fade, double startsAt, double seconds, double origin) {
  ASSERT_NE(fade, nullptr);
  EXPECT_NEAR(fade->startedAt - origin, startsAt, 2 * kFrame) << "fade to " << fade->to;
  EXPECT_NEAR(fade->switchedAt - fade->startedAt, seconds, 2 * kFrame) << "fade to " << fade->to;
}

TEST_F(RoadSounds, TheCountdownTicksThreeTimesAndSoundsTheStartAsTheCatsAreReleased) {
  ASSERT_TRUE(RunUntil([&] { return GameManager::instance && gm().currentScene == "MAINMENU"; }, 10.0));
  RunFor(0.5);
  // A returning player's match: the first one waits on its hint panel before the countdown.
  gm().matchPlayed = 1;
  log.Clear();
  ASSERT_EQ(Run("click /MainMenuCanvas/StartButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return gm().matchStarted; }, 30.0));
  const double released = Now();
  RunFor(0.5);

  // Seconds before the release.
  ExpectTimes(Since(released, "camIntroStinger"), {-3.8}, "camera stinger");
  ExpectTimes(Since(released, "countdownSFX"), {-3.0, -2.0, -1.0}, "ticks");
  ExpectTimes(Since(released, "goSFX"), {-kFrame}, "start sound");
  // The menu music goes in a second from the start of the set-up, 6.05 s before the release;
  // the map's track comes in before the release.
  ExpectFade(FadeTo("none"), -6.05, 1.0, released);
  const std::string track = "mapBGM[" + std::to_string(gm().chosenMapIndex) + "]";
  ExpectFade(FadeTo(track), -0.8, 0.75, released);
}

enum class RoadOutcome { kWinFirst, kWinBehindOthers, kDefeatWithHitter, kDefeatWithoutHitter };

struct ResultSoundCase {
  const char* name;
  RoadOutcome outcome;
  const char* stinger;
  double stingerAt;
  std::vector<double> pops;  // the rows of a won match; a defeat pops nothing
};

const ResultSoundCase kResultSounds[] = {
    // Place, eliminations, the rewards and the double-reward offer together, the end controls.
    {"FirstPlaceWin", RoadOutcome::kWinFirst, "winStinger", 0.0, {3.25, 3.5, 3.75, 3.75, 4.0}},
    {"WinBehindOthers", RoadOutcome::kWinBehindOthers, "winStinger", 0.0, {2.25, 2.5, 2.75, 2.75, 3.0}},
    {"DefeatByACat", RoadOutcome::kDefeatWithHitter, "loseStinger", 1.0, {}},
    {"DefeatByNobody", RoadOutcome::kDefeatWithoutHitter, "loseStinger", 1.0, {}},
};

class ResultSounds : public RoadSounds, public ::testing::WithParamInterface<ResultSoundCase> {};

TEST_P(ResultSounds, TheStingerAndThePopsComeWithTheirRowsAsTheMusicFadesOut) {
  const ResultSoundCase& c = GetParam();
  ASSERT_TRUE(StartMatch());
  RunFor(1.0);  // the map's track is in at full volume
  const bool win = c.outcome == RoadOutcome::kWinFirst || c.outcome == RoadOutcome::kWinBehindOthers;
  if (c.outcome != RoadOutcome::kWinFirst)
    EliminatePlayerFirst(c.outcome == RoadOutcome::kDefeatWithHitter ? 2 : -1);
  log.Clear();
  const double decided = Now();
  gm().EndMatch(win);
  RunFor(5.0);

  ExpectTimes(Since(decided, c.stinger), {c.stingerAt}, c.stinger);
  EXPECT_EQ(log.Fields("stinger"), std::vector<std::string>{c.stinger}) << "one stinger only";
  ExpectTimes(Since(decided, "uiPopSFX"), c.pops, "pops");
  // Silence after a one-second fade that begins as the screen comes up.
  ExpectFade(FadeTo("none"), 0.0, 1.0, decided);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ResultSounds, ::testing::ValuesIn(kResultSounds),
                         testsupport::CaseName());

struct CleanUpSoundCase {
  const char* name;
  bool betweenMatchPause;
  bool grandPrix;
  double startsAt;  // after the quit button: 0.5 s later with the between-match pause
  int coinLaunches;  // the match's coins, and the grand prix's
};

const CleanUpSoundCase kCleanUpSounds[] = {
    {"FirstMatchOfTheRun", false, false, 0.0, 1},
    {"AfterTheBetweenMatchPause", true, false, 0.5, 1},
    {"WithTheGrandPrix", false, true, 0.0, 2},
};

class CleanUpSounds : public RoadSounds, public ::testing::WithParamInterface<CleanUpSoundCase> {};

TEST_P(CleanUpSounds, TheMenuMusicFadesInAndTheCoinsSoundAsTheyFlyAndAsTheyCount) {
  const CleanUpSoundCase& c = GetParam();
  ASSERT_TRUE(StartMatch());
  ASSERT_TRUE(DecideAndShowResult(true));
  if (c.betweenMatchPause) {
    gm().firstGameSinceLaunched = false;
    gm().noIntAds = 0;
    gm().matchPlayed = gm().intAdStartAfterMatch + 2 - gm().intAdStartAfterMatch % 2;
  }
  gm().grandPrixCompleted = c.grandPrix;
  RunFor(2.0);  // the result's own fade is over
  log.Clear();
  const double pressed = Now();
  gm().OnQuitMatchButton();
  RunFor(3.0);

  ExpectFade(FadeTo("gameBGM"), c.startsAt, 1.0, pressed);
  // The icons of the match (and of the grand prix) leave 0.6 s into the clean-up; each coin
  // count-up starts with the coin sound as they arrive, 0.75 s later. Experience is silent.
  const double launch = c.startsAt + 0.6;
  ExpectTimes(Since(pressed, "coinSpawnSFX"), std::vector<double>(static_cast<std::size_t>(c.coinLaunches), launch),
              "icons launched");
  ExpectTimes(Since(pressed, "coinEndSFX"),
              std::vector<double>(static_cast<std::size_t>(c.coinLaunches), launch + 0.75),
              "coins counted");
  EXPECT_TRUE(log.Fields("stinger").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CleanUpSounds, ::testing::ValuesIn(kCleanUpSounds),
                         testsupport::CaseName());

struct ButtonSoundCase {
  const char* name;
  std::vector<std::string> clicks;  // paths, clicked in turn from the main menu
  std::string sound;                // what the last click sounds like ("buttonSFX": either)
};

const ButtonSoundCase kButtonSounds[] = {
    {"TheStartButton", {"/MainMenuCanvas/StartButton"}, "playButtonSFX"},
    {"AButton", {"/MainMenuCanvas/SettingsButton"}, "buttonSFX"},
    {"AClosingButton", {"/MainMenuCanvas/SettingsButton", "/SettingsPanel/Dialog/CloseButton"},
     "buttonCloseSFX"},
};

class ButtonSounds : public RoadSounds, public ::testing::WithParamInterface<ButtonSoundCase> {};

TEST_P(ButtonSounds, ClickWithTheSoundOfTheirKind) {
  const ButtonSoundCase& c = GetParam();
  ASSERT_TRUE(RunUntil([&] { return GameManager::instance && gm().currentScene == "MAINMENU"; }, 10.0));
  for (const std::string& path : c.clicks) {
    log.Clear();
    ASSERT_EQ(Run("click " + path), "ok") << path;
    Frame();
  }
  const std::vector<std::string> sfx = log.Fields("sfx");
  ASSERT_EQ(sfx.size(), 1u) << ::testing::PrintToString(sfx);
  if (c.sound == "buttonSFX")
    EXPECT_TRUE(sfx[0] == "buttonSFX[0]" || sfx[0] == "buttonSFX[1]") << sfx[0];
  else
    EXPECT_EQ(sfx[0], c.sound);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ButtonSounds, ::testing::ValuesIn(kButtonSounds),
                         testsupport::CaseName());

TEST_F(RoadSounds, ASplashWhereACatFallsIsHeardOnItsOwnPlayerAtTheSoundSwitchsVolume) {
  ASSERT_TRUE(StartMatch());
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    AudioManager::instance->soundToggle->SetIsOn(soundOn);
    gm().SpawnSplashAtPos(gm().mapMidPoint->position());
    engine::GameObject* splash = nullptr;
    for (const auto& candidate : gm().splashGOPool)
      if (candidate && candidate->activeSelf()) splash = candidate.get();
    ASSERT_NE(splash, nullptr);
    engine::AudioSource* player = splash->GetComponent<engine::AudioSource>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->pendingOneShots.size(), 1u);
    EXPECT_EQ(player->pendingOneShots[0].clip, AudioManager::instance->splashSFX);
    EXPECT_FLOAT_EQ(player->volume, soundOn ? 1.f : 0.f);
    RunFor(1.5);  // the splash puts itself out, to be handed out again
    ASSERT_FALSE(splash->activeSelf());
    player->pendingOneShots.clear();
  }
}

}  // namespace
