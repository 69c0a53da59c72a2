#include "behaviours/look_at_camera.h"

#include "core/game_manager.h"
#include "platform/core/scene.h"

void LookAtCamera::OnEnable() {
  if (GameManager::instance) targetCamera = GameManager::instance->mainCharacterCam;
}

namespace {

// Where no one looks at the interface (the simulator), no one reads a label either: it is
// drawn and nothing else, so it need not turn.
bool LabelsSeen(const engine::Scene& scene) {
  const engine::InterfaceSystem* ui = scene.interface();
  return !ui || ui->watched();
}

}  // namespace

void LookAtCamera::Update() {
  if (!targetCamera) return;
  // Facing the same way as the camera, rather than at it, keeps every label parallel to the
  // screen instead of fanning out towards the edges.
  if (LabelsSeen(scene())) {
    const engine::Transform& camera = targetCamera->transform();
    transform().LookAt(transform().position() + camera.forward(), camera.up());
  }
  if (stuckTo) transform().SetPosition(stuckTo->position());
}
