#pragma once
// The shop's swipe area: while a finger is held on it, the cat row follows the finger.
// Lifting the finger or leaving the area lets the row settle.
#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

class SwipeButton final : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerExitHandler {
  ENGINE_COMPONENT(SwipeButton)

 public:
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
};
