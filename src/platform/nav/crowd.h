#pragma once
// Navigation agents steered by a DetourCrowd over a NavMesh, addressed by stable handles.
//
// Keeping a body and its agent in sync: physics owns the position, the crowd owns the
// intent. Each fixed step, for every enabled agent, the caller first copies the body's
// position into the agent with SyncPosition (only x and z are taken: the agent keeps its height
// on the mesh, so a body riding above the floor does not lift it off), then calls Update(0.02)
// once for the whole crowd, then sets each body's horizontal velocity to Velocity(handle)
// (keeping the body's own vertical velocity) and wakes the body, and only then steps physics.
// So the agent moves the body through its velocity only, and the body moves the agent through
// SyncPosition: pushes, bumps and walls that physics applies are taken over by the agent at
// the next step, and the agent never teleports the body. A teleport of the body (respawn,
// placement) is told to the agent with Warp; SyncPosition would only slide the agent along the
// mesh towards the new place. While an agent is disabled the caller simply removes it and the
// body is free; enabling adds it again at the body's position.
//
// Nothing here crashes on bad input: unknown handles, agents off the mesh and a crowd without
// a mesh answer every query with a neutral value (zero velocity, no path, no destination).
// Same calls in the same order give bit-identical positions and velocities.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine::nav {

class NavMesh;

// Names one agent of one crowd. Never reused by that crowd, even after Remove, and kept
// across SetNavMesh. The default value (id 0) names no agent.
struct AgentHandle {
  std::uint32_t id = 0;

  bool IsNull() const { return id == 0; }
  friend bool operator==(AgentHandle, AgentHandle) = default;
};

// Shape and motion limits of one agent, in metres and seconds. The defaults suit a cat on its
// ring: high acceleration so it turns onto its path at once.
struct AgentParams {
  float radius = 0.5f;            // >= 0; neighbours keep this far apart
  float height = 2.0f;            // > 0
  float maxSpeed = 3.5f;          // >= 0, metres per second
  float maxAcceleration = 40.0f;  // >= 0, metres per second squared
  // Steer around nearby agents (Detour's obstacle avoidance). Off for an agent that should
  // drive straight at others, such as a chaser meant to bump its target.
  bool avoidOtherAgents = true;
};

struct CrowdSettings {
  int maxAgents = 256;          // live agents at most; Add refuses more
  float maxAgentRadius = 0.5f;  // sizes Detour's neighbour grid; larger agents still work
  // Half extents of the box searched around a position for the nearest point of the mesh when
  // an agent is added or warped and when a destination is set.
  glm::vec3 searchExtents{1.0f, 2.0f, 1.0f};
};

class Crowd {
 public:
  explicit Crowd(const CrowdSettings& settings = {});
  ~Crowd();
  Crowd(Crowd&&) noexcept;
  Crowd& operator=(Crowd&&) noexcept;
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  // --- mesh -------------------------------------------------------------------------------
  // Steers on `mesh` from now on (the crowd shares the built mesh, so rebuilding or destroying
  // `mesh` afterwards does not affect it until the next call). Every live agent is re-added at
  // its current position with its params, in handle order; handles stay valid; destinations
  // and paths are dropped (the old ones belong to the old arena). An invalid mesh leaves the
  // crowd without a mesh: agents keep their positions and params and wait for a valid one.
  void SetNavMesh(const NavMesh& mesh);
  // True when the last SetNavMesh was given a valid mesh.
  bool HasNavMesh() const;

  // --- agents -----------------------------------------------------------------------------
  // Adds an agent at `position`, snapped to the nearest point of the mesh within the search
  // extents. Off the mesh (or with no mesh yet) the agent still exists: it has no path, zero
  // velocity and IsOnMesh() false until Warp or SetNavMesh places it on a mesh. Returns a null
  // handle and writes the reason to *error (when given) if the crowd is full, the position is
  // not finite or the params are out of range.
  AgentHandle Add(glm::vec3 position, const AgentParams& params = {}, std::string* error = nullptr);
  // Removes the agent; false (and nothing changes) for a null, unknown or removed handle.
  bool Remove(AgentHandle agent);
  // True while the handle names a live agent of this crowd.
  bool Contains(AgentHandle agent) const;
  int AgentCount() const;

  // Replaces the agent's params (they apply from the next Update). False for an unknown
  // handle or out-of-range params, which are then ignored.
  bool SetParams(AgentHandle agent, const AgentParams& params);
  // The agent's params; nullopt for an unknown handle.
  std::optional<AgentParams> Params(AgentHandle agent) const;
  // Sets only the max speed (>= 0). False for an unknown handle or a bad speed.
  bool SetSpeed(AgentHandle agent, float maxSpeed);

  // --- movement ---------------------------------------------------------------------------
  // Asks for a path to the point of the mesh nearest `destination`. False when the agent is
  // unknown or off the mesh, or no polygon lies within the search extents of `destination`
  // (the previous destination, if any, is then kept). Otherwise the path is planned during
  // the next Update calls (PathPending until then). Setting the destination already being
  // followed (within 1 mm after snapping) keeps the current path instead of planning again,
  // so calling this every frame with a still target lets the path settle.
  bool SetDestination(AgentHandle agent, glm::vec3 destination);
  // Drops the destination and path; the agent brakes to a stop. False for an unknown handle.
  bool ResetDestination(AgentHandle agent);
  // Teleports the agent to the point of the mesh nearest `position` (velocity zeroed) and
  // plans again to its destination, if it had one. Also how an agent that was off the mesh is
  // placed onto it. Returns IsOnMesh() afterwards; false for an unknown handle.
  bool Warp(AgentHandle agent, glm::vec3 position);
  // Copies the body's x and z into the agent's position before the next Update (see the top
  // of this file). Ignored for an unknown handle or a non-finite position.
  void SyncPosition(AgentHandle agent, glm::vec3 bodyPosition);
  // Advances every agent by dt seconds (one fixed step): plans pending paths, steers, avoids
  // neighbours and integrates positions and velocities. Ignored without a mesh or if dt is
  // not > 0.
  void Update(float dt);

  // --- queries (neutral values for unknown or off-mesh agents) ------------------------------
  // Actual velocity after the last Update; zero when unknown or off the mesh, and exactly
  // zero once the agent has come to rest at the end of its path.
  glm::vec3 Velocity(AgentHandle agent) const;
  // Position on the mesh after the last Update (or the last SyncPosition/Warp); for an agent
  // off the mesh, the last position it was given; zero for an unknown handle.
  glm::vec3 Position(AgentHandle agent) const;
  // The next corner the agent steers to; its own Position when it has no corner to go to.
  glm::vec3 SteeringTarget(AgentHandle agent) const;
  // True while a requested path is still being planned.
  bool PathPending(AgentHandle agent) const;
  // True when a planned path is being followed (it stays true after arrival: the crowd never
  // declares arrival; test RemainingDistance against a stopping distance).
  bool HasPath(AgentHandle agent) const;
  // Exact length of the path still ahead, along the corridor from where the agent stood after
  // the last Update to the end of its path (the destination, or the nearest reachable point for a
  // partial path). Infinity while PathPending (not yet known); 0 without a path.
  float RemainingDistance(AgentHandle agent) const;
  // The destination as snapped onto the mesh by SetDestination; nullopt when none is set.
  std::optional<glm::vec3> Destination(AgentHandle agent) const;
  // True when the agent stands on a polygon of the current mesh.
  bool IsOnMesh(AgentHandle agent) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav
