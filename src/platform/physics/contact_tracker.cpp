/*
 * Walks two sorted lists of pairs side by side, the remembered one and the new one, so a single
 * pass tells which pairs began, ended or stayed. Update replaces the remembered list at its end;
 * Forget and IsTouching work on that list between calls, and the search relies on its order.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <utility>

namespace engine::physics::detail {
namespace {

template <typename A, typename B>
bool KeyLess(const A& a, const B& b) {
  return std::pair(a.colliderA, a.colliderB) < std::pair(b.colliderA, b.colliderB);
}

}  // namespace

void ContactTracker::Update(std::span<TouchingPair> touching, std::vector<ContactEvent>& events,
                            const PointReader& readPoints) {
  std::vector<Pair>& next = next_;
  next.clear();
  auto old = touching_.begin();
  auto now = touching.begin();
  // Remembered (1,2), (1,5) against new (1,5), (3,4) gives an exit for (1,2), nothing for (1,5)
  // and an enter for (3,4).
  while (old != touching_.end() || now != touching.end()) {
    const bool ended = now == touching.end() || (old != touching_.end() && KeyLess(*old, *now));
    if (ended) {
      events.push_back(
          {old->trigger ? ContactEventKind::TriggerExit : ContactEventKind::CollisionExit,
           old->colliderA,
           old->colliderB,
           old->bodyA,
           old->bodyB,
           {}});
      ++old;
      continue;
    }
    const bool began = old == touching_.end() || KeyLess(*now, *old);
    if (began) {
      events.push_back(
          {now->trigger ? ContactEventKind::TriggerEnter : ContactEventKind::CollisionEnter,
           now->colliderA,
           now->colliderB,
           now->bodyA,
           now->bodyB,
           {}});
      if (readPoints)
        readPoints(*now, events.back().points);
      else
        events.back().points = std::move(now->points);
    } else {
      ++old;  // still touching: nothing to report
    }
    // Lasting pairs are saved afresh too, so a later exit carries the newest bodies and trigger
    // flag.
    next.push_back({now->colliderA, now->colliderB, now->bodyA, now->bodyB, now->trigger});
    ++now;
  }
  std::swap(touching_, next_);
}

// A pair still touching at the next Update counts as new and enters again.
void ContactTracker::Forget(int colliderId) {
  std::erase_if(touching_, [colliderId](const Pair& pair) {
    return pair.colliderA == colliderId || pair.colliderB == colliderId;
  });
}

bool ContactTracker::IsTouching(int colliderA, int colliderB) const {
  // Pairs are stored with the smaller id first, so either argument order finds them.
  if (colliderA > colliderB) std::swap(colliderA, colliderB);
  const Pair key{colliderA, colliderB, {}, {}, false};
  return std::binary_search(touching_.begin(), touching_.end(), key,
                            [](const Pair& a, const Pair& b) { return KeyLess(a, b); });
}

}  // namespace engine::physics::detail
