#pragma once
// The game's central controller: one object of the main scene, reached through `instance`,
// kept across scene loads. It owns the shared state of a run: the scene state, the match, the
// player record and the pools. Declared once here; implemented across files by concern.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/map_object.h"
#include "core/player_rank.h"
#include "platform/components/media_components.h"
#include "platform/components/render_components.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"
#include "platform/services/random.h"

namespace engine {
class Button;
class Canvas;
class NavMeshSurface;
class Text;
}  // namespace engine

class Bonkling;
class MovementAnalog;
class CameraFollow;

class GameManager final : public engine::Behaviour {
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

  // ---- scene state and start-up ----
  std::string currentScene;  // "MAINMENU", "MATCH", "SKINSHOP", ...; empty until start-up ends
  bool gameLoaded = false;
  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::GameObject> quitGamePanel;
  engine::Ref<engine::Animator> quitAnim;
  std::vector<std::string> quitAnimName;  // [0] open, [1] close
  engine::Ref<engine::Camera> mainCharacterCam;

  // ---- match flags ----
  bool matchStarted = false;  // from the end of the countdown until clean-up
  bool matchEnded = false;    // once the result is decided
  bool rematchAdWatched = false;
  bool doubleRewardAdWatched = false;
  bool resultShown = false;
  bool growthAdWatched = false;  // the growth boost has been taken for the next match
  float adGrowthSize = 0.f;      // the growth boost, in points

  // ---- revive offer ----
  bool onCountdown = false;
  float saveCatCountdown = 0.f;
  float maxSaveCatCountdown = 3.f;

  // ---- player record (read by the match) ----
  int matchPlayed = 0;
  std::string currentName = "Player";
  int currentLevel = 0;    // the player's rank: a row of rankDb
  int totalElimCount = 0;  // the player's eliminations over all matches

  // ---- construction values of other concerns ----
  bool coinButtonAnimState = true;
  float androidFOV = 60.f;
  float iOSFOV = 75.f;
  bool firstGameSinceLaunched = true;
  std::vector<engine::Ref<engine::GameObject>> flyingRewardPool;
  std::vector<engine::Ref<engine::GameObject>> notificationObjPool;

  // ---- match configuration (from the scene) ----
  int maxEnemyCount = 0;                  // bots per match; a match has maxEnemyCount + 1 cats
  std::vector<MapObject> mapsAvailable;   // by map index
  std::vector<int> mapSequence;           // map indices in the order they are played
  std::vector<std::string> enemyNames;    // needs maxEnemyCount + 1 entries
  std::vector<engine::Color> catColor;    // needs maxEnemyCount + 1 entries
  std::vector<engine::Sprite> enemyFlag;  // needs one entry
  std::vector<PlayerRank> rankDb;
  engine::Ref<engine::NavMeshSurface> matchSurface;
  engine::Ref<engine::Transform> mapMidPoint;     // every cat faces it when placed
  engine::Ref<engine::Transform> particlePocket;  // parent of the splash effects
  engine::Ref<MovementAnalog> controlRef;
  engine::Ref<CameraFollow> camFollowScriptRef;
  engine::Ref<engine::Canvas> mainMenuCanvas;
  engine::Ref<engine::Canvas> matchCanvas;
  engine::Ref<engine::GameObject> transitionPanel;
  engine::Ref<engine::GameObject> countdownPanel;
  engine::Ref<engine::GameObject> tutorialPanel;
  engine::Ref<engine::Animator> transitionAnim;
  std::vector<std::string> transitionAnimName;
  engine::Ref<engine::Animator> tutorialAnim;
  std::vector<std::string> tutorialAnimName;
  engine::Ref<engine::GameObject> killCountObj;
  engine::Ref<engine::Text> killCountText;
  engine::Ref<engine::Text> killFeedText;
  engine::Ref<engine::Button> getCoinButton;
  engine::Ref<engine::Transform> bulletPocket;

  // ---- match state ----
  int chosenMapIndex = 0;
  int mapProgress = 0;  // position in mapSequence; saved with the player record
  int grandPrixCompletedCount = 0;
  bool grandPrixCompleted = false;  // a run through mapSequence has just been completed
  // Shuffled spawn points of the map; the player's is taken out, the rest are idle targets.
  std::vector<engine::Ref<engine::Transform>> inMatchSpawnPoint;
  std::vector<std::string> inMatchName;
  std::vector<engine::Color> inMatchColor;
  std::vector<engine::Sprite> inMatchFlagSprite;  // one per cat
  int americaCount = 0;                           // how many cats were given the first flag
  engine::Ref<Bonkling> mainCharacterBonklingRef;
  // The player's cat first, then the bots in spawning order.
  std::vector<engine::Ref<Bonkling>> inMatchBonkling;
  engine::Ref<engine::GameObject> splashTemplate;
  std::vector<engine::Ref<engine::GameObject>> splashGOPool;
  bool expandPool = true;  // the splash pool may grow

  // ---- match result ----
  std::vector<engine::Ref<Bonkling>> arrangedResultBonkling;  // finishing order
  int resultRank = 0;  // the player's 0-based place in arrangedResultBonkling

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
  void IncreaseGrandPrixCompletedCount() { ++grandPrixCompletedCount; }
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

  // ---- operations ----
  void SetCurrentScene(std::string _sceneName) { currentScene = std::move(_sceneName); }
  engine::Camera* GetGameCamera() const { return mainCharacterCam.get(); }
  bool GetIsMatchStarted() const { return matchStarted; }
  bool GetIsMatchEnded() const { return matchEnded; }
  // Waits `_delay` seconds, then runs `_Action` once; start it on GameManager.
  engine::Sequence DelayedAction(float _delay, std::function<void()> _Action);
  engine::Sequence LoadGameDataSequence();

  // The back action, by scene state (true); the quit prompt's closing (false).
  void ToggleQuitGameUI(bool _state);
  engine::Sequence CloseQuitGameUICorou();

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
