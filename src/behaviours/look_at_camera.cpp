#include "behaviours/look_at_camera.h"

#include "core/game_manager.h"

void LookAtCamera::OnEnable() {
  if (GameManager::instance) targetCamera = GameManager::instance->mainCharacterCam;
}

void LookAtCamera::Update() {
  if (!targetCamera) return;
  // Facing the same way as the camera, rather than at it, keeps every label parallel to the
  // screen instead of fanning out towards the edges.
  const engine::Transform& camera = targetCamera->transform();
  transform().LookAt(transform().position() + camera.forward(), camera.up());
  if (stuckTo) transform().SetPosition(stuckTo->position());
}
