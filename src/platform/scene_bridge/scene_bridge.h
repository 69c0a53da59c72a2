#pragma once
// The scene bridge gives a scene its physics and navigation: the game, the tests and the simulator all call
// this once, right after making the scene (components already in it are taken in as well).
namespace engine {

class Scene;

void InstallSceneBridge(Scene& scene);

}  // namespace engine
