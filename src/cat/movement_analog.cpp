/*
 * Converts pointer events into a steering direction and heading for the cat. A press stores the
 * origin in local coordinates, drags are measured from it, and a release clears the force but
 * leaves eulerAngleY as it was.
 */
#include "cat/movement_analog.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "cat/bonkling.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

float MovementAnalog::AngleBetweenVector2(engine::Vector2 vec1, engine::Vector2 vec2) {
  const engine::Vector2 d = vec2 - vec1;
  // Equal points have no direction between them. For a drag straight up this returns 0, which is
  // the right heading.
  if (glm::dot(d, d) < 1e-10f) return 0.f;
  const engine::Vector2 right(1.f, 0.f);
  const float lengths = glm::length(right) * glm::length(d);
  // The clamp keeps a rounding error from taking the cosine outside the range acos accepts, which
  // would give NaN.
  const float angle =
      lengths < 1e-15f ? 0.f
                       : std::acos(std::clamp(glm::dot(right, d) / lengths, -1.f, 1.f)) * 57.29578f;
  // The line from (0, 1) to a point on the unit circle tilts by half that point's heading, hence
  // the doubling. For right, (1, 0), the difference is (1, -1), at 45 degrees, giving 90; for left
  // it is (-1, -1), at 135, giving 270.
  return 2.f * angle;
}

void MovementAnalog::Awake() {
  inputAxis = engine::Vector2(0.f);
  myTransform = &engine::RectTransformOf(gameObject());
}

bool MovementAnalog::ToLocal(const engine::PointerEventData& data, engine::Vector2* local) {
  if (!myTransform) return false;
  return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      *myTransform, data.position, data.pressEventCamera, local);
}

void MovementAnalog::OnPointerDown(engine::PointerEventData& _data) {
  ToLocal(_data, &pressPosition);
  inputAxis = engine::Vector2(0.f);
  if (mainBonkling) mainBonkling->isDraggingBud = true;
}

void MovementAnalog::OnDrag(engine::PointerEventData& _data) {
  engine::Vector2 pointer;
  // A point that can't be converted leaves the previous direction and heading in force.
  if (!ToLocal(_data, &pointer)) return;
  engine::Vector2 offset = pointer - pressPosition;
  const float distance = glm::length(offset);
  if (distance > maxDistance) offset *= maxDistance / distance;
  const float length = glm::length(offset);
  const engine::Vector2 direction = length < 1e-5f ? engine::Vector2(0.f) : offset / length;
  inputAxis = direction;
  if (!mainBonkling) return;
  mainBonkling->analogForce = direction;
  mainBonkling->eulerAngleY = AngleBetweenVector2({0.f, 1.f}, direction);
}

void MovementAnalog::OnPointerUp(engine::PointerEventData&) {
  // The heading stays: the cat drives on the way it was last steered.
  if (!mainBonkling) return;
  mainBonkling->isDraggingBud = false;
  mainBonkling->analogForce = engine::Vector2(0.f);
}

void MovementAnalog::VisitFields(engine::FieldVisitor& v) {
  v("mainBonkling", mainBonkling);
  v("myTransform", myTransform);
  v("pressPosition", pressPosition);
  v("maxDistance", maxDistance);
}
