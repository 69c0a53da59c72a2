// The diff itself, without Bullet: order, kinds, silent forgetting.
#include "platform/physics/contact_tracker.h"

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::physics::testing {
namespace {

using detail::ContactTracker;
using detail::TouchingPair;
using Kind = ContactEventKind;

// Feeds ContactTracker hand-made lists of touching pairs, each update standing for one step, and
// checks the events that come from comparing a list with what the tracker remembers. Pair gives
// each body handle the same number as its collider, so one id identifies both, and adds a single
// default point. The Update helper reduces events to their keys, while tests that care about
// points or bodies call the tracker directly.
TouchingPair Pair(int a, int b, bool trigger = false) {
  return {a,
          b,
          BodyHandle{static_cast<std::uint32_t>(a)},
          BodyHandle{static_cast<std::uint32_t>(b)},
          trigger,
          {ContactPoint{}}};
}

// The events vector is new on each call, so the result holds this update's changes alone.
std::vector<EventKey> Update(ContactTracker& tracker, std::vector<TouchingPair> touching) {
  std::vector<ContactEvent> events;
  tracker.Update(touching, events);
  return Keys(events);
}

TEST(ContactTrackerTest, ReportsChangesOnlyInPairOrder) {
  ContactTracker tracker;
  EXPECT_EQ(Update(tracker, {Pair(1, 2), Pair(3, 4, true)}),
            (std::vector<EventKey>{{Kind::CollisionEnter, 1, 2}, {Kind::TriggerEnter, 3, 4}}));
  EXPECT_EQ(Update(tracker, {Pair(1, 2), Pair(3, 4, true)}), std::vector<EventKey>{});
  // The exit of 3-4 sits between the enters of 2-5 and 6-7, so enters and exits share one order by
  // pair. The pair is gone from the list by now, so its trigger kind has to be remembered.
  EXPECT_EQ(
      Update(tracker, {Pair(1, 2), Pair(2, 5, true), Pair(6, 7)}),
      (std::vector<EventKey>{
          {Kind::TriggerEnter, 2, 5}, {Kind::TriggerExit, 3, 4}, {Kind::CollisionEnter, 6, 7}}));
  EXPECT_EQ(Update(tracker, {}), (std::vector<EventKey>{{Kind::CollisionExit, 1, 2},
                                                        {Kind::TriggerExit, 2, 5},
                                                        {Kind::CollisionExit, 6, 7}}));
}

TEST(ContactTrackerTest, ForgottenPairsEndSilentlyAndCanBeginAgain) {
  ContactTracker tracker;
  Update(tracker, {Pair(1, 2), Pair(2, 3), Pair(4, 5)});
  // Drops pairs with the id on either side, here 1-2 and 2-3, and leaves 4-5 alone.
  tracker.Forget(2);
  EXPECT_FALSE(tracker.IsTouching(1, 2));
  // Ids may be asked for in either order.
  EXPECT_FALSE(tracker.IsTouching(3, 2));
  EXPECT_TRUE(tracker.IsTouching(5, 4));
  // 1-2 begins anew, 4-5 was never forgotten and stays quiet, and the missing 2-3 gives no exit.
  EXPECT_EQ(Update(tracker, {Pair(1, 2), Pair(4, 5)}),
            (std::vector<EventKey>{{Kind::CollisionEnter, 1, 2}}));
}

TEST(ContactTrackerTest, EnterCarriesPointsAndBodies) {
  ContactTracker tracker;
  std::vector<ContactEvent> events;
  TouchingPair pair = Pair(8, 9);
  // With no reader passed, the pair's own points travel into the event.
  pair.points = {{{1, 2, 3}, {0, 1, 0}, -0.01f}, {{4, 5, 6}, {0, 1, 0}, 0.0f}};
  std::vector<TouchingPair> touching{pair};
  tracker.Update(touching, events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].bodyA.value, 8u);
  EXPECT_EQ(events[0].bodyB.value, 9u);
  ASSERT_EQ(events[0].points.size(), 2u);
  EXPECT_EQ(events[0].points[1].point, glm::vec3(4, 5, 6));
}

TEST(ContactTrackerTest, ReadsPointsOnlyForPairsThatBegin) {
  ContactTracker tracker;
  std::vector<int> read;
  const detail::PointReader reader = [&read](const TouchingPair& pair,
                                             std::vector<ContactPoint>& points) {
    read.push_back(pair.colliderA);
    // The point's x carries the collider id, so a point can be traced back to the pair it was read
    // for.
    points.push_back({{static_cast<float>(pair.colliderA), 0, 0}, {0, 1, 0}, 0.0f});
  };
  std::vector<ContactEvent> events;
  std::vector<TouchingPair> first{Pair(1, 2), Pair(3, 4)};
  tracker.Update(first, events, reader);
  EXPECT_EQ(read, (std::vector<int>{1, 3}));
  ASSERT_EQ(events.size(), 2u);
  // Each pair arrives with one default point, so a size of 1 also shows that the reader's point
  // replaces it and is not added to it.
  ASSERT_EQ(events[1].points.size(), 1u) << "the reader's points, not the pair's own";
  EXPECT_EQ(events[1].points[0].point, glm::vec3(3, 0, 0));

  read.clear();
  // Emptied so that the checks below see the second update alone.
  events.clear();
  std::vector<TouchingPair> second{Pair(1, 2), Pair(3, 4), Pair(5, 6)};
  tracker.Update(second, events, reader);
  EXPECT_EQ(read, (std::vector<int>{5})) << "pairs still touching are not read again";
  EXPECT_EQ(Keys(events), (std::vector<EventKey>{{Kind::CollisionEnter, 5, 6}}));
}

}  // namespace
}  // namespace engine::physics::testing
