#include "app/sim/autopilot.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "app/pointer_script.h"
#include "cat/bonkling.h"
#include "core/game_manager.h"
#include "platform/components/physics_components.h"
#include "platform/core/scene.h"

namespace app::sim {

namespace {

constexpr float kDegrees = 57.29578f;
// Smaller turns than this are not worth a new drag (the stick would set the same heading
// within a hair, and every drag is a pointer event for the event system to route).
constexpr float kResteerDegrees = 2.f;

engine::Vector2 Flat(engine::Vector3 v) {
  return {v.x, v.z};
}

float HeadingOf(engine::Vector2 direction) {
  float h = std::atan2(direction.x, direction.y) * kDegrees;
  return h < 0.f ? h + 360.f : h;
}

float HeadingDifference(float a, float b) {
  const float d = std::fmod(std::abs(a - b), 360.f);
  return d > 180.f ? 360.f - d : d;
}

// Something solid under the point, within a step below the cat: ground (a cat standing there
// counts too; it would be falling if there were none).
bool GroundUnder(engine::Scene& scene, engine::Vector3 point) {
  return engine::Physics::Raycast(scene, point + engine::Vector3(0.f, 1.f, 0.f),
                                  engine::Vector3(0.f, -1.f, 0.f), 2.5f);
}

bool InPlay(const Bonkling& cat) {
  return !cat.isEliminated && !cat.landingFailed && cat.gameObject().activeInHierarchy();
}

}  // namespace

std::optional<float> Autopilot::WantedHeading(engine::Scene& scene, const GameManager& manager) {
  const Bonkling* me = manager.mainCharacterBonklingRef.get();
  if (!me || me->isEliminated) return std::nullopt;
  const engine::Vector3 here = me->transform().position();

  const Bonkling* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (const auto& ref : manager.inMatchBonkling) {
    const Bonkling* cat = ref.get();
    if (!cat || cat == me || !InPlay(*cat)) continue;
    const float d = glm::distance(Flat(cat->transform().position()), Flat(here));
    if (d < nearestDistance) {
      nearestDistance = d;
      nearest = cat;
    }
  }

  const engine::Vector2 middle =
      manager.mapMidPoint ? Flat(manager.mapMidPoint->position()) : Flat(here);
  const engine::Vector2 toMiddle = middle - Flat(here);
  engine::Vector2 wanted = nearest ? Flat(nearest->transform().position()) - Flat(here) : toMiddle;
  if (glm::length(wanted) < 1e-4f) wanted = Flat(me->transform().forward());
  if (glm::length(wanted) < 1e-4f) return std::nullopt;
  wanted = glm::normalize(wanted);

  // A bigger cat reaches further before its ring is over the edge.
  const float reach = kLookAhead + 0.5f * me->transform().lossyScale().x;
  const engine::Vector3 ahead = here + reach * engine::Vector3(wanted.x, 0.f, wanted.y);
  if (!GroundUnder(scene, ahead) && glm::length(toMiddle) > 1e-4f)
    wanted = glm::normalize(toMiddle);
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
  const float radians = *heading / kDegrees;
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
