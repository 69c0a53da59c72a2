// What happens when a cat touches something: another cat (a bump: each throws the other with
// its own power and is remembered as the other's last hitter), a bouncing obstacle, or the
// elimination zone below the map, where the last hitter within a few seconds scores.
#include <glm/geometric.hpp>

#include "audio/audio_manager.h"
#include "cat/bonkling.h"
#include "cat/interactable_bump.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/saturating.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/random.h"
#include "platform/services/text.h"

namespace {

engine::Vector3 FirstContactOr(const engine::Collision& collision, engine::Vector3 fallback) {
  return collision.contacts.empty() ? fallback : collision.contacts.front().point;
}

}  // namespace

engine::Vector3 Bonkling::HorizontalDirection(engine::Vector3 from, engine::Vector3 to) {
  const engine::Vector3 flat(to.x - from.x, 0.f, to.z - from.z);
  const float length = glm::length(flat);
  return length > 1e-5f ? flat / length : engine::Vector3(0.f);
}

std::string Bonkling::KillFeedMessage(const std::string& _killerName, engine::Color _victimColor,
                                      const std::string& _victimName, int _pointsScored) {
  return _killerName + " BUMPED OFF <color=#" +
         engine::text::ToUpperHex(_victimColor.r, _victimColor.g, _victimColor.b) + ">" +
         _victimName + "</color> \n <color=orange>+" + std::to_string(_pointsScored) + "</color>";
}

void Bonkling::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  const engine::GameObject& other = *collision.gameObject;
  const bool eliminate = other.CompareTag("Eliminate");
  const bool cat = other.CompareTag("Bonkling");
  const bool obstacle = other.CompareTag("Interactable");
  if (!eliminate && !cat && !obstacle) return;
  if (!contactsThisStep_.FirstThisStep(other)) return;
  if (eliminate)
    Eliminate();
  else if (cat)
    BumpIntoCat(collision);
  else
    BounceOffObstacle(collision);
}

void Bonkling::Eliminate() {
  if (isEliminated) return;
  isEliminated = true;
  GameManager* manager = GameManager::instance.get();
  // Counted after this cat is marked: the first cat out is 0.
  if (manager) deathOrder = manager->maxEnemyCount - manager->GetRemainingInMatchBonklingCount();
  // A timer still at 0 means the bump came in this very frame: nobody is credited, and so
  // the player gets no message for points that were never given.
  const bool credited = lastHitTimer > 0.f;
  if (credited && manager) manager->GivePointToBonklingWithNumber(lastHitByPlayer, engine::SaturatingAdd(point, 1));
  if (credited) UpdateKillFeed(lastHitByPlayer, *this);
  landingFailed = true;
  if (agent) agent->SetEnabled(false);
  if (isMainCharacter) {
    if (manager) manager->EndMatch(false);
    if (AudioManager::instance) AudioManager::instance->PlayDieSFX();
  }
  SetBumpersState(false);
  if (manager) {
    manager->RefreshAllActiveInMatchEnemyTarget();
    manager->SpawnSplashAtPos(transform().position());
  }
}

void Bonkling::BumpIntoCat(const engine::Collision& collision) {
  Bonkling* other = collision.gameObject->GetComponent<Bonkling>();
  if (other) {
    lastHitTimer = 0.f;
    lastHitByPlayer = other->playerNumber;
    // Each side of a bump gets this call: each throws the other with its own power.
    other->PushCat(HorizontalDirection(transform().position(), other->transform().position()),
                   collisionPower);
    other->lastHitTimer = 0.f;
    other->lastHitByPlayer = playerNumber;
    PlayAnimNo(kBumpAnim);
    ActivateParticle(0, FirstContactOr(collision, transform().position()));
  }
  // Every bump counts towards a bot's spell of idleness, whoever it was with.
  bumpedTime += 1;
  bumpedLimit = static_cast<int>(engine::Random::Range(bumpTimeMinMax.x, bumpTimeMinMax.y));
  if (isEnemy && agent && agent->enabled() && bumpedTime >= bumpedLimit)
    StartSequence(IdleCountdownCorou());
  AudioManager* audio = AudioManager::instance.get();
  if (isMainCharacter && audio) audio->PlayBumpSFX();
  if (other && isEnemy && other->isEnemy && audio && catAS) catAS->PlayOneShot(audio->botBumpSFX);
}

void Bonkling::BounceOffObstacle(const engine::Collision& collision) {
  if (auto* bumper = collision.gameObject->GetComponent<InteractableBump>()) {
    PushCat(HorizontalDirection(bumper->transform().position(), transform().position()),
            bumper->bumpPower);
    PlayAnimNo(kBumpAnim);
    ActivateParticle(0, FirstContactOr(collision, transform().position()));
  }
  AudioManager* audio = AudioManager::instance.get();
  if (!audio) return;
  if (isMainCharacter)
    audio->PlayMushroomBumpSFX();
  else if (isEnemy && catAS)
    catAS->PlayOneShot(audio->mushroomBumpSFX);
}

void Bonkling::PushCat(engine::Vector3 pushDirection, float pushPower) {
  if (rigidbodyRef) {
    rigidbodyRef->velocity = engine::Vector3(0.f);
    rigidbodyRef->angularVelocity = engine::Vector3(0.f);
  }
  // With its agent off and its speed at 0 the cat is the push's alone, the player's cat too.
  if (agent) {
    agent->SetEnabled(false);
    agent->speed = 0.f;
  }
  // Always flat: a push never lifts a cat or drives it into the floor.
  if (rigidbodyRef)
    rigidbodyRef->AddForce({pushDirection.x * pushPower, 0.f, pushDirection.z * pushPower});
  StartPushCatTimer();
}

void Bonkling::RegisterHitByPlayer(int hittingPlayer) {
  lastHitByPlayer = hittingPlayer;
  lastHitTimer = 0.f;
}

void Bonkling::ManageLastHits() {
  if (!GameManager::instance || !GameManager::instance->matchStarted) return;
  lastHitTimer += engine::Time::deltaTime();
  if (lastHitTimer < lastHitLimit) return;
  lastHitTimer = lastHitLimit;
  lastHitByPlayer = -1;
}

void Bonkling::UpdateKillFeed(int _killerId, Bonkling& _victim) {
  // The player's own fall shows no message, nor does an elimination scored by a bot.
  if (isMainCharacter) return;
  GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  Bonkling* killer = manager->FindLastHitPlayerWithNumber(_killerId);
  if (!killer || !killer->isMainCharacter) return;
  manager->UpdateKillFeed(
      KillFeedMessage("YOU", _victim.currentColor, _victim.playerName, engine::SaturatingAdd(_victim.point, 1)));
}

void Bonkling::AttemptToRevive() {
  StartSequence(ChargeDefibrillator());
}

engine::Sequence Bonkling::ChargeDefibrillator() {
  co_await engine::Wait(2.0);
  // Wherever the cat is now, it is back in play unless it reached the elimination zone.
  if (isMainCharacter && !isEliminated) {
    landingFailed = false;
    if (GameManager::instance) GameManager::instance->RefreshAllActiveInMatchEnemyTarget();
  }
  if (isEnemy && !isEliminated) {
    if (agent) agent->SetEnabled(true);
    landingFailed = false;
    isIdle = false;
    if (GameManager::instance) GameManager::instance->RefreshAllActiveInMatchEnemyTarget();
  }
}
