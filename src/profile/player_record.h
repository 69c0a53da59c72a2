#pragma once
// What the game remembers about the player between runs: the name, coins, rank and
// experience, the lifetime counters, the days-played clock, the ownership and rate flags and
// the place in the map sequence. All of it is one text record under the key "player":
//
//   Tiger|120|2|350.5|3|17|4|2026-12-23 10:00:00|0|0|11|0|2|0|
//
// the fields in the order below, each followed by '|', the last one included. The record has
// no escaping; the name field on the main menu keeps '|' (and ',') out of names.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/services/date_time.h"

namespace engine {
class GameObject;
class InputField;
class Text;
}  // namespace engine

struct PlayerRecord {
  static constexpr std::string_view kKey = "player";
  static constexpr std::size_t kFieldCount = 14;
  static constexpr std::string_view kDefaultName = "Player";

  // ---- saved, in record order ----
  std::string currentName{kDefaultName};  // 0
  int coin = 0;                           // 1
  int currentLevel = 0;                   // 2: a row of the rank table, recomputed at start-up
  float exp = 0.f;                        // 3: all experience ever earned
  int totalGamesWon = 0;                  // 4
  int totalElimCount = 0;                 // 5: eliminations credited to the player's cat
  int totalDaysPlayed = 0;                // 6
  std::string playTimeString;             // 7: UTC time from which the next day counts
  int allAccess = 0;                      // 8: above 0 once the all-access item is owned
  int noIntAds = 0;                       // 9: above 0 once between-match adverts are off
  int matchPlayed = 0;                    // 10: matches whose result screen was shown
  int rated = 0;                          // 11: above 0 once the rate prompt is done with
  int mapProgress = 0;                    // 12: position in the map sequence
  int grandPrixCompletedCount = 0;        // 13: full runs through the map sequence

  // ---- not saved ----
  engine::DateTime playTime;  // playTimeString read back; kept in step with it
  int nextLevel = 0;          // the rank shown as the next goal
  // The pieces the last LoadData read, one per field (empty until it runs).
  std::vector<std::string> saveDataModel;

  // ---- the name on the main menu (scene settings) ----
  engine::Color playerNameColorDefault = engine::Color::White();  // while the name is "Player"
  engine::Color playerNameColorChanged = engine::Color::White();  // once the player changed it
  engine::Ref<engine::InputField> nameInputField;
  engine::Ref<engine::Text> mainMenuName;
  engine::Ref<engine::GameObject> nameInputFieldEmptyIcon;  // shown while there is no name

  // The record's text, as SaveData stores it.
  std::string RecordText() const;
  // Reads a stored record into the fields and into saveDataModel. Pieces keep their places: a
  // short record leaves the missing fields 0 (an absent name or clock text stays empty), a
  // long one is cut after the 14th field, and a number that does not read as one (also one
  // beyond 32 bits) sets its field to 0 with a log line naming the key and the field.
  void ReadRecordText(std::string_view record);

  void VisitFields(engine::FieldVisitor& v);
};

// The operations of the player record that a control or a script may call. `GM` is
// GameManager, which holds this state; `Table` is the automation driver's table of operations.
template <class GM, class Table>
void AddPlayerRecordOperations(Table& t) {
  t.template Add<GM>("LoadData", &GM::LoadData);
  t.template Add<GM>("SaveData", &GM::SaveData);
  t.template Add<GM>("GetName", &GM::GetName);
  t.template Add<GM>("SetName", &GM::SetName);
  t.template Add<GM>("OnNameInputFieldChange", &GM::OnNameInputFieldChange);
  t.template Add<GM>("OnConfirmNameChange", &GM::OnConfirmNameChange);
  t.template Add<GM>("UpdateNameUI", &GM::UpdateNameUI);
  t.template Add<GM>("GetCurrentLevel", &GM::GetCurrentLevel);
  t.template Add<GM>("GetTotalGamesWon", &GM::GetTotalGamesWon);
  t.template Add<GM>("IncreaseTotalGamesWon", &GM::IncreaseTotalGamesWon);
  t.template Add<GM>("GetMatchPlayed", &GM::GetMatchPlayed);
  t.template Add<GM>("IncreaseMatchPlayed", &GM::IncreaseMatchPlayed);
  t.template Add<GM>("GetTotalElimCount", &GM::GetTotalElimCount);
  t.template Add<GM>("IncreaseElimCount", &GM::IncreaseElimCount);
  t.template Add<GM>("GetDaysPlayed", &GM::GetDaysPlayed);
  t.template Add<GM>("CheckForDaysPlayed", &GM::CheckForDaysPlayed);
  t.template Add<GM>("GetNextPlayTime", &GM::GetNextPlayTime);
  t.template Add<GM>("SetAllAccess", &GM::SetAllAccess);
  t.template Add<GM>("GetAllAccess", &GM::GetAllAccess);
  t.template Add<GM>("SetIntAds", &GM::SetIntAds);
  t.template Add<GM>("GetIntAds", &GM::GetIntAds);
  t.template Add<GM>("OnApplicationPause", &GM::OnApplicationPause);
}
