#include "match/match_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/collision_layers.h"
#include "platform/scene_bridge/scene_bridge.h"
#include "platform/ui/pointer_events.h"

namespace testsupport {

namespace {

constexpr double kSteerEverySeconds = 0.2;
constexpr float kDegrees = 57.2957795f;
const engine::Vector2 kStickPress{300.f, 200.f};

std::string Describe(const Bonkling& cat) {
  return "cat " + std::to_string(cat.playerNumber) + " (" + cat.playerName + ")";
}

}  // namespace

MatchDriver::MatchDriver(engine::HeadlessRunner& runner, const MatchSceneSpec& spec)
    : runner_(runner) {
  engine::InstallSceneBridge(runner_.scene());
  content::SetUpCollisionLayers(runner_.scene());
  built_ = BuildMatchScene(runner_.scene(), spec);
  runner_.RunFor(1.0);
}

Bonkling& MatchDriver::Cat(int number) const {
  return *gameManager().inMatchBonkling.at(static_cast<std::size_t>(number));
}

int MatchDriver::catCount() const {
  return static_cast<int>(gameManager().inMatchBonkling.size());
}

bool MatchDriver::StartMatch() {
  GameManager& gm = gameManager();
  if (gm.currentScene != "MAINMENU") return false;
  gm.OnStartButton();
  if (!runner_.RunUntil([&] { return gm.matchStarted; }, 7.0)) return false;
  before_.assign(static_cast<std::size_t>(catCount()), {});
  for (int n = 0; n < catCount(); ++n)
    before_[static_cast<std::size_t>(n)] = {Cat(n).isEliminated, Cat(n).point, Cat(n).kill};
  nextSteerTime_ = releaseTime_ = engine::Time::time();
  return true;
}

void MatchDriver::Steer() {
  // A simple player: make for the nearest bot still on the map, and back to the middle when
  // close to an edge; after a while, drive straight off the map, so every match is decided.
  if (engine::Time::time() + 1e-9 < nextSteerTime_) return;
  nextSteerTime_ = engine::Time::time() + kSteerEverySeconds;
  MovementAnalog& stick = *built_.stick;
  const Bonkling& player = Cat(0);
  if (player.isEliminated) return;
  const engine::Vector3 at = player.transform().position();
  const float edge = 0.6f * built_.arenas.front().spec.halfSize;

  engine::Vector3 goal = built_.midPoint->position();
  if (engine::Time::time() >= releaseTime_ + huntSeconds_) {
    if (gaveUp_) return;  // the stick stays where it was: straight on
    gaveUp_ = true;
    goal = at + 100.f * (at - goal);
  } else if (std::abs(at.x) < edge && std::abs(at.z) < edge) {
    float nearest = std::numeric_limits<float>::max();
    for (int n = 1; n < catCount(); ++n) {
      const Bonkling& bot = Cat(n);
      if (bot.isEliminated || bot.landingFailed) continue;
      const float distance = glm::distance(bot.transform().position(), at);
      if (distance < nearest) {
        nearest = distance;
        goal = bot.transform().position();
      }
    }
  }
  const engine::Vector3 toward = goal - at;
  if (toward.x * toward.x + toward.z * toward.z < 1e-6f) return;
  const float yaw = std::atan2(toward.x, toward.z);  // 0 ahead (+Z), a quarter turn right (+X)

  engine::PointerEventData data;
  if (!pressed_) {
    data.position = kStickPress;
    stick.OnPointerDown(data);
    pressed_ = true;
  }
  data.position = kStickPress + 80.f * engine::Vector2(std::sin(yaw), std::cos(yaw));
  stick.OnDrag(data);
  float wanted = yaw * kDegrees;
  if (wanted < 0.f) wanted += 360.f;
  float turned = std::fmod(std::abs(player.eulerAngleY - wanted), 360.f);
  turned = std::min(turned, 360.f - turned);
  if (turned > 0.5f)
    violations_.push_back("the stick set heading " + std::to_string(player.eulerAngleY) +
                          " for a drag towards " + std::to_string(wanted));
}

void MatchDriver::Step() {
  Steer();
  const bool decidedBefore = gameManager().matchEnded;
  runner_.Step();
  Observe();
  GameManager& gm = gameManager();
  if (decidedBefore || !gm.matchEnded) return;

  // The decision happened in this frame.
  decidingFrameEliminations_ = 0;
  for (int n : newlyOut_)
    if (n != 0) ++decidingFrameEliminations_;
  int stillIn = 0;
  for (int n = 1; n < catCount(); ++n)
    if (!Cat(n).isEliminated) ++stillIn;
  expectedPlace_ = Cat(0).isEliminated ? stillIn : 0;
}

void MatchDriver::Observe() {
  const auto count = static_cast<std::size_t>(catCount());
  newlyOut_.clear();

  std::vector<int> gained(count, 0);
  for (std::size_t n = 0; n < count; ++n)
    gained[n] = Cat(static_cast<int>(n)).point - before_[n].point;

  // What each cat may have scored this frame: for every cat that went out, its last hitter
  // within the limit scores its points plus one. A cat that scored in the very frame it went
  // out may have been worth its points before or after that score, depending on the order of
  // the two inside the physics step.
  std::vector<std::vector<int>> possible(count, std::vector<int>{0});
  std::vector<int> expectedKills(count, 0);
  for (std::size_t v = 0; v < count; ++v) {
    const Bonkling& victim = Cat(static_cast<int>(v));
    if (!victim.isEliminated || before_[v].eliminated) continue;
    newlyOut_.push_back(victim.playerNumber);
    eliminationOrder_.push_back(victim.playerNumber);
    // The last hitter is forgotten after lastHitLimit; a bump in this very step credits nobody.
    if (victim.lastHitByPlayer >= 0 && victim.lastHitTimer >= victim.lastHitLimit)
      violations_.push_back(Describe(victim) + " still had a last hitter " +
                            std::to_string(victim.lastHitTimer) + " s after the hit");
    if (victim.lastHitByPlayer < 0 || victim.lastHitTimer <= 0.f) continue;
    for (std::size_t s = 0; s < count; ++s) {
      if (Cat(static_cast<int>(s)).playerNumber != victim.lastHitByPlayer) continue;
      std::vector<int> sums;
      for (int sum : possible[s]) {
        sums.push_back(sum + before_[v].point + 1);
        if (gained[v] > 0) sums.push_back(sum + before_[v].point + gained[v] + 1);
      }
      possible[s] = sums;
      expectedKills[s] += 1;
      ++credited_;
      break;
    }
  }

  for (std::size_t n = 0; n < count; ++n) {
    const Bonkling& cat = Cat(static_cast<int>(n));
    const int kills = cat.kill - before_[n].kill;
    const bool pointsFit =
        std::find(possible[n].begin(), possible[n].end(), gained[n]) != possible[n].end();
    if (!pointsFit || kills != expectedKills[n])
      violations_.push_back(Describe(cat) + " gained " + std::to_string(gained[n]) +
                            " points and " + std::to_string(kills) + " kills at " +
                            std::to_string(engine::Time::time()) + " s; the eliminations of " +
                            "this frame credit it " + std::to_string(possible[n].front()) +
                            " points and " + std::to_string(expectedKills[n]) + " kills");
    before_[n] = {cat.isEliminated, cat.point, cat.kill};
  }
}

bool MatchDriver::PlayUntilDecided(double maxSeconds) {
  const double end = engine::Time::time() + maxSeconds;
  while (!gameManager().matchEnded && engine::Time::time() < end) Step();
  return gameManager().matchEnded;
}

}  // namespace testsupport
