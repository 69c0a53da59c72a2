/*
 * Hands the fields of the result screen and the match payout to a visitor, one call for each field
 * visited, pairing a text name with the member itself. Each name matches its member's spelling, so
 * the two should be renamed together. The header only forward-declares the engine classes and
 * FlyingRewards, and the includes here bring in component definitions.
 */
#include "profile/results_and_rewards.h"

#include "platform/components/render_components.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "profile/flying_rewards.h"

void ResultsAndRewards::VisitFields(engine::FieldVisitor& v) {
  v("grandPrixReward", grandPrixReward);
  v("resultRankingNameString", resultRankingNameString);
  // From here to grandPrixCompleted the values are the running state of a match, visited beside
  // the references that come from the scene.
  v("resultRank", resultRank);
  v("finalCoinReward", finalCoinReward);
  v("finalEXPReward", finalEXPReward);
  v("resultShown", resultShown);
  v("lastGameWon", lastGameWon);
  v("doubleRewardAdWatched", doubleRewardAdWatched);
  v("grandPrixCompleted", grandPrixCompleted);
  v("flyingRewardTemplate", flyingRewardTemplate);
  v("flyingRewardPocket", flyingRewardPocket);
  v("flyingRewardPool", flyingRewardPool);
  v("coinBGRT", coinBGRT);
  v("coinDestination", coinDestination);
  v("expBGRT", expBGRT);
  v("expDestination", expDestination);
  v("resultPanel", resultPanel);
  v("resultPanelBlackBG", resultPanelBlackBG);
  v("victoryBG", victoryBG);
  v("victoryFX", victoryFX);
  v("winHeader", winHeader);
  v("loseHeader", loseHeader);
  v("rankingBG", rankingBG);
  v("rankingImage", rankingImage);
  v("rankingText", rankingText);
  v("totalKilledBG", totalKilledBG);
  v("totalKillText", totalKillText);
  v("expGetBG", expGetBG);
  v("expGetText", expGetText);
  v("coinGetBG", coinGetBG);
  v("coinGetText", coinGetText);
  v("doubleRewardContainer", doubleRewardContainer);
  v("resultEndContainer", resultEndContainer);
  v("quitMatchButton", quitMatchButton);
  v("particleCam", particleCam);
}
