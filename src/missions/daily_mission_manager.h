#pragma once
// One mission at a time: the catalogue, today's mission with its progress and its expiry at
// the day's check time, the cats already counted for the cat-variety mission, the saved
// records "dailymission" and "catused", the mission panel with its prize box, the main menu's
// daily button, and the reminder at each expiry. The match side does the counting through
// CheckTodayMissionType and UpdateTodayMission.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "missions/daily_mission.h"
#include "platform/components/media_components.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/render/image_data.h"
#include "platform/services/date_time.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

class DailyMissionManager final : public engine::Behaviour {
  ENGINE_COMPONENT(DailyMissionManager)

 public:
  static inline engine::Ref<DailyMissionManager> instance;

  // "dailymission": rewardCollected|expireTime|missionId|currentProgress|maxProgress|
  static constexpr std::string_view kDailyMissionKey = "dailymission";
  // "catused": id|id|... of the cats already counted for CATUSED.
  static constexpr std::string_view kCatUsedKey = "catused";
  // The first start's mission, before any match is played.
  static constexpr int kFirstMissionIndex = 4;

  // ---- scene data ----
  int coinRewardAmount = 0;  // what the prize box pays, the same for every mission
  std::vector<DailyMission> allDailyMission;
  // The check time, appended to a date's text as it is (so it starts with its own separator).
  std::string timeCheckerString = " 00:00:00";

  // ---- runtime ----
  int rewardCollected = 0;  // 1: today's prize has been paid
  int todayMissionIndex = -1;  // today's entry of allDailyMission; -1 before the first draw
  std::string expireTimeString;  // empty: no countdown runs
  engine::DateTime expireTime;   // local time
  std::vector<std::string> catUsedId;

  // ---- the main menu's daily button ----
  engine::Ref<engine::GameObject> alertGO;
  engine::Ref<engine::GameObject> inactiveButtonOverlay;
  engine::Ref<engine::Text> mainMenuTimerText;
  engine::Ref<engine::Animator> openDailyUIButtonAnim;
  std::vector<std::string> openDailyUIAnimName;  // [0] normal, [1] prize paid

  // ---- the mission panel ----
  engine::Ref<engine::Canvas> dailyMissionCanvas;
  engine::Sprite coinButtonSprite;  // the get-coin button's picture while the panel is open
  engine::Ref<engine::GameObject> dailyMissionUI;
  engine::Ref<engine::GameObject> dailyMissionRewardUI;
  engine::Ref<engine::GameObject> dailyMissionDescriptionObj;
  engine::Ref<engine::GameObject> dailyMissionPrizeObj;
  engine::Ref<engine::GameObject> glowObj;
  engine::Ref<engine::GameObject> dailyMissionTimerObj;
  engine::Ref<engine::GameObject> dailyMissionCompletedObj;
  engine::Ref<engine::GameObject> dailyMissionIncompleteObj;
  engine::Ref<engine::GameObject> closeDailyButtonContainer;
  engine::Ref<engine::Text> dailyMissionDescriptionText;
  engine::Ref<engine::Text> dailyMissionProgressText;
  engine::Ref<engine::Text> dailyMissionTimerText;
  engine::Ref<engine::Text> dailyMissionRewardAmountText;
  engine::Ref<engine::Image> dailyMissionProgressbar;
  engine::Ref<engine::Button> closeDailyMissionUIButton;
  engine::Ref<engine::Button> openRewardButton;
  engine::Ref<engine::Button> refreshMissionCompleteButton;
  engine::Ref<engine::Animator> prizeBoxAnim;
  // [0] closed, [1] opening, [2] ready to open, [3] already opened
  std::vector<std::string> prizeBoxAnimName;

  // ---- the mission and its records ----
  // Called once by the start-up sequence, after the player record is loaded.
  void Initialize();
  void LoadData();
  void SaveData();
  void LoadCatUsed();
  void SaveCatUsed();
  // Draws a new mission, starts its countdown to the next check time and schedules the
  // reminder at its expiry.
  void SetTodayMission();
  // Any entry of the catalogue; the previous mission may come again.
  DailyMission* GetRandomDailyMission();
  DailyMission* GetDailyMissionWithId(const std::string& _id);
  DailyMission* GetTodayMission();
  const DailyMission* GetTodayMission() const;
  bool GetIsTodayMissionCompleted() const;
  bool CheckTodayMissionType(MISSIONTYPE _type) const;
  // Adds to an unfinished mission (never past its target) and saves; a complete one is left
  // as it is, unsaved.
  void UpdateTodayMission(int _amount);
  void ResetTodayMissionProgress();
  // True, with the id added, for a cat not counted before; saved either way.
  bool UpdateCatUsed(const std::string& _catId);
  int GetCatUsed() const { return static_cast<int>(catUsedId.size()); }

  // ---- the match's credits: the counting rule of each mission type ----
  // An elimination credited to the player's cat (KILLCOUNT).
  void CountElimination();
  // A won match (MATCHWIN, WINROW) or a lost one (WINROW starts again unless complete).
  void CountMatchOutcome(bool _win);
  // After the match count is raised: the best single match for KILLPERMATCH, a cat not played
  // before for CATUSED.
  void CountMatchEnd(int _kills, const std::string& _catId);
  // The result screen's last row is shown (MATCHCOUNT).
  void CountFinishedMatch();

  // ---- the panel and the daily button ----
  void UpdateDailyMissionUI();
  void UpdateMainMenuDailyUI();
  void OpenDailyMissionUI();
  void CloseDailyMissionUI();
  // A new mission would take a rewarded video, which is not offered here: the no-adverts
  // warning says so, and the mission stays.
  void OnRefreshMissionButton();
  // A new mission in place of today's, after a rewarded video; no control starts it.
  engine::Sequence WatchAdRefreshMissionCorou();
  void OnOpenRewardButton();
  engine::Sequence OpenPrizeCorou();
  void OnCloseRewardUi();

  // "5h : 7m": the hours and minutes left of a span of seconds (the part below a day).
  static std::string FormatCountdown(std::int64_t seconds);

  void Awake() override;
  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  // The next check time after `now`: today's if it is still ahead, else tomorrow's.
  std::optional<engine::DateTime> NextExpiry(engine::DateTime now) const;
  // A mission lasts at most a day from its draw: an expiry further ahead than that means the
  // clock was set back past the draw.
  static bool ExpiryTooFarAhead(engine::DateTime expiry, engine::DateTime now);
  // Today's mission from the saved record; false (with a log line) when it cannot stand.
  bool RestoreFromRecord(const std::string& record);
  void ShowDailyButton(bool prizePaid);
  void PlayPrizeBox(std::size_t state);
  // The box opens once per mission: not while it is opening, nor once it has paid.
  bool prizeOpening = false;
};

// The operations a control or a script may call; `Table` is the automation driver's table.
template <class Table>
void AddDailyMissionManagerOperations(Table& t) {
  using DM = DailyMissionManager;
  t.Add("Initialize", &DM::Initialize);
  t.Add("LoadData", &DM::LoadData);
  t.Add("SaveData", &DM::SaveData);
  t.Add("LoadCatUsed", &DM::LoadCatUsed);
  t.Add("SaveCatUsed", &DM::SaveCatUsed);
  t.Add("SetTodayMission", &DM::SetTodayMission);
  t.Add("GetIsTodayMissionCompleted", &DM::GetIsTodayMissionCompleted);
  t.Add("UpdateTodayMission", &DM::UpdateTodayMission);
  t.Add("ResetTodayMissionProgress", &DM::ResetTodayMissionProgress);
  t.Add("UpdateCatUsed", &DM::UpdateCatUsed);
  t.Add("GetCatUsed", &DM::GetCatUsed);
  t.Add("UpdateDailyMissionUI", &DM::UpdateDailyMissionUI);
  t.Add("UpdateMainMenuDailyUI", &DM::UpdateMainMenuDailyUI);
  t.Add("OpenDailyMissionUI", &DM::OpenDailyMissionUI);
  t.Add("CloseDailyMissionUI", &DM::CloseDailyMissionUI);
  t.Add("OnRefreshMissionButton", &DM::OnRefreshMissionButton);
  t.Add("WatchAdRefreshMissionCorou", &DM::WatchAdRefreshMissionCorou);
  t.Add("OnOpenRewardButton", &DM::OnOpenRewardButton);
  t.Add("OnCloseRewardUi", &DM::OnCloseRewardUi);
}
