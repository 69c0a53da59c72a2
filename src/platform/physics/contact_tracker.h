#pragma once
// Turns the touching pairs seen after each step into enter and exit events by comparing them
// with the pairs of the step before (see the event model in physics_world.h). No Bullet here.
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "platform/physics/physics_world.h"

namespace engine::physics::detail {

struct TouchingPair {
  int colliderA = 0;  // colliderA < colliderB
  int colliderB = 0;
  BodyHandle bodyA;
  BodyHandle bodyB;
  bool trigger = false;
  std::vector<ContactPoint> points;  // what an Enter takes, unless Update is given a reader
  std::size_t source = 0;            // the caller's own mark, for its reader
};

// Fills in the points of a pair that began.
using PointReader =
    std::function<void(const TouchingPair& pair, std::vector<ContactPoint>& points)>;

class ContactTracker {
 public:
  // `touching` must be sorted by (colliderA, colliderB) without duplicates. Appends to
  // `events`, in that same order, an Enter for every new pair (with the points `readPoints`
  // gives, or without it the pair's own) and an Exit for every pair that is gone, then
  // remembers `touching` for the next call.
  void Update(std::span<TouchingPair> touching, std::vector<ContactEvent>& events,
              const PointReader& readPoints = {});
  // Drops every remembered pair of the collider without an event.
  void Forget(int colliderId);
  // Drops, without an event, every remembered pair for which `drop(colliderA, colliderB)`.
  template <class Predicate>
  void ForgetIf(Predicate drop) {
    std::erase_if(touching_, [&drop](const Pair& pair) { return drop(pair.colliderA, pair.colliderB); });
  }
  bool IsTouching(int colliderA, int colliderB) const;

 private:
  struct Pair {
    int colliderA;
    int colliderB;
    BodyHandle bodyA;
    BodyHandle bodyB;
    bool trigger;
  };
  std::vector<Pair> touching_;  // sorted by (colliderA, colliderB)
  std::vector<Pair> next_;      // kept between calls so a steady step allocates nothing
};

}  // namespace engine::physics::detail
