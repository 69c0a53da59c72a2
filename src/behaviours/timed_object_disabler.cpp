/*
 * Plans one delayed switch-off, on each enable or once at start, and keeps its handle so that a
 * new plan or a disable can cancel it.
 */
#include "behaviours/timed_object_disabler.h"

#include "platform/core/game_object.h"

void TimedObjectDisabler::OnEnable() {
  if (everyEnable) Schedule();
}

void TimedObjectDisabler::Start() {
  if (!everyEnable) Schedule();
}

void TimedObjectDisabler::OnDisable() {
  // Switching the component off cancels the deactivation it had planned.
  if (pending_) StopSequence(pending_);
  pending_ = {};
}

void TimedObjectDisabler::Schedule() {
  if (pending_) StopSequence(pending_);
  pending_ = StartSequence(DisableLater(timer));
}

engine::Sequence TimedObjectDisabler::DisableLater(float seconds) {
  co_await engine::Wait(seconds);
  // Cleared first, so that OnDisable finds no handle and does not stop the sequence it is called
  // from.
  pending_ = {};
  gameObject().SetActive(false);
}
