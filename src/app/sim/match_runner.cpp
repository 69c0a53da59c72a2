#include "app/sim/match_runner.h"

#include "app/game_session.h"
#include "app/pointer_script.h"
#include "app/sim/bot_count.h"
#include "cat/bonkling.h"
#include "core/game_manager.h"
#include "core/map_choice_override.h"
#include "platform/core/component.h"
#include "platform/core/headless_runner.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"

namespace app::sim {

namespace {

// Start-up takes under a second of game time and the set-up about six; these only catch a
// game that never gets there.
constexpr double kStartupLimitSeconds = 10.0;
constexpr double kReleaseLimitSeconds = 30.0;
// The count-ups of the payment take about 0.2 s.
constexpr double kCountUpSeconds = 0.5;

// Plays every match on one map, through the hook the match set-up offers a tester's panel.
class ForcedMap final : public engine::Behaviour, public MapChoiceOverride {
  ENGINE_COMPONENT(ForcedMap)

 public:
  int mapIndex = -1;
  int GetMapIndex() override { return mapIndex; }
  int GetMapProgress() override { return 0; }
  void ResetMapProgress() override {}
};

// The map the next match will be set up on, as the set-up chooses it.
int MapOfNextMatch(const GameManager& manager, int forced) {
  if (forced >= 0) return forced;
  const std::vector<int>& sequence = manager.GetMapSequence();
  const int progress = manager.GetMapProgress();
  if (progress >= 0 && progress < static_cast<int>(sequence.size()))
    return sequence[static_cast<std::size_t>(progress)];
  return sequence.empty() ? 0 : sequence.front();
}

int MapIndexOf(const GameManager& manager, const std::string& id, std::string* known) {
  for (int i = 0; i < manager.GetAvailableMapCount(); ++i) {
    const std::string& mapId = manager.mapsAvailable[static_cast<std::size_t>(i)].id;
    if (mapId == id) return i;
    *known += (i > 0 ? ", " : "") + mapId;
  }
  return -1;
}

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// The figures of the match as they stand now: at the decision, or at the time limit.
void TakeFigures(const GameManager& manager, MatchRecord* record) {
  int credited = 0;
  for (const auto& ref : manager.inMatchBonkling) {
    const Bonkling* cat = ref.get();
    if (!cat) continue;
    if (cat->isEliminated) ++record->eliminations;
    // Each credited elimination gives exactly one cat one kill.
    credited += cat->kill;
  }
  record->eliminationsWithoutHitter = record->eliminations - credited;
  if (const Bonkling* player = manager.mainCharacterBonklingRef.get())
    record->playerEliminations = player->kill;
  if (record->decided) record->place = manager.resultRank + 1;
}

}  // namespace

MatchSession::MatchSession() = default;
MatchSession::~MatchSession() = default;

engine::Scene& MatchSession::scene() {
  return runner_->scene();
}

bool MatchSession::Start(const MatchSettings& settings, std::string* error) {
  manager_ = nullptr;
  pilot_ = Autopilot{};
  runner_.reset();  // the old scene goes before the new one starts the clocks afresh
  runner_ = std::make_unique<engine::HeadlessRunner>();
  engine::Scene& scene = runner_->scene();
  LoadMainScene(scene, /*withMeshes=*/false);
  // No one looks at the interface: it is laid out for the pointer events the pilot sends.
  if (auto* events = dynamic_cast<engine::EventSystem*>(scene.interface())) events->SetWatched(false);
  manager_ = scene.FindObjectOfType<GameManager>(/*includeInactive=*/true);
  if (!manager_) return Fail(error, "the main scene has no game manager");
  int forced = -1;
  if (!settings.mapId.empty()) {
    std::string known;
    forced = MapIndexOf(*manager_, settings.mapId, &known);
    if (forced < 0)
      return Fail(error, "there is no map " + settings.mapId + " (the maps: " + known + ")");
    scene.CreateGameObject("SimForcedMap").AddComponent<ForcedMap>().mapIndex = forced;
  }

  if (!runner_->RunUntil(GameLoaded, kStartupLimitSeconds))
    return Fail(error, "start-up did not reach the main menu");
  // After start-up, which reads the player's place in the map sequence.
  if (settings.bots &&
      !SetBotCount(*manager_, *settings.bots, MapOfNextMatch(*manager_, forced), error))
    return false;
  engine::GameObject* start = scene.FindPath("/MainMenuCanvas/StartButton");
  if (!start || !QueueClick(*start)) return Fail(error, "the main menu shows no start button");
  GameManager& manager = *manager_;
  // A first match waits on its hint: the pilot reads it and closes it.
  bool hintClosed = false;
  const auto released = [&] {
    if (!hintClosed) hintClosed = CloseFirstMatchHint();
    return manager.matchStarted;
  };
  if (!runner_->RunUntil(released, kReleaseLimitSeconds))
    return Fail(error, "the cats were not released after the start button was pressed");
  released_ = engine::Time::time();
  return true;
}

void MatchSession::Step() {
  pilot_.Steer(runner_->scene(), *manager_);
  runner_->Step();
}

bool MatchSession::Leave(std::string* error, double resultLimitSeconds) {
  GameManager& manager = *manager_;
  const auto quitUsable = [&] {
    const engine::Button* quit = manager.quitMatchButton.get();
    return quit && quit->gameObject().activeInHierarchy() && quit->IsInteractable();
  };
  if (!runner_->RunUntil(quitUsable, resultLimitSeconds))
    return Fail(error, "the result screen offered no quit button");
  if (!QueueClick(manager.quitMatchButton->gameObject()))
    return Fail(error, "the quit button cannot be pressed");
  // The payment zeroes the amounts when it starts; its count-ups end a moment later.
  if (!runner_->RunUntil(
          [&] {
            return manager.currentScene != "MATCH" && manager.finalCoinReward == 0 &&
                   manager.finalEXPReward == 0.f;
          },
          kResultLimitSeconds))
    return Fail(error, "the clean-up did not bring the player back to the main menu");
  runner_->RunFor(kCountUpSeconds);
  return true;
}

bool MatchSession::decided() const {
  return manager_ && manager_->matchEnded;
}

double MatchSession::secondsSinceRelease() const {
  return engine::Time::time() - released_;
}

int MatchSession::catsInPlay() const {
  int inPlay = 0;
  for (const auto& ref : manager_->inMatchBonkling)
    if (ref && !ref->isEliminated && !ref->landingFailed) ++inPlay;
  return inPlay;
}

bool PlayMatch(const MatchSettings& settings, MatchRecord* record, std::string* error) {
  *record = MatchRecord{};
  MatchSession session;
  if (!session.Start(settings, error)) return false;
  GameManager& manager = session.manager();
  record->cats = static_cast<int>(manager.inMatchBonkling.size());
  if (manager.chosenMapIndex >= 0 && manager.chosenMapIndex < manager.GetAvailableMapCount())
    record->mapId = manager.mapsAvailable[static_cast<std::size_t>(manager.chosenMapIndex)].id;

  while (!session.decided() && session.secondsSinceRelease() < settings.timeLimitSeconds)
    session.Step();
  record->decided = session.decided();
  record->timedOut = !record->decided;
  record->matchSeconds = session.secondsSinceRelease();
  TakeFigures(manager, record);

  // The finger comes off the stick; the player goes home through the result screen.
  session.autopilot().Release();
  session.runner().Step();
  std::string why;
  if (!session.Leave(&why, settings.resultLimitSeconds)) {
    // The game plays on after the time limit until it decides the match; two cats that never
    // meet again never end it, and there is no other way out of a match.
    if (!record->timedOut || session.decided()) return Fail(error, why);
  }
  record->simulatedSeconds = engine::Time::time();
  record->frames = static_cast<int>(engine::Time::frameCount());
  record->coin = manager.coin;
  record->exp = manager.exp;
  record->rank = manager.currentLevel;
  record->grandPrixCompleted = manager.grandPrixCompletedCount;
  return true;
}

}  // namespace app::sim
