/*
 * Steers agents from a list that pairs a component with its crowd handle and the Rigidbody beside
 * it, if there is one. Attach and detach calls only edit that list and raise flags; SteerAgents
 * settles the flags first, then feeds the crowd through Prepare, updates it once and copies
 * results out through WriteBack. BuildFrom swaps the mesh under the same crowd. SteerAgents has to
 * run before the physics step, which takes up the velocities written here and overwrites the
 * position Teleported compares with.
 */
#include "platform/scene_bridge/scene_navigation.h"

#include <algorithm>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <string>
#include <vector>

#include "platform/components/physics_components.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"
#include "platform/scene_bridge/scene_physics.h"

namespace engine {
namespace {

constexpr float kFixedStep = 0.02f;

// An entry outlives its component until Purge, because its handle is still needed to take the
// agent out of the crowd.
struct AgentEntry {
  NavMeshAgent* agent = nullptr;  // null once the component has left the scene
  Rigidbody* body = nullptr;      // the Rigidbody on the agent's object, if any
  nav::AgentHandle handle;        // null while the agent is not in the crowd
  nav::AgentParams params;        // as the crowd was last given them
  bool refused = false;           // the crowd refused these params; tried again once they change
  Vector3 placed{0.f};            // where this system last put a body-less agent's transform
};

nav::AgentParams ParamsOf(const NavMeshAgent& agent) {
  nav::AgentParams params;
  params.radius = agent.radius;
  params.height = agent.height;
  params.maxSpeed = agent.speed;
  params.maxAcceleration = agent.acceleration;
  return params;
}

bool SameParams(const nav::AgentParams& a, const nav::AgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxSpeed == b.maxSpeed &&
         a.maxAcceleration == b.maxAcceleration && a.avoidOtherAgents == b.avoidOtherAgents;
}

// A mesh's triangles are only taken when every index is in range: one bad mesh must not
// spoil the whole surface.
bool UsableTriangles(const MeshData& mesh) {
  // With 4 positions, indices 0 to 3 pass and a 4 rejects the mesh; 7 indices leave an incomplete
  // triangle and are rejected too.
  if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) return false;
  return std::all_of(mesh.indices.begin(), mesh.indices.end(),
                     [&](std::uint32_t i) { return i < mesh.positions.size(); });
}

}  // namespace

struct SceneNavigation::Impl {
  explicit Impl(Scene& s) : scene(s) {}

  void Register(Component& component) {
    if (auto* agent = dynamic_cast<NavMeshAgent*>(&component)) {
      // The crowd is not touched here: the null handle makes Prepare add the agent at the first
      // step that finds it active and enabled.
      AgentEntry entry;
      entry.agent = agent;
      agents.push_back(entry);
      bodiesDue = true;
    } else if (dynamic_cast<Rigidbody*>(&component)) {
      bodiesDue = true;
    }
  }

  void Unregister(Component& component) {
    if (auto* agent = dynamic_cast<NavMeshAgent*>(&component)) {
      for (AgentEntry& entry : agents)
        if (entry.agent == agent) entry.agent = nullptr;
      purgeDue = true;
    } else if (auto* body = dynamic_cast<Rigidbody*>(&component)) {
      for (AgentEntry& entry : agents)
        if (entry.body == body) entry.body = nullptr;
      bodiesDue = true;
    }
  }

  void Purge() {
    // Crowd removal comes before the erase, since the handle is lost with its entry.
    purgeDue = false;
    for (AgentEntry& entry : agents)
      if (!entry.agent && !entry.handle.IsNull()) crowd.Remove(entry.handle);
    std::erase_if(agents, [](const AgentEntry& entry) { return entry.agent == nullptr; });
  }

  // Needs a live component and a non-null handle; clearing the handle makes Prepare add the agent
  // afresh at its transform when it comes back.
  void Leave(AgentEntry& entry) {
    crowd.Remove(entry.handle);
    entry.handle = {};
    entry.agent->agentHandle.value = 0;
    entry.agent->isOnNavMesh = false;
  }

  // Whether the agent's object was put somewhere else since the last step, by the game.
  bool Teleported(const AgentEntry& entry, const ScenePhysics* physics) const {
    // Physics compares with the position it last read or wrote, so movement by the simulation does
    // not count as a teleport.
    if (entry.body && physics) return physics->MovedByGame(*entry.body);
    return entry.agent->transform().position() != entry.placed;
  }

  // Into the crowd, or up to date with its component; false when it cannot take part.
  bool Prepare(AgentEntry& entry, const ScenePhysics* physics) {
    NavMeshAgent& agent = *entry.agent;
    const Vector3 position = agent.transform().position();
    const nav::AgentParams params = ParamsOf(agent);
    if (entry.handle.IsNull()) {
      // Giving up early on unchanged parameters keeps the same error from being logged at every
      // step.
      if (entry.refused && SameParams(params, entry.params)) return false;
      entry.params = params;
      std::string error;
      entry.handle = crowd.Add(position, params, &error);
      entry.refused = entry.handle.IsNull();
      if (entry.refused) {
        Log::Error("NavMeshAgent on '" + agent.gameObject().name + "': " + error);
        return false;
      }
      agent.agentHandle.value = entry.handle.id;
      entry.placed = position;
    } else {
      if (!SameParams(params, entry.params)) {
        // Stored even if the crowd then refuses them, so the same bad values are reported once and
        // not sent again.
        entry.params = params;
        if (!crowd.SetParams(entry.handle, params))
          Log::Error("NavMeshAgent on '" + agent.gameObject().name +
                     "': radius, speed and acceleration must be >= 0 and height > 0; "
                     "the previous values stay");
      }
      if (Teleported(entry, physics)) {
        crowd.Warp(entry.handle, position);
        entry.placed = position;
      }
    }
    // The reset goes first: with both flags set in one step, the new destination survives it.
    if (agent.resetRequested) {
      agent.resetRequested = false;
      crowd.ResetDestination(entry.handle);
    }
    if (agent.destinationRequested) {
      agent.destinationRequested = false;
      crowd.SetDestination(entry.handle, agent.destination());
    }
    crowd.SyncPosition(entry.handle, position);
    return true;
  }

  void WriteBack(AgentEntry& entry) {
    NavMeshAgent& agent = *entry.agent;
    const nav::AgentHandle h = entry.handle;
    agent.steeringTarget = crowd.SteeringTarget(h);
    agent.velocity = crowd.Velocity(h);
    agent.pathPending = crowd.PathPending(h);
    agent.hasPath = crowd.HasPath(h);
    agent.remainingDistance = crowd.RemainingDistance(h);
    agent.isOnNavMesh = crowd.IsOnMesh(h);
    if (!agent.isOnNavMesh) return;  // nothing to steer by: the body stays as it is
    // A body falling at (0, -3, 0) whose agent moves at (2, 0, 1) ends up with (2, -3, 1).
    if (entry.body && !entry.body->isKinematic) {
      entry.body->velocity.x = agent.velocity.x;
      entry.body->velocity.z = agent.velocity.z;
    } else {
      agent.transform().SetPosition(crowd.Position(h));
      // Read back because a transform under a parent can round; keeping the requested value could
      // look like a teleport at the next step.
      entry.placed = agent.transform().position();
    }
  }

  Scene& scene;
  nav::NavMesh mesh;
  nav::Crowd crowd;
  std::vector<AgentEntry> agents;  // creation order
  bool purgeDue = false;
  bool bodiesDue = false;
};

namespace {
// Goes through the same call as later attachments, an object before its children, which sets the
// order of the agents list.
void RegisterTree(SceneNavigation& system, const GameObject& object) {
  for (const auto& component : object.components()) system.OnComponentAttached(*component);
  for (Transform* child : object.transform().children()) RegisterTree(system, child->gameObject());
}
}  // namespace

SceneNavigation::SceneNavigation(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {
  for (GameObject* root : scene.rootObjects()) RegisterTree(*this, *root);
}

SceneNavigation::~SceneNavigation() = default;

void SceneNavigation::OnComponentAttached(Component& component) {
  impl_->Register(component);
}

void SceneNavigation::OnComponentDetached(Component& component) {
  impl_->Unregister(component);
}

void SceneNavigation::SteerAgents(Scene& scene) {
  Impl& impl = *impl_;
  // Purging comes first: the loops below dereference entry.agent, which is null in entries whose
  // component has gone.
  if (impl.purgeDue) impl.Purge();
  if (impl.bodiesDue) {
    for (AgentEntry& entry : impl.agents) entry.body = entry.agent->GetComponent<Rigidbody>();
    impl.bodiesDue = false;
  }
  // Null when the scene has another kind of physics or none; Teleported then compares with placed
  // instead.
  const auto* physics = dynamic_cast<const ScenePhysics*>(scene.physics());
  bool anyAgent = false;
  for (AgentEntry& entry : impl.agents) {
    if (!entry.agent->isActiveAndEnabled()) {
      if (!entry.handle.IsNull()) impl.Leave(entry);
      // Switching an agent off and on gives refused parameters another try, even unchanged ones.
      entry.refused = false;
      continue;
    }
    // Prepare stands on the left of || so that it runs for this agent even after an earlier one
    // has set anyAgent.
    anyAgent = impl.Prepare(entry, physics) || anyAgent;
  }
  if (!anyAgent) return;
  impl.crowd.Update(kFixedStep);
  for (AgentEntry& entry : impl.agents)
    if (!entry.handle.IsNull()) impl.WriteBack(entry);
}

bool SceneNavigation::BuildFrom(NavMeshSurface& surface) {
  Impl& impl = *impl_;
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  for (const MeshCollider* collider :
       surface.gameObject().GetComponentsInChildren<MeshCollider>()) {
    if (!collider->enabled() || collider->isTrigger || !collider->sharedMesh) continue;
    const MeshData& mesh = *collider->sharedMesh;
    if (!UsableTriangles(mesh)) {
      Log::Error("NavMeshSurface: the mesh '" + mesh.name + "' of '" + collider->gameObject().name +
                 "' has no usable triangles; left out");
      continue;
    }
    const glm::mat4 toWorld = collider->transform().localToWorldMatrix();
    // Indices are local to their mesh: after a first mesh of 4 vertices, index 2 of the second
    // becomes 6.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const Vector3& p : mesh.positions)
      vertices.push_back(Vector3(toWorld * glm::vec4(p, 1.f)));
    // A mirrored object turns its triangles over; turn them back so floors still face up.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.f;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      indices.push_back(base + mesh.indices[i]);
      indices.push_back(base + mesh.indices[mirrored ? i + 2 : i + 1]);
      indices.push_back(base + mesh.indices[mirrored ? i + 1 : i + 2]);
    }
  }
  std::string error;
  const bool built = impl.mesh.Build(vertices, indices, {}, &error);
  if (!built) Log::Error("NavMeshSurface on '" + surface.gameObject().name + "': " + error);
  impl.crowd.SetNavMesh(impl.mesh);
  // The crowd dropped every path with the old mesh; those that were followed are asked again.
  for (AgentEntry& entry : impl.agents) {
    // The agent can be null here, as a rebuild may come between a detach and the next Purge. The
    // path flags still hold what the last WriteBack stored.
    if (entry.agent && !entry.handle.IsNull() && (entry.agent->hasPath || entry.agent->pathPending))
      entry.agent->destinationRequested = true;
  }
  return built;
}

const nav::NavMesh& SceneNavigation::navMesh() const {
  return impl_->mesh;
}

const nav::Crowd& SceneNavigation::crowd() const {
  return impl_->crowd;
}

}  // namespace engine
