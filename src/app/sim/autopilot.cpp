#include "app/sim/autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>

#include "app/pointer_script.h"
#include "cat/bonkling.h"
#include "core/game_manager.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/scene_bridge/scene_navigation.h"

namespace app::sim {

namespace {

// Smaller turns than this are not worth a new drag (the stick would set the same heading
// within a hair, and every drag is a pointer event for the event system to route).
constexpr float kResteerDegrees = 2.f;
// Half the distance between two cats of scale 1 whose rings touch.
constexpr float kRingReach = 0.5f;

engine::Vector2 Flat(engine::Vector3 v) {
  return {v.x, v.z};
}

float HeadingOf(engine::Vector2 direction) {
  float h = glm::degrees(std::atan2(direction.x, direction.y));
  return h < 0.f ? h + 360.f : h;
}

float HeadingDifference(float a, float b) {
  const float d = std::fmod(std::abs(a - b), 360.f);
  return d > 180.f ? 360.f - d : d;
}

// Ground the cat's centre may be over: the navigation mesh the bots walk on keeps 0.6 m from
// the edge; this allows all but the last 0.2 m.
bool SafeGround(engine::Scene& scene, engine::Vector3 point) {
  const auto* navigation = dynamic_cast<const engine::SceneNavigation*>(scene.navigation());
  if (!navigation) return true;  // nothing to tell by: never turn back
  return navigation->navMesh().NearestPoint(point, engine::Vector3(0.4f, 1.f, 0.4f)).has_value();
}

// A cat still in play: not out and not falling.
bool InPlay(const Bonkling& cat) {
  return !cat.isEliminated && !cat.landingFailed && cat.gameObject().activeInHierarchy();
}

}  // namespace

std::optional<float> Autopilot::WantedHeading(engine::Scene& scene, const GameManager& manager) {
  const Bonkling* me = manager.mainCharacterBonklingRef.get();
  if (!me || me->isEliminated) return std::nullopt;
  const engine::Vector3 here = me->transform().position();

  const engine::Vector2 middle =
      manager.mapMidPoint ? Flat(manager.mapMidPoint->position()) : Flat(here);
  const engine::Vector2 toMiddle = middle - Flat(here);
  const bool canRetreat = glm::length(toMiddle) > 1e-4f;
  const double now = engine::Time::time();
  if (canRetreat && now < retreatUntil_) return HeadingOf(glm::normalize(toMiddle));

  // The nearest cat that can be reached without going over the edge; failing that, the
  // nearest of all (the way there is then cut short at the edge, below).
  const float scale = me->transform().lossyScale().x;
  const Bonkling* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  bool nearestReachable = false;
  for (const auto& ref : manager.inMatchBonkling) {
    const Bonkling* cat = ref.get();
    if (!cat || cat == me || !InPlay(*cat)) continue;
    const engine::Vector3 there = cat->transform().position();
    const float d = glm::distance(Flat(there), Flat(here));
    // Past a reachable cat already found, this one cannot be chosen whatever its ground.
    if (nearestReachable && !(d < nearestDistance)) continue;
    // Where the player's cat will stand when the rings meet.
    const float contact = kRingReach * (scale + cat->transform().lossyScale().x);
    const bool reachable =
        d <= contact || SafeGround(scene, there + (contact / d) * (here - there));
    if (reachable < nearestReachable) continue;
    if (reachable > nearestReachable || d < nearestDistance) {
      nearest = cat;
      nearestDistance = d;
      nearestReachable = reachable;
    }
  }
  engine::Vector2 wanted = nearest ? Flat(nearest->transform().position()) - Flat(here) : toMiddle;
  if (glm::length(wanted) < 1e-4f) wanted = Flat(me->transform().forward());
  if (glm::length(wanted) < 1e-4f) return std::nullopt;
  wanted = glm::normalize(wanted);

  // A bigger cat reaches further before its ring is over the edge. Where the quarry is
  // nearer, only the way to where the rings will meet matters: the bump throws both back.
  float reach = kLookAhead + 0.5f * scale;
  if (nearest) {
    const float contact = kRingReach * (scale + nearest->transform().lossyScale().x);
    reach = std::min(reach, nearestDistance - contact);
  }
  const engine::Vector3 ahead =
      here + std::max(reach, 0.f) * engine::Vector3(wanted.x, 0.f, wanted.y);
  if (canRetreat && !SafeGround(scene, ahead)) {
    retreatUntil_ = now + kRetreatSeconds;
    return HeadingOf(glm::normalize(toMiddle));
  }
  return HeadingOf(wanted);
}

void Autopilot::Steer(engine::Scene& scene, const GameManager& manager) {
  const std::optional<float> heading = WantedHeading(scene, manager);
  if (!heading) return;
  if (!held_) {
    engine::GameObject* area = scene.FindPath("/MatchCanvas/ControlArea");
    if (!area || !ScreenCentreOf(*area, &origin_)) return;
    QueuePress(origin_);
    finger_ = origin_;
    held_ = true;
    sentHeading_.reset();
  }
  if (sentHeading_ && HeadingDifference(*sentHeading_, *heading) < kResteerDegrees) return;
  // The stick's compass: up on the screen is heading 0, right is 90.
  const float radians = glm::radians(*heading);
  finger_ = origin_ + kDragPixels * engine::Vector2(std::sin(radians), std::cos(radians));
  QueueDrag(finger_);
  sentHeading_ = heading;
}

void Autopilot::Release() {
  if (!held_) return;
  // Where the finger is: lifting it elsewhere would first drag the stick there.
  QueueRelease(finger_);
  held_ = false;
  sentHeading_.reset();
}

}  // namespace app::sim
