#pragma once
// The floor under a match frame: Bullet and DetourCrowd driven directly, with nothing of ours
// in between, doing the same work as our frame for the same state.
//
// Built from a released match (its bodies, colliders and navigation agents, and the navigation
// mesh of its arena built with Recast using our settings), it then shadows the match: before
// each of our frames, Sync copies the poses, velocities, sizes, active agents and their
// destinations from the scene (not timed), and Steps runs the same number of fixed 0.02 s
// steps our frame ran. Each step does what any game on these libraries must: each agent takes
// its body's position, the crowd updates, each body takes its agent's velocity, Bullet steps
// once, triggers follow their bodies and the contact manifolds are walked for touching pairs.
// So the ratio of our frame to these steps is the price of our engine and the game's logic.
//
// The third-party headers stay in raw_floor.cpp: the benchmark is a measuring tool allowed to
// reach past our engine, but its header is as clean as any other.
#include <memory>

namespace engine {
class Scene;
}

namespace bench {

// Which colliders the floor builds, and how.
enum class ColliderSet {
  kEveryPair,  // every collider meets every other, every mesh as triangles: the set before
               // collider layers and convex tops
  kAsBuilt,    // the scene's own: its layers keep apart what it keeps apart, convex meshes
               // as convex hulls
};

class RawFloor {
 public:
  RawFloor(engine::Scene& scene, ColliderSet set);
  ~RawFloor();
  RawFloor(const RawFloor&) = delete;
  RawFloor& operator=(const RawFloor&) = delete;

  // Takes over the scene's state as it stands now.
  void Sync();
  // `steps` fixed steps.
  void Steps(int steps);

  // Time spent so far inside DetourCrowd's update and inside Bullet's step.
  double crowdSeconds() const;
  double physicsSeconds() const;
  int bodyCount() const;
  int agentCount() const;  // agents in the crowd now

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bench
