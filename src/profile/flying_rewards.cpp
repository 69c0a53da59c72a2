/*
 * Moves a reward icon along a quadratic Bezier curve and reports its arrival. Initialize picks the
 * random bend and stores the end points, duration and callback; Update then advances the elapsed
 * time, derives the control point from those fields and places the icon. On arrival it runs the
 * callback and deactivates the object, so another flight needs a new Initialize call.
 */
#include "profile/flying_rewards.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/services/random.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

// An image that is already assigned is kept, while the rect transform is always taken from this
// object.
void FlyingRewards::Awake() {
  thisRectTrans = &engine::RectTransformOf(gameObject());
  if (!thisRewardImage) thisRewardImage = gameObject().GetComponent<engine::Image>();
}

void FlyingRewards::Initialize(engine::Vector2 _toPos, engine::Vector2 _spawnPos, float lerpDura,
                               engine::SharedImage rewardSprite,
                               std::function<void()> _ReachedTarget, int _orient) {
  if (thisRewardImage) thisRewardImage->sprite = std::move(rewardSprite);
  randomCurve = (_orient == 0 || _orient == 1) ? _orient : engine::Random::Range(0, 4);
  curveForce = engine::Random::Range(50.f, 100.f);
  curveoffset = engine::Random::Range(10.f, 100.f);
  randomForceAppliedToVector = engine::Random::Range(200.f, 500.f);

  // An icon can be reused, so the time left from its last flight must be cleared or it would
  // arrive at once.
  bezierTime = 0.f;
  gameObject().SetActive(true);

  targetPos = _toPos;
  transform().SetPosition({_spawnPos.x, _spawnPos.y, 0.f});
  const engine::Vector3 placed = transform().position();
  initPos = {placed.x, placed.y};
  // The flight's first point, so the frame before the first step already shows the icon where
  // its curve begins and not at the world point it was placed on.
  if (thisRectTrans) thisRectTrans->SetAnchoredPosition(initPos);

  lerpDuration = lerpDura;
  ReachedTarget = std::move(_ReachedTarget);
}

engine::Vector3 FlyingRewards::GetPointOnBezierCurve(engine::Vector3 startPoint,
                                                     engine::Vector3 midPoint,
                                                     engine::Vector3 endPoint, float time) {
  const float u = 1.f - time;
  return u * u * startPoint + 2.f * u * time * midPoint + time * time * endPoint;
}

// From (0, 0) to (400, 200) with force 60, offset 40, side 300 and curve 0, the middle (200, 100)
// drops to (200, 0) and shifts to (500, 0). The curve only leans towards this point: at half time
// the icon is at (350, 50).
engine::Vector2 FlyingRewards::ControlPoint() const {
  const engine::Vector2 middle = (initPos + targetPos) * 0.5f;
  const engine::Vector2 down{0.f, -1.f};
  const engine::Vector2 side = (randomCurve == 0 || randomCurve == 2) ? engine::Vector2{1.f, 0.f}
                                                                      : engine::Vector2{-1.f, 0.f};
  return middle + down * (curveForce + curveoffset) + side * randomForceAppliedToVector;
}

void FlyingRewards::Update() {
  bezierTime += engine::Time::deltaTime();
  const engine::Vector2 control = ControlPoint();
  // Not clamped: the last frame may put the icon a little past its target.
  const float t = lerpDuration > 0.f ? bezierTime / lerpDuration : 1.f;
  const engine::Vector3 point = GetPointOnBezierCurve({initPos, 0.f}, {control, 0.f},
                                                      {targetPos, 0.f}, t);
  if (thisRectTrans) thisRectTrans->SetAnchoredPosition({point.x, point.y});
  // With a duration of zero, t is 1 and this test already passes on the first update. The callback
  // runs while the icon is still active.
  if (bezierTime >= lerpDuration) {
    if (ReachedTarget) ReachedTarget();
    gameObject().SetActive(false);
  }
}

// The ReachedTarget callback is not visited, so it has to come from Initialize.
void FlyingRewards::VisitFields(engine::FieldVisitor& v) {
  v("thisRewardImage", thisRewardImage);
  v("thisRectTrans", thisRectTrans);
  v("targetPos", targetPos);
  v("initPos", initPos);
  v("lerpDuration", lerpDuration);
  v("bezierTime", bezierTime);
  v("randomCurve", randomCurve);
  v("curveForce", curveForce);
  v("curveoffset", curveoffset);
  v("randomForceAppliedToVector", randomForceAppliedToVector);
}
