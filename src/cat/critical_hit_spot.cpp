/*
 * Turns a trigger contact on a cat's weak spot into a knockback of that cat. OnTriggerEnter
 * filters contacts by tag and by physics step, then passes each one to the handler for cats or for
 * obstacles. Both handlers scale the push by the owner's criticalMultiplier and end with the
 * critical particle.
 */
#include "cat/critical_hit_spot.h"

#include "audio/audio_manager.h"
#include "cat/bonkling.h"
#include "cat/interactable_bump.h"
#include "platform/components/physics_components.h"
#include "platform/core/game_object.h"

void CriticalHitSpot::OnTriggerEnter(engine::Collider& other) {
  Bonkling* owner = bonklingRef.get();
  if (!owner) return;
  engine::GameObject& object = other.gameObject();
  const bool cat = object.CompareTag(kCatTag);
  if (!cat && !object.CompareTag(kObstacleTag)) return;
  // Asking also records the object, so this comes after the tag test, and a second collider of the
  // same object in this step stops here.
  if (!contactsThisStep_.FirstThisStep(object)) return;
  if (cat) {
    if (Bonkling* attacker = object.GetComponent<Bonkling>()) HitByCat(*owner, *attacker);
  } else {
    HitByObstacle(*owner, object);
  }
}

void CriticalHitSpot::HitByCat(Bonkling& owner, Bonkling& attacker) {
  owner.RegisterHitByPlayer(attacker.playerNumber);
  // Thrown away from the attacker, with the attacker's power times the owner's multiplier.
  const engine::Vector3 towardsAttacker =
      Bonkling::HorizontalDirection(transform().position(), attacker.transform().position());
  // Only the owner is pushed, though both cats register the hit and play the bump. A
  // collisionPower of 10 with a criticalMultiplier of 1.5 pushes with 15.
  owner.PushCat(-towardsAttacker, attacker.collisionPower * owner.criticalMultiplier);
  owner.PlayAnimNo(Bonkling::kBumpAnim);
  attacker.RegisterHitByPlayer(owner.playerNumber);
  attacker.PlayAnimNo(Bonkling::kBumpAnim);
  // A bot attacker then finds itself as its target and chooses anew in its next frame.
  if (owner.isEnemy) attacker.target = &attacker;
  if (AudioManager* audio = AudioManager::instance.get()) {
    // A hit between two bots sounds from the owner's own source, and only if it has one.
    if (owner.isMainCharacter || attacker.isMainCharacter)
      audio->PlayCritSFX();
    else if (owner.isEnemy && attacker.isEnemy && owner.catAS)
      owner.catAS->PlayOneShot(audio->botCritSFX);
  }
  owner.ActivateCriticalParticle();
}

void CriticalHitSpot::HitByObstacle(Bonkling& owner, engine::GameObject& obstacle) {
  // An obstacle without this component gives no push or bump animation, but the sound and particle
  // still follow.
  if (auto* bumper = obstacle.GetComponent<InteractableBump>()) {
    // This direction already points from the obstacle to the weak spot, so it isn't negated as in
    // HitByCat.
    owner.PushCat(
        Bonkling::HorizontalDirection(bumper->transform().position(), transform().position()),
        bumper->bumpPower * owner.criticalMultiplier);
    owner.PlayAnimNo(Bonkling::kBumpAnim);
  }
  if (AudioManager* audio = AudioManager::instance.get()) {
    if (owner.isMainCharacter)
      audio->PlayCritSFX();
    else if (owner.isEnemy && owner.catAS)
      owner.catAS->PlayOneShot(audio->botCritSFX);
  }
  owner.ActivateCriticalParticle();
}

void CriticalHitSpot::VisitFields(engine::FieldVisitor& v) {
  v("bonklingRef", bonklingRef);
}
