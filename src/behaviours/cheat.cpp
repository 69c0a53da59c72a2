#include "behaviours/cheat.h"

#include <charconv>
#include <cmath>

#include "collection/cat_manager.h"
#include "core/game_manager.h"
#include "core/singleton.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/services/log.h"
#include "platform/services/player_prefs.h"
#include "platform/services/text.h"

void Cheat::Awake() { ClaimSingleton(*this, instance, AcrossSceneLoads::kUnloaded); }

void Cheat::VisitFields(engine::FieldVisitor& v) {
  v("cheatInterface", cheatInterface);
  v("mapModifierInput", mapModifierInput);
  v("mapProgressInput", mapProgressInput);
  v("coinModifierInput", coinModifierInput);
  v("fpsText", fpsText);
  v("mapIndex", mapIndex);
  v("mapProgress", mapProgress);
  v("coinCheat", coinCheat);
}

int Cheat::ReadNumber(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // A plus sign as the only sign: "+-5" is not a number.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too big for an int reads as none, never as a wrapped one.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

void Cheat::Update() {
  if (engine::Input::GetKeyDown("F1") && cheatInterface)
    ToggleCheatInterface(!cheatInterface->activeSelf());
  const double frame = engine::Time::unscaledDeltaTimeD();
  // A frame that took no time has no rate to show. The hair added keeps 60 frames a second
  // from showing as 59 when 1/60 s does not divide back exactly.
  if (fpsText && frame > 0.0)
    fpsText->text = "FPS: " + engine::text::FormatFloat(static_cast<float>(std::floor(1.0 / frame + 1e-6)));
}

void Cheat::ToggleCheatInterface(bool _state) {
  if (cheatInterface) cheatInterface->SetActive(_state);
  if (_state) {
    mapIndex = -1;
    mapProgress = 0;
    // The map fields show the cleared choice too (without raising their change handlers,
    // which would read the empty text as map 0).
    if (mapModifierInput) mapModifierInput->SetTextWithoutNotify("");
    if (mapProgressInput) mapProgressInput->SetTextWithoutNotify("");
    return;
  }
  if (GameManager::instance) GameManager::instance->EarnCoin(coinCheat);
}

void Cheat::OnInputMapId() {
  mapIndex = mapModifierInput ? ReadNumber(mapModifierInput->text()) : 0;
}

void Cheat::OnInputMapProgress() {
  mapProgress = mapProgressInput ? ReadNumber(mapProgressInput->text()) : 0;
}

void Cheat::OnInputCoinAmount() {
  coinCheat = coinModifierInput ? ReadNumber(coinModifierInput->text()) : 0;
}

void Cheat::OnUnlockAllCats() {
  CatManager* cats = CatManager::instance.get();
  if (!cats) return;
  for (const auto& copy : cats->GetAllBonklings()) {
    if (!copy) continue;
    copy->owned = 1;
    cats->AddCatToAlert(copy->id);
  }
  cats->SaveData();
}

void Cheat::OnClearPlayerData() {
  engine::PlayerPrefs::DeleteAll();
  engine::Log::Info("All saved data deleted: the game starts afresh at its next start");
}

int Cheat::GetMapIndex() {
  const int maps = GameManager::instance ? GameManager::instance->GetAvailableMapCount() : 0;
  if (mapIndex <= maps - 1) return mapIndex;
  mapIndex = -1;
  return -1;
}

int Cheat::GetMapProgress() {
  const int length = GameManager::instance
                         ? static_cast<int>(GameManager::instance->GetMapSequence().size())
                         : 0;
  if (mapProgress <= length - 1) return mapProgress;
  mapProgress = 0;
  return 0;
}

namespace {

// The match the two match buttons act on: one that is running and not yet decided.
GameManager* RunningMatch(const char* what) {
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->GetIsMatchStarted() && !gm->GetIsMatchEnded()) return gm;
  engine::Log::Info(std::string(what) + " works only while a match is running");
  return nullptr;
}

}  // namespace

void Cheat::OnOfferRevive() {
  GameManager* gm = RunningMatch("The revive offer");
  if (!gm || gm->onCountdown) return;
  gm->StartSequence(gm->AttemptToSaveCatWithAds());
}

void Cheat::OnResetupMatch() {
  if (GameManager* gm = RunningMatch("The re-set-up")) gm->StartSequence(gm->ResetupMatch());
}
