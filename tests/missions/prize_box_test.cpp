// The prize box in the real game: its shake, its lid and the collect sound at their moments,
// the music stopping while it opens and the game's music back once the reward view closes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "audio/audio_manager.h"
#include "missions/daily_mission_manager.h"
#include "support/road_home.h"

namespace {

class PrizeBox : public testsupport::RoadHomeTest {};

TEST_F(PrizeBox, OpensWithItsSoundsWhileTheMusicRests) {
  // The instance is tested first because gm() is of use only once the game manager exists; the &&
  // stops before it until then.
  ASSERT_TRUE(RunUntil([&] { return GameManager::instance && gm().currentScene == "MAINMENU"; }, 10.0));
  DailyMissionManager& dm = *DailyMissionManager::instance;
  AudioManager& audio = *AudioManager::instance;
  // Adding the mission's whole target completes it whichever one was drawn.
  dm.UpdateTodayMission(dm.GetTodayMission()->maxProgress);
  ASSERT_EQ(Run("click /MainMenuCanvas/DailyButton"), "ok");

  engine::AudioSource& sfx = *audio.sfxPlayer;
  // Empties what earlier clicks queued, so a clip found below was played after the press on the
  // box.
  sfx.pendingOneShots.clear();
  const std::map<std::string, engine::SharedClip> sounds = {
      {"shake", audio.dailyShakeSFX}, {"lid", audio.dailyTopOpenSFX}, {"collect", audio.dailyCollectSFX}};
  std::map<std::string, double> heard;
  ASSERT_EQ(Run("click /DailyMissionCanvas/DailyMissionUI/Dialog/Prize/PrizeBox"), "ok");
  const double pressed = Now() - 1.0 / 60.0;  // the press lands a frame before the release
  bool musicRested = false;
  while (Now() - pressed < 3.0) {
    Frame();
    // The count check keeps the first sighting of each clip, should its one-shot still be listed
    // on later frames.
    for (const auto& [name, clip] : sounds)
      for (const auto& shot : sfx.pendingOneShots)
        if (shot.clip == clip && !heard.count(name)) heard[name] = Now() - pressed;
    // Either a stopped player or a volume of 0 counts as rest, and one such frame is enough.
    if (!audio.bgmPlayer->isPlaying() || audio.bgmPlayer->volume == 0.f) musicRested = true;
  }
  // One frame for the sampling after each step and one for the place of the press within the
  // click.
  const double frame = 2.0 / 60.0 + 1e-6;
  // Must hold before the lookups: operator[] would add a clip that was not heard with the time 0.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_NEAR(heard["shake"], 0.7, frame) << "as the box starts to open";
  EXPECT_NEAR(heard["lid"], 1.0, frame) << "as its lid comes off";
  EXPECT_NEAR(heard["collect"], 1.5, frame) << "as the reward view shows";
  EXPECT_TRUE(musicRested);

  ASSERT_EQ(Run("click /DailyMissionCanvas/DailyMissionRewardUI/CloseContainer/CloseButton"), "ok");
  RunFor(2.5);
  EXPECT_EQ(audio.bgmPlayer->clip, audio.gameBGM);
  EXPECT_TRUE(audio.bgmPlayer->isPlaying());
  EXPECT_GT(audio.bgmPlayer->volume, 0.f);
  EXPECT_EQ(gm().currentScene, "DAILY");
}

TEST_F(PrizeBox, OncePaidItOffersAnotherMissionOnlyThroughTheNoAdvertsWarning) {
  ASSERT_TRUE(RunUntil([&] { return GameManager::instance && gm().currentScene == "MAINMENU"; }, 10.0));
  DailyMissionManager& dm = *DailyMissionManager::instance;
  // A copy of the id, compared at the end to show that the mission was not swapped.
  const std::string mission = dm.GetTodayMission()->missionId;
  dm.UpdateTodayMission(dm.GetTodayMission()->maxProgress);
  ASSERT_EQ(Run("click /MainMenuCanvas/DailyButton"), "ok");
  ASSERT_EQ(Run("click /DailyMissionCanvas/DailyMissionUI/Dialog/Prize/PrizeBox"), "ok");
  // The close button's container appears about 2.5 s after the press; the click on it has to wait
  // for that.
  ASSERT_TRUE(RunUntil([&] { return dm.closeDailyButtonContainer->activeInHierarchy(); }, 4.0));
  ASSERT_EQ(Run("click /DailyMissionCanvas/DailyMissionRewardUI/CloseContainer/CloseButton"), "ok");

  ASSERT_TRUE(dm.refreshMissionCompleteButton->gameObject().activeInHierarchy());
  ASSERT_EQ(Run("click /DailyMissionCanvas/DailyMissionUI/Dialog/Prize/RefreshButton"), "ok");
  Frame();
  EXPECT_TRUE(gm().noAdsWarningPanel->activeInHierarchy());
  EXPECT_EQ(dm.GetTodayMission()->missionId, mission);
  EXPECT_EQ(dm.rewardCollected, 1) << "the paid mission stays";
}

}  // namespace
