#pragma once
// The scene's side of navigation. While enabled, an agent is steered by the navigation system
// each fixed step: it sets its body's horizontal velocity towards the destination. While
// disabled the body is free (pushes, falls). The read-only path state is written by the
// navigation system after each step.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class NavMeshAgent final : public Behaviour {
  ENGINE_COMPONENT(NavMeshAgent)

 public:
  float speed = 3.5f;
  float acceleration = 40.f;
  float angularSpeed = 720.f;
  float stoppingDistance = 0.f;
  float radius = 0.5f;
  float height = 1.f;

  // Asks for a path; on a disabled agent it does nothing and answers false.
  bool SetDestination(Vector3 target);
  void ResetPath();
  Vector3 destination() const { return destination_; }

  // Path state, written by the navigation system.
  Vector3 steeringTarget{0.f};
  Vector3 velocity{0.f};
  bool pathPending = false;
  bool hasPath = false;
  float remainingDistance = 0.f;
  bool isOnNavMesh = false;

  // For the navigation system.
  bool destinationRequested = false;
  bool resetRequested = false;  // ResetPath was called: the steering agent drops its path
  NotCopied<std::uint32_t> agentHandle;

  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  Vector3 destination_{0.f};
};

// Builds the walking surface from the solid mesh colliders under its object.
class NavMeshSurface final : public Behaviour {
  ENGINE_COMPONENT(NavMeshSurface)

 public:
  // Replaces the scene's navigation mesh; agents keep their places. False when nothing
  // walkable was found (agents then simply have no path).
  bool BuildNavMesh();
};

// Implemented by the navigation system.
class NavMeshBuilder {
 public:
  virtual ~NavMeshBuilder() = default;
  virtual bool BuildFrom(NavMeshSurface& surface) = 0;
};

}  // namespace engine
