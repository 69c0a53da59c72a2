#pragma once
// On/off switches, optionally in a group where one at a time is on.
#include <vector>

#include "platform/ui/selectable.h"

namespace engine {

class Toggle;

// Switches whose `group` is this one: turning one on turns the others off. Unless
// allowSwitchOff, the one that is on cannot be switched off by a click.
class ToggleGroup final : public Behaviour {
  ENGINE_COMPONENT(ToggleGroup)

 public:
  bool allowSwitchOff = false;

  // The active, enabled switches of this group, in creation order.
  std::vector<Toggle*> Members() const;
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;  // those that are on
  void SetAllTogglesOff(bool sendCallback = true);
  // Turns every other member off (called when `toggle` turns on).
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);

  void VisitFields(FieldVisitor& v) override;
};

class Toggle final : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(Toggle)

 public:
  enum class ToggleTransition { kNone, kFade };

  ToggleTransition toggleTransition = ToggleTransition::kFade;
  // The checkmark: shown while on (by its fade factor; its colour stays the game's).
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  // A click flips it (when interactable).
  void OnPointerClick(PointerEventData& eventData) override;

  // The tint, and the checkmark shown or hidden.
  void ApplyTransition() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool sendCallback);
  bool isOn_ = true;
};

}  // namespace engine
