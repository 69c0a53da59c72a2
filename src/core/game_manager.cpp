#include "core/game_manager.h"

#include "cat/bonkling.h"
#include "cat/camera_follow.h"
#include "cat/movement_analog.h"
#include "core/singleton.h"
#include "platform/components/nav_components.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

void GameManager::Awake() {
  ClaimSingleton(*this, instance);
}

void GameManager::Update() {
  // The device's back key is the escape key; it acts once the prompt is not already up.
  if (engine::Input::GetKeyUp("Escape") && !(quitGamePanel && quitGamePanel->activeInHierarchy()))
    ToggleQuitGameUI(true);

  // A desktop window can change shape at any time: the fit start-up made is made again.
  if (fittedScreenWidth > 0 &&
      (engine::Screen::width() != fittedScreenWidth || engine::Screen::height() != fittedScreenHeight)) {
    SetCurrentAspectRatio();
    AspectRatioHandling();
  }

  ManageSaveCatCountdown();
}

void GameManager::ManageSaveCatCountdown() {
  if (!onCountdown) return;
  saveCatCountdown -= engine::Time::deltaTime();
  if (saveCatCountdown <= 0.f) onCountdown = false;  // keeps the value reached, maybe below 0
}

engine::Sequence GameManager::DelayedAction(float _delay, std::function<void()> _Action) {
  co_await engine::Wait(_delay);
  if (_Action) _Action();
}

void GameManager::VisitFields(engine::FieldVisitor& v) {
  SceneState::VisitFields(v);
  MatchConfig::VisitFields(v);
  MatchState::VisitFields(v);
  MatchCleanUp::VisitFields(v);
  PlayerRecord::VisitFields(v);
  Progression::VisitFields(v);
  ResultsAndRewards::VisitFields(v);
  MenusAndPrompts::VisitFields(v);
}
