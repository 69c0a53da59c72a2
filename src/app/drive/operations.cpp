#include "app/drive/operations.h"

#include <algorithm>

#include "cat/bonkling.h"
#include "collection/cat_manager.h"
#include "core/game_manager.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle.h"

namespace app::drive {

const OperationTable& OperationTable::Game() {
  static const OperationTable table = [] {
    OperationTable t;
    AddGameOperations(t);
    return t;
  }();
  return table;
}

void OperationTable::Add(std::string typeName, std::string name, std::string signature, Call call) {
  entries_[std::move(typeName)][std::move(name)] = Entry{std::move(signature), std::move(call)};
}

const OperationTable::Entry* OperationTable::Find(std::string_view typeName,
                                                  std::string_view name) const {
  const auto type = entries_.find(typeName);
  if (type == entries_.end()) return nullptr;
  const auto entry = type->second.find(name);
  return entry == type->second.end() ? nullptr : &entry->second;
}

std::vector<std::string> OperationTable::Describe(std::string_view typeName) const {
  std::vector<std::string> names;
  const auto type = entries_.find(typeName);
  if (type == entries_.end()) return names;
  for (const auto& [name, entry] : type->second) names.push_back(name + entry.signature);
  return names;
}

namespace {

// The interface controls themselves: what a click, a switch or typing would do, without the
// pointer (for a control covered by something else, or one that is off screen).
void AddControlOperations(OperationTable& t) {
  t.Add(engine::Button::kTypeName, "onClick", "()",
        [](engine::Component& c, const std::vector<std::string>& args) {
          if (!args.empty()) return OperationOutcome::Failed("wants (), got arguments");
          static_cast<engine::Button&>(c).onClick.Invoke();
          return OperationOutcome::Done();
        });
  t.Add<engine::Button>("Select", &engine::Selectable::Select);
  t.Add("SetIsOn", &engine::Toggle::SetIsOn);
  t.Add("isOn", &engine::Toggle::isOn);
  t.Add<engine::Toggle>("Select", &engine::Selectable::Select);
  t.Add("SetText", &engine::InputField::SetText);
  t.Add("ActivateInputField", &engine::InputField::ActivateInputField);
  t.Add("DeactivateInputField", &engine::InputField::DeactivateInputField);
}

// Every public operation of the game manager a button or a script may call: the handlers the
// menus are wired to, and those that take no arguments or only plain ones.
void AddGameManagerOperations(OperationTable& t) {
  using GM = GameManager;
  // Bound to the menu's controls.
  t.Add("OnStartButton", &GM::OnStartButton);
  t.Add("ToggleQuitGameUI", &GM::ToggleQuitGameUI);
  t.Add("CloseQuitGameUICorou", &GM::CloseQuitGameUICorou);
  // Scene state.
  t.Add("SetCurrentScene", &GM::SetCurrentScene);
  t.Add("LoadGameDataSequence", &GM::LoadGameDataSequence);
  t.Add("GetGameCamera", &GM::GetGameCamera);
  t.Add("GetIsMatchStarted", &GM::GetIsMatchStarted);
  t.Add("GetIsMatchEnded", &GM::GetIsMatchEnded);
  // Match set-up and spawning.
  t.Add("SetupMatch", &GM::SetupMatch);
  t.Add("ActiveChosenMap", &GM::ActiveChosenMap);
  t.Add("SetAndPoolMapParticle", &GM::SetAndPoolMapParticle);
  t.Add("GetPooledSplash", &GM::GetPooledSplash);
  t.Add("SpawnSplashAtPos", &GM::SpawnSplashAtPos);
  t.Add("SpawnEnemyOnPoint", &GM::SpawnEnemyOnPoint);
  t.Add("GetRandomPooledBonkling", &GM::GetRandomPooledBonkling);
  t.Add("GetRandomPooledBonklingByRarity", &GM::GetRandomPooledBonklingByRarity);
  t.Add("ToggleAllInMatchBonkling", &GM::ToggleAllInMatchBonkling);
  t.Add("MatchInProgressCountdown", &GM::MatchInProgressCountdown);
  t.Add("GetMapSequence", &GM::GetMapSequence);
  t.Add("GetMapProgress", &GM::GetMapProgress);
  t.Add("IncreaseMapProgress", &GM::IncreaseMapProgress);
  t.Add("IncreaseGrandPrixCompletedCount", &GM::IncreaseGrandPrixCompletedCount);
  t.Add("GetGrandPrixCompletedCount", &GM::GetGrandPrixCompletedCount);
  t.Add("GetAvailableMapCount", &GM::GetAvailableMapCount);
  // Match rules and the result.
  t.Add("GetRemainingInMatchBonklingCount", &GM::GetRemainingInMatchBonklingCount);
  t.Add("GetTargetForEnemyBonkling", &GM::GetTargetForEnemyBonkling);
  t.Add("GetRandomIdleTargetForEnemyBonkling", &GM::GetRandomIdleTargetForEnemyBonkling);
  t.Add("RefreshAllActiveInMatchEnemyTarget", &GM::RefreshAllActiveInMatchEnemyTarget);
  t.Add("GivePointToBonklingWithNumber", &GM::GivePointToBonklingWithNumber);
  t.Add("FindLastHitPlayerWithNumber", &GM::FindLastHitPlayerWithNumber);
  t.Add("UpdateKillFeed", &GM::UpdateKillFeed);
  t.Add("EndMatch", &GM::EndMatch);
  t.Add("AssignDeathNumberToAliveCat", &GM::AssignDeathNumberToAliveCat);
  t.Add("EndMatchArrangeScoreboard", &GM::EndMatchArrangeScoreboard);
  t.Add("GetBulletPocket", &GM::GetBulletPocket);
}

void AddCatManagerOperations(OperationTable& t) {
  using CM = CatManager;
  t.Add("Initialize", &CM::Initialize);
  t.Add("LoadData", &CM::LoadData);
  t.Add("GetMainMenuCat", &CM::GetMainMenuCat);
  t.Add("SetMainMenuCat", &CM::SetMainMenuCat);
  t.Add("GetBonklingWithId", &CM::GetBonklingWithId);
  t.Add("GetPooledBonkling", &CM::GetPooledBonkling);
  t.Add("GetBonklingPocket", &CM::GetBonklingPocket);
  t.Add("TogglePooledBonkling", &CM::TogglePooledBonkling);
  t.Add("ResetAllPooledEnemyStats", &CM::ResetAllPooledEnemyStats);
}

}  // namespace

void AddGameOperations(OperationTable& table) {
  AddControlOperations(table);
  AddGameManagerOperations(table);
  AddCatManagerOperations(table);
}

}  // namespace app::drive
