#pragma once
// What the frame needs from the simulation and presentation services. The scene holds one of
// each (or none: a scene without physics simply has no bodies); tests and the headless runner
// use the same implementations as the game, the desktop adds a renderer.
#include <vector>

namespace engine {

class Scene;
class Component;
class GameObject;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // A component of interest was attached to / is about to leave the scene.
  virtual void OnComponentAttached(Component&) {}
  virtual void OnComponentDetached(Component&) {}
  // An object was switched on or off in the hierarchy (by its own switch or a parent's); each
  // object that changed hears it, before any OnEnable or OnDisable runs.
  virtual void OnActivityChanged(GameObject&) {}
  // An object moved to another parent, taking everything below it along.
  virtual void OnParentChanged(GameObject&) {}
};

class PhysicsSystem : public SceneSystem {
 public:
  // One 0.02 s step: bring the bodies up to date with their components, step, write back.
  virtual void Step(Scene&) = 0;
  // Collision and trigger callbacks of the step just taken.
  virtual void DispatchCallbacks(Scene&) = 0;
};

class NavigationSystem : public SceneSystem {
 public:
  // Agents steer their bodies for the coming physics step.
  virtual void SteerAgents(Scene&) = 0;
};

class InterfaceSystem : public SceneSystem {
 public:
  // Brings layout rectangles, Transforms and control tints in line with whatever changed
  // them since the last settle.
  virtual void Settle(Scene&) = 0;
  // Pointer events of this frame go to the interface elements.
  virtual void ProcessPointerEvents(Scene&) = 0;
  // False where no one looks at the interface (the simulator): what is only ever seen need
  // not be kept up.
  virtual bool watched() const { return true; }
};

}  // namespace engine
