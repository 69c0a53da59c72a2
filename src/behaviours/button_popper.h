#pragma once
// A menu button that gives under the finger and pops when clicked, through its animator's
// three states. A button driven from outside (`outsideForce`, the get-coin button) follows one
// flag of the game manager: while another panel has taken that button over (the daily mission
// panel is open) it does not react at all.
#include <string>

#include "platform/components/media_components.h"
#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

class ButtonPopper final : public engine::Behaviour,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerClickHandler {
  ENGINE_COMPONENT(ButtonPopper)

 public:
  engine::Ref<engine::Animator> animator;
  bool outsideForce = false;
  std::string defaultAnimName = "ButtonPopper_Default";
  std::string popAnimName = "ButtonPopper_Pop";
  std::string pressAnimName = "ButtonPopper_Press";

  void PressButton() { Play(pressAnimName); }
  void DefaultButton() { Play(defaultAnimName); }
  void PopButton() { Play(popAnimName); }
  // Selection has no look of its own on these buttons.
  void SetSelectedButton() {}

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void VisitFields(engine::FieldVisitor& v) override {
    v("animator", animator);
    v("outsideForce", outsideForce);
    v("defaultAnimName", defaultAnimName);
    v("popAnimName", popAnimName);
    v("pressAnimName", pressAnimName);
  }

 private:
  void Play(const std::string& state);
  // An outside-driven button reacts only while the game manager lets it.
  bool HeldBack() const;
};

// The operations a control or a script may call; `Table` is the automation driver's table.
template <class Table>
void AddButtonPopperOperations(Table& t) {
  t.Add("PressButton", &ButtonPopper::PressButton);
  t.Add("DefaultButton", &ButtonPopper::DefaultButton);
  t.Add("PopButton", &ButtonPopper::PopButton);
  t.Add("SetSelectedButton", &ButtonPopper::SetSelectedButton);
}
