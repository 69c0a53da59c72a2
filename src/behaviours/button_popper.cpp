/*
 * Turns pointer events into animator states: down presses, up returns to the default, a click
 * pops.
 */
#include "behaviours/button_popper.h"

#include "core/game_manager.h"

void ButtonPopper::OnPointerDown(engine::PointerEventData&) {
  if (HeldBack()) return;
  // A press while the pop still shows leaves the pop alone.
  if (animator && animator->currentState() == popAnimName) return;
  PressButton();
}

// Not held back like the other two, so a button taken over in mid-press still leaves its pressed
// look.
void ButtonPopper::OnPointerUp(engine::PointerEventData&) { DefaultButton(); }

void ButtonPopper::OnPointerClick(engine::PointerEventData&) {
  if (!HeldBack()) PopButton();
}

void ButtonPopper::Play(const std::string& state) {
  if (animator) animator->Play(state);
}

bool ButtonPopper::HeldBack() const {
  return outsideForce && GameManager::instance && !GameManager::instance->coinButtonAnimState;
}
