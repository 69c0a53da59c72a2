#include "cat/camera_follow.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "cat/bonkling.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace {

// Growth steps the offset is sized for: the cat's points and one more (its size after the
// growth in progress), or the boost's whole points in place of that one for a boosted match.
float GrowthSteps(const Bonkling& cat) {
  const GameManager* manager = GameManager::instance.get();
  const float extra = manager && manager->growthAdWatched ? std::trunc(manager->adGrowthSize) : 1.f;
  return static_cast<float>(cat.point) + extra;
}

}  // namespace

void CameraFollow::SetTarget(Bonkling* _bonkling) {
  target = _bonkling;
  offset = defaultOffset;
}

void CameraFollow::LateUpdate() {
  // After every cat has moved this frame. An eliminated cat is no longer followed: the
  // camera stays where it was when the cat went out.
  Bonkling* cat = target.get();
  const GameManager* manager = GameManager::instance.get();
  if (!cat || cat->isEliminated || !manager || !manager->matchStarted) return;
  transform().SetPosition(cat->transform().position() + offset);
  // Sounds are heard from where the cat is, not from the camera above it.
  if (AudioManager* audio = AudioManager::instance.get(); audio && audio->audioListener)
    audio->audioListener->transform().SetPosition(cat->transform().position());
}

void CameraFollow::LerpMainCatCameraPos() {
  if (gameObject().activeInHierarchy()) StartSequence(LerpCameraCorou());
}

engine::Sequence CameraFollow::LerpCameraCorou() {
  const Bonkling* cat = target.get();
  if (!cat) co_return;
  const float steps = GrowthSteps(*cat);
  const engine::Vector3 widened(defaultOffset.x, defaultOffset.y + offsetYIncrement * steps,
                                defaultOffset.z + offsetZIncrement * steps);
  float t = 0.f;
  do {
    t += engine::Time::deltaTime();
    offset = widened;  // a blend of 1: the new offset holds from the first step
    co_await engine::NextFrame();
  } while (t < 0.2f);
}

void CameraFollow::IntroLerpStandby() {
  if (Bonkling* cat = target.get())
    transform().SetPosition(cat->transform().position() + introOffset);
}

void CameraFollow::IntroLerp() {
  StartSequence(IntroLerpCorou());
}

engine::Sequence CameraFollow::IntroLerpCorou() {
  IntroLerpStandby();
  const Bonkling* cat = target.get();
  if (!cat) co_return;
  const engine::Vector3 goal = cat->transform().position() + offset;
  float c = 0.f;
  do {
    c += engine::Time::deltaTime() * 0.5f;
    engine::Transform& t = transform();
    t.SetPosition(engine::Lerp(t.position(), goal, 0.03f));
    co_await engine::NextFrame();
  } while (c < 2.f);
}

void CameraFollow::VisitFields(engine::FieldVisitor& v) {
  v("target", target);
  v("defaultOffset", defaultOffset);
  v("offsetYIncrement", offsetYIncrement);
  v("offsetZIncrement", offsetZIncrement);
  v("introOffset", introOffset);
  v("audioListernerRef", audioListernerRef);
  v("offset", offset);
}
