/*
 * Gives a scene its physics and its navigation, each built on that scene and handed over through a
 * unique_ptr.
 */
#include "platform/simulation/simulation.h"

#include <memory>

#include "platform/core/scene.h"
#include "platform/simulation/scene_navigation.h"
#include "platform/simulation/scene_physics.h"

namespace engine {

void InstallSimulation(Scene& scene) {
  scene.SetPhysics(std::make_unique<ScenePhysics>(scene));
  scene.SetNavigation(std::make_unique<SceneNavigation>(scene));
}

}  // namespace engine
