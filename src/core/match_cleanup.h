#pragma once
// Leaving a match: what the clean-up puts back on the main-menu stage, the between-match
// pause, and the revive offer's panel.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace engine

struct MatchCleanUp {
  // The revive offer.
  engine::Ref<engine::GameObject> saveCatWatchAdPanel;
  engine::Ref<engine::Animator> saveCatWatchAdPanelAnim;
  std::vector<std::string> saveCatAnimName;  // [1] closing
  engine::Ref<engine::Image> saveCatTimerProgressBar;

  // Where the player's cat and the match camera go back to.
  engine::Ref<engine::Transform> mainCharacterSpawnPoint;
  engine::Vector3 mainCharacterCamDefaultPos{0.f};

  engine::Ref<engine::GameObject> interstitialAdPanel;
  engine::Ref<engine::Button> adGrowthButton;
  int intAdStartAfterMatch = 0;  // matches played before between-match adverts start

  void VisitFields(engine::FieldVisitor& v);
};

// The operations of this concern that a control or a script may call. `GM` is GameManager,
// which holds this state; `Table` is the automation driver's table of operations. Nothing in
// the match flow starts the revive offer or the re-set-up; a script or a tester's button can.
template <class GM, class Table>
void AddMatchCleanUpOperations(Table& t) {
  t.Add("OnQuitMatchButton", &GM::OnQuitMatchButton);
  t.Add("CleanUpMatch", &GM::CleanUpMatch);
  t.Add("AttemptToSaveCatWithAds", &GM::AttemptToSaveCatWithAds);
  t.Add("ConfirmToSaveCatWithAds", &GM::ConfirmToSaveCatWithAds);
  t.Add("RejectToSaveCatWithAds", &GM::RejectToSaveCatWithAds);
  t.Add("CloseSaveCatWatchAdPanelCorou", &GM::CloseSaveCatWatchAdPanelCorou);
  t.Add("ManageSaveCatCountdown", &GM::ManageSaveCatCountdown);
  t.Add("ResetupMatch", &GM::ResetupMatch);
}
