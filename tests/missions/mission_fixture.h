#pragma once
// The daily missions as the main scene builds them (the panel, the prize box, the daily button
// on a main menu), beside a game manager that runs no start-up, over a small catalogue with
// one mission of each kind. The test clock starts at 2026-12-22 10:00:00 local time.
#include <string>

#include "content/scene_parts.h"
#include "core/game_manager.h"
#include "core/saved_record.h"
#include "missions/daily_mission_manager.h"
#include "platform/services/clock.h"
#include "platform/services/player_prefs.h"
#include "platform/services/text.h"
#include "support/game_fixture.h"

namespace testsupport {

inline content::MissionContent TestMissions() {
  content::MissionContent missions;
  missions.coinRewardAmount = 100;
  missions.timeCheckerString = " 04:00:00";
  const auto add = [&](const char* id, MISSIONTYPE type, int target) {
    missions.allDailyMission.push_back(
        DailyMission{id, std::string("do ") + id, type, 0, target, 0, 0});
  };
  add("KILL_3", MISSIONTYPE::KILLCOUNT, 3);
  add("WIN_2", MISSIONTYPE::MATCHWIN, 2);
  add("ROW_3", MISSIONTYPE::WINROW, 3);
  add("BEST_5", MISSIONTYPE::KILLPERMATCH, 5);
  add("PLAY_3", MISSIONTYPE::MATCHCOUNT, 3);  // a first start's mission
  add("CATS_2", MISSIONTYPE::CATUSED, 2);
  return missions;
}

class MissionFixture : public GameFixture {
 protected:
  // The scene without the start-up's Initialize: a test calls it, or loads, itself.
  void Build(int matchPlayed = 0) {
    gm = &scene().CreateGameObject("GameManager").AddComponent<GameManager>();
    gm->SetEnabled(false);  // no start-up sequence
    gm->matchPlayed = matchPlayed;
    menu = content::BuildMainMenu(scene());
    gm->getCoinButton = menu.coinButton;
    dm = &content::BuildDailyMissions(scene(), TestMissions(), menu);
  }
  void BuildAndInitialize(int matchPlayed = 0) {
    Build(matchPlayed);
    dm->Initialize();
  }

  // Today's mission set by hand, as a saved record would leave it.
  void Force(const std::string& id, int progress) {
    DailyMission* mission = dm->GetDailyMissionWithId(id);
    ASSERT_NE(mission, nullptr) << id;
    dm->todayMissionIndex = static_cast<int>(mission - dm->allDailyMission.data());
    mission->currentProgress = progress;
    dm->expireTime = engine::DateTime(2026, 12, 23, 4, 0, 0);
    dm->expireTimeString = engine::text::FormatDateTime(dm->expireTime);
  }

  const DailyMission& Today() {
    const DailyMission* mission = dm->GetTodayMission();
    EXPECT_NE(mission, nullptr);
    static const DailyMission none;
    return mission ? *mission : none;
  }
  std::string TodayId() { return dm->GetTodayMission() ? dm->GetTodayMission()->missionId : "none"; }

  static std::string Record() { return engine::PlayerPrefs::GetString("dailymission"); }
  static std::string CatRecord() { return engine::PlayerPrefs::GetString("catused"); }
  static void SetRecord(const std::string& text) { engine::PlayerPrefs::SetString("dailymission", text); }

  GameManager* gm = nullptr;
  content::MainMenu menu;
  DailyMissionManager* dm = nullptr;
};

}  // namespace testsupport
