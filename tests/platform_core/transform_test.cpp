/*
 * Pins down the axis and angle conventions, how a world pose is composed through parents, and how
 * writes are stamped. Poses are mostly compared within a small tolerance, while stamps and the
 * combined position and rotation write are compared exactly. The stamp tests rest on one counter
 * per scene: a write to a transform advances it and leaves the new value on that transform, so a
 * stamp noted earlier tells whether anything changed since.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/headless_runner.h"

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Each quarter turn carries one axis onto another, so a flipped sign or a swapped axis lands far
// outside the tolerance.
TEST(WorldConvention, YawTurnsForwardToTheRightAndPitchTipsTheNoseDown) {
  ExpectNear(Euler(0.f, 90.f, 0.f) * kForward, kRight);
  ExpectNear(Euler(90.f, 0.f, 0.f) * kForward, -kUp);
  ExpectNear(Euler(0.f, 0.f, 90.f) * kRight, kUp);
}

// Compares rotated axes and not the angles, since different angle triples can describe the same
// rotation. Two axes are enough to fix a rotation completely.
TEST(WorldConvention, EulerAnglesRoundTrip) {
  for (Vector3 angles : {Vector3(10.f, 20.f, 30.f), Vector3(0.f, 270.f, 0.f),
                         Vector3(45.f, 180.f, 350.f), Vector3(300.f, 5.f, 0.f)}) {
    const Quaternion q = Euler(angles);
    ExpectNear(Euler(EulerAngles(q)) * kForward, q * kForward);
    ExpectNear(Euler(EulerAngles(q)) * kUp, q * kUp);
  }
  // Angles come back in positive form: -90 is reported as 270.
  EXPECT_NEAR(EulerAngles(Euler(0.f, -90.f, 0.f)).y, 270.f, 1e-3f);
}

TEST(TransformTree, WorldPoseFollowsParentsAndReparentingKeepsIt) {
  HeadlessRunner runner;
  Scene& scene = runner.scene();
  GameObject& stage = scene.CreateGameObject("stage");
  stage.transform().SetLocalPosition({10.f, 0.f, 0.f});
  stage.transform().SetLocalRotation(Euler(0.f, 90.f, 0.f));
  stage.transform().SetLocalScale(Vector3(2.f));
  GameObject& cat = scene.CreateGameObject("cat", &stage.transform());
  cat.transform().SetLocalPosition({0.f, 0.f, 1.f});
  // Scale first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the yaw of 90
  // turns it to (2, 0, 0), and the stage's position makes it (12, 0, 0).
  ExpectNear(cat.transform().position(), {12.f, 0.f, 0.f});
  ExpectNear(cat.transform().forward(), kRight);

  GameObject& pocket = scene.CreateGameObject("pocket");
  // With true the world pose is kept, so the doubled scale that came from the stage has to move
  // into the cat's own local scale.
  cat.transform().SetParent(&pocket.transform(), true);
  ExpectNear(cat.transform().position(), {12.f, 0.f, 0.f});
  ExpectNear(cat.transform().lossyScale(), Vector3(2.f));

  cat.transform().SetPosition({1.f, 2.f, 3.f});
  // The pocket was never moved, turned or scaled, so local and world positions agree beneath it.
  ExpectNear(cat.transform().localPosition(), {1.f, 2.f, 3.f});
  EXPECT_EQ(scene.FindPath("/pocket/cat"), &cat);
  EXPECT_EQ(scene.FindPath("/stage/cat"), nullptr);
}

TEST(TransformTree, LookAtFacesTheTarget) {
  HeadlessRunner runner;
  GameObject& cam = runner.scene().CreateGameObject("camera");
  cam.transform().SetPosition({0.f, 10.f, -10.f});
  cam.transform().LookAt({0.f, 0.f, 0.f});
  ExpectNear(cam.transform().forward(), glm::normalize(Vector3(0.f, -1.f, 1.f)));
  // The forward direction alone would also allow a camera rolled upside down.
  EXPECT_GT(cam.transform().up().y, 0.f);
}

// Every way of writing a transform stamps it, so what was worked out from one is looked at
// again (the physics bridge relies on it); reading stamps nothing.
TEST(TransformTree, EveryWriteTakesANewStampAndReadsDoNot) {
  HeadlessRunner runner;
  Scene& scene = runner.scene();
  GameObject& stage = scene.CreateGameObject("stage");
  GameObject& other = scene.CreateGameObject("other");
  Transform& t = scene.CreateGameObject("cat", &stage.transform()).transform();
  // The entries run in this order on one transform. The two reparenting writes go to the other
  // object and back to the stage, and the last entry shows that writing an unchanged value still
  // counts as a write.
  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
      {"SetLocalPosition", [&] { t.SetLocalPosition({1.f, 0.f, 0.f}); }},
      {"SetLocalRotation", [&] { t.SetLocalRotation(Euler(0.f, 10.f, 0.f)); }},
      {"SetLocalScale", [&] { t.SetLocalScale(Vector3(2.f)); }},
      {"SetLocalEulerAngles", [&] { t.SetLocalEulerAngles({0.f, 20.f, 0.f}); }},
      {"SetPosition", [&] { t.SetPosition({3.f, 0.f, 0.f}); }},
      {"SetRotation", [&] { t.SetRotation(Euler(0.f, 30.f, 0.f)); }},
      {"SetEulerAngles", [&] { t.SetEulerAngles({0.f, 40.f, 0.f}); }},
      {"SetPositionAndRotation",
       [&] { t.SetPositionAndRotation({4.f, 0.f, 0.f}, Euler(0.f, 50.f, 0.f)); }},
      {"LookAt", [&] { t.LookAt({0.f, 0.f, 10.f}); }},
      {"Rotate", [&] { t.Rotate({0.f, 5.f, 0.f}); }},
      {"SetParent keeping the world pose", [&] { t.SetParent(&other.transform(), true); }},
      {"SetParent keeping the local pose", [&] { t.SetParent(&stage.transform(), false); }},
      {"the same value again", [&] { t.SetLocalPosition(t.localPosition()); }},
  };
  for (const auto& [name, write] : writes) {
    const std::uint64_t before = scene.changeStamp();
    write();
    EXPECT_GT(t.lastChange(), before) << name;
    // Equality with the scene's counter shows that the transform carries the newest stamp, not
    // just a newer one.
    EXPECT_EQ(t.lastChange(), scene.changeStamp()) << name;
  }
  const std::uint64_t stamp = scene.changeStamp();
  (void)t.position(), (void)t.rotation(), (void)t.lossyScale(), (void)t.localToWorldMatrix();
  (void)t.TransformPoint({1.f, 1.f, 1.f}), (void)t.InverseTransformPoint({1.f, 1.f, 1.f});
  EXPECT_EQ(scene.changeStamp(), stamp);
  // Still zero although the child was moved, detached from the stage and attached to it again.
  EXPECT_EQ(stage.transform().lastChange(), 0u) << "a parent is not written by its child";
}

TEST(TransformTree, PositionAndRotationAtOnceLeaveWhatTheyLeaveOneAfterTheOther) {
  HeadlessRunner runner;
  Scene& scene = runner.scene();
  GameObject& stage = scene.CreateGameObject("stage");
  stage.transform().SetLocalPosition({10.f, 2.f, 0.f});
  stage.transform().SetLocalRotation(Euler(0.f, 90.f, 30.f));
  stage.transform().SetLocalScale({2.f, 1.f, 3.f});
  // Runs once without a parent and once under a rotated, unevenly scaled one, where converting
  // from world to local is not trivial.
  for (Transform* parent : {static_cast<Transform*>(nullptr), &stage.transform()}) {
    Transform& apart = scene.CreateGameObject("apart", parent).transform();
    Transform& together = scene.CreateGameObject("together", parent).transform();
    const Vector3 position{1.f, 2.f, 3.f};
    const Quaternion rotation = Euler(10.f, 20.f, 30.f);
    apart.SetPosition(position);
    apart.SetRotation(rotation);
    together.SetPositionAndRotation(position, rotation);
    // Exact equality on purpose: the combined call must give the same bits as the separate calls,
    // not just a close pose.
    EXPECT_EQ(together.localPosition(), apart.localPosition());
    EXPECT_EQ(together.localRotation(), apart.localRotation());
  }
}

TEST(TransformTree, LatestChangeUpToLooksOnlyAtTheChainBelowTheGivenParent) {
  HeadlessRunner runner;
  Scene& scene = runner.scene();
  Transform& root = scene.CreateGameObject("root").transform();
  Transform& middle = scene.CreateGameObject("middle", &root).transform();
  Transform& leaf = scene.CreateGameObject("leaf", &middle).transform();
  leaf.SetLocalPosition({0.f, 1.f, 0.f});
  // Taken after the leaf's own write, so only the writes that follow can exceed it.
  const std::uint64_t seen = scene.changeStamp();
  root.SetLocalPosition({1.f, 0.f, 0.f});
  EXPECT_LE(leaf.LatestChangeUpTo(&root), seen) << "the root is above the chain";
  EXPECT_GT(leaf.LatestChangeUpTo(), seen) << "but in the whole chain";
  // The middle lies between leaf and root, so its write counts even when the root is left out.
  middle.SetLocalScale(Vector3(2.f));
  EXPECT_GT(leaf.LatestChangeUpTo(&root), seen);
  EXPECT_EQ(leaf.LatestChangeUpTo(&leaf), 0u) << "nothing below itself";
}

}  // namespace
}  // namespace engine
