// How a cat moves: the player's cat drives on at its heading, a bot chases, wanders or drifts
// through its navigation agent, and every cat gets extra weight and turns smoothly towards
// where it is going. A push takes the cat over for a short fixed time.
#include <glm/geometric.hpp>

#include "cat/bonkling.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/random.h"

namespace {

bool MatchStarted() {
  return GameManager::instance && GameManager::instance->matchStarted;
}

// Cats of the match not yet eliminated; none without a match.
int Remaining() {
  return GameManager::instance ? GameManager::instance->GetRemainingInMatchBonklingCount() : 0;
}

}  // namespace

void Bonkling::Update() {
  ExtraGravity();
  ExtraRotation();
  if (isEliminated) return;
  ManagePlayerMovement();
  ManageAIMovementAndBehaviour();
  ManageLastHits();
  ManagePushCatTimer();
}

void Bonkling::Drift() {
  if (!agent) return;
  engine::Transform& t = transform();
  t.SetLocalPosition(t.localPosition() + t.forward() * agent->speed * engine::Time::deltaTime());
}

void Bonkling::ManagePlayerMovement() {
  if (!isMainCharacter) return;
  // The heading is applied on the main-menu stage too, so the stick's last direction is
  // what the cat faces when a match begins.
  transform().SetLocalRotation(engine::Euler(0.f, eulerAngleY, 0.f));
  GameManager* manager = GameManager::instance.get();
  if (!manager || !manager->matchStarted || isEliminated || manager->matchEnded) return;
  // Never stops: the speed is 0 only while a push holds the cat, and it drives on off the map.
  Drift();
}

void Bonkling::ExtraGravity() {
  if (!MatchStarted() || !rigidbodyRef || !rigidbodyRef->useGravity || isPushingCat) return;
  rigidbodyRef->AddForce({0.f, -fallDownSpeed, 0.f});
}

void Bonkling::ExtraRotation() {
  if (!MatchStarted() || !agent) return;
  // The steering point only means something while the agent follows a path. Without one it
  // is the agent's own spot from before the last physics step, and once the agent is off
  // (pushed, falling) it is a stale corner: turning to either would spin a cat that is being
  // thrown round to face where it came from.
  if (!agent->isActiveAndEnabled() || !agent->hasPath) return;
  engine::Transform& t = transform();
  // Level: the agent walks the navigation mesh a little above or below the body, and a cat
  // that looked up or down at its steering point would tip its ring over.
  engine::Vector3 toSteering = agent->steeringTarget - t.position();
  toSteering.y = 0.f;
  if (glm::dot(toSteering, toSteering) < 1e-10f) return;
  t.SetRotation(engine::Slerp(t.rotation(), engine::LookRotation(toSteering),
                              extraRotationSpeed * engine::Time::deltaTime()));
}

void Bonkling::ManageAIMovementAndBehaviour() {
  if (!isEnemy || !MatchStarted()) return;

  // Off the map the bot is helpless: no navigation, it only drifts on.
  if (landingFailed || isEliminated) {
    Drift();
    return;
  }

  if (isIdle) {
    if (idleTarget) {
      // Asking again for the destination already being followed would restart its path
      // search every frame, and the bot could then never be seen to arrive.
      const engine::Vector3 goal = idleTarget->position();
      if (agent && agent->enabled()) {
        const bool following =
            agent->destination() == goal && (agent->hasPath || agent->pathPending);
        if (!following) agent->SetDestination(goal);
      }
      if (CheckDestinationReached()) {
        if (Remaining() > 1) isIdle = false;
        if (GameManager* manager = GameManager::instance.get())
          manager->GetRandomIdleTargetForEnemyBonkling(*this);
      }
    }
    return;
  }

  if (target) {
    Bonkling* chased = target.get();
    // A critical hit on a bot leaves its attacker chasing itself: choose again.
    if (chased->playerNumber == playerNumber) {
      FindNewTarget();
      chased = target.get();
      if (!chased) return;
    }
    // A bot's agent is off while it is pushed, off the map or out.
    if (chased->isEnemy &&
        (!chased->agent || !chased->agent->enabled() || chased->landingFailed || isPushingCat)) {
      FindNewTarget();
      return;
    }
    if (!chased->isEnemy && !chased->isMainCharacter) return;
    // The player's cat is dropped while it is off the map; its agent tells nothing.
    if (chased->isMainCharacter && (chased->landingFailed || isPushingCat)) {
      if (Remaining() > 1)
        FindNewTarget();
      else
        isIdle = true;
      return;
    }
    if (agent && agent->enabled()) agent->SetDestination(chased->transform().position());
    return;
  }

  if (Remaining() > 1)
    FindNewTarget();
  else
    isIdle = true;
}

void Bonkling::FindNewTarget() {
  Drift();
  if (isIdle) return;
  GameManager* manager = GameManager::instance.get();
  if (Remaining() < 2) {
    target = nullptr;
    if (manager) manager->EndMatch(true);
    return;
  }
  target = manager->GetTargetForEnemyBonkling(*this);
}

bool Bonkling::CheckDestinationReached() const {
  if (!agent || !agent->enabled() || agent->pathPending || agent->remainingDistance > 0.25f)
    return false;
  if (!agent->hasPath) return true;
  return agent->velocity == engine::Vector3(0.f);
}

void Bonkling::SetTarget(Bonkling* _target) {
  target = _target;
  if (_target && agent && agent->enabled()) agent->SetDestination(_target->transform().position());
}

engine::Sequence Bonkling::IdleCountdownCorou() {
  if (isIdle) co_return;
  if (GameManager::instance) GameManager::instance->GetRandomIdleTargetForEnemyBonkling(*this);
  isIdle = true;
  idleTimer = engine::Random::Range(idleTimerMinMax.x, idleTimerMinMax.y);
  co_await engine::Wait(idleTimer);
  // Reaching the idle target may have ended idleness earlier; the count of bumps starts
  // again only now.
  bumpedTime = 0;
  isIdle = false;
}

void Bonkling::ManagePushCatTimer() {
  if (!MatchStarted() || !isPushingCat) return;
  pushCatTimer += engine::Time::deltaTime();
  if (pushCatTimer < forceDuration) return;
  // The push ends dead: the cat stops where it was thrown and takes up its own speed again.
  pushCatTimer = forceDuration;
  if (rigidbodyRef) {
    rigidbodyRef->velocity = engine::Vector3(0.f);
    rigidbodyRef->angularVelocity = engine::Vector3(0.f);
  }
  if (isEnemy && !landingFailed && agent) agent->SetEnabled(true);
  UpdateBonklingSpeed();
  isPushingCat = false;
}

void Bonkling::StartPushCatTimer() {
  pushCatTimer = 0.f;
  isPushingCat = true;
}

void Bonkling::CheckGrounded() {
  // Any collider counts as ground, triggers included.
  grounded = engine::Physics::Raycast(scene(), transform().position(), -engine::kUp,
                                      distanceFromGround + groundedRange, nullptr, true);
}
