#pragma once
// The result screen and what a match pays: the player's place, the reward table, the doubled
// reward, the grand-prix prize and the pool of flying reward icons.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/render/image_data.h"
#include "profile/match_reward.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class FlyingRewards;

struct ResultsAndRewards {
  // ---- from the scene ----
  std::vector<MatchReward> matchRewardRank;          // by finishing place, 0 = first
  std::vector<engine::Sprite> resultRankingSprite;   // the place badge, by finishing place
  std::vector<std::string> resultRankingNameString;  // after the place number: "st", "nd", ...
  std::vector<engine::Sprite> rewardTypeSprite;      // a flying icon: [0] coin, [1] experience
  int grandPrixReward = 0;                           // coins for a completed grand prix

  // ---- this match ----
  int resultRank = 0;           // the player's 0-based place in arrangedResultBonkling
  int finalCoinReward = 0;      // still to pay for the match shown; 0 once paid
  float finalEXPReward = 0.f;   // the same for experience
  bool resultShown = false;     // the result screen has started in this match
  bool lastGameWon = false;
  bool doubleRewardAdWatched = false;  // the doubled reward has been granted in this match
  bool grandPrixCompleted = false;     // a run through mapSequence has just been completed

  // ---- the flying icons ----
  engine::Ref<engine::GameObject> flyingRewardTemplate;
  engine::Ref<engine::Transform> flyingRewardPocket;
  std::vector<engine::Ref<FlyingRewards>> flyingRewardPool;
  // The main-menu counters the icons fly to, and the rectangles whose space they fly in.
  engine::Ref<engine::RectTransform> coinBGRT;
  engine::Ref<engine::RectTransform> coinDestination;
  engine::Ref<engine::RectTransform> expBGRT;
  engine::Ref<engine::RectTransform> expDestination;

  // ---- the result screen ----
  engine::Ref<engine::GameObject> resultPanel;
  engine::Ref<engine::GameObject> resultPanelBlackBG;
  engine::Ref<engine::GameObject> victoryBG;
  engine::Ref<engine::GameObject> victoryFX;
  engine::Ref<engine::GameObject> winHeader;
  engine::Ref<engine::Text> loseHeader;
  engine::Ref<engine::GameObject> rankingBG;
  engine::Ref<engine::Image> rankingImage;
  engine::Ref<engine::Text> rankingText;
  engine::Ref<engine::GameObject> totalKilledBG;
  engine::Ref<engine::Text> totalKillText;
  engine::Ref<engine::GameObject> expGetBG;
  engine::Ref<engine::Text> expGetText;
  engine::Ref<engine::GameObject> coinGetBG;
  engine::Ref<engine::Text> coinGetText;
  engine::Ref<engine::GameObject> doubleRewardContainer;  // holds the double-reward control
  engine::Ref<engine::GameObject> resultEndContainer;     // holds the end-of-screen controls
  engine::Ref<engine::Button> quitMatchButton;
  engine::Ref<engine::Camera> particleCam;  // on for the result screen, off at the clean-up

  void VisitFields(engine::FieldVisitor& v);
};

// The operations of this concern that a control or a script may call. `GM` is GameManager,
// which holds this state; `Table` is the automation driver's table of operations.
template <class GM, class Table>
void AddResultsAndRewardsOperations(Table& t) {
  t.Add("ShowResultUI", &GM::ShowResultUI);
  t.Add("GiveOutReward", &GM::GiveOutReward);
  t.Add("WatchAdDoubleReward", &GM::WatchAdDoubleReward);
  t.Add("GiveOutGrandPrixReward", &GM::GiveOutGrandPrixReward);
  t.Add("PoolFlyingReward", &GM::PoolFlyingReward);
  t.Add("GetPooledFlyingReward", &GM::GetPooledFlyingReward);
  t.Add("SetLastGameWon", &GM::SetLastGameWon);
  t.Add("GetLastGameWon", &GM::GetLastGameWon);
}
