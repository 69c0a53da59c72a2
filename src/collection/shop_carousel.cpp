// The row of cat figures on the cat page, every frame: a bought cat spins; otherwise the row
// follows the finger held on the swipe area and, once it is lifted, settles on a cat.
#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "collection/shop_manager.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {

// v rounded to the nearest integer, a half going to the even neighbour.
float Nearest(float v) { return std::nearbyint(v); }

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float FrameTime() { return static_cast<float>(engine::Time::deltaTime()); }

}  // namespace

Bonkling* ShopManager::ShopCatAt(int _index) const {
  if (_index < 0 || _index >= static_cast<int>(shopCat.size())) return nullptr;
  return shopCat[static_cast<std::size_t>(_index)].get();
}

void ShopManager::ScaleTowards(Bonkling* _cat, engine::Vector3 _target, float _rate) {
  if (!_cat) return;
  engine::Transform& t = _cat->transform();
  t.SetLocalScale(glm::mix(t.localScale(), _target, Clamp01(FrameTime() * _rate)));
}

void ShopManager::Update() {
  // The desktop's arrow keys and mouse wheel step through the row while the page is showing.
  if (IsPageShowing()) {
    const float wheel = engine::Input::mouseScrollDelta().y + engine::Input::mouseScrollDelta().x;
    if (engine::Input::GetKeyDown("Right") || wheel < 0.f) StepCarousel(+1);
    if (engine::Input::GetKeyDown("Left") || wheel > 0.f) StepCarousel(-1);
  }

  // A. A bought cat spins, fast at first and slowing down; nothing else happens meanwhile,
  //    so the row ignores the finger until the spin is over.
  if (canRotate) {
    rotateTimer += FrameTime();
    deceleration = static_cast<float>(rotationSpeed) /
                   (rotateTimer < 0.75f ? rotateDuration * 0.35f : rotateTimer);
    if (spotlightCat) {
      engine::Transform& t = spotlightCat->transform();
      t.SetLocalRotation(t.localRotation() * engine::Euler(0.f, FrameTime() * deceleration, 0.f));
    }
    if (rotateTimer >= rotateDuration) {
      canRotate = false;
      rotateTimer = 0.f;
      if (spotlightCat) spotlightCat->transform().SetLocalRotation(engine::Euler(0.f, 155.f, 0.f));
    }
    return;
  }

  if (canSwipe) {
    // B. The finger is held on the swipe area.
    touchCount = engine::Input::touchCount();
    if (touchCount > 0 && fingerTimer <= 0.f) {
      FollowTouch();
    } else if (isScreenTouched) {
      SettleRelease();
    } else {
      ScaleTowards(spotlightCat.get(), spotlightScale, static_cast<float>(scaleSpeed));
    }
    if (tooManyFingers) {
      fingerTimer -= FrameTime();
      if (fingerTimer <= 0.f) {
        fingerTimer = 0.f;
        tooManyFingers = false;
      }
    }
    return;
  }

  // C. No finger on the swipe area: a release settles, with the scroll sound once it has.
  if (isScreenTouched) {
    if (SettleRelease() && AudioManager::instance) AudioManager::instance->PlaySkinScrollSFX();
  } else if (!shopCat.empty()) {
    ScaleTowards(spotlightCat.get(), spotlightScale, static_cast<float>(scaleSpeed));
  }
}

void ShopManager::FollowTouch() {
  tooManyFingers = touchCount > 1;
  isScreenTouched = true;
  const engine::Touch touch = engine::Input::GetTouch(touchCount - 1);  // the last reported
  if (!isDragging) {
    firstTouchPosition = touch.position;
    lastTouchPosition = touch.position;
    isDragging = true;
    InitLeftRightCatIndex();
  } else if (lineUpParent) {
    // The row creeps moveBy units a second while the finger keeps moving, however fast.
    const float x = lineUpParent->localPosition().x;
    const engine::Vector3 here = lineUpParent->localPosition();
    if (touch.position.x < lastTouchPosition.x) {
      if (dragDirection == DIRECTION::RIGHT) reversalNoticed_ = true;
      dragDirection = DIRECTION::LEFT;
      UpdateLeftRightItemIndex();
      lineUpParent->SetLocalPosition(
          glm::mix(here, engine::Vector3(x - moveBy, inlineY, inlineZ), Clamp01(FrameTime())));
      SwipeLeft();
    } else if (touch.position.x > lastTouchPosition.x) {
      if (dragDirection == DIRECTION::LEFT) reversalNoticed_ = true;
      dragDirection = DIRECTION::RIGHT;
      UpdateLeftRightItemIndex();
      lineUpParent->SetLocalPosition(
          glm::mix(here, engine::Vector3(x + moveBy, inlineY, inlineZ), Clamp01(FrameTime())));
      SwipeRight();
    }
    lastTouchPosition = touch.position;
  }
  if (tooManyFingers && touch.phase == engine::TouchPhase::kEnded) fingerTimer = 0.5f;
}

void ShopManager::InitLeftRightCatIndex() {
  leftCatIndex = currentCatIndex - 1;
  middleCatIndex = currentCatIndex;
  rightCatIndex = currentCatIndex + 1;
  dragDirection = DIRECTION::NONE;
  reversalNoticed_ = false;
}

void ShopManager::UpdateLeftRightItemIndex() {
  // A drag that turns back brings the cat it started on back in, so the neighbours are aimed
  // again at the pair between which the row now moves.
  if (!reversalNoticed_) return;
  reversalNoticed_ = false;
  if (dragDirection == DIRECTION::RIGHT) leftCatIndex = rightCatIndex - 1;
  if (dragDirection == DIRECTION::LEFT) rightCatIndex = leftCatIndex + 1;
  middleCatIndex = -1;
}

void ShopManager::SwipeLeft() {
  // The last cat counts for neither neighbour here: it grows only once a release settles on
  // it, and a left drag on it does not shrink it.
  auto counts = [&](int i) { return i >= 0 && i < totalCats - 1; };
  const auto rate = static_cast<float>(onDragScaleSpeed);
  if (counts(leftCatIndex)) ScaleTowards(ShopCatAt(leftCatIndex), defaultScale, rate);
  if (counts(rightCatIndex)) ScaleTowards(ShopCatAt(rightCatIndex), spotlightScale, rate);
  if (counts(middleCatIndex)) ScaleTowards(ShopCatAt(middleCatIndex), defaultScale, rate);
}

void ShopManager::SwipeRight() {
  auto counts = [&](int i) { return i >= 0 && i < totalCats; };
  const auto rate = static_cast<float>(onDragScaleSpeed);
  if (counts(leftCatIndex)) ScaleTowards(ShopCatAt(leftCatIndex), spotlightScale, rate);
  if (counts(rightCatIndex)) ScaleTowards(ShopCatAt(rightCatIndex), defaultScale, rate);
  if (counts(middleCatIndex)) ScaleTowards(ShopCatAt(middleCatIndex), defaultScale, rate);
}

bool ShopManager::IsCatSelectParentSnapped() const {
  if (!lineUpParent) return true;
  const float x = lineUpParent->localPosition().x;
  return isScreenTouched && Nearest(std::fmod(x, static_cast<float>(adjacentDistance))) == 0.f;
}

bool ShopManager::SettleRelease() {
  isDragging = false;
  dragDirection = DIRECTION::NONE;
  if (lastTouchPosition != engine::Vector2(0.f)) {
    // The first frame of the release measures the gesture; later frames keep it.
    swipeDistance = lastTouchPosition.x - firstTouchPosition.x;
    normalizedSwipeDistance = swipeDistance / static_cast<float>(std::max(1, engine::Screen::width()));
    lastTouchPosition = engine::Vector2(0.f);
  }
  if (normalizedSwipeDistance < 0.f) SwipeLeft();
  if (normalizedSwipeDistance > 0.f) SwipeRight();

  // Released right on a cat's slot: nothing to settle (a tap), and the spotlight stays.
  if (IsCatSelectParentSnapped() || !lineUpParent) return false;

  const float slot = static_cast<float>(adjacentDistance);
  const float x = lineUpParent->localPosition().x;
  const int r = static_cast<int>(std::fmod(x, slot));  // toward zero
  int d = r;
  if (std::abs(normalizedSwipeDistance) > swipeThreshold) {
    d = normalizedSwipeDistance < 0.f ? r + adjacentDistance : r - adjacentDistance;
    if (std::abs(d) > adjacentDistance) d %= adjacentDistance;
  }
  const engine::Vector3 here = lineUpParent->localPosition();
  const float step = Clamp01(FrameTime() * 15.f);
  lineUpParent->SetLocalPosition(
      glm::mix(here, engine::Vector3(x - static_cast<float>(d), inlineY, inlineZ), step));
  ScaleTowards(spotlightCat.get(), defaultScale, static_cast<float>(scaleSpeed));

  const float lowest = static_cast<float>(1 - totalCats) * slot;
  float settled = lineUpParent->localPosition().x;
  // A frame of a fifteenth of a second or longer (a slow machine) moves the row onto its slot
  // in one step; waiting for the next frame would then find it snapped and leave the release
  // unsettled for good, the spotlight never changing.
  if ((d >= -1 && d <= 1) || step >= 1.f) {
    settled = Nearest(settled / slot) * slot;
  } else if (settled <= 0.f && settled >= lowest) {
    return false;  // still on its way
  }
  settled = std::clamp(settled, lowest, 0.f);
  lineUpParent->SetLocalPosition({settled, inlineY, inlineZ});
  isScreenTouched = false;
  currentCatIndex = static_cast<int>(-Nearest(settled / slot));
  UpdateSpotlightCatInfo();
  return true;
}

void ShopManager::StepCarousel(int _direction) {
  if (canRotate || canSwipe || isDragging || totalCats == 0 || !lineUpParent) return;
  if (_direction == 0) return;
  // A long swipe of a whole screen width, released a hair off the current slot so that the
  // row settles on the next cat; at either end it settles back where it was.
  InitLeftRightCatIndex();
  const float width = static_cast<float>(std::max(1, engine::Screen::width()));
  firstTouchPosition = {width, 1.f};
  lastTouchPosition = {_direction > 0 ? 0.f : 2.f * width, 1.f};
  const engine::Vector3 here = lineUpParent->localPosition();
  lineUpParent->SetLocalPosition({here.x - (_direction > 0 ? 2.f : -2.f), inlineY, inlineZ});
  isScreenTouched = true;
}
