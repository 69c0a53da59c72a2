// The player record: its text, loading and saving, the counters and the days-played clock.
#include "profile/player_record.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/game_manager.h"
#include "core/saved_record.h"
#include "platform/core/saturating.h"
#include "platform/notifications/notification_service.h"
#include "platform/services/clock.h"
#include "platform/services/log.h"
#include "platform/services/text.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace {

constexpr char kSeparator = GameManager::spliter_stroke[0];

// Field names by record position, for log lines about a damaged record.
constexpr std::array<const char*, PlayerRecord::kFieldCount> kFieldNames = {
    "currentName", "coin",      "currentLevel", "exp",     "totalGamesWon",
    "totalElimCount", "totalDaysPlayed", "playTimeString", "allAccess", "noIntAds",
    "matchPlayed", "rated", "mapProgress", "grandPrixCompletedCount"};

// A number that does not read (also one beyond 32 bits) reads 0; the log says which.
void CheckNumber(const saved_record::Positions& record, std::size_t position, bool isFloat) {
  const std::optional<std::string>& piece = record.Text(position);
  if (!piece || piece->empty()) return;
  const bool reads = isFloat ? engine::text::TryParseFloat(*piece).has_value()
                             : engine::text::TryParseInt(*piece).has_value();
  if (reads) return;
  engine::Log::Error("Saved record " + std::string(PlayerRecord::kKey) + ": field " +
                     std::to_string(position) + " (" + kFieldNames[position] + ") \"" + *piece +
                     "\" is not a number; it reads 0");
}

}  // namespace

std::string PlayerRecord::RecordText() const {
  saved_record::Writer record(kSeparator);
  record.Add(currentName)
      .Add(coin)
      .Add(currentLevel)
      .Add(exp)
      .Add(totalGamesWon)
      .Add(totalElimCount)
      .Add(totalDaysPlayed)
      .Add(playTimeString)
      .Add(allAccess)
      .Add(noIntAds)
      .Add(matchPlayed)
      .Add(rated)
      .Add(mapProgress)
      .Add(grandPrixCompletedCount);
  return record.Text();
}

void PlayerRecord::ReadRecordText(std::string_view text) {
  // A whole record has one separator after each of its fields.
  const auto held = static_cast<std::size_t>(std::count(text.begin(), text.end(), kSeparator)) +
                    (!text.empty() && text.back() != kSeparator ? 1 : 0);
  if (held < kFieldCount) {
    engine::Log::Error("Saved record " + std::string(kKey) + " holds " + std::to_string(held) +
                       " of its " + std::to_string(kFieldCount) + " fields; the others read 0");
  }
  const saved_record::Positions record(text, kSeparator, kFieldCount);
  saveDataModel.assign(kFieldCount, std::string());
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    saveDataModel[i] = record.Text(i).value_or(std::string());
    if (i != 0 && i != 7) CheckNumber(record, i, /*isFloat=*/i == 3);
  }
  // An absent name or clock text is an empty one.
  currentName = saveDataModel[0];
  coin = record.Int(1);
  currentLevel = record.Int(2);
  exp = record.Float(3);
  totalGamesWon = record.Int(4);
  totalElimCount = record.Int(5);
  totalDaysPlayed = record.Int(6);
  playTimeString = saveDataModel[7];
  allAccess = record.Int(8);
  noIntAds = record.Int(9);
  matchPlayed = record.Int(10);
  rated = record.Int(11);
  mapProgress = record.Int(12);
  grandPrixCompletedCount = record.Int(13);
}

void PlayerRecord::VisitFields(engine::FieldVisitor& v) {
  v("currentName", currentName);
  v("coin", coin);
  v("currentLevel", currentLevel);
  v("exp", exp);
  v("totalGamesWon", totalGamesWon);
  v("totalElimCount", totalElimCount);
  v("totalDaysPlayed", totalDaysPlayed);
  v("playTimeString", playTimeString);
  v("allAccess", allAccess);
  v("noIntAds", noIntAds);
  v("matchPlayed", matchPlayed);
  v("rated", rated);
  v("mapProgress", mapProgress);
  v("grandPrixCompletedCount", grandPrixCompletedCount);
  v("nextLevel", nextLevel);
  v("saveDataModel", saveDataModel);
  v("playerNameColorDefault", playerNameColorDefault);
  v("playerNameColorChanged", playerNameColorChanged);
  v("nameInputField", nameInputField);
  v("mainMenuName", mainMenuName);
  v("nameInputFieldEmptyIcon", nameInputFieldEmptyIcon);
}

// ---- GameManager: loading and saving ----

void GameManager::LoadData() {
  saveDataModel.assign(kFieldCount, std::string());
  const std::optional<std::string> record = saved_record::Load(kKey);
  if (!record) return;
  ReadRecordText(*record);
  // The player is back in the game: reminders already shown have done their work.
  engine::NotificationService::Instance().HideAllShown();
  engine::NotificationService::Instance().SetBadgeNumber(0);
}

void GameManager::SaveData() {
  saved_record::Save(kKey, RecordText());
}

// ---- counters ----

void GameManager::IncreaseElimCount() {
  totalElimCount = engine::SaturatingAdd(totalElimCount, 1);
  SaveData();
}

void GameManager::SetAllAccess(int _index) {
  allAccess = _index;
  SaveData();
}

void GameManager::SetIntAds(int _index) {
  noIntAds = _index;
  SaveData();
}

// ---- the days-played clock ----

void GameManager::CheckForDaysPlayed() {
  const engine::DateTime now = engine::Clock::UtcNow();
  std::optional<engine::DateTime> read;
  if (!playTimeString.empty()) {
    read = engine::text::ParseDateTime(playTimeString);
    // A clock text this game cannot read any more counts as none: a new day starts now.
    if (!read) {
      engine::Log::Error("Saved record " + std::string(kKey) + ": the days-played clock \"" +
                         playTimeString + "\" is not a date; a new day starts");
    }
  }
  if (!read) {
    ++totalDaysPlayed;
    playTimeString = engine::text::FormatDateTime(now.AddDays(1));
    read = engine::text::ParseDateTime(playTimeString);
  }
  playTime = *read;
  // However long the player was away, one check counts one day.
  if (now >= playTime) {
    ++totalDaysPlayed;
    playTimeString = engine::text::FormatDateTime(now.AddDays(1));
    playTime = *engine::text::ParseDateTime(playTimeString);
  }
  SaveData();
}

int GameManager::GetNextPlayTime() {
  const std::int64_t seconds = playTime.SecondsSince(engine::Clock::UtcNow());
  // Before the clock is first read playTime is the year 1: as far in the past as an int goes.
  const int left = static_cast<int>(std::clamp<std::int64_t>(
      seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  engine::Log::Info("Seconds Left: " + std::to_string(left));
  return left;
}
