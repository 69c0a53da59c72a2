// Today's mission: drawing it, its expiry at the day's check time, the counting rules, and the
// saved records "dailymission" and "catused".
#include "missions/daily_mission_manager.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/saved_record.h"
#include "core/singleton.h"
#include "notifications/push_notification_manager.h"
#include "platform/core/saturating.h"
#include "platform/notifications/notification_service.h"
#include "platform/services/clock.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/text.h"
#include "platform/ui/text.h"

namespace {

// Both saved records are written and split with this one character, so changing it makes existing
// saves split in the wrong places.
constexpr char kMissionSeparator = '|';
// rewardCollected, expireTime, missionId, currentProgress, maxProgress: the last is written
// but not read (the catalogue's target stands).
constexpr std::size_t kFieldsRead = 4;

}  // namespace

void DailyMissionManager::Awake() { ClaimSingleton(*this, instance); }

void DailyMissionManager::Initialize() {
  LoadData();
  // The stored list replaces the one a draw has just emptied.
  LoadCatUsed();
}

// ---- drawing ----

std::optional<engine::DateTime> DailyMissionManager::NextExpiry(engine::DateTime now) const {
  // The check time is joined to the date as text and the whole is parsed again. With " 00:00:00"
  // and a draw on 5 March at 14:00, today's check time is 5 March at midnight, already past, so
  // the result is 6 March at midnight.
  const std::optional<engine::DateTime> today =
      engine::text::ParseDateTime(engine::text::FormatDate(now) + timeCheckerString);
  if (!today) return std::nullopt;
  // The comparison is strict: a draw exactly at the check time gets tomorrow's. Returning today's
  // would give a mission with no time left, which Update would replace at once.
  if (now < *today) return today;
  return engine::text::ParseDateTime(engine::text::FormatDate(now.AddDays(1)) + timeCheckerString);
}

// Exactly one day ahead is still accepted, because a draw at the very second of the check time, or
// one that falls back on a day from now, produces just that span.
bool DailyMissionManager::ExpiryTooFarAhead(engine::DateTime expiry, engine::DateTime now) {
  return expiry.SecondsSince(now) > engine::DateTime::kSecondsPerDay;
}

// Reached from LoadData when the record cannot be used, from Update at expiry, and from
// UpdateDailyMissionUI when there is no mission. A successful draw ends by saving, so a restart
// finds the same mission.
void DailyMissionManager::SetTodayMission() {
  rewardCollected = 0;
  // In memory only: "catused" keeps the old list until a cat is next counted.
  catUsedId.clear();

  // A missing GameManager counts as no match played. The fixed first mission also needs a
  // catalogue of at least five entries; a shorter one falls back to a random draw.
  const GameManager* gm = GameManager::instance.get();
  const bool noMatchPlayed = !gm || gm->GetMatchPlayed() <= 0;
  DailyMission* mission = noMatchPlayed && allDailyMission.size() > kFirstMissionIndex
                              ? &allDailyMission[kFirstMissionIndex]
                              : GetRandomDailyMission();
  // Clearing expireTimeString stops Update from trying the draw again on every frame. Returning
  // before the interface is refreshed also matters: UpdateDailyMissionUI draws when it finds no
  // mission, so the two would call each other without end.
  if (!mission) {
    engine::Log::Error("The mission catalogue is empty: there is no daily mission to draw");
    todayMissionIndex = -1;
    expireTimeString.clear();
    return;
  }
  // The index comes from pointer subtraction, so the mission must be an element of allDailyMission
  // and not a copy.
  todayMissionIndex = static_cast<int>(mission - allDailyMission.data());
  // Progress is kept in the catalogue entry itself, so a mission drawn a second time would
  // otherwise start with its old count.
  mission->currentProgress = 0;

  const engine::DateTime now = engine::Clock::Now();
  std::optional<engine::DateTime> expiry = NextExpiry(now);
  if (!expiry) {
    engine::Log::Error("The daily check time \"" + timeCheckerString +
                       "\" does not read as a time of day: the mission lasts a day from now");
    expiry = now.AddDays(1);
  }
  // The text and the time are set together: Update takes the text as the sign that a countdown
  // runs and reckons the time left from expireTime.
  expireTimeString = engine::text::FormatDateTime(*expiry);
  expireTime = *expiry;

  if (dailyMissionUI && dailyMissionUI->activeSelf())
    UpdateDailyMissionUI();
  else
    UpdateMainMenuDailyUI();

  // The id is fixed, so a new draw replaces the reminder still pending for the previous mission
  // instead of adding a second one.
  engine::ScheduledNotification reminder;
  reminder.id = PushNotificationManager::kMissionReminderId;
  reminder.title = "New event is on.";
  reminder.text = "Beat it for a prize!";
  reminder.badgeNumber = -1;
  reminder.at = expireTime;
  reminder.delaySeconds = static_cast<double>(expireTime.SecondsSince(now));
  reminder.scheduledOn = now;
  engine::NotificationService::Instance().Schedule(reminder);

  SaveData();
}

DailyMission* DailyMissionManager::GetRandomDailyMission() {
  if (allDailyMission.empty()) return nullptr;
  const int index = engine::Random::Range(0, static_cast<int>(allDailyMission.size()));
  return &allDailyMission[static_cast<std::size_t>(index)];
}

// The result points into the catalogue, so progress written through it is today's progress. Where
// two entries share an id, the first one wins.
DailyMission* DailyMissionManager::GetDailyMissionWithId(const std::string& _id) {
  auto found = std::find_if(allDailyMission.begin(), allDailyMission.end(),
                            [&](const DailyMission& m) { return m.missionId == _id; });
  return found == allDailyMission.end() ? nullptr : &*found;
}

// The range check covers both the -1 of no mission and an index beyond the end of the catalogue.
// Callers take nullptr to mean that there is nothing to count or show.
DailyMission* DailyMissionManager::GetTodayMission() {
  if (todayMissionIndex < 0 || todayMissionIndex >= static_cast<int>(allDailyMission.size()))
    return nullptr;
  return &allDailyMission[static_cast<std::size_t>(todayMissionIndex)];
}

const DailyMission* DailyMissionManager::GetTodayMission() const {
  return const_cast<DailyMissionManager*>(this)->GetTodayMission();
}

// ---- the countdown ----

std::string DailyMissionManager::FormatCountdown(std::int64_t seconds) {
  // Both divisions round down: 18420 seconds give 5 hours and 307 % 60 = 7 minutes, "5h : 7m", and
  // the last 59 seconds read "0h : 0m".
  const std::int64_t hours = (seconds / 3600) % 24;
  const std::int64_t minutes = (seconds / 60) % 60;
  return std::to_string(hours) + "h : " + std::to_string(minutes) + "m";
}

void DailyMissionManager::Update() {
  if (expireTimeString.empty()) return;
  const engine::DateTime now = engine::Clock::Now();
  const std::int64_t left = expireTime.SecondsSince(now);
  // Besides a normal expiry, a clock set back past the draw ends the mission; otherwise its
  // countdown could run for longer than a day.
  if (left <= 0 || ExpiryTooFarAhead(expireTime, now)) {
    if (left > 0)
      engine::Log::Info("The clock went back past the daily mission's draw: a new one is drawn");
    expireTimeString.clear();
    SetTodayMission();
    return;
  }
  const std::string countdown = FormatCountdown(left);
  if (dailyMissionTimerText) dailyMissionTimerText->text = countdown;
  if (mainMenuTimerText) mainMenuTimerText->text = countdown;
  // The counting methods change only the numbers and the record, so the alert for a mission
  // completed meanwhile is raised here. UpdateMainMenuDailyUI takes it down again.
  if (GetIsTodayMissionCompleted() && rewardCollected != 1 && alertGO &&
      !alertGO->activeInHierarchy())
    alertGO->SetActive(true);
}

// ---- progress ----

bool DailyMissionManager::GetIsTodayMissionCompleted() const {
  // Without a mission the answer is false; a target of 0 is complete from the draw on.
  const DailyMission* mission = GetTodayMission();
  return mission && mission->currentProgress >= mission->maxProgress;
}

bool DailyMissionManager::CheckTodayMissionType(MISSIONTYPE _type) const {
  const DailyMission* mission = GetTodayMission();
  return mission && mission->missionType == _type;
}

// With a target of 10 and progress at 9, an amount of 5 leaves 10. The early return lets callers
// count without first asking whether the mission is complete.
void DailyMissionManager::UpdateTodayMission(int _amount) {
  DailyMission* mission = GetTodayMission();
  if (!mission || mission->currentProgress >= mission->maxProgress) return;
  // Never past the target, whatever the amount.
  mission->currentProgress =
      std::min(engine::SaturatingAdd(mission->currentProgress, _amount), mission->maxProgress);
  SaveData();
}

void DailyMissionManager::ResetTodayMissionProgress() {
  if (DailyMission* mission = GetTodayMission()) mission->currentProgress = 0;
  SaveData();
}

// The list is what makes a cat count once per mission: the caller adds progress only when this
// returns true.
bool DailyMissionManager::UpdateCatUsed(const std::string& _catId) {
  const bool counted = std::find(catUsedId.begin(), catUsedId.end(), _catId) != catUsedId.end();
  if (!counted) catUsedId.push_back(_catId);
  SaveCatUsed();
  return !counted;
}

void DailyMissionManager::CountElimination() {
  if (CheckTodayMissionType(MISSIONTYPE::KILLCOUNT)) UpdateTodayMission(1);
}

void DailyMissionManager::CountMatchOutcome(bool _win) {
  if (_win) {
    if (CheckTodayMissionType(MISSIONTYPE::MATCHWIN) || CheckTodayMissionType(MISSIONTYPE::WINROW))
      UpdateTodayMission(1);
  } else if (CheckTodayMissionType(MISSIONTYPE::WINROW) && !GetIsTodayMissionCompleted()) {
    ResetTodayMissionProgress();
  }
}

// For KILLPERMATCH only the improvement is added. With a target of 10 and a best of 4, a match of
// 7 kills adds 3, one of 3 kills adds nothing, and one of 12 adds 6 to reach 10.
void DailyMissionManager::CountMatchEnd(int _kills, const std::string& _catId) {
  const DailyMission* mission = GetTodayMission();
  if (!mission) return;
  if (mission->missionType == MISSIONTYPE::KILLPERMATCH && !GetIsTodayMissionCompleted()) {
    // The best single match so far, never past the target.
    const int target = mission->maxProgress;
    const int progress = mission->currentProgress;
    if (_kills >= target)
      UpdateTodayMission(target - progress);
    else if (_kills > progress)
      UpdateTodayMission(_kills - progress);
  } else if (mission->missionType == MISSIONTYPE::CATUSED && UpdateCatUsed(_catId)) {
    // The type is tested before UpdateCatUsed runs, because that call changes and saves the list;
    // other mission types must not touch it.
    UpdateTodayMission(1);
  }
}

void DailyMissionManager::CountFinishedMatch() {
  if (CheckTodayMissionType(MISSIONTYPE::MATCHCOUNT)) UpdateTodayMission(1);
}

// ---- the records ----

void DailyMissionManager::SaveData() {
  // RestoreFromRecord reads these fields by position, so their order is part of the save format
  // and a new field belongs at the end.
  const DailyMission* mission = GetTodayMission();
  saved_record::Writer record(kMissionSeparator);
  record.Add(rewardCollected)
      .Add(engine::text::FormatDateTime(expireTime))
      .Add(mission ? mission->missionId : std::string())
      .Add(mission ? mission->currentProgress : 0)
      .Add(mission ? mission->maxProgress : 0);
  saved_record::Save(kDailyMissionKey, record.Text());
}

// Every check comes before the first assignment, so a refused record leaves the current state
// untouched and LoadData can simply draw a new mission.
bool DailyMissionManager::RestoreFromRecord(const std::string& record) {
  const std::vector<std::string> fields = saved_record::Entries(record, kMissionSeparator);
  const auto refuse = [&](const std::string& why) {
    engine::Log::Error("The saved record \"" + std::string(kDailyMissionKey) + "\" (\"" + record +
                       "\") " + why + ": a new mission is drawn");
    return false;
  };
  if (fields.size() < kFieldsRead) return refuse("has fewer than four fields");
  const std::optional<engine::DateTime> expiry = engine::text::ParseDateTime(fields[1]);
  if (!expiry) return refuse("holds no expiry date");
  const engine::DateTime now = engine::Clock::Now();
  // A record that expires at this very second still passes; Update then finds no time left and
  // draws on its next run.
  if (now > *expiry) return false;  // expired while the game was away
  if (ExpiryTooFarAhead(*expiry, now)) {
    engine::Log::Info("The clock is earlier than the daily mission's draw: a new one is drawn");
    return false;
  }
  // The mission is saved by id and not by index, so reordering the catalogue between two runs does
  // not change today's mission.
  DailyMission* mission = GetDailyMissionWithId(fields[2]);
  if (!mission) return refuse("names a mission the catalogue does not hold");

  // Whatever is not 1 becomes 0, which keeps the field to its two values.
  rewardCollected = saved_record::Int(fields[0]) == 1 ? 1 : 0;
  expireTime = *expiry;
  todayMissionIndex = static_cast<int>(mission - allDailyMission.data());
  // A record edited by hand never shows more than the target, nor less than nothing.
  mission->currentProgress = std::clamp(saved_record::Int(fields[3]), 0, mission->maxProgress);
  expireTimeString = engine::text::FormatDateTime(expireTime);
  ShowDailyButton(rewardCollected == 1);
  return true;
}

void DailyMissionManager::LoadData() {
  const std::optional<std::string> record = saved_record::Load(kDailyMissionKey);
  if (record && RestoreFromRecord(*record)) return;
  SetTodayMission();
}

void DailyMissionManager::SaveCatUsed() {
  saved_record::Writer record(kMissionSeparator);
  for (const std::string& id : catUsedId) record.Add(id);
  saved_record::Save(kCatUsedKey, record.Text());
}

void DailyMissionManager::LoadCatUsed() {
  const std::optional<std::string> record = saved_record::Load(kCatUsedKey);
  if (!record) return;
  catUsedId = saved_record::Entries(*record, kMissionSeparator);
}
