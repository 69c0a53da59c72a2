// The mission panel with its prize box, and the main menu's daily button.
#include <cstddef>

#include "audio/audio_manager.h"
#include "audio/audio_manager_child.h"
#include "core/game_manager.h"
#include "core/panels.h"
#include "missions/daily_mission_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace {

// Shows or hides the whole object of a control, whereas interactable only decides whether it
// answers a press. An unset reference is skipped.
template <class Control>
void ShowObjectOf(const engine::Ref<Control>& control, bool shown) {
  if (control) control->gameObject().SetActive(shown);
}

// The prize box's shake and lid: the engine has no animation events, so they are played where
// the opening animation shakes the box and where it lifts the lid.
AudioManagerChild* PrizeBoxSounds(const engine::Ref<engine::Animator>& box) {
  // Without a box, or without the sound component on it, the result is null, and the opening
  // sequence goes on in silence.
  return box ? box->gameObject().GetComponent<AudioManagerChild>() : nullptr;
}

}  // namespace

// The animation and the overlay are set together from one flag, so the button cannot look
// available and spent at once.
void DailyMissionManager::ShowDailyButton(bool prizePaid) {
  PlayState(openDailyUIButtonAnim, openDailyUIAnimName, prizePaid ? 1 : 0);
  Show(inactiveButtonOverlay, prizePaid);
}

void DailyMissionManager::PlayPrizeBox(std::size_t state) {
  PlayState(prizeBoxAnim, prizeBoxAnimName, state);
}

// Rebuilds the panel from the mission's current state. It also brings back the close button,
// description, timer and box that OpenPrizeCorou hides, so it must run after the prize view is
// closed.
void DailyMissionManager::UpdateDailyMissionUI() {
  ShowObjectOf(closeDailyMissionUIButton, true);
  Show(dailyMissionDescriptionObj, true);
  // SetTodayMission may call this method again while the panel is active; that inner call finds
  // the new mission and draws no other. The mission is fetched again afterwards because an empty
  // catalogue still leaves none.
  if (!GetTodayMission()) SetTodayMission();
  const DailyMission* mission = GetTodayMission();
  if (!mission) return;

  if (dailyMissionDescriptionText) dailyMissionDescriptionText->text = mission->missionDescription;
  // Converting to float keeps the fraction: 3 of 4 fills 0.75, where whole numbers would give 0. A
  // target of 0 shows an empty bar instead of dividing by zero.
  if (dailyMissionProgressbar)
    dailyMissionProgressbar->fillAmount =
        mission->maxProgress > 0 ? static_cast<float>(mission->currentProgress) /
                                       static_cast<float>(mission->maxProgress)
                                 : 0.f;
  if (dailyMissionProgressText)
    dailyMissionProgressText->text =
        std::to_string(mission->currentProgress) + "/" + std::to_string(mission->maxProgress);

  Show(dailyMissionTimerObj, true);
  Show(dailyMissionPrizeObj, true);
  if (dailyMissionRewardAmountText) dailyMissionRewardAmountText->text = std::to_string(coinRewardAmount);
  // The closed box is the starting state; a complete mission replaces it further down with the
  // ready or the already opened one.
  PlayPrizeBox(0);

  const bool complete = GetIsTodayMissionCompleted();
  // Three cases follow from these two flags: unfinished, complete with the prize waiting, and
  // paid. The glow goes out only in the last.
  const bool paid = complete && rewardCollected == 1;
  Show(dailyMissionIncompleteObj, !complete);
  Show(dailyMissionCompletedObj, complete);
  ShowDailyButton(paid);
  Show(glowObj, !paid);
  // The box opens only while its prize waits: a paid box pressed again would pay twice.
  if (openRewardButton) openRewardButton->interactable = complete && !paid;
  if (!complete) return;
  PlayPrizeBox(paid ? 3 : 2);
  ShowObjectOf(openRewardButton, true);
  ShowObjectOf(refreshMissionCompleteButton, paid);
}

// The alert stands only while a prize waits to be collected. With no mission both flags are false,
// so the button takes its normal look.
void DailyMissionManager::UpdateMainMenuDailyUI() {
  const bool complete = GetIsTodayMissionCompleted();
  const bool paid = complete && rewardCollected == 1;
  Show(alertGO, complete && !paid);
  ShowDailyButton(paid);
}

void DailyMissionManager::OpenDailyMissionUI() {
  if (GameManager* gm = GameManager::instance.get()) {
    if (gm->getCoinButton) gm->getCoinButton->interactable = false;
    gm->ToggleCoinButtonAnim(false);
    gm->ChangeCoinButtonSprite(coinButtonSprite);
    gm->SetCurrentScene("DAILY");
  }
  if (dailyMissionCanvas) dailyMissionCanvas->SetEnabled(true);
  // The panel is made active before it is filled, because SetTodayMission looks at this object to
  // decide whether to refresh the panel or the main menu.
  Show(dailyMissionUI, true);
  Show(dailyMissionRewardUI, false);
  UpdateDailyMissionUI();
}

// Undoes what OpenDailyMissionUI did to the coin button and the current scene. The daily button is
// refreshed last: the panel does not touch alertGO, so the alert for a prize just collected goes
// down here.
void DailyMissionManager::CloseDailyMissionUI() {
  if (GameManager* gm = GameManager::instance.get()) {
    if (gm->getCoinButton) gm->getCoinButton->interactable = true;
    gm->ToggleCoinButtonAnim(true);
    gm->ChangeCoinButtonSprite(nullptr);
    gm->SetCurrentScene("MAINMENU");
  }
  if (dailyMissionCanvas) dailyMissionCanvas->SetEnabled(false);
  Show(dailyMissionUI, false);
  UpdateMainMenuDailyUI();
}

void DailyMissionManager::OnRefreshMissionButton() {
  if (GameManager::instance) GameManager::instance->ToggleNoAdsWarning(true);
}

engine::Sequence DailyMissionManager::WatchAdRefreshMissionCorou() {
  co_await engine::Wait(0.5);
  SetTodayMission();
  // The draw refreshes the panel only while its object is active; this call fills it in either
  // case.
  UpdateDailyMissionUI();
}

void DailyMissionManager::OnOpenRewardButton() {
  // The conditions are tested here as well as on the button, since this method can also be called
  // as an operation. prizeOpening covers the time before rewardCollected becomes 1, about 2.5
  // seconds of waits.
  if (prizeOpening || rewardCollected == 1 || !GetIsTodayMissionCompleted()) return;
  StartSequence(OpenPrizeCorou());
}

engine::Sequence DailyMissionManager::OpenPrizeCorou() {
  // Set before the first wait, so that a second press during the animation is refused.
  prizeOpening = true;
  AudioManager* audio = AudioManager::instance.get();
  // The music stays faded out through the prize view; OnCloseRewardUi brings it back.
  if (audio) audio->ChangeBgmWithFade(audio->noBGM, 1.f);
  ShowObjectOf(closeDailyMissionUIButton, false);
  Show(dailyMissionDescriptionObj, false);
  Show(dailyMissionTimerObj, false);
  Show(dailyMissionCompletedObj, false);
  Show(dailyMissionIncompleteObj, false);
  // The close button's container stays hidden until the sequence ends, so the player cannot use it
  // to leave halfway through the opening.
  Show(closeDailyButtonContainer, false);
  co_await engine::Wait(0.7);

  PlayPrizeBox(1);
  if (AudioManagerChild* sounds = PrizeBoxSounds(prizeBoxAnim)) sounds->ChildPlayDailyShakeSFX();
  co_await engine::Wait(0.3);

  if (AudioManagerChild* sounds = PrizeBoxSounds(prizeBoxAnim)) sounds->ChildPlayDailyOpenSFX();
  co_await engine::Wait(0.25);

  Show(dailyMissionPrizeObj, false);
  co_await engine::Wait(0.25);

  // The coins fly to the counter; they are paid when the icons arrive.
  Show(dailyMissionRewardUI, true);
  if (audio) audio->PlayDailyCollectSFX();
  if (GameManager* gm = GameManager::instance.get()) {
    // The callback may run after this block has ended, so it holds its own reference and amount,
    // and pays only if the manager still exists by then.
    engine::Ref<GameManager> payer = gm;
    const int amount = coinRewardAmount;
    gm->SpawnRewardUi(0, 10, [] {}, [payer, amount] {
      if (payer) payer->EarnCoin(amount);
    });
  }
  co_await engine::Wait(1.0);

  Show(closeDailyButtonContainer, true);
  // There is no wait between these two assignments, so no press can slip in between the end of the
  // opening and the prize being marked as paid.
  rewardCollected = 1;
  prizeOpening = false;
  SaveData();
}

// rewardCollected is 1 by the time the opening sequence shows the close container again, so the
// refresh shows the opened box and a button that no longer answers.
void DailyMissionManager::OnCloseRewardUi() {
  Show(dailyMissionUI, true);
  Show(dailyMissionRewardUI, false);
  if (GameManager::instance) GameManager::instance->SetCurrentScene("DAILY");
  UpdateDailyMissionUI();
  if (AudioManager* audio = AudioManager::instance.get()) audio->ChangeBgmWithFade(audio->gameBGM, 1.f);
}

// expireTime and prizeOpening are not visited. Writing expireTimeString through a visitor
// therefore does not move the countdown, which Update reckons from expireTime.
void DailyMissionManager::VisitFields(engine::FieldVisitor& v) {
  v("coinRewardAmount", coinRewardAmount);
  v("allDailyMission", allDailyMission);
  v("timeCheckerString", timeCheckerString);
  v("rewardCollected", rewardCollected);
  v("todayMissionIndex", todayMissionIndex);
  v("expireTimeString", expireTimeString);
  v("catUsedId", catUsedId);
  v("alertGO", alertGO);
  v("inactiveButtonOverlay", inactiveButtonOverlay);
  v("mainMenuTimerText", mainMenuTimerText);
  v("openDailyUIButtonAnim", openDailyUIButtonAnim);
  v("openDailyUIAnimName", openDailyUIAnimName);
  v("dailyMissionCanvas", dailyMissionCanvas);
  v("coinButtonSprite", coinButtonSprite);
  v("dailyMissionUI", dailyMissionUI);
  v("dailyMissionRewardUI", dailyMissionRewardUI);
  v("dailyMissionDescriptionObj", dailyMissionDescriptionObj);
  v("dailyMissionPrizeObj", dailyMissionPrizeObj);
  v("glowObj", glowObj);
  v("dailyMissionTimerObj", dailyMissionTimerObj);
  v("dailyMissionCompletedObj", dailyMissionCompletedObj);
  v("dailyMissionIncompleteObj", dailyMissionIncompleteObj);
  v("closeDailyButtonContainer", closeDailyButtonContainer);
  v("dailyMissionDescriptionText", dailyMissionDescriptionText);
  v("dailyMissionProgressText", dailyMissionProgressText);
  v("dailyMissionTimerText", dailyMissionTimerText);
  v("dailyMissionRewardAmountText", dailyMissionRewardAmountText);
  v("dailyMissionProgressbar", dailyMissionProgressbar);
  v("closeDailyMissionUIButton", closeDailyMissionUIButton);
  v("openRewardButton", openRewardButton);
  v("refreshMissionCompleteButton", refreshMissionCompleteButton);
  v("prizeBoxAnim", prizeBoxAnim);
  v("prizeBoxAnimName", prizeBoxAnimName);
}
