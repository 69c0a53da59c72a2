#pragma once
// One flying reward icon: a coin or an experience star that flies on a curve from the middle
// of the screen to its main-menu counter, then hides itself, which frees it for the pool.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/image_data.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class FlyingRewards final : public engine::Behaviour {
  ENGINE_COMPONENT(FlyingRewards)

 public:
  engine::Ref<engine::Image> thisRewardImage;
  engine::Ref<engine::RectTransform> thisRectTrans;  // taken when the icon is created
  engine::Vector2 targetPos{0.f};                    // end of the flight, as an anchored position
  engine::Vector2 initPos{0.f};
  float lerpDuration = 0.f;  // seconds
  float bezierTime = 0.f;    // seconds flown so far
  int randomCurve = 0;       // 0 and 2 bend to the right, 1 and 3 to the left
  // Together they put the curve's control point below the middle of the straight path ...
  float curveForce = 0.f;
  float curveoffset = 0.f;
  // ... and this far to the side.
  float randomForceAppliedToVector = 0.f;
  std::function<void()> ReachedTarget;

  // Starts a flight to `_toPos` from the world point (`_spawnPos`, 0). `_orient` 0 bends the
  // curve right, 1 left; any other value picks one of the four curve sides at random.
  void Initialize(engine::Vector2 _toPos, engine::Vector2 _spawnPos, float lerpDura,
                  engine::SharedImage rewardSprite, std::function<void()> _ReachedTarget,
                  int _orient);
  // (1 - t)^2 start + 2 (1 - t) t mid + t^2 end.
  static engine::Vector3 GetPointOnBezierCurve(engine::Vector3 startPoint, engine::Vector3 midPoint,
                                               engine::Vector3 endPoint, float time);
  // Where the curve's control point lies for this flight.
  engine::Vector2 ControlPoint() const;

  void Awake() override;
  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override;
};
