/*
 * Turns pointer and selection events into a visible state and, for Button, into a click event. The
 * handlers record flags in state_ and then call ApplyTransition, which asks currentSelectionState
 * for the one state that wins and tints the target graphic. Selection goes through the event
 * system: the flag changes only in OnSelect and OnDeselect, not where the selection is requested.
 */
#include "platform/ui/selectable.h"

#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// Scales alpha along with the colour and does not clamp: a multiplier of 0.5 turns the default
// disabled alpha of 128/255 into 64/255.
Color Scaled(Color c, float by) {
  return Color{c.r * by, c.g * by, c.b * by, c.a * by};
}

// Prefers the system that sent the event. The result is null when the scene's interface is not an
// EventSystem, so callers check it.
EventSystem* SystemFor(const Component& component, const BaseEventData* data) {
  if (data && data->eventSystem) return data->eventSystem;
  return dynamic_cast<EventSystem*>(component.scene().interface());
}

}  // namespace

bool Selectable::IsInteractable() const {
  return interactable && EffectiveGroupState(gameObject()).interactable;
}

// Several flags can hold at once, so the order decides: a selected control shows pressed while
// held, and selected rather than highlighted while hovered.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::kDisabled;
  if (state_.value.pointerDown) return SelectionState::kPressed;
  if (state_.value.selected) return SelectionState::kSelected;
  if (state_.value.pointerInside) return SelectionState::kHighlighted;
  return SelectionState::kNormal;
}

void Selectable::Select() {
  if (EventSystem* system = SystemFor(*this, nullptr)) system->SetSelectedGameObject(&gameObject());
}

void Selectable::ApplyTransition() {
  Graphic* graphic = targetGraphic.get();
  if (!graphic) return;
  // White replaces any tint set earlier, so a control that is switched off or no longer uses
  // tinting does not keep its last state colour.
  if (transition != Transition::kColorTint || !isActiveAndEnabled()) {
    graphic->SetTransitionTint(Color::White());
    return;
  }
  Color tint = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::kNormal:
      tint = colors.normalColor;
      break;
    case SelectionState::kHighlighted:
      tint = colors.highlightedColor;
      break;
    case SelectionState::kPressed:
      tint = colors.pressedColor;
      break;
    case SelectionState::kSelected:
      tint = colors.selectedColor;
      break;
    case SelectionState::kDisabled:
      tint = colors.disabledColor;
      break;
  }
  graphic->SetTransitionTint(Scaled(tint, colors.colorMultiplier));
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::kLeftButton) return;
  if (IsInteractable())
    if (EventSystem* system = SystemFor(*this, &eventData))
      system->SetSelectedGameObject(&gameObject());
  // Recorded even when the control is not interactable; currentSelectionState tests that first, so
  // it still shows as disabled.
  state_.value.pointerDown = true;
  ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::kLeftButton) return;
  state_.value.pointerDown = false;
  ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  state_.value.pointerInside = true;
  ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  state_.value.pointerInside = false;
  ApplyTransition();
}

void Selectable::OnSelect(BaseEventData&) {
  state_.value.selected = true;
  ApplyTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
  state_.value.selected = false;
  ApplyTransition();
}

void Selectable::Awake() {
  RectTransformOf(gameObject());
  // A graphic assigned beforehand wins over the one found on this object.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  ApplyTransition();
}

// Clears the pointer flags so that a control switched off while held or hovered does not come back
// pressed or highlighted. The selected flag is left as it is.
void Selectable::OnDisable() {
  state_.value.pointerDown = false;
  state_.value.pointerInside = false;
  ApplyTransition();
}

void Selectable::VisitFields(FieldVisitor& v) {
  v("interactable", interactable);
  v("transition", transition);
  v("normalColor", colors.normalColor);
  v("highlightedColor", colors.highlightedColor);
  v("pressedColor", colors.pressedColor);
  v("selectedColor", colors.selectedColor);
  v("disabledColor", colors.disabledColor);
  v("colorMultiplier", colors.colorMultiplier);
  v("targetGraphic", targetGraphic);
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::kLeftButton) return;
  // Checked again at the click, because OnPointerDown accepts presses on a control that is not
  // interactable.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  onClick.VisitFields(v, "onClick");
}

}  // namespace engine
