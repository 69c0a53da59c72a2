// The saved roster, the unlock progress of the roster cats and the list of newly unlocked
// cats that the shop's badge stands for.
#include <algorithm>

#include "collection/cat_manager.h"
#include "core/game_manager.h"
#include "core/saved_record.h"
#include "platform/core/game_object.h"
#include "platform/notifications/notification_service.h"
#include "platform/services/clock.h"

namespace {

using UnlockType = Bonkling::UNLOCKTYPE;

constexpr char kEntrySeparator = GameManager::spliter_stroke[0];
constexpr char kFieldSeparator = GameManager::spliter_coma[0];
constexpr std::size_t kFieldsPerCat = 3;  // id, progress, owned

// A saved "owned" of 1 is an owned cat; anything else, a 2 or a -1 a hand-edited or broken
// record holds included, is a locked one, so every screen agrees on what the player owns.
int OwnedFromRecord(std::string_view field) { return saved_record::Int(field) == 1 ? 1 : 0; }

// What a cat's unlock type counts, from the player's record, and whether its unlock notice is
// shown at once (counters that move during a match queue theirs for the result screen).
struct UnlockCounter {
  int value = 0;
  bool showInstantly = true;
};

std::optional<UnlockCounter> CounterFor(UnlockType type, const GameManager& gm) {
  switch (type) {
    case UnlockType::ELIM: return UnlockCounter{gm.GetTotalElimCount(), true};
    case UnlockType::WIN: return UnlockCounter{gm.GetTotalGamesWon(), false};
    case UnlockType::DAY: return UnlockCounter{gm.GetDaysPlayed(), true};
    case UnlockType::RANK: return UnlockCounter{gm.GetCurrentLevel(), true};
    case UnlockType::IAP: return UnlockCounter{gm.GetAllAccess(), true};
    case UnlockType::PLAY: return UnlockCounter{gm.GetMatchPlayed(), false};
    case UnlockType::NONE:
    case UnlockType::COIN: break;  // bought, never earned
  }
  return std::nullopt;
}

}  // namespace

void CatManager::LoadData() {
  saveDataModel.assign(kFieldsPerCat, "");

  SetMainMenuCat(saved_record::Load(kLastCatKey).value_or(""));

  const std::optional<std::string> cats = saved_record::Load(kCatsKey);
  if (!cats) {
    // A first start: remind the player to come back for a new cat once the day has turned.
    engine::ScheduledNotification reminder;
    reminder.id = 1;
    reminder.title = "Play now to get a new cat!";
    reminder.badgeNumber = 1;
    reminder.delaySeconds = GameManager::instance ? GameManager::instance->GetNextPlayTime() : 0;
    reminder.scheduledOn = engine::Clock::Now();
    engine::NotificationService::Instance().Schedule(reminder);
    return;
  }
  for (const std::string& entry : saved_record::Entries(*cats, kEntrySeparator)) {
    const std::vector<std::string> fields =
        saved_record::Fields(entry, kFieldSeparator, saveDataModel.size());
    auto copy = std::find_if(allBonklingsDummy.begin(), allBonklingsDummy.end(),
                             [&](const engine::Ref<Bonkling>& c) { return c && c->id == fields[0]; });
    if (copy == allBonklingsDummy.end()) continue;  // a cat no longer in the roster
    (*copy)->currentProgress = saved_record::Int(fields[1]);
    (*copy)->owned = OwnedFromRecord(fields[2]);
  }
}

void CatManager::SaveData() {
  // An entry's last field has no comma after it: a,0,1|b,3,0|.
  saved_record::Writer cats(kEntrySeparator);
  for (const auto& copy : allBonklingsDummy) {
    if (!copy) continue;
    cats.Add(copy->id + kFieldSeparator + std::to_string(copy->currentProgress) + kFieldSeparator +
             std::to_string(copy->owned));
  }
  saved_record::Save(kCatsKey, cats.Text());
  if (mainMenuCat) saved_record::Save(kLastCatKey, mainMenuCat->id);
}

void CatManager::LoadAlertData() {
  const std::optional<std::string> alert = saved_record::Load(kAlertKey);
  if (!alert) return;
  for (std::string& id : saved_record::Entries(*alert, kEntrySeparator))
    alertCatId.push_back(std::move(id));
  if (!alertCatId.empty()) ToggleAlertGO(true);
}

void CatManager::SaveAlertData() {
  saved_record::Writer alert(kEntrySeparator);
  for (const std::string& id : alertCatId) alert.Add(id);
  saved_record::Save(kAlertKey, alert.Text());
}

void CatManager::UpdateDummyCatProgress(Bonkling::UNLOCKTYPE _specific) {
  for (const auto& copy : allBonklingsDummy)
    if (copy && (_specific == UnlockType::NONE || copy->unlockType == _specific))
      ProgressCheckForBonkling(*copy);
  SaveData();
}

void CatManager::ProgressCheckForBonkling(Bonkling& _cat) {
  if (!GameManager::instance) return;
  GameManager& gm = *GameManager::instance;
  const std::optional<UnlockCounter> counter = CounterFor(_cat.unlockType, gm);
  if (!counter) return;

  // Progress follows the counter, also downwards; it is never summed.
  _cat.currentProgress = counter->value;
  if (counter->value < _cat.maxProgress) return;
  if (_cat.owned == 0) {
    gm.AddNotification(counter->showInstantly, _cat.catName, "解锁", _cat.catSprite);
    AddCatToAlert(_cat.id);
  }
  _cat.owned = 1;
}

void CatManager::ToggleAlertGO(bool _state) {
  if (alertGO) alertGO->SetActive(_state);
}

bool CatManager::CheckForCatIdInAlert(const std::string& _catId) const {
  return std::find(alertCatId.begin(), alertCatId.end(), _catId) != alertCatId.end();
}

void CatManager::AddCatToAlert(const std::string& _catId) {
  alertCatId.push_back(_catId);
  ToggleAlertGO(true);
  SaveAlertData();
}

void CatManager::RemoveStandbyCatAlert() {
  // Over a copy: the seen list keeps its ids for the rest of the run.
  const std::vector<std::string> seen = standbyCatId;
  for (const std::string& id : seen) RemoveCatAlert(id);
}

void CatManager::RemoveCatAlert(const std::string& _id) {
  std::erase(alertCatId, _id);
  SaveAlertData();
}
