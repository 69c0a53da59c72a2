#pragma once
// The game's central controller: one object of the main scene, reached through `instance`,
// kept across scene loads. It owns the shared state of a run, one struct per concern (the scene
// state, the match's configuration and its state in core/; the player record, results and
// rewards, menus and prompts in profile/), so `gm.currentLevel` reads as one object's field.
// Declared once here; its operations are implemented across files by concern.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/map_object.h"
#include "core/match_cleanup.h"
#include "core/match_config.h"
#include "core/match_state.h"
#include "core/scene_state.h"
#include "platform/components/media_components.h"
#include "platform/components/render_components.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/saturating.h"
#include "platform/core/sequence.h"
#include "platform/services/random.h"
#include "profile/menus_and_prompts.h"
#include "profile/player_record.h"
#include "profile/progression.h"
#include "profile/results_and_rewards.h"

class Bonkling;
class NotificationObject;
class FlyingRewards;

namespace engine {
class RectTransform;
}  // namespace engine

class GameManager final : public engine::Behaviour,
                          public SceneState,
                          public MatchConfig,
                          public MatchState,
                          public MatchCleanUp,
                          public PlayerRecord,
                          public Progression,
                          public ResultsAndRewards,
                          public MenusAndPrompts {
  ENGINE_COMPONENT(GameManager)

 public:
  static inline engine::Ref<GameManager> instance;

  // Separators of the saved records and lists; arrays so they can be handed to a split.
  static constexpr std::array<char, 1> spliter_colon{':'};
  static constexpr std::array<char, 1> spliter_coma{','};
  static constexpr std::array<char, 1> spliter_dot{'.'};
  static constexpr std::array<char, 1> spliter_stroke{'|'};
  static constexpr std::array<char, 1> splitter_percent{'%'};
  static constexpr std::array<char, 1> splitter_slash{'/'};
  static constexpr std::array<char, 1> splitter_double{'E'};
  static constexpr std::array<char, 1> splitter_under{'_'};

  // Shared by the match; empty until the player's cat is first placed, then replaced by a
  // new clock-seeded generator at each placement and at each target choice.
  static inline std::optional<engine::Rng> rnd;

  // ---- match set-up and spawning ----
  void OnStartButton();
  engine::Sequence SetupMatch();
  void ActiveChosenMap(int _index);
  void SetAndPoolMapParticle();
  engine::GameObject* GetPooledSplash();
  void SpawnSplashAtPos(engine::Vector3 _pos);
  void SpawnEnemyOnPoint();
  Bonkling* GetRandomPooledBonkling();
  Bonkling* GetRandomPooledBonklingByRarity(int _rarity);
  void ToggleAllInMatchBonkling(bool _state);
  engine::Sequence MatchInProgressCountdown();
  const std::vector<int>& GetMapSequence() const { return mapSequence; }
  int GetMapProgress() const { return mapProgress; }
  void IncreaseMapProgress();
  void IncreaseGrandPrixCompletedCount() {
    grandPrixCompletedCount = engine::SaturatingAdd(grandPrixCompletedCount, 1);
  }
  int GetGrandPrixCompletedCount() const { return grandPrixCompletedCount; }
  int GetAvailableMapCount() const { return static_cast<int>(mapsAvailable.size()); }
  // A random permutation; takes every element out of `inputList`, which is left empty.
  template <class T>
  static std::vector<T> ShuffleList(std::vector<T>& inputList);

  // ---- match rules: the cats of a match, targets, scores, the decision ----
  int GetRemainingInMatchBonklingCount() const;
  Bonkling* GetTargetForEnemyBonkling(Bonkling& _currentBonkling);
  void GetRandomIdleTargetForEnemyBonkling(Bonkling& _currentBonkling);
  void RefreshAllActiveInMatchEnemyTarget();
  void GivePointToBonklingWithNumber(int _number, int _point);
  Bonkling* FindLastHitPlayerWithNumber(int _number) const;
  void UpdateKillFeed(const std::string& _data);
  void EndMatch(bool _win);
  void AssignDeathNumberToAliveCat();
  void EndMatchArrangeScoreboard();
  engine::Transform* GetBulletPocket() const { return bulletPocket.get(); }

  // ---- leaving a match: the quit button, the clean-up, the revive offer ----
  // Bound to the result screen's quit button: it takes one press, then the clean-up runs.
  void OnQuitMatchButton();
  engine::Sequence CleanUpMatch();
  engine::Sequence AttemptToSaveCatWithAds();
  void ConfirmToSaveCatWithAds();
  void RejectToSaveCatWithAds();
  engine::Sequence CloseSaveCatWatchAdPanelCorou();
  // The revive countdown's step of one frame.
  void ManageSaveCatCountdown();
  engine::Sequence ResetupMatch();

  // ---- the result screen and its rewards ----
  engine::Sequence ShowResultUI(bool _win);
  void GiveOutReward();
  void WatchAdDoubleReward();
  void GiveOutGrandPrixReward();
  // Launches `_amount` icons of kind `_rewardType` (0 coins, 1 experience) towards their
  // counter; `_AllReachedTarget` runs 0.75 s later, when the icons launched now arrive.
  void SpawnRewardUi(int _rewardType, int _amount, std::function<void()> _ReachedTarget,
                     std::function<void()> _AllReachedTarget);
  // The anchored position, in `to`'s anchoring, of the screen point where `from` sits.
  engine::Vector2 SwitchToRectSpace(engine::RectTransform& from, engine::RectTransform& to);
  void PoolFlyingReward();
  engine::GameObject* GetPooledFlyingReward();
  void SetLastGameWon(bool _state) { lastGameWon = _state; }
  bool GetLastGameWon() const { return lastGameWon; }

  // ---- scene state and start-up ----
  void SetCurrentScene(std::string _sceneName) { currentScene = std::move(_sceneName); }
  engine::Camera* GetGameCamera() const { return mainCharacterCam.get(); }
  bool GetIsMatchStarted() const { return matchStarted; }
  bool GetIsMatchEnded() const { return matchEnded; }
  // Waits `_delay` seconds, then runs `_Action` once; start it on GameManager.
  engine::Sequence DelayedAction(float _delay, std::function<void()> _Action);
  engine::Sequence LoadGameDataSequence();

  // ---- the player record ----
  void LoadData();
  void SaveData();
  std::string GetName() const { return currentName; }
  // The name field's handlers: the edit ended / the text changed.
  void SetName();
  void OnNameInputFieldChange();
  void OnConfirmNameChange(std::string _name);
  void UpdateNameUI();
  int GetCurrentLevel() const { return currentLevel; }
  // These two increases reach the record with the next save.
  int GetTotalGamesWon() const { return totalGamesWon; }
  void IncreaseTotalGamesWon() { ++totalGamesWon; }
  int GetMatchPlayed() const { return matchPlayed; }
  void IncreaseMatchPlayed() { ++matchPlayed; }
  int GetTotalElimCount() const { return totalElimCount; }
  void IncreaseElimCount();
  int GetDaysPlayed() const { return totalDaysPlayed; }
  // Counts a day once the clock reaches playTime (at most one per check), then saves.
  void CheckForDaysPlayed();
  // Whole seconds from now until playTime, negative once it has passed.
  int GetNextPlayTime();
  void SetAllAccess(int _index);
  int GetAllAccess() const { return allAccess; }
  void SetIntAds(int _index);
  int GetIntAds() const { return noIntAds; }
  // Back from the background: the reminders are set up again and cleared from view.
  void OnApplicationPause(bool pause) override;

  // ---- coins, experience and ranks ----
  // Earnings count up on the counters and are added (and saved) when the count ends.
  void EarnCoin(int _amount);
  engine::Sequence CoinCountUp(int _amount);
  void UseCoin(int _amount);
  int GetCurrentCoin() const { return coin; }
  // Whole experience only: the fraction is dropped.
  void EarnExp(float _amount);
  engine::Sequence ExpCountUp(int _amount);
  float GetCurrentExp() const { return exp; }
  float GetRankExpReq(int _level) const;
  std::string GetRankName(int _level) const;
  engine::Sprite GetRankSprite(int _level) const;
  // The rank from the experience; a rise opens the level-up screen.
  void CheckCurrentLevel();
  void RefreshUI();
  engine::Sequence LevelUpSequence();
  void ShowLevelUpSequenceUI();
  void CloseLevelUpSequenceUI();
  void ToggleGenericBlocker(bool _state);

  // ---- menus and prompts ----
  // The back action, by scene state (true); the quit prompt's closing (false).
  void ToggleQuitGameUI(bool _state);
  engine::Sequence CloseQuitGameUICorou();
  // The quit prompt's confirm control: the reminders are set up again and cleared from view,
  // and the prompt closes. The game itself goes on; a front end that can end it does so after.
  void ConfirmQuitGame();
  // Whether the rate prompt may be offered now; reaching the list's last count uses up its
  // last chance.
  bool CanShowRateApp(bool _override);
  void ToggleRateUsUi(bool _state);
  engine::Sequence CloseRateUsUiCorou();
  // The rate prompt's rate control: the store page opens and the prompt is done with for good.
  void ConfirmRate();
  // The first-match hint; closing it lets a waiting match set-up go on.
  void ToggleNewbiePanel(bool _state);
  engine::Sequence CloseNewbiePanelCorou();
  void ToggleNoAdsWarning(bool _state);
  // The growth boost: a rewarded video, and on its success a bigger cat for the next match.
  void OnAdGrowthButton();
  engine::Sequence GrowthBoostSequence();
  bool GetGrowthAdWatched() const { return growthAdWatched; }
  float GetAdGrowthSize() const { return adGrowthSize; }
  // A notice banner with a header and, in green below it, the info: shown at once, or queued
  // for the result screen.
  void AddNotification(bool _showInstantly, const std::string& _header, const std::string& _info,
                       engine::Sprite _sprite);
  NotificationObject* GetPooledNotificationObject();
  // The queued banners, one every 2.5 s, each leaving the queue after its turn.
  engine::Sequence ShowStandbyNotification();
  // The main menu's backdrop and stage decoration of the map the player is at.
  void UpdateMainMenuBG();
  // The screen's shape, from the match camera; taken at start-up and whenever the window
  // changes shape.
  void SetCurrentAspectRatio();
  float GetCurrentAspectRatio() const { return currentAspectRatio; }
  // Render targets of the screen's size for the cameras that draw into one, and the
  // interface's scaling for the screen's shape.
  void AspectRatioHandling();
  // The get-coin button shows `_sprite` while a screen of its own is open; none gives it back
  // its own picture.
  void ChangeCoinButtonSprite(engine::Sprite _sprite);
  void ToggleCoinButtonAnim(bool _state) { coinButtonAnimState = _state; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  // The match's shared generator; made on first use should nothing have placed a cat yet.
  static engine::Rng& MatchRng();
  const MapObject* ChosenMap() const;
  void ChooseMatchMap();
  void BuildInMatchFlags();
  void PlaceMainCharacter();
  void PlaceEnemy(Bonkling& cat, int _index, std::vector<engine::Ref<engine::Transform>>& points);
  Bonkling* NewPooledCopy(const Bonkling& original);
  engine::GameObject* NewSplash();
  FlyingRewards* NewFlyingReward();
  // The clean-up waits where a between-match advert would be shown.
  bool BetweenMatchPauseDue() const;
  // The doubled reward, once the advert has been watched to its end.
  engine::Sequence DoubleRewardCorou();
  void ShowRewardAmounts(int coins, float experience);
  // Turns a placed cat about the vertical axis only, so a mid point at another height never
  // tilts it.
  void FaceMapMidPoint(engine::Transform& cat) const;
};

template <class T>
std::vector<T> GameManager::ShuffleList(std::vector<T>& inputList) {
  engine::Rng shuffle = engine::Rng::NewClockSeeded();
  std::vector<T> shuffled;
  shuffled.reserve(inputList.size());
  while (!inputList.empty()) {
    const auto pick = static_cast<std::size_t>(shuffle.Next(static_cast<int>(inputList.size())));
    shuffled.push_back(std::move(inputList[pick]));
    inputList.erase(inputList.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return shuffled;
}
