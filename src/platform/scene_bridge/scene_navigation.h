#pragma once
// The scene's NavMeshAgents steered by one crowd over one navigation mesh (platform/nav).
//
// Each fixed step, before physics: every agent that is active and enabled has a crowd agent
// (added at its transform, removed once it is disabled, deactivated or destroyed: its body is
// then free to be pushed and to fall). A requested destination or ResetPath is handed to the
// crowd; the body's x and z are copied into the agent (a transform the game moved since the
// last step warps the agent there instead); the crowd updates once; then the agent's path
// state is written back and its body's horizontal velocity set to the agent's, keeping the
// body's own vertical velocity. An agent without a dynamic body moves its transform instead.
// An agent off the mesh (or before any mesh is built) has no path and leaves its body alone.
//
// NavMeshSurface::BuildNavMesh lands in BuildFrom: the walkable geometry is every active,
// enabled, solid MeshCollider in the surface's hierarchy, in world space. Agents keep their
// crowd handles across a rebuild, and those that were following a path ask for it again.
#include <memory>

#include "platform/components/nav_components.h"
#include "platform/core/systems.h"
#include "platform/nav/crowd.h"
#include "platform/nav/nav_mesh.h"

namespace engine {

class SceneNavigation final : public NavigationSystem, public NavMeshBuilder {
 public:
  // Takes in every agent the scene already holds (inactive ones included).
  explicit SceneNavigation(Scene& scene);
  ~SceneNavigation() override;
  SceneNavigation(const SceneNavigation&) = delete;
  SceneNavigation& operator=(const SceneNavigation&) = delete;

  void OnComponentAttached(Component& component) override;
  void OnComponentDetached(Component& component) override;
  void SteerAgents(Scene& scene) override;
  bool BuildFrom(NavMeshSurface& surface) override;

  // For tests and tools that inspect them.
  const nav::NavMesh& navMesh() const;
  const nav::Crowd& crowd() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
