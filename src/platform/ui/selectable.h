#pragma once
// Controls the player presses: the Selectable base (interactable, colour transitions) and
// Button.
#include "platform/core/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace engine {

// Tints of the target graphic per state, multiplied by colorMultiplier.
struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{245.f / 255.f, 245.f / 255.f, 245.f / 255.f, 1.f};
  Color pressedColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 1.f};
  Color selectedColor{245.f / 255.f, 245.f / 255.f, 245.f / 255.f, 1.f};
  Color disabledColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 128.f / 255.f};
  float colorMultiplier = 1.f;
};

// Something the pointer can press, hover and select. It shows its state by tinting its
// target graphic (instantly). `interactable` false, or a CanvasGroup above with interactable
// off, makes it ignore input; it still catches the pointer, so nothing behind it reacts.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { kNone, kColorTint };
  enum class SelectionState { kNormal, kHighlighted, kPressed, kSelected, kDisabled };

  bool interactable = true;
  Transition transition = Transition::kColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  // interactable, and no canvas group above forbids it.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return state_.value.pointerInside; }
  bool isPointerDown() const { return state_.value.pointerDown; }
  bool hasSelection() const { return state_.value.selected; }
  // Makes this the event system's selected object.
  void Select();
  // Tints the target graphic for the current state (the interface also does it each frame,
  // so a change of `interactable` shows by the next frame).
  virtual void ApplyTransition();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  // Pointer state is the moment's, not the template's: a copy starts released.
  struct State {
    bool pointerInside = false;
    bool pointerDown = false;
    bool selected = false;
  };
  NotCopied<State> state_;
};

class Button final : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(Button)

 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
