// The level-up screen: opened half a second after a rank rise, closed by its button or the
// back key.
#include "audio/audio_manager.h"
#include "collection/cat_manager.h"
#include "core/game_manager.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace {

constexpr double kLevelUpDelay = 0.5;

}  // namespace

engine::Sequence GameManager::LevelUpSequence() {
  // The screen shows the rank held now, even when it opens after a later check.
  if (levelUpSequenceCurrentLevelImage)
    levelUpSequenceCurrentLevelImage->sprite = GetRankSprite(currentLevel);
  if (levelUpSequenceCurrentLevelName)
    levelUpSequenceCurrentLevelName->text = GetRankName(currentLevel);
  co_await engine::Wait(kLevelUpDelay);
  ToggleGenericBlocker(false);
  ShowLevelUpSequenceUI();
}

void GameManager::ShowLevelUpSequenceUI() {
  // The music makes way for the rank-up fanfare.
  if (AudioManager* audio = AudioManager::instance.get()) {
    audio->ChangeBgmWithFade(audio->noBGM, 1.f);
    audio->PlayRankUpSFX();
  }
  if (levelUpSequenceUIPanel) levelUpSequenceUIPanel->SetActive(true);
  currentScene = "LEVEL";
  // A new rank may unlock cats; their notices show at once, over the level-up screen.
  if (CatManager::instance) CatManager::instance->UpdateDummyCatProgress(Bonkling::UNLOCKTYPE::RANK);
}

void GameManager::CloseLevelUpSequenceUI() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->ChangeBgmWithFade(audio->gameBGM, 0.5f);
  if (levelUpSequenceUIPanel) levelUpSequenceUIPanel->SetActive(false);
  currentScene = "MAINMENU";
  // A "no" closes the rate prompt, which also puts the scene state back to the menu.
  if (rated == 0) ToggleRateUsUi(CanShowRateApp(false));
}
