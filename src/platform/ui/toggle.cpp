/*
 * Flips switches and keeps a group to one switch on at a time. Changes to a switch's value go
 * through Toggle::Set, which consults the group, stores the value, has the group turn the others
 * off, then updates the visuals and raises the event. The group keeps no list: Members searches
 * the scene on each call.
 */
#include "platform/ui/toggle.h"

#include "platform/core/scene.h"

namespace engine {

// ---- ToggleGroup ----------------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::Members() const {
  // Switches name their group, not the other way round, so a copied or rewired switch never
  // leaves a stale entry behind; groups are small and this runs only when one flips.
  std::vector<Toggle*> members;
  scene().ForEachBehaviour([&](Behaviour& b) {
    auto* toggle = dynamic_cast<Toggle*>(&b);
    // A switch that is inactive or disabled neither counts as on nor gets turned off by the group.
    if (toggle && toggle->group.get() == this && toggle->isActiveAndEnabled())
      members.push_back(toggle);
  });
  return members;
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : Members())
    if (t->isOn()) on.push_back(t);
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool allowed = allowSwitchOff;
  // Without this, Set would refuse to turn off the last switch that is on.
  allowSwitchOff = true;
  for (Toggle* t : Members()) t->Set(false, sendCallback);
  allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  for (Toggle* t : Members())
    if (t != &toggle) t->Set(false, sendCallback);
}

void ToggleGroup::VisitFields(FieldVisitor& v) {
  v("allowSwitchOff", allowSwitchOff);
}

// ---- Toggle ---------------------------------------------------------------------------------

void Toggle::Set(bool value, bool sendCallback) {
  // An unchanged value raises no event, so turning off members that are already off does nothing.
  if (isOn_ == value) return;
  ToggleGroup* g = group.get();
  const bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
  if (inGroup && !value && !g->allowSwitchOff) {
    bool anotherOn = false;
    for (Toggle* t : g->Members()) anotherOn = anotherOn || (t != this && t->isOn());
    if (!anotherOn) return;  // the group keeps one switch on
  }
  isOn_ = value;
  // isOn_ must already be true here. If B turns on while A is on, A's own Set(false) looks for
  // another switch that is on, finds B, and goes through. A's event therefore comes before B's.
  if (inGroup && isOn_) g->NotifyToggleOn(*this, sendCallback);
  ApplyTransition();
  if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::ApplyTransition() {
  Selectable::ApplyTransition();
  if (Graphic* checkmark = graphic.get()) checkmark->SetFadeAlpha(isOn_ ? 1.f : 0.f);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::kLeftButton) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  bool on = isOn_;
  v("isOn", on);
  // A value changed by the visitor goes through SetIsOn, so the group may refuse it and listeners
  // hear of it. The group consulted is the one held before the group field below is visited.
  if (on != isOn_) SetIsOn(on);
  v("toggleTransition", toggleTransition);
  v("graphic", graphic);
  v("group", group);
  onValueChanged.VisitFields(v, "onValueChanged");
}

}  // namespace engine
