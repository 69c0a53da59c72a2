// A box sliding across a flat top made of many triangles meets their seams one after another;
// it must slide much as it does on one flat slab: no hop at a seam, no catching on the next
// triangle's edge that costs it a good part of its slide.
#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <numbers>

#include "platform_physics/physics_fixture.h"

namespace engine::physics::testing {
namespace {

// A flat fan of thin triangles around the origin, facing up: the seams lie 0.5 m apart or less
// where the box slides.
MeshShape Fan(float radius, int triangles) {
  MeshShape mesh;
  mesh.vertices.push_back(glm::vec3(0.0f));
  for (int i = 0; i < triangles; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                        static_cast<float>(triangles);
    mesh.vertices.push_back({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
  }
  for (int i = 0; i < triangles; ++i) {
    const auto next = static_cast<unsigned>(1 + (i + 1) % triangles);
    mesh.indices.insert(mesh.indices.end(), {0u, next, static_cast<unsigned>(1 + i)});
  }
  return mesh;
}

class SlideAcrossSeams : public PhysicsTest {
 protected:
  // How far an upright box slid from (-6, 0, 0.5), pushed at 10 m/s the given way, after a second.
  glm::vec3 Slide(float degrees) {
    BodyDesc upright = Dynamic({-6.0f, 0.25f, 0.5f});
    upright.freezeRotation = {true, false, true};  // held upright, as the game holds a cat
    const BodyHandle box = Make(upright, {Box(++id_, glm::vec3(0.5f))});
    StepFor(10);  // resting on the top
    const glm::vec3 rest = world.GetPose(box).position;
    const float radians = glm::radians(degrees);
    world.SetLinearVelocity(box, {10.0f * std::cos(radians), 0.0f, 10.0f * std::sin(radians)});
    float highest = 0.0f;
    for (int step = 0; step < 50; ++step) {
      world.Step();
      highest = std::max(highest, world.GetPose(box).position.y - rest.y);
    }
    EXPECT_LT(highest, 0.01f) << degrees << " degrees: the box hopped";
    const glm::vec3 moved = world.GetPose(box).position - rest;
    world.DestroyBody(box);
    return moved;
  }

 private:
  int id_ = 100;
};

TEST_F(SlideAcrossSeams, AnUprightBoxCrossesAFanOfTrianglesWithoutHoppingOrCatchingAtItsSeams) {
  const BodyHandle slab = Floor();
  const glm::vec3 onSlab = Slide(0.0f);
  ASSERT_GT(glm::length(onSlab), 1.0f) << "the box slid";
  world.DestroyBody(slab);
  Make(Placed(BodyKind::Static, glm::vec3(0.0f)), {{.id = 2, .shape = Fan(20.0f, 72)}});
  // Bullet's mending of the seams leaves a lone box an occasional small catch (up to a tenth of
  // the slide); the hops and the losses of a third of the slide are gone.
  for (float degrees : {0.0f, 2.5f, 7.0f, 33.0f, 90.0f, 137.5f, 200.0f, 270.0f}) {
    EXPECT_GT(glm::length(Slide(degrees)), 0.85f * glm::length(onSlab)) << degrees << " degrees";
  }
}

}  // namespace
}  // namespace engine::physics::testing
