/*
 * Keeps a table of agent records by handle id beside a Detour crowd that plans paths and steers.
 * The records outlive any one mesh: SetNavMesh saves the positions, discards the old Detour crowd,
 * builds another and puts the agents back through Place, which Add and Warp also use.
 * SetDestination and Warp ask for paths through RequestMove, and Update does the planning and
 * moving. Queries look up the record, then the Detour agent behind it, and fall back to stored or
 * neutral values. A moved-from crowd has a null impl_, so that is tested before use.
 */
#include "platform/nav/crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_impl.h"

namespace engine::nav {
namespace {

// Below this a new destination counts as the one already followed (see SetDestination).
constexpr float kSameDestination = 1e-3f;
constexpr int kMaxAgentsLimit = 65535;

glm::vec3 ToVec(const float* p) {
  return {p[0], p[1], p[2]};
}

// Returns an empty string for usable params, otherwise the reason. The finite test is needed on
// its own because NaN compares false with everything and would pass the range test below.
std::string CheckParams(const AgentParams& p) {
  if (!Finite(p.radius) || !Finite(p.height) || !Finite(p.maxSpeed) || !Finite(p.maxAcceleration)) {
    return "agent params contain a non-finite value";
  }
  if (p.radius < 0.0f || p.height <= 0.0f || p.maxSpeed < 0.0f || p.maxAcceleration < 0.0f) {
    return "agent params out of range (radius, speed and acceleration >= 0, height > 0)";
  }
  return {};
}

dtCrowdAgentParams ToDetour(const AgentParams& p) {
  dtCrowdAgentParams d;
  // Gives the fields not set below a defined value of zero.
  std::memset(&d, 0, sizeof(d));
  d.radius = p.radius;
  d.height = p.height;
  d.maxAcceleration = p.maxAcceleration;
  d.maxSpeed = p.maxSpeed;
  // Ranges scale with the agent as in Detour's own sample; both must stay > 0.
  const float reach = std::max(p.radius, 0.1f);
  // Radius 0.5 gives ranges of 6 and 15; radius 0 falls back to a reach of 0.1 and gives 1.2 and
  // 3.
  d.collisionQueryRange = reach * 12.0f;
  d.pathOptimizationRange = reach * 30.0f;
  d.separationWeight = 0.0f;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (p.avoidOtherAgents) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  d.obstacleAvoidanceType = 0;
  d.queryFilterType = 0;
  d.userData = nullptr;
  return d;
}

// True from the moment a move request is accepted until its path is found or fails; RequestMove,
// PathPending and SteeringTarget share this test.
bool Pending(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Memory from dtAllocCrowd has to go back through dtFreeCrowd, not delete.
struct CrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// Holds what is needed to create the Detour agent again after a mesh change. The index is valid
// only for the current Detour crowd, and stays -1 as well when addAgent finds no free slot.
struct AgentRecord {
  AgentParams params;
  int index = -1;                        // Detour slot; -1 while the crowd has no mesh
  glm::vec3 position{0.0f};              // last known position while index is -1
  std::optional<glm::vec3> destination;  // as snapped onto the mesh
};

}  // namespace

struct Crowd::Impl {
  std::vector<float> straightPathScratch;  // corners of RemainingDistance
  CrowdSettings settings;
  std::shared_ptr<dtNavMesh> mesh;  // keeps the mesh alive for as long as the crowd steers on it
  // Declared after mesh so that it is destroyed first, while the mesh it points to still exists.
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  std::map<std::uint32_t, AgentRecord> agents;  // ordered by handle: re-adds are deterministic
  // Starts at 1 because id 0 is the null handle.
  std::uint32_t nextId = 1;

  AgentRecord* Find(AgentHandle handle) {
    auto it = agents.find(handle.id);
    return it == agents.end() ? nullptr : &it->second;
  }
  const AgentRecord* Find(AgentHandle handle) const {
    auto it = agents.find(handle.id);
    return it == agents.end() ? nullptr : &it->second;
  }

  // Null without a mesh or a slot. An agent standing off the mesh is still returned, so callers
  // that need a path or velocity use OnMeshAgent instead.
  const dtCrowdAgent* DetourAgent(const AgentRecord& record) const {
    return crowd && record.index >= 0 ? crowd->getAgent(record.index) : nullptr;
  }
  // The Detour agent, only when it stands on the mesh.
  const dtCrowdAgent* OnMeshAgent(const AgentRecord& record) const {
    const dtCrowdAgent* agent = DetourAgent(record);
    return agent != nullptr && agent->active && agent->state != DT_CROWDAGENT_STATE_INVALID
               ? agent
               : nullptr;
  }

  // Nearest polygon within the search extents; ref 0 when none (or no mesh).
  dtPolyRef Snap(glm::vec3 p, float* nearest) const {
    return crowd ? NearestPolygonWithin(*crowd->getNavMeshQuery(), *crowd->getFilter(0), p,
                                        settings.searchExtents, nearest)
                 : 0;
  }

  // Puts the record's agent into the Detour crowd at `position` (snapped when near the mesh).
  void Place(AgentRecord& record, glm::vec3 position) {
    // Stored first, so the record keeps a position to report and to retry from even if no Detour
    // agent can be made. The caller must already have released any old slot, since the index is
    // overwritten here.
    record.position = position;
    record.index = -1;
    if (!crowd) return;
    float start[3] = {position.x, position.y, position.z};
    const dtPolyRef ref = Snap(position, start);
    const dtCrowdAgentParams params = ToDetour(record.params);
    record.index = crowd->addAgent(start, &params);
    if (ref == 0 && record.index >= 0) {
      // addAgent would still pull it onto any polygon whose bounds reach its box; an agent
      // this far from the floor stays where it is, off the mesh, as Detour does for ref 0.
      dtCrowdAgent* agent = crowd->getEditableAgent(record.index);
      agent->corridor.reset(0, start);
      agent->boundary.reset();
      dtVcopy(agent->npos, start);
      dtVset(agent->vel, 0, 0, 0);
      // OnMeshAgent tests for this state, which is how such an agent comes to report zero velocity
      // and no path and to refuse destinations.
      agent->state = DT_CROWDAGENT_STATE_INVALID;
    }
  }

  // Nothing in the record changes until Detour accepts the request, so a refused destination
  // leaves the previous one in force.
  bool RequestMove(AgentRecord& record, glm::vec3 destination) {
    if (OnMeshAgent(record) == nullptr || !Finite(destination)) return false;
    float target[3];
    const dtPolyRef ref = Snap(destination, target);
    if (ref == 0) return false;
    const glm::vec3 snapped = ToVec(target);
    const dtCrowdAgent* agent = crowd->getAgent(record.index);
    // An agent whose last request failed is in neither state, so asking for the same destination
    // again plans again instead of returning early.
    const bool following =
        agent->targetState == DT_CROWDAGENT_TARGET_VALID || Pending(agent->targetState);
    // Compares with the last accepted destination, not the last one asked for, so slow drift is
    // not lost: with steps of 0.6 mm the first is ignored, and the second, 1.2 mm away, plans
    // again.
    if (following && record.destination &&
        glm::distance(*record.destination, snapped) <= kSameDestination) {
      return true;
    }
    if (!crowd->requestMoveTarget(record.index, ref, target)) return false;
    record.destination = snapped;
    return true;
  }
};

Crowd::Crowd(const CrowdSettings& settings) : impl_(std::make_unique<Impl>()) {
  CrowdSettings& s = impl_->settings;
  s = settings;
  // Bad settings are repaired rather than reported: maxAgents 0 becomes 1, and 100000 becomes
  // 65535.
  s.maxAgents = std::clamp(s.maxAgents, 1, kMaxAgentsLimit);
  if (!Finite(s.maxAgentRadius) || s.maxAgentRadius <= 0.0f) {
    s.maxAgentRadius = CrowdSettings{}.maxAgentRadius;
  }
  if (!Finite(s.searchExtents)) s.searchExtents = CrowdSettings{}.searchExtents;
  // These are half extents, so a negative sign carries no meaning and is dropped.
  s.searchExtents = glm::abs(s.searchExtents);
}

Crowd::~Crowd() = default;
Crowd::Crowd(Crowd&&) noexcept = default;
Crowd& Crowd::operator=(Crowd&&) noexcept = default;

void Crowd::SetNavMesh(const NavMesh& navMesh) {
  if (!impl_) return;
  Impl& impl = *impl_;
  for (auto& [id, record] : impl.agents) {
    // Positions must be copied out before the reset below frees the Detour agents. Agents without
    // one already have their position in the record.
    if (const dtCrowdAgent* agent = impl.DetourAgent(record)) record.position = ToVec(agent->npos);
    record.index = -1;
    record.destination.reset();
  }
  // The old crowd goes before the mesh pointer is replaced, because it refers to that mesh and
  // this may be the last owner.
  impl.crowd.reset();
  impl.mesh = navMesh.Valid() ? navMesh.impl_->mesh : nullptr;
  if (impl.mesh) {
    impl.crowd.reset(dtAllocCrowd());
    // A failed allocation or init ends in the same state as an invalid mesh: no crowd,
    // HasNavMesh() false, and agents waiting in their records.
    if (!impl.crowd ||
        !impl.crowd->init(impl.settings.maxAgents, impl.settings.maxAgentRadius, impl.mesh.get())) {
      impl.crowd.reset();
      impl.mesh.reset();
    }
  }
  // Runs without a crowd too, where Place only stores the position.
  for (auto& [id, record] : impl.agents) impl.Place(record, record.position);
}

bool Crowd::HasNavMesh() const {
  return impl_ && impl_->crowd != nullptr;
}

// The checks all come before the id is taken and the record is made, so a refused call leaves the
// crowd unchanged. Once they pass a valid handle is returned, even if Place could not put the
// agent on the mesh.
AgentHandle Crowd::Add(glm::vec3 position, const AgentParams& params, std::string* error) {
  auto fail = [error](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return AgentHandle{};
  };
  if (!impl_) return fail("crowd was moved from");
  Impl& impl = *impl_;
  if (static_cast<int>(impl.agents.size()) >= impl.settings.maxAgents) {
    return fail("crowd is full (" + std::to_string(impl.settings.maxAgents) + " agents)");
  }
  if (!Finite(position)) return fail("agent position is not finite");
  if (std::string bad = CheckParams(params); !bad.empty()) return fail(bad);

  const AgentHandle handle{impl.nextId++};
  // Unsigned overflow past 4294967295 gives 0, the null handle, so the counter steps over it.
  if (impl.nextId == 0) impl.nextId = 1;
  AgentRecord& record = impl.agents[handle.id];
  record.params = params;
  impl.Place(record, position);
  if (error != nullptr) error->clear();
  return handle;
}

bool Crowd::Remove(AgentHandle agent) {
  if (!impl_) return false;
  auto it = impl_->agents.find(agent.id);
  if (it == impl_->agents.end()) return false;
  // The slot is released before the erase because its index is stored in the record.
  if (impl_->crowd && it->second.index >= 0) impl_->crowd->removeAgent(it->second.index);
  impl_->agents.erase(it);
  return true;
}

bool Crowd::Contains(AgentHandle agent) const {
  return impl_ && impl_->Find(agent) != nullptr;
}

int Crowd::AgentCount() const {
  return impl_ ? static_cast<int>(impl_->agents.size()) : 0;
}

bool Crowd::SetParams(AgentHandle agent, const AgentParams& params) {
  AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  if (record == nullptr || !CheckParams(params).empty()) return false;
  // Without a Detour agent this is all that happens; Place reads the stored params when it creates
  // one.
  record->params = params;
  if (impl_->DetourAgent(*record) != nullptr) {
    const dtCrowdAgentParams detourParams = ToDetour(params);
    impl_->crowd->updateAgentParameters(record->index, &detourParams);
  }
  return true;
}

std::optional<AgentParams> Crowd::Params(AgentHandle agent) const {
  const AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  if (record == nullptr) return std::nullopt;
  return record->params;
}

bool Crowd::SetSpeed(AgentHandle agent, float maxSpeed) {
  const std::optional<AgentParams> current = Params(agent);
  if (!current) return false;
  AgentParams params = *current;
  params.maxSpeed = maxSpeed;
  // Goes through SetParams so that a negative or non-finite speed is refused and the old one
  // stays.
  return SetParams(agent, params);
}

bool Crowd::SetDestination(AgentHandle agent, glm::vec3 destination) {
  AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  return record != nullptr && impl_->RequestMove(*record, destination);
}

bool Crowd::ResetDestination(AgentHandle agent) {
  AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  if (record == nullptr) return false;
  // Stops the steering when there is a Detour agent; the stored destination is cleared either way.
  if (impl_->DetourAgent(*record) != nullptr) impl_->crowd->resetMoveTarget(record->index);
  record->destination.reset();
  return true;
}

bool Crowd::Warp(AgentHandle agent, glm::vec3 position) {
  AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  if (record == nullptr || !Finite(position)) return false;
  const std::optional<glm::vec3> destination = record->destination;
  // Frees the slot before Place takes one: with maxAgents live agents, addAgent would otherwise
  // find none free.
  if (impl_->DetourAgent(*record) != nullptr) impl_->crowd->removeAgent(record->index);
  impl_->Place(*record, position);
  // Cleared before asking again, so an agent that lands off the mesh, or whose request is refused,
  // ends with no destination instead of one it is not following.
  record->destination.reset();
  if (destination) impl_->RequestMove(*record, *destination);
  return IsOnMesh(agent);
}

void Crowd::SyncPosition(AgentHandle agent, glm::vec3 bodyPosition) {
  AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  if (record == nullptr || !Finite(bodyPosition)) return;
  if (impl_->DetourAgent(*record) == nullptr) {
    record->position = bodyPosition;
    return;
  }
  dtCrowdAgent* detourAgent = impl_->crowd->getEditableAgent(record->index);
  // Writes the agent's position in place and leaves its corridor alone, so RemainingDistance still
  // measures from the corridor's own position until Update moves it.
  detourAgent->npos[0] = bodyPosition.x;
  detourAgent->npos[2] = bodyPosition.z;
  // Off the mesh there is no floor height to keep: follow the body entirely.
  if (detourAgent->state == DT_CROWDAGENT_STATE_INVALID) detourAgent->npos[1] = bodyPosition.y;
}

void Crowd::Update(float dt) {
  // NaN fails the finite test; it would slip past dt <= 0 because that comparison is false for it.
  if (!impl_ || !impl_->crowd || !Finite(dt) || dt <= 0.0f) return;
  impl_->crowd->update(dt, nullptr);
}

glm::vec3 Crowd::Velocity(AgentHandle agent) const {
  const AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  const dtCrowdAgent* detourAgent = record ? impl_->OnMeshAgent(*record) : nullptr;
  return detourAgent ? ToVec(detourAgent->vel) : glm::vec3(0.0f);
}

glm::vec3 Crowd::Position(AgentHandle agent) const {
  const AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  if (record == nullptr) return glm::vec3(0.0f);
  // Uses DetourAgent, not OnMeshAgent, so an agent off the mesh still reports where it was put or
  // last synced.
  const dtCrowdAgent* detourAgent = impl_->DetourAgent(*record);
  return detourAgent ? ToVec(detourAgent->npos) : record->position;
}

glm::vec3 Crowd::SteeringTarget(AgentHandle agent) const {
  const AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  const dtCrowdAgent* detourAgent = record ? impl_->OnMeshAgent(*record) : nullptr;
  // Corners are only refreshed while a target is followed; after a reset they are stale.
  if (detourAgent != nullptr && detourAgent->ncorners > 0 &&
      (detourAgent->targetState == DT_CROWDAGENT_TARGET_VALID ||
       Pending(detourAgent->targetState))) {
    // cornerVerts holds three floats per corner, nearest first, so its start is the next corner.
    return ToVec(detourAgent->cornerVerts);
  }
  return Position(agent);
}

bool Crowd::PathPending(AgentHandle agent) const {
  const AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  const dtCrowdAgent* detourAgent = record ? impl_->OnMeshAgent(*record) : nullptr;
  return detourAgent != nullptr && Pending(detourAgent->targetState);
}

bool Crowd::HasPath(AgentHandle agent) const {
  const AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  const dtCrowdAgent* detourAgent = record ? impl_->OnMeshAgent(*record) : nullptr;
  // The valid state excludes the pending ones, so this is false while a replacement path is being
  // planned.
  return detourAgent != nullptr && detourAgent->targetState == DT_CROWDAGENT_TARGET_VALID &&
         detourAgent->corridor.getPathCount() > 0;
}

float Crowd::RemainingDistance(AgentHandle agent) const {
  // Must come before the HasPath test: a pending agent has no valid path either and would return
  // 0, which a caller comparing with a stopping distance would take for arrival.
  if (PathPending(agent)) return std::numeric_limits<float>::infinity();
  if (!HasPath(agent)) return 0.0f;
  // HasPath has just shown that the record and its on-mesh agent exist, so neither pointer needs a
  // test.
  const dtCrowdAgent* detourAgent = impl_->OnMeshAgent(*impl_->Find(agent));
  const dtPathCorridor& corridor = detourAgent->corridor;
  const int polygons = corridor.getPathCount();
  // A straight path through n polygons has at most one corner per portal plus its two ends.
  const int maxPoints = polygons + 2;
  // Asked for every agent at every step: the buffer is kept, not made anew each time.
  std::vector<float>& points = impl_->straightPathScratch;
  // Three floats per point: 5 polygons allow 7 points, or 21 floats. The buffer only grows and
  // serves the whole crowd, so its contents hold only until the next call.
  if (points.size() < static_cast<std::size_t>(maxPoints) * 3)
    points.resize(static_cast<std::size_t>(maxPoints) * 3);
  int count = 0;
  const dtStatus status = impl_->crowd->getNavMeshQuery()->findStraightPath(
      corridor.getPos(), corridor.getTarget(), corridor.getPath(), polygons, points.data(), nullptr,
      nullptr, &count, maxPoints);
  // Without corners the straight line between the corridor's ends stands in for the path length.
  if (dtStatusFailed(status) || count < 1) {
    return glm::distance(ToVec(corridor.getPos()), ToVec(corridor.getTarget()));
  }
  float length = 0.0f;
  // Adds up the segments between neighbouring points: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. A
  // single point gives 0.
  for (int i = 1; i < count; ++i) {
    length += glm::distance(ToVec(&points[static_cast<std::size_t>(i - 1) * 3]),
                            ToVec(&points[static_cast<std::size_t>(i) * 3]));
  }
  return length;
}

std::optional<glm::vec3> Crowd::Destination(AgentHandle agent) const {
  const AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  return record ? record->destination : std::nullopt;
}

bool Crowd::IsOnMesh(AgentHandle agent) const {
  const AgentRecord* record = impl_ ? impl_->Find(agent) : nullptr;
  return record != nullptr && impl_->OnMeshAgent(*record) != nullptr;
}

}  // namespace engine::nav
