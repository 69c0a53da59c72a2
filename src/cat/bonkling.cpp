/*
 * Turns a cat's points into speed, push power, mass and body scale, and puts a cat back to its
 * starting state. Each stat is worked out afresh from its default plus a multiplier times the
 * points, so repeating an update never adds up, but a change of points shows only once the updates
 * are called again. The size alone changes over several frames, in a sequence. The other methods
 * are small operations on the cat's parts, which do nothing when a part is unset or an index is
 * out of range.
 */
#include "cat/bonkling.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "cat/camera_follow.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform.h"

// True only when the game manager exists, which is why callers read adGrowthSize through it
// without a check of their own.
bool Bonkling::IsBoostedPlayer() const {
  return isMainCharacter && GameManager::instance && GameManager::instance->growthAdWatched;
}

float Bonkling::EffectivePoints() const {
  return IsBoostedPlayer() ? static_cast<float>(point) + GameManager::instance->adGrowthSize
                           : static_cast<float>(point);
}

// With 3 points and a boost of 2.7 this gives 5, while EffectivePoints gives 5.7.
int Bonkling::ScalePoints() const {
  return IsBoostedPlayer()
             ? point + static_cast<int>(std::trunc(GameManager::instance->adGrowthSize))
             : point;
}

void Bonkling::OnEnable() {
  // This speed is without growth; UpdateBonklingSpeed has to run afterwards to bring the points
  // back in.
  if (agent) agent->speed = defaultAgentSpeed;
}

void Bonkling::UpdateBonklingSpeed() {
  if (agent) agent->speed = defaultAgentSpeed + agentSpeedGrowthMultiplier * EffectivePoints();
}

// With the default tuning, 3 points give 500 + 50 * 3 = 650.
void Bonkling::UpdateBonklingCollisionPower() {
  collisionPower = defaultCollisionPower + collisionGrowthMultiplier * EffectivePoints();
}

void Bonkling::UpdateBonklingMass() {
  if (rigidbodyRef) rigidbodyRef->mass = defaultMass + massGrowthMultiplier * EffectivePoints();
}

void Bonkling::UpdateBonklingSize() {
  // An eliminated cat no longer grows; nor does one that is not in the scene.
  if (!gameObject().activeInHierarchy() || isEliminated) return;
  StartSequence(SizeScaleCorou());
  // The match camera backs off as the player's cat grows.
  if (!isMainCharacter || !GameManager::instance) return;
  if (CameraFollow* camera = GameManager::instance->camFollowScriptRef.get())
    camera->LerpMainCatCameraPos();
}

engine::Sequence Bonkling::SizeScaleCorou() {
  // Swell to one point beyond the new size within 0.1 s, then settle within 0.2 s. For the
  // boosted player's cat the overshoot equals the final size.
  const engine::Vector3 start = transform().localScale();
  // At 4 points without a boost and with default sizes, the body swells to 1 + 0.2 * 5 = 2 and
  // then settles at 1.8.
  const float overshootPoints =
      static_cast<float>(point) +
      (IsBoostedPlayer() ? std::trunc(GameManager::instance->adGrowthSize) : 1.f);
  const engine::Vector3 overshoot(bodyDefaultSize + sizeGrowthMultiplier * overshootPoints);
  float t1 = 0.f;
  // The body runs before the test and the blend is clamped to 1, so even a single frame longer
  // than 0.1 s ends exactly on the overshoot.
  do {
    t1 += engine::Time::deltaTime();
    transform().SetLocalScale(start + (overshoot - start) * engine::Clamp01(t1 / 0.1f));
    co_await engine::NextFrame();
  } while (t1 < 0.1f);

  // The points are read again here, so any gained during the swell count in the settled size.
  const float finalSize = bodyDefaultSize + sizeGrowthMultiplier * static_cast<float>(ScalePoints());
  const engine::Vector3 settled(finalSize);
  float t2 = 0.f;
  do {
    t2 += engine::Time::deltaTime();
    transform().SetLocalScale(overshoot + (settled - overshoot) * engine::Clamp01(t2 / 0.2f));
    co_await engine::NextFrame();
  } while (t2 < 0.2f);

  // The label keeps its on-screen size as the body grows.
  if (floatingUI && finalSize != 0.f)
    floatingUI->transform().SetLocalScale({floatingUIDefaultSize / finalSize,
                                           floatingUIDefaultSize / finalSize,
                                           floatingUIDefaultSize});
}

void Bonkling::FactoryReset() {
  playerNumber = -1;
  point = 0;
  kill = 0;
  collisionPower = defaultCollisionPower;
  if (rigidbodyRef) rigidbodyRef->mass = defaultMass;

  if (agent) {
    // The agent stays off after a reset. Its speed is restored because a push leaves it at 0.
    agent->SetEnabled(false);
    agent->speed = defaultAgentSpeed;
  }
  if (rigidbodyRef) {
    rigidbodyRef->velocity = engine::Vector3(0.f);
    rigidbodyRef->angularVelocity = engine::Vector3(0.f);
  }

  transform().SetLocalScale(engine::Vector3(bodyDefaultSize));
  if (floatingUI) {
    floatingUI->transform().SetLocalScale(engine::Vector3(floatingUIDefaultSize));
    floatingUI->SetActive(false);
  }
  if (mainCharacterRing) mainCharacterRing->gameObject().SetActive(false);

  ToggleConstraints(true);
  SetBumpersState(true);
  isEliminated = false;
  landingFailed = false;
  isIdle = false;
  // The cat's own player follows the sound switch.
  if (catAS && AudioManager::instance) catAS->volume = AudioManager::instance->ObjectPlayerVolume();
}

// False frees vertical movement but still keeps the cat from tipping over. True on a cat that is
// not a bot leaves its constraints as they were.
void Bonkling::ToggleConstraints(bool _state) {
  if (!rigidbodyRef) return;
  constexpr int kUpright = engine::kFreezeRotationX | engine::kFreezeRotationZ;
  if (!_state) {
    rigidbodyRef->constraints = kUpright;
  } else if (isEnemy) {
    // A bot on the map cannot move vertically; the player's cat is never held this way.
    rigidbodyRef->constraints = kUpright | engine::kFreezePositionY;
  }
}

void Bonkling::SetBumpersState(bool _state) {
  for (auto& bumper : bumpers)
    if (bumper) bumper->SetEnabled(_state);
}

// Null for an index out of range and also for an empty slot, so callers must check the result.
engine::BoxCollider* Bonkling::GetBumperNo(int _index) const {
  if (_index < 0 || _index >= static_cast<int>(bumpers.size())) return nullptr;
  return bumpers[static_cast<std::size_t>(_index)].get();
}

void Bonkling::UpdateLayoutGroup() {
  if (floatingUIRT) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*floatingUIRT);
}

void Bonkling::ChangeMaterialColor(engine::Color _color) {
  propBlock = engine::MaterialPropertyBlock();
  for (auto& renderer : modelRendererRef) {
    if (!renderer) continue;
    // The renderer's own overrides are loaded first, so that writing the block back changes only
    // the colour.
    renderer->GetPropertyBlock(propBlock);
    propBlock.SetColor("_Color", _color);
    renderer->SetPropertyBlock(propBlock);
  }
}

void Bonkling::EnableMaterialLerp() {
  for (auto& lerp : modelMaterialLerpRef)
    if (lerp) lerp->SetEnabled(true);
}

void Bonkling::PlayAnimNo(int _index) {
  if (!bonklingAnim || _index < 0 || _index >= static_cast<int>(bonklingAnimName.size())) return;
  bonklingAnim->Play(bonklingAnimName[static_cast<std::size_t>(_index)]);
}

void Bonkling::ActivateParticle(int _index, engine::Vector3 _contactPoint) {
  if (_index < 0 || _index >= static_cast<int>(particleGO.size())) return;
  engine::GameObject* effect = particleGO[static_cast<std::size_t>(_index)].get();
  if (!effect) return;
  // The effect appears at a fixed height of 0.5, whatever the height of the contact.
  effect->transform().SetPosition({_contactPoint.x, 0.5f, _contactPoint.z});
  effect->SetActive(true);
}

void Bonkling::ActivateCriticalParticle() {
  if (critParticle) critParticle->Play();
}
