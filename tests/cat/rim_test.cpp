// The rim of a real arena. A convex map's "Map" volume is one convex shape, its outline; the
// triangles it stands for must behave the same where cats leave the map: each case plays on
// two copies of the arena side by side, one as built and one with its map volume as
// triangles, and both must see the same fall at the same moment and the same place.
#include <glm/geometric.hpp>

#include "cat/cat_fixture.h"
#include "content/arena_builder.h"
#include "content/content_data.h"
#include "platform/components/nav_components.h"
#include "platform/components/physics_components.h"
#include "platform/core/game_object.h"

namespace cattest {
namespace {

using content::procedural::PlatformShape;

constexpr float kArenaSize = 8.f;
constexpr engine::Vector3 kEast{1.f, 0.f, 0.f};

enum class Move {
  kSlideOff,       // steered straight over the edge at walking pace
  kPushedOff,      // thrown over the edge from just inside it
  kAlongTheRim,    // driven along the edge, just inside it
  kChaseToBorder,  // a bot's agent chases a cat that stands at the edge of the paths
};

struct RimCase {
  const char* name;
  PlatformShape shape;
  Move move;
};

// What one copy saw, relative to its arena's middle.
struct Seen {
  int fallFrame = -1;  // the frame the ground checker left the map; -1: never
  engine::Vector3 fallPosition{0.f};
  engine::Vector3 finalPosition{0.f};
  bool eliminated = false;
};

class Rim : public CatTest, public ::testing::WithParamInterface<RimCase> {
 protected:
  struct Side {
    engine::Vector3 origin;
    Bonkling* mover = nullptr;
    Bonkling* other = nullptr;
    Seen seen;
  };

  void BuildSide(Side& side, bool asTriangles) {
    content::MapContent map;
    map.id = asTriangles ? "RIM_TRIANGLES" : "RIM_BUILT";
    map.shape = GetParam().shape;
    map.size = kArenaSize;
    content::BuiltArena arena =
        content::BuildArena(scene(), map, &surface->gameObject().transform(), false);
    arena.root->transform().SetPosition(side.origin);
    arena.root->SetActive(true);
    for (engine::MeshCollider* mesh : arena.root->GetComponentsInChildren<engine::MeshCollider>()) {
      EXPECT_EQ(mesh->convex, mesh->isTrigger) << "a convex map's volume is one convex shape";
      if (asTriangles) mesh->convex = false;
    }
  }

  void Place(Side& side) {
    const float inside = GetParam().move == Move::kPushedOff      ? 0.6f
                         : GetParam().move == Move::kAlongTheRim  ? 0.7f
                         : GetParam().move == Move::kChaseToBorder ? 0.9f
                                                                   : 1.f;
    const engine::Vector3 atEdge = side.origin + kEast * (kArenaSize - inside);
    if (GetParam().move == Move::kChaseToBorder) {
      side.other = &AddBot(atEdge, 90.f);
      side.mover = &AddBot(side.origin - kEast * 2.f, 90.f);
    } else {
      side.mover = &AddBot(atEdge, GetParam().move == Move::kAlongTheRim ? 0.f : 90.f);
      side.other = &AddBot(side.origin - kEast * 3.f);
    }
  }

  void Begin(Side& side) {
    switch (GetParam().move) {
      case Move::kPushedOff:
        side.mover->PushCat(kEast, 900.f);
        break;
      case Move::kChaseToBorder:
        side.other->agent->SetEnabled(false);
        side.mover->SetTarget(side.other);
        break;
      default:
        break;
    }
  }

  void Steer(Side& side, int frame) {
    engine::Rigidbody& body = *side.mover->rigidbodyRef;
    if (side.mover->landingFailed) return;
    if (GetParam().move == Move::kSlideOff) body.velocity = {2.f, body.velocity.y, 0.f};
    if (GetParam().move == Move::kAlongTheRim)
      body.velocity = {0.f, body.velocity.y, frame < 50 ? 2.f : 0.f};
  }

  // The chased cat is the one at the edge when the chaser reaches it.
  void Watch(Side& side, int frame) {
    const Bonkling& cat = GetParam().move == Move::kChaseToBorder ? *side.other : *side.mover;
    if (side.seen.fallFrame < 0 && cat.landingFailed) {
      side.seen.fallFrame = frame;
      side.seen.fallPosition = cat.transform().position() - side.origin;
    }
    side.seen.finalPosition = cat.transform().position() - side.origin;
    side.seen.eliminated = cat.isEliminated;
  }
};

TEST_P(Rim, TheConvexVolumeAndItsTrianglesSeeTheSameFall) {
  Side built;
  built.origin = {400.f, 0.f, 0.f};
  Side triangles;
  triangles.origin = {-400.f, 0.f, 0.f};
  BuildSide(built, false);
  BuildSide(triangles, true);
  if (GetParam().move == Move::kChaseToBorder) BuildNavMesh();
  Place(built);
  Place(triangles);
  StartMatch();
  Frames(5);  // settled on the top
  Begin(built);
  Begin(triangles);
  for (int frame = 0; frame < 250; ++frame) {
    Steer(built, frame);
    Steer(triangles, frame);
    Frames(1);
    Watch(built, frame);
    Watch(triangles, frame);
  }

  const Seen& a = built.seen;
  const Seen& b = triangles.seen;
  EXPECT_EQ(a.fallFrame >= 0, b.fallFrame >= 0);
  EXPECT_NEAR(a.fallFrame, b.fallFrame, 1) << "frames after the start";
  EXPECT_LT(glm::distance(a.fallPosition, b.fallPosition), 0.05f);
  EXPECT_EQ(a.eliminated, b.eliminated);
  // A chase goes on with bumps that draw random numbers, which the two copies draw in turn.
  if (GetParam().move != Move::kChaseToBorder) {
    EXPECT_LT(glm::distance(a.finalPosition, b.finalPosition), 0.1f);
  }
  if (GetParam().move != Move::kChaseToBorder) {
    EXPECT_EQ(a.fallFrame >= 0, GetParam().move != Move::kAlongTheRim)
        << "the case tests what it means to";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Rim,
    ::testing::Values(RimCase{"DiscSlideOff", PlatformShape::kDisc, Move::kSlideOff},
                      RimCase{"DiscPushedOff", PlatformShape::kDisc, Move::kPushedOff},
                      RimCase{"DiscAlongTheRim", PlatformShape::kDisc, Move::kAlongTheRim},
                      RimCase{"DiscChaseToBorder", PlatformShape::kDisc, Move::kChaseToBorder},
                      RimCase{"SquareSlideOff", PlatformShape::kSquare, Move::kSlideOff},
                      RimCase{"SquarePushedOff", PlatformShape::kSquare, Move::kPushedOff},
                      RimCase{"SquareAlongTheRim", PlatformShape::kSquare, Move::kAlongTheRim},
                      RimCase{"HexagonPushedOff", PlatformShape::kHexagon, Move::kPushedOff}),
    CaseName{});

}  // namespace
}  // namespace cattest
