/*
 * Builds the physics system, then the navigation system, over the same scene and hands ownership
 * of both to it.
 */
#include "platform/scene_bridge/scene_bridge.h"

#include <memory>

#include "platform/core/scene.h"
#include "platform/scene_bridge/scene_navigation.h"
#include "platform/scene_bridge/scene_physics.h"

namespace engine {

void InstallSceneBridge(Scene& scene) {
  scene.SetPhysics(std::make_unique<ScenePhysics>(scene));
  scene.SetNavigation(std::make_unique<SceneNavigation>(scene));
}

}  // namespace engine
