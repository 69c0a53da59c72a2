/*
 * Moves the bullet along its current forward axis at each physics step, so turning it bends its
 * path; normalizeDir does not steer it.
 */
#include "cat/bonkling_bullet.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

void BonklingBullet::FixedUpdate() {
  engine::Transform& t = transform();
  t.SetPosition(t.position() + t.forward() * speed * engine::Time::fixedDeltaTime());
}

void BonklingBullet::VisitFields(engine::FieldVisitor& v) {
  v("playerNumber", playerNumber);
  v("speed", speed);
  v("power", power);
  v("normalizeDir", normalizeDir);
}
