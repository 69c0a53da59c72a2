/*
 * Keeps its own running angle, so a rotation set elsewhere is overwritten at the next update.
 */
#include "behaviours/rotate.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
  angle.y += engine::Time::deltaTime() * kDegreesPerSecond;
  transform().SetEulerAngles(angle);
}
