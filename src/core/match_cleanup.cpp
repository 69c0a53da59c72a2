/*
 * Offers the clean-up state to a field visitor, each field paired with a string key. A field added
 * to the struct reaches no visitor through this function until it gets its own line here.
 */
#include "core/match_cleanup.h"

#include "platform/components/media_components.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

void MatchCleanUp::VisitFields(engine::FieldVisitor& v) {
  v("saveCatWatchAdPanel", saveCatWatchAdPanel);
  v("saveCatWatchAdPanelAnim", saveCatWatchAdPanelAnim);
  v("saveCatAnimName", saveCatAnimName);
  v("saveCatTimerProgressBar", saveCatTimerProgressBar);
  v("mainCharacterSpawnPoint", mainCharacterSpawnPoint);
  v("mainCharacterCamDefaultPos", mainCharacterCamDefaultPos);
  v("interstitialAdPanel", interstitialAdPanel);
  v("adGrowthButton", adGrowthButton);
  v("intAdStartAfterMatch", intAdStartAfterMatch);
}
