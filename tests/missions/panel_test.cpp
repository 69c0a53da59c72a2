// The mission panel, the main menu's daily button and the prize box: what each shows in each
// state of the mission, the scene states on opening and closing, and the box's sequence.
#include <gtest/gtest.h>

#include <string>

#include "missions/mission_fixture.h"
#include "platform/components/media_components.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "support/table_cases.h"

namespace {

using testsupport::MissionFixture;
using testsupport::PrintTo;

// A null reference counts as hidden. For a live one this reads the object's own flag, not that of
// its parents, so a part inside a closed panel can still count as shown.
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
// Takes a reference to a component and asks the game object that carries it.
template <class Control>
bool Shown(const engine::Ref<Control>& control) {
  return control && control->gameObject().activeSelf();
}

// One row of the panel table. The rows fill it by position and five flags stand side by side, so a
// new or moved field must be matched in each row or the values can shift without a compile error.
// boxState and buttonState are indexes into prizeBoxAnimName and openDailyUIAnimName.
struct PanelCase {
  const char* name;
  int progress;  // of PLAY_3, target 3
  int rewardCollected;
  bool incompleteMark, completedMark, overlay, glow, alert;
  std::size_t boxState, buttonState;
  bool boxOpens;
  bool refresh;  // the control for another mission
};

class PanelStates : public MissionFixture, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelStates, ShowWhatTheMissionHasReached) {
  const PanelCase& c = GetParam();
  BuildAndInitialize();
  Force("PLAY_3", c.progress);
  // Force leaves the paid flag alone, so the case sets it here, before the panel opens: the checks
  // follow the opening with no frame in between.
  dm->rewardCollected = c.rewardCollected;
  dm->OpenDailyMissionUI();

  EXPECT_EQ(dm->dailyMissionDescriptionText->text, "do PLAY_3");
  EXPECT_EQ(dm->dailyMissionProgressText->text, std::to_string(c.progress) + "/3");
  EXPECT_FLOAT_EQ(dm->dailyMissionProgressbar->fillAmount, static_cast<float>(c.progress) / 3.f);
  EXPECT_EQ(dm->dailyMissionRewardAmountText->text, "100");
  EXPECT_EQ(Shown(dm->dailyMissionIncompleteObj), c.incompleteMark);
  EXPECT_EQ(Shown(dm->dailyMissionCompletedObj), c.completedMark);
  EXPECT_EQ(Shown(dm->glowObj), c.glow);
  EXPECT_EQ(Shown(dm->inactiveButtonOverlay), c.overlay);
  EXPECT_EQ(dm->prizeBoxAnim->currentState(), dm->prizeBoxAnimName[c.boxState]);
  EXPECT_EQ(dm->openDailyUIButtonAnim->currentState(), dm->openDailyUIAnimName[c.buttonState]);
  EXPECT_EQ(dm->openRewardButton->IsInteractable() && Shown(dm->openRewardButton), c.boxOpens);
  EXPECT_EQ(Shown(dm->refreshMissionCompleteButton), c.refresh);

  dm->CloseDailyMissionUI();
  // The alert is read once the panel is closed, while the overlay and the button's state must come
  // through the closing unchanged.
  EXPECT_EQ(Shown(dm->alertGO), c.alert);
  EXPECT_EQ(Shown(dm->inactiveButtonOverlay), c.overlay);
  EXPECT_EQ(dm->openDailyUIButtonAnim->currentState(), dm->openDailyUIAnimName[c.buttonState]);
}

// Box state 1, the opening, is missing from the rows because it is passed only while the timeline
// runs. Progress 3 of 3 gives two rows, told apart by the paid flag alone: unpaid keeps box state
// 2 and lets the box open, paid gives state 3 and offers the refresh control.
INSTANTIATE_TEST_SUITE_P(
    Mission, PanelStates,
    ::testing::Values(
        //         name            prog paid incompl compl  overlay glow  alert box button opens refresh
        PanelCase{"InProgress", 1, 0, true, false, false, true, false, 0, 0, false, false},
        PanelCase{"CompleteWithThePrizeWaiting", 3, 0, false, true, false, true, true, 2, 0, true, false},
        PanelCase{"CompleteAndPaid", 3, 1, false, true, true, false, false, 3, 1, false, true}),
    testsupport::CaseName());

TEST_F(MissionFixture, OpeningThePanelIsTheDailySceneStateAndClosingItTheMainMenu) {
  BuildAndInitialize();
  gm->SetCurrentScene("MAINMENU");
  const engine::Sprite ownPicture = gm->coinButtonSprite;

  dm->OpenDailyMissionUI();
  EXPECT_EQ(gm->currentScene, "DAILY");
  EXPECT_TRUE(dm->dailyMissionCanvas->enabled());
  EXPECT_TRUE(Shown(dm->dailyMissionUI));
  EXPECT_FALSE(Shown(dm->dailyMissionRewardUI));
  EXPECT_FALSE(gm->getCoinButton->IsInteractable());
  EXPECT_FALSE(gm->coinButtonAnimState) << "the pop-up buttons stop reacting";

  dm->CloseDailyMissionUI();
  EXPECT_EQ(gm->currentScene, "MAINMENU");
  EXPECT_FALSE(dm->dailyMissionCanvas->enabled());
  EXPECT_FALSE(Shown(dm->dailyMissionUI));
  EXPECT_TRUE(gm->getCoinButton->IsInteractable());
  EXPECT_TRUE(gm->coinButtonAnimState);
  EXPECT_EQ(gm->coinButtonSprite, ownPicture);
}

TEST_F(MissionFixture, TheDailyButtonRaisesItsAlertOnTheFrameTheMissionIsComplete) {
  BuildAndInitialize();
  // A frame with progress 0 comes first, which ties the later alert to the completed mission and
  // not to the frame itself.
  runner().Step();
  EXPECT_FALSE(Shown(dm->alertGO));
  dm->UpdateTodayMission(3);
  runner().Step();
  EXPECT_TRUE(Shown(dm->alertGO));
}

TEST_F(MissionFixture, ThePrizeBoxOpensInItsTimelineAndPaysOnce) {
  BuildAndInitialize();
  Force("PLAY_3", 3);
  dm->OpenDailyMissionUI();
  const double opened = engine::Time::time();
  const auto at = [&] { return engine::Time::time() - opened; };
  dm->openRewardButton->onClick.Invoke();

  // At once: the panel's parts go, the box stays.
  EXPECT_FALSE(Shown(dm->closeDailyMissionUIButton));
  EXPECT_FALSE(Shown(dm->dailyMissionDescriptionObj));
  EXPECT_FALSE(Shown(dm->dailyMissionTimerObj));
  EXPECT_FALSE(Shown(dm->dailyMissionCompletedObj));
  EXPECT_TRUE(Shown(dm->dailyMissionPrizeObj));
  dm->openRewardButton->onClick.Invoke();  // a second press while it opens does nothing

  // -1 marks a moment not seen yet, so each variable keeps the first frame on which its condition
  // held. One that never came stays at -1 and fails its check below.
  double opening = -1, boxGone = -1, rewardShown = -1, closeShown = -1;
  while (at() < 3.0) {
    runner().Step();
    if (opening < 0 && dm->prizeBoxAnim->currentState() == dm->prizeBoxAnimName[1]) opening = at();
    if (boxGone < 0 && !Shown(dm->dailyMissionPrizeObj)) boxGone = at();
    if (rewardShown < 0 && Shown(dm->dailyMissionRewardUI)) rewardShown = at();
    if (closeShown < 0 && Shown(dm->closeDailyButtonContainer)) closeShown = at();
  }
  // Moments are read after a step, so one can show up to a frame of 1/60 s late; the 1e-6 covers
  // rounding.
  const double frame = 1.0 / 60.0 + 1e-6;
  EXPECT_NEAR(opening, 0.7, frame);
  EXPECT_NEAR(boxGone, 1.25, frame);
  EXPECT_NEAR(rewardShown, 1.5, frame);
  EXPECT_NEAR(closeShown, 2.5, frame);
  EXPECT_EQ(dm->rewardCollected, 1);
  // Paid flag, expiry, mission, progress and target, in that order. The expiry is the one Force
  // set.
  EXPECT_EQ(Record(), "1|2026-12-23 04:00:00|PLAY_3|3|3|");

  // The coins count up once the icons have arrived.
  runner().RunFor(3.0);
  // Exactly one reward of 100, though the button was pressed twice.
  EXPECT_EQ(gm->coin, 100);

  dm->OnCloseRewardUi();
  EXPECT_EQ(gm->currentScene, "DAILY");
  EXPECT_TRUE(Shown(dm->dailyMissionUI));
  EXPECT_FALSE(Shown(dm->dailyMissionRewardUI));
  EXPECT_EQ(dm->prizeBoxAnim->currentState(), dm->prizeBoxAnimName[3]);
  dm->openRewardButton->onClick.Invoke();
  runner().RunFor(4.0);
  EXPECT_EQ(gm->coin, 100) << "a paid box pays nothing more";
}

}  // namespace
