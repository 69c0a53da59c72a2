/*
 * Plays the obstacle's bounce animation on a collision, or nothing when fewer than two state names
 * are set.
 */
#include "cat/interactable_bump.h"

void InteractableBump::OnCollisionEnter(const engine::Collision&) {
  if (objAnim && animName.size() > kBounceState) objAnim->Play(animName[kBounceState]);
}

void InteractableBump::VisitFields(engine::FieldVisitor& v) {
  v("bumpPower", bumpPower);
  v("objAnim", objAnim);
  v("animName", animName);
}
