/*
 * Records path requests as flags for the navigation system to pick up, and passes mesh building on
 * to it.
 */
#include "platform/components/nav_components.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"

namespace engine {

// True means only that the request was recorded. Until the navigation system answers, hasPath and
// remainingDistance still describe the earlier path.
bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!isActiveAndEnabled()) {
    Log::Error("SetDestination can only be called on an active agent");
    return false;
  }
  destination_ = target;
  destinationRequested = true;
  pathPending = true;
  return true;
}

// Also withdraws a destination request not yet taken up. The velocity is left alone, which is why
// OnDisable clears it separately.
void NavMeshAgent::ResetPath() {
  destinationRequested = false;
  resetRequested = true;
  pathPending = false;
  hasPath = false;
  remainingDistance = 0.f;
}

void NavMeshAgent::OnDisable() {
  // A disabled agent forgets its path and no longer moves its body.
  ResetPath();
  velocity = Vector3(0.f);
}

void NavMeshAgent::VisitFields(FieldVisitor& v) {
  v("speed", speed);
  v("acceleration", acceleration);
  v("angularSpeed", angularSpeed);
  v("stoppingDistance", stoppingDistance);
  v("radius", radius);
  v("height", height);
  v("destination", destination_);
  v("steeringTarget", steeringTarget);
  v("velocity", velocity);
  v("pathPending", pathPending);
  v("hasPath", hasPath);
  v("remainingDistance", remainingDistance);
}

bool NavMeshSurface::BuildNavMesh() {
  // The cast gives null both when the scene has no navigation system and when the one it has
  // cannot build meshes.
  auto* builder = dynamic_cast<NavMeshBuilder*>(scene().navigation());
  if (!builder) return false;
  return builder->BuildFrom(*this);
}

}  // namespace engine
