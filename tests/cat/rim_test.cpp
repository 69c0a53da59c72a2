// The rim of a real arena. A convex map's top and "Map" volume are each one convex shape, the
// outline; the triangles they stand for must behave the same where cats leave the map: each
// case plays on two copies of the arena side by side, one as built and one with its top and
// volume as triangles, and both must see the same fall at the same moment and the same place.
// The player's cat matters most here: a bot on the map is held at the top's height, while the
// player's cat rests on the top and slides on it.
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <string>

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
  kPlayerDrivesOff,  // the player's cat drives on over the edge at its own speed
  kPlayerPushedOff,  // the player's cat thrown over the edge from just inside it
};

bool IsPlayerMove(Move move) {
  return move == Move::kPlayerDrivesOff || move == Move::kPlayerPushedOff;
}

struct RimCase {
  const char* name;
  PlatformShape shape;
  Move move;
};

// What one copy saw, relative to its arena's middle.
struct Seen {
  int fallFrame = -1;  // the frame the ground checker left the map; -1: never
  engine::Vector3 fallPosition{0.f};
  // Where it went down past the rim, 1 m below the top; or where it ended on the map. Not
  // where it lies in the elimination zone: the zone's box is no part of the top.
  engine::Vector3 finalPosition{0.f};
  bool droppedPastTheRim = false;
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
      EXPECT_TRUE(mesh->convex) << "a convex map's top and volume are each one convex shape";
      if (asTriangles) mesh->convex = false;
    }
  }

  void Place(Side& side) {
    const Move move = GetParam().move;
    const float inside = move == Move::kPushedOff || move == Move::kPlayerPushedOff ? 0.6f
                         : move == Move::kAlongTheRim                               ? 0.7f
                         : move == Move::kChaseToBorder                             ? 0.9f
                                                                                    : 1.f;
    const engine::Vector3 atEdge = side.origin + kEast * (kArenaSize - inside);
    if (IsPlayerMove(move)) {
      side.mover = &AddPlayer(atEdge, 90.f);
      side.other = &AddBot(side.origin - kEast * 3.f);
    } else if (move == Move::kChaseToBorder) {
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
      case Move::kPlayerPushedOff:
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
    if (IsPlayerMove(GetParam().move)) return;  // the player's cat drives itself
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
    if (!side.seen.droppedPastTheRim)
      side.seen.finalPosition = cat.transform().position() - side.origin;
    side.seen.droppedPastTheRim = side.seen.finalPosition.y < -1.f;
    side.seen.eliminated = cat.isEliminated;
  }
};

TEST_P(Rim, TheConvexTopAndVolumeSeeTheSameFallAsTheirTriangles) {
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
  EXPECT_EQ(a.droppedPastTheRim, b.droppedPastTheRim);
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
                      RimCase{"HexagonPushedOff", PlatformShape::kHexagon, Move::kPushedOff},
                      RimCase{"DiscPlayerDrivesOff", PlatformShape::kDisc, Move::kPlayerDrivesOff},
                      RimCase{"DiscPlayerPushedOff", PlatformShape::kDisc, Move::kPlayerPushedOff},
                      RimCase{"SquarePlayerDrivesOff", PlatformShape::kSquare, Move::kPlayerDrivesOff},
                      RimCase{"HexagonPlayerPushedOff", PlatformShape::kHexagon,
                              Move::kPlayerPushedOff}),
    CaseName{});


// A push is a force once and then a short slide on a flat top: how far it carries the player's
// cat must not depend on which way it points. A fan of triangles has seams the ring slides across,
// and it must not catch on them (it used to lose up to half its speed and hop): the non-convex
// maps keep their tops as triangles, and a convex map's top is tried as triangles too.
struct TopCase {
  const char* name;
  PlatformShape shape;
  bool asTriangles;
  engine::Vector3 start;  // off the middle, where the fan's seams lie a ring's width apart or less
};

class PushAcrossTheTop : public CatTest, public ::testing::WithParamInterface<TopCase> {
 protected:
  // Where the push left the cat, as an offset from where it began.
  engine::Vector3 Push(float degrees) {
    content::MapContent map;
    map.id = "PUSH_" + std::to_string(static_cast<int>(degrees * 10.f));
    map.shape = GetParam().shape;
    map.size = kArenaSize;
    const engine::Vector3 origin{0.f, 0.f, 100.f * static_cast<float>(++arenas_)};
    content::BuiltArena arena =
        content::BuildArena(scene(), map, &surface->gameObject().transform(), false);
    arena.root->transform().SetPosition(origin);
    if (GetParam().asTriangles) {
      for (engine::MeshCollider* mesh :
           arena.root->GetComponentsInChildren<engine::MeshCollider>())
        mesh->convex = false;
    }
    arena.root->SetActive(true);
    // Heading where it is pushed.
    Bonkling& cat = AddPlayer(origin + GetParam().start, 90.f - degrees);
    Frames(10);  // resting on the top
    StartMatch();
    const engine::Vector3 rest = cat.transform().position();
    const float radians = glm::radians(degrees);
    cat.PushCat({std::cos(radians), 0.f, std::sin(radians)}, 500.f);
    EXPECT_TRUE(FramesUntil([&cat] { return !cat.isPushingCat; }, 2.0));
    const engine::Vector3 moved = cat.transform().position() - rest;
    gameManager->matchStarted = false;
    cat.gameObject().SetActive(false);
    arena.root->SetActive(false);
    return moved;
  }

 private:
  int arenas_ = 0;
};

TEST_P(PushAcrossTheTop, CarriesThePlayersCatAsFarWhicheverWayItPoints) {
  const engine::Vector3 alongX = Push(0.f);
  EXPECT_GT(glm::length(alongX), 2.f) << "10 m/s for a quarter of a second, less a little friction";
  EXPECT_LT(std::abs(alongX.y), 0.02f) << "the cat stays on the top";
  for (float degrees : {2.5f, 7.f, 33.f, 90.f, 137.5f, 200.f}) {
    const engine::Vector3 moved = Push(degrees);
    EXPECT_NEAR(glm::length(moved), glm::length(alongX), 0.05f) << degrees << " degrees";
    EXPECT_LT(std::abs(moved.y), 0.02f) << degrees << " degrees";
  }
}

// The cross's arms are narrower than a push is long: its cat starts nearer the middle.
INSTANTIATE_TEST_SUITE_P(
    Tops, PushAcrossTheTop,
    ::testing::Values(
        TopCase{"DiscAsBuilt", PlatformShape::kDisc, false, {-3.f, 0.f, 0.5f}},
        TopCase{"DiscAsTriangles", PlatformShape::kDisc, true, {-3.f, 0.f, 0.5f}},
        TopCase{"HexagonAsTriangles", PlatformShape::kHexagon, true, {-3.f, 0.f, 0.5f}},
        TopCase{"Cross", PlatformShape::kCross, false, {-1.5f, 0.f, 0.5f}},
        TopCase{"NotchedIsland", PlatformShape::kNotchedIsland, false, {-1.5f, 0.f, 0.5f}}),
    CaseName{});

}  // namespace
}  // namespace cattest
