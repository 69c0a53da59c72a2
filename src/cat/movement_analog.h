#pragma once
// The on-screen stick. Pressing anywhere on its area and dragging sets the heading of the
// player's cat directly, as a compass direction on the screen: a drag upwards is heading 0,
// to the right 90. The cat always drives on, so the stick only turns it; letting go keeps the
// last heading.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/pointer_events.h"

class Bonkling;

namespace engine {
class RectTransform;
}

class MovementAnalog final : public engine::Behaviour,
                             public engine::IPointerDownHandler,
                             public engine::IDragHandler,
                             public engine::IPointerUpHandler {
  ENGINE_COMPONENT(MovementAnalog)

 public:
  engine::Ref<Bonkling> mainBonkling;  // the player's cat, set when a match is set up
  engine::Ref<engine::RectTransform> myTransform;
  engine::Vector2 pressPosition{0.f};  // in myTransform's local coordinates
  float maxDistance = 100.f;
  // The last stick direction, unit length or zero.
  static inline engine::Vector2 inputAxis{0.f};

  void SetBonkling(Bonkling* _bonkling) { mainBonkling = _bonkling; }
  // Twice the angle between (1, 0) and vec2 - vec1, in degrees. From vec1 = (0, 1) to a unit
  // direction this is the clockwise angle from screen-up: up 0, right 90, down 180, left 270.
  static float AngleBetweenVector2(engine::Vector2 vec1, engine::Vector2 vec2);

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& _data) override;
  void OnDrag(engine::PointerEventData& _data) override;
  void OnPointerUp(engine::PointerEventData& _data) override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  bool ToLocal(const engine::PointerEventData& data, engine::Vector2* local);
};
