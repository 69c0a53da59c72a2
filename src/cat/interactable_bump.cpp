#include "cat/interactable_bump.h"

void InteractableBump::OnCollisionEnter(const engine::Collision&) {
  if (objAnim && animName.size() > 1) objAnim->Play(animName[1]);
}

void InteractableBump::VisitFields(engine::FieldVisitor& v) {
  v("bumpPower", bumpPower);
  v("objAnim", objAnim);
  v("animName", animName);
}
