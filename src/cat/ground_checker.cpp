/*
 * Starts a cat's fall when its checker leaves a collider tagged as map: the body is released and
 * navigation stops before bot targets are refreshed and a revival is attempted.
 */
#include "cat/ground_checker.h"

#include "cat/bonkling.h"
#include "core/game_manager.h"
#include "platform/components/physics_components.h"
#include "platform/core/game_object.h"

void GroundChecker::OnTriggerExit(engine::Collider& other) {
  Bonkling* owner = bonklingRef.get();
  if (!owner || !other.gameObject().CompareTag(kMapTag)) return;
  // A cat already eliminated gets no new fall and no revival attempt.
  if (owner->isEliminated) return;
  // Free to fall: no navigation, nothing holds it at the map's height.
  owner->landingFailed = true;
  owner->ToggleConstraints(false);
  if (owner->agent) owner->agent->SetEnabled(false);
  if (GameManager* manager = GameManager::instance.get())
    manager->RefreshAllActiveInMatchEnemyTarget();
  if (owner->isMainCharacter || owner->isEnemy) owner->AttemptToRevive();
}

void GroundChecker::VisitFields(engine::FieldVisitor& v) {
  v("bonklingRef", bonklingRef);
  v("grounded", grounded);
  v("fakeForce", fakeForce);
}
