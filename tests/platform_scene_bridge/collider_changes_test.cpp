// Every kind of change to a collider, its object or the transforms above it reaches the world
// at the step it always did, also in a scene that has been quiet for a while (where the
// bridge only looks again at what was written), and writes that change nothing re-create
// nothing.
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform_scene_bridge/scene_bridge_fixture.h"

namespace engine::testing {
namespace {

using testing::PrintTo;  // table cases print as their names

// Ids here refer to layers; the stage's objects and the zone stay on layer 0 until a case moves
// them, so moving the collider to this layer is enough to end its contact with the zone.
constexpr int kApartLayer = 6;  // a layer the zone around the cat does not meet
// Rays start at y 20 and run 40 down, so a real hit lies between 20 and -20 and cannot be mistaken
// for this value.
constexpr float kNoHit = -100.f;

// What the world holds of one collider, read from the world alone.
struct WorldView {
  // Tells a rebuilt body from a kept one: two views with the same numbers but different handles
  // are unequal. It tests as false when no body holds the collider.
  physics::BodyHandle body;
  physics::BodyKind kind = physics::BodyKind::Static;
  bool enabled = false;
  Vector3 scale{0.f};
  Vector3 position{0.f};
  float solidTop = kNoHit;  // where a ray straight down the probe line meets a solid
  float anyTop = kNoHit;    // ... meets anything, triggers included
  bool inZone = false;      // touches the trigger zone around the cat

  // Compares every member, the floats exactly, so a body that drifts by the smallest amount
  // between two views counts as changed. The stage must therefore be at rest whenever two views
  // are expected to match.
  friend bool operator==(const WorldView&, const WorldView&) = default;
};

// Lets a failed comparison print both views in full, so the member that differs can be read from
// the test output.
std::ostream& operator<<(std::ostream& out, const WorldView& v) {
  return out << "{body " << v.body.value << ", kind " << static_cast<int>(v.kind)
             << (v.enabled ? ", enabled" : ", off") << ", scale " << v.scale.x << ", at "
             << v.position.y << ", solid top " << v.solidTop << ", top " << v.anyTop
             << (v.inZone ? ", in the zone}" : "}");
}

// A hovering cat (a body without gravity) at (0, 3, 0) whose collider sits on a grandchild,
// Cat / Middle / Shell; a ledge (a static box) on a stand at x = 10; the floor; and a
// trigger zone around the cat. Rays go down the line x = 0.3 (through the cat) and x = 10.3
// (through the ledge).
class ColliderChangeTest : public SimulationTest {
 public:
  ColliderChangeTest() { BuildStage(); }

  // Sets every raw pointer of the fixture anew. The constructor runs it once, and a test that
  // swaps the runner must run it again, since the old pointers lead into the old scene.
  void BuildStage() {
    Floor();
    cat = &scene().CreateGameObject("Cat");
    cat->transform().SetPosition({0.f, 3.f, 0.f});
    body = &cat->AddComponent<Rigidbody>();
    // Without gravity the cat stays at y 3 for the whole test, so the expected tops are plain
    // numbers and the view before a change equals the view after any number of quiet steps.
    body->useGravity = false;
    middle = &scene().CreateGameObject("Middle", &cat->transform());
    shell = &scene().CreateGameObject("Shell", &middle->transform());
    stand = &scene().CreateGameObject("Stand");
    stand->transform().SetPosition({10.f, 0.f, 0.f});
    ledge = &scene().CreateGameObject("Ledge", &stand->transform());
    ledge->transform().SetLocalPosition({0.f, 2.f, 0.f});
    GameObject& zoneObject = scene().CreateGameObject("Zone");
    zoneObject.transform().SetPosition({0.f, 3.f, 0.f});
    zone = &zoneObject.AddComponent<BoxCollider>();
    zone->isTrigger = true;
    // Centred at y 3 with side 4, the zone spans y 1 to 5 and x -2 to 2. A unit box on the cat (y
    // 2.5 to 3.5) lies well inside, and a ray that counts triggers meets the zone first, at y 5.
    zone->size = Vector3(4.f);
    // The zone stays on layer 0, so this one pair decides whether it meets the collider under
    // test.
    Physics::IgnoreLayerCollision(scene(), 0, kApartLayer);
  }

  // Gives the height of the first thing below y 20 on the line at x, z 0, or kNoHit. With triggers
  // false the ray passes through trigger colliders to the solid behind them.
  float TopAt(float x, bool triggers) const {
    const auto hit = physics().world().Raycast({x, 20.f, 0.f}, {0.f, -1.f, 0.f}, 40.f, triggers);
    return hit ? hit->point.y : kNoHit;
  }

  // The collider's id and the line its rays go down, taken while the collider exists.
  struct Watched {
    // A copy of the id, not a reference to the collider, so a view can still be taken after a case
    // has destroyed the component.
    int id;
    float x;
  };
  // The line is chosen from where the collider hangs now and does not change later: a ledge that
  // is moved under the cat is still probed at x 10.3. Both lines run 0.3 beside the object's
  // centre, which makes the height on a rounded shape depend on its radius.
  Watched Watch(const Collider& collider) const {
    return {collider.colliderId.value,
            collider.transform().IsChildOf(stand->transform()) ? 10.3f : 0.3f};
  }

  // Asks the world by id and never looks at the component, so a change the bridge has not passed
  // on stays invisible here. That is what lets the tests tell at which step it arrives.
  WorldView View(Watched watched) const {
    const physics::PhysicsWorld& w = physics().world();
    const int id = watched.id;
    WorldView v;
    v.body = w.BodyOfCollider(id);
    // With no living body the queries about it are skipped, and kind, enabled, scale and position
    // keep their defaults. The kind then reads Static, so a case that expects a missing body has
    // to check the handle.
    if (w.IsAlive(v.body)) {
      v.kind = w.Kind(v.body);
      v.enabled = w.IsColliderEnabled(id);
      v.scale = w.Scale(v.body);
      v.position = w.GetPose(v.body).position;
    }
    v.solidTop = TopAt(watched.x, false);
    v.anyTop = TopAt(watched.x, true);
    v.inZone = w.IsTouching(zone->colliderId.value, id);
    return v;
  }

  // The cast is unchecked: the scene must already have its physics, and it must be a ScenePhysics.
  // It is looked up through the runner on each call, so it follows a runner that has been
  // replaced.
  ScenePhysics& physics() const {
    return static_cast<ScenePhysics&>(*runner->scene().physics());
  }

  GameObject* cat = nullptr;
  Rigidbody* body = nullptr;
  GameObject* middle = nullptr;
  GameObject* shell = nullptr;
  GameObject* stand = nullptr;
  GameObject* ledge = nullptr;
  BoxCollider* zone = nullptr;
  // The case and the collider share this one mesh, which lets the case write into it while the
  // collider's pointer stays the same.
  std::shared_ptr<MeshData> growingMesh;  // a mesh a case fills in place
};

// A flat square of side 2 at the height of its object, as a mesh.
SharedMesh FlatSquare(float half = 1.f) {
  // The corners go round so that both triangles face up, towards the rays. For half 1 the first
  // has edges (2, 0, 2) and (2, 0, 0), whose cross product is (0, 4, 0).
  auto mesh = std::make_shared<MeshData>();
  mesh->positions = {{-half, 0.f, -half}, {half, 0.f, -half}, {half, 0.f, half}, {-half, 0.f, half}};
  mesh->indices = {0, 2, 1, 0, 3, 2};
  return mesh;
}

// One row of the table: build prepares the scene, change makes a single edit once the scene is
// quiet, and expect judges the views from both sides of it. The two trailing members have defaults
// that suit a plain value written to a live collider; cases that add, remove, switch or reparent
// something override them.
struct ChangeCase {
  const char* name;
  // Puts the collider under test in place (and whatever the case starts from).
  std::function<Collider&(ColliderChangeTest&)> build;
  std::function<void(ColliderChangeTest&, Collider&)> change;
  // What the world shows afterwards.
  std::function<void(const WorldView& before, const WorldView& after)> expect;
  // Counted in steps after the change. With 2, the test also demands that the first step still
  // shows the old view, so arriving too early fails just like arriving too late.
  int frames = 1;  // frames until the world shows it
  // The change leaves the scene's shape alone (no object, parent, activity or component
  // came or went), so the quiet scene's short look is what has to find it.
  bool shapeStays = true;
};

class ChangedCollider : public ColliderChangeTest,
                        public ::testing::WithParamInterface<ChangeCase> {};

// Runs one row: build, settle, view, change, step, view again. The collider reference may be dead
// once change has run, so everything after that goes through the watched id.
TEST_P(ChangedCollider, ReachesTheWorldAtItsStep) {
  const ChangeCase& c = GetParam();
  Collider& collider = c.build(*this);
  const Watched watched = Watch(collider);
  // Gives the bridge time to build the collider and then find nothing new, so that the change
  // meets a scene that has settled.
  Steps(5);  // quiet
  const WorldView before = View(watched);
  // Taken after the quiet steps and before the change, so that the setup's own additions to the
  // hierarchy do not count.
  const std::uint64_t shape = scene().hierarchyVersion();
  c.change(*this, collider);
  if (c.frames > 1) {
    Steps(c.frames - 1);
    EXPECT_EQ(View(watched), before) << "not yet";
  }
  Steps(1);
  const WorldView after = View(watched);
  if (c.shapeStays) {
    // Guards the row itself: if the edit moved the hierarchy version, the bridge could find it by
    // that and the case would no longer prove that written values are noticed.
    EXPECT_EQ(scene().hierarchyVersion(), shape);
  }
  // Needed beside expect, because some expectations also hold for the old view. A convex mesh has
  // its top at 2 just as the plain one had, for example.
  EXPECT_NE(after, before);
  c.expect(before, after);
  Steps(3);
  // Three more steps must leave the view exactly alone. A bridge that took the same change for new
  // at each step would build another body and fail here through the handle.
  EXPECT_EQ(View(watched), after) << "and stays";
}

Collider& ShellBox(ColliderChangeTest& t) {
  return t.shell->AddComponent<BoxCollider>();
}
Collider& ShellSphere(ColliderChangeTest& t) {
  return t.shell->AddComponent<SphereCollider>();
}
// Standing on the cat, its upper cap is centred at y 3.5, so the line at x 0.3 meets it at 3.5 +
// sqrt(0.25 - 0.09) = 3.9. The capsule cases move away from that height.
Collider& ShellCapsule(ColliderChangeTest& t) {
  auto& capsule = t.shell->AddComponent<CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 2.f;  // from y 2 to 4
  return capsule;
}
Collider& LedgeBox(ColliderChangeTest& t) {
  return t.ledge->AddComponent<BoxCollider>();
}
// The square lies at y 2 and reaches from x 9 to 11, so the probe line at 10.3 meets it.
Collider& LedgeMesh(ColliderChangeTest& t) {
  auto& mesh = t.ledge->AddComponent<MeshCollider>();
  mesh.sharedMesh = FlatSquare();
  return mesh;
}

// Bullet casts rays against rounded shapes (capsules) to about a centimetre.
void TopIs(const WorldView& after, float top) {
  EXPECT_NEAR(after.solidTop, top, 0.02f) << after;
}
// Compares handles only. Cases that must keep their body, such as BodyScaled, make the opposite
// check on the same member.
void Recreated(const WorldView& before, const WorldView& after) {
  EXPECT_NE(after.body, before.body) << "the body is built anew";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedCollider,
    ::testing::Values(
        ChangeCase{"BoxResized", ShellBox,
                   [](ColliderChangeTest&, Collider& c) { static_cast<BoxCollider&>(c).size = Vector3(2.f); },
                   [](const WorldView& b, const WorldView& a) {
                     Recreated(b, a);
                     // Centre 3 plus half of side 2; the unit box before the change ended at 3.5.
                     TopIs(a, 4.f);
                   }},
        ChangeCase{"BoxRecentred", ShellBox,
                   [](ColliderChangeTest&, Collider& c) {
                     // The centre rises to y 4 while the object stays at 3, so the top comes to
                     // 4.5.
                     static_cast<BoxCollider&>(c).center = {0.f, 1.f, 0.f};
                   },
                   [](const WorldView&, const WorldView& a) { TopIs(a, 4.5f); }},
        ChangeCase{"SphereGrown", ShellSphere,
                   [](ColliderChangeTest&, Collider& c) { static_cast<SphereCollider&>(c).radius = 1.f; },
                   [](const WorldView&, const WorldView& a) {
                     // Height of a sphere 0.3 beside its centre: 3 + sqrt(1 - 0.09), about 3.95.
                     TopIs(a, 3.f + std::sqrt(1.f - 0.09f));
                   }},
        ChangeCase{"SphereRecentred", ShellSphere,
                   [](ColliderChangeTest&, Collider& c) {
                     static_cast<SphereCollider&>(c).center = {0.f, 1.f, 0.f};
                   },
                   [](const WorldView&, const WorldView& a) {
                     // The default radius of 0.5 about a centre at y 4 gives 4 + 0.4 = 4.4 on the
                     // probe line.
                     TopIs(a, 4.f + std::sqrt(0.25f - 0.09f));
                   }},
        ChangeCase{"CapsuleHeightened", ShellCapsule,
                   [](ColliderChangeTest&, Collider& c) { static_cast<CapsuleCollider&>(c).height = 4.f; },
                   [](const WorldView&, const WorldView& a) {
                     // Height 4 puts the ends at y 1 and 5, so the upper cap is centred at 4.5 and
                     // the line meets it at 4.9.
                     TopIs(a, 4.5f + std::sqrt(0.25f - 0.09f));
                   }},
        ChangeCase{"CapsuleWidened", ShellCapsule,
                   [](ColliderChangeTest&, Collider& c) { static_cast<CapsuleCollider&>(c).radius = 1.f; },
                   [](const WorldView&, const WorldView& a) {
                     // With radius 1 and height 2 no straight part is left: the capsule is a ball
                     // about y 3, hence the same height as in SphereGrown.
                     TopIs(a, 3.f + std::sqrt(1.f - 0.09f));
                   }},
        ChangeCase{"CapsuleLaidDown", ShellCapsule,
                   [](ColliderChangeTest&, Collider& c) { static_cast<CapsuleCollider&>(c).direction = 0; },
                   [](const WorldView&, const WorldView& a) {
                     // The straight part runs from x -0.5 to 0.5, so the line at 0.3 meets the
                     // tube and not a cap: 3 + 0.5.
                     TopIs(a, 3.5f);  // the flat side of a tube along x
                   }},
        ChangeCase{"CapsuleRecentred", ShellCapsule,
                   [](ColliderChangeTest&, Collider& c) {
                     static_cast<CapsuleCollider&>(c).center = {0.f, 1.f, 0.f};
                   },
                   [](const WorldView&, const WorldView& a) {
                     TopIs(a, 4.5f + std::sqrt(0.25f - 0.09f));
                   }},
        ChangeCase{"TurnedIntoATrigger", ShellBox,
                   [](ColliderChangeTest&, Collider& c) { c.isTrigger = true; },
                   [](const WorldView&, const WorldView& a) {
                     // The rays that count triggers see no difference, as the zone's top at 5
                     // hides the box both before and after; the solid ray is what shows this
                     // change.
                     TopIs(a, 0.f);  // rays for solids go through it onto the floor
                     EXPECT_NEAR(a.anyTop, 5.f, 1e-3f) << "the zone's top, a trigger too";
                   }},
        ChangeCase{"Disabled", ShellBox, [](ColliderChangeTest&, Collider& c) { c.SetEnabled(false); },
                   [](const WorldView& b, const WorldView& a) {
                     EXPECT_EQ(a.body, b.body) << "a switch keeps the body";
                     EXPECT_FALSE(a.enabled);
                     EXPECT_FALSE(a.inZone);
                   }},
        ChangeCase{"MovedToALayerTheZoneDoesNotMeet", ShellBox,
                   [](ColliderChangeTest& f, Collider&) { f.shell->layer = kApartLayer; },
                   [](const WorldView& b, const WorldView& a) {
                     // Without contact beforehand, the missing contact afterwards would prove
                     // nothing.
                     EXPECT_TRUE(b.inZone);
                     EXPECT_FALSE(a.inZone);
                   }},
        ChangeCase{"WholeCatMovedToAnotherLayer", ShellBox,
                   [](ColliderChangeTest& f, Collider&) { f.cat->SetLayerRecursively(kApartLayer); },
                   [](const WorldView&, const WorldView& a) { EXPECT_FALSE(a.inZone); }},
        ChangeCase{"ParentInsideTheBodyMoved", ShellBox,
                   [](ColliderChangeTest& f, Collider&) {
                     // Middle lies between the body and the collider, so this shifts the collider
                     // within its body. The body itself does not move, yet it has to be rebuilt
                     // around the new placement: 3 + 1 + 0.5 = 4.5.
                     f.middle->transform().SetLocalPosition({0.f, 1.f, 0.f});
                   },
                   [](const WorldView& b, const WorldView& a) {
                     Recreated(b, a);
                     TopIs(a, 4.5f);
                   }},
        ChangeCase{"OwnObjectTurned", ShellCapsule,
                   [](ColliderChangeTest& f, Collider&) {
                     // A quarter turn about z lays the upright capsule along x, which must give
                     // the same 3.5 as changing its direction field.
                     f.shell->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
                   },
                   [](const WorldView&, const WorldView& a) { TopIs(a, 3.5f); }},
        ChangeCase{"OwnObjectScaled", ShellBox,
                   [](ColliderChangeTest& f, Collider&) { f.shell->transform().SetLocalScale(Vector3(2.f)); },
                   [](const WorldView& b, const WorldView& a) {
                     // Scale below the body is part of the collider's shape, so growing the shell
                     // costs a new body, unlike growing the cat in the next case.
                     Recreated(b, a);
                     TopIs(a, 4.f);
                   }},
        ChangeCase{"BodyScaled", ShellBox,
                   [](ColliderChangeTest& f, Collider&) { f.cat->transform().SetLocalScale(Vector3(2.f)); },
                   [](const WorldView& b, const WorldView& a) {
                     // The body's own scale is set on the living body. The top still reaches 3 + 2
                     // × 0.5 = 4, the same as when the shell is scaled, so only the handle and the
                     // scale tell the two ways apart.
                     EXPECT_EQ(a.body, b.body) << "growing keeps the body";
                     EXPECT_EQ(a.scale, Vector3(2.f));
                     TopIs(a, 4.f);
                   }},
        ChangeCase{"BodyMovedByTheGame", ShellBox,
                   [](ColliderChangeTest& f, Collider&) { f.cat->transform().SetPosition({0.f, 8.f, 0.f}); },
                   [](const WorldView& b, const WorldView& a) {
                     EXPECT_EQ(a.body, b.body);
                     TopIs(a, 8.5f);
                     // The box now spans y 7.5 to 8.5, above the zone's top at 5.
                     EXPECT_FALSE(a.inZone);
                   }},
        ChangeCase{"StaticBodysParentMoved", LedgeBox,
                   [](ColliderChangeTest& f, Collider&) {
                     // The ledge's own local position is not written; its world height changes to
                     // 1 + 2 = 3 through the parent alone, and the static body has to follow.
                     f.stand->transform().SetPosition({10.f, 1.f, 0.f});
                   },
                   [](const WorldView& b, const WorldView& a) {
                     EXPECT_EQ(a.body, b.body);
                     TopIs(a, 3.5f);
                   }},
        ChangeCase{"MeshSwapped", LedgeMesh,
                   [](ColliderChangeTest&, Collider& c) {
                     static_cast<MeshCollider&>(c).sharedMesh = FlatSquare(0.2f);
                   },
                   [](const WorldView&, const WorldView& a) {
                     TopIs(a, 0.f);  // the smaller square ends before the probe line
                   }},
        ChangeCase{"MeshTakenAway", LedgeMesh,
                   [](ColliderChangeTest&, Collider& c) { static_cast<MeshCollider&>(c).sharedMesh = nullptr; },
                   [](const WorldView&, const WorldView& a) {
                     // The handle is what matters here: the rays fall through to the floor, just
                     // as they do when the square is merely too small.
                     EXPECT_FALSE(a.body) << "nothing left to build";
                   }},
        ChangeCase{"MeshMadeConvex", LedgeMesh,
                   [](ColliderChangeTest&, Collider& c) { static_cast<MeshCollider&>(c).convex = true; },
                   [](const WorldView& b, const WorldView& a) {
                     // The hull of a flat square has the same top as the square, so the new handle
                     // is the only proof that the flag arrived.
                     Recreated(b, a);
                     TopIs(a, 2.f);
                   }},
        ChangeCase{"EmptyMeshFilledInPlace",
                   [](ColliderChangeTest& f) -> Collider& {
                     auto& mesh = f.ledge->AddComponent<MeshCollider>();
                     f.growingMesh = std::make_shared<MeshData>();
                     mesh.sharedMesh = f.growingMesh;
                     return mesh;
                   },
                   [](ColliderChangeTest& f, Collider&) {
                     // The collider's pointer leads to the same MeshData before and after, so
                     // comparing pointers finds nothing; the bridge has to notice that the
                     // contents have grown. Before this there is no triangle to build from and the
                     // ray ends on the floor.
                     const SharedMesh square = FlatSquare();
                     f.growingMesh->positions = square->positions;
                     f.growingMesh->indices = square->indices;
                   },
                   [](const WorldView&, const WorldView& a) { TopIs(a, 2.f); }},
        ChangeCase{"Deactivated", ShellBox, [](ColliderChangeTest& f, Collider&) { f.shell->SetActive(false); },
                   [](const WorldView&, const WorldView& a) { EXPECT_FALSE(a.enabled); },
                   1, false},
        ChangeCase{"ParentSwitchedOff", ShellBox,
                   [](ColliderChangeTest& f, Collider&) { f.middle->SetActive(false); },
                   [](const WorldView&, const WorldView& a) { EXPECT_FALSE(a.enabled); },
                   1, false},
        ChangeCase{"Reactivated",
                   [](ColliderChangeTest& f) -> Collider& {
                     // The shell is switched off before the collider is added, so the collider has
                     // never been active when the quiet steps run.
                     f.shell->SetActive(false);
                     return ShellBox(f);
                   },
                   [](ColliderChangeTest& f, Collider&) { f.shell->SetActive(true); },
                   [](const WorldView&, const WorldView& a) {
                     EXPECT_TRUE(a.enabled);
                     TopIs(a, 3.5f);
                   },
                   1, false},
        ChangeCase{"BodyDeactivated", ShellBox, [](ColliderChangeTest& f, Collider&) { f.cat->SetActive(false); },
                   [](const WorldView&, const WorldView& a) {
                     EXPECT_FALSE(a.body) << "out of the world";
                   },
                   1, false},
        ChangeCase{"MovedIntoAnotherBody", LedgeBox,
                   [](ColliderChangeTest& f, Collider&) { f.ledge->transform().SetParent(&f.cat->transform()); },
                   [](const WorldView&, const WorldView& a) {
                     // The ledge had no Rigidbody above it and was static; under the cat it
                     // belongs to the cat's body and takes over its kind.
                     EXPECT_EQ(a.kind, physics::BodyKind::Dynamic);
                   },
                   1, false},
        ChangeCase{"SecondColliderAdded", ShellBox,
                   [](ColliderChangeTest& f, Collider&) {
                     // The hat is a second collider in the same body, centred at y 4. The watched
                     // collider is not touched, but its body is rebuilt to hold both, and the
                     // probe line now meets the hat first at 4.5.
                     GameObject& hat = f.scene().CreateGameObject("Hat", &f.cat->transform());
                     hat.transform().SetLocalPosition({0.f, 1.f, 0.f});
                     hat.AddComponent<BoxCollider>();
                   },
                   [](const WorldView& b, const WorldView& a) {
                     Recreated(b, a);
                     TopIs(a, 4.5f);
                   },
                   1, false},
        ChangeCase{"RemovedFromTheScene", ShellBox,
                   [](ColliderChangeTest& f, Collider& c) { f.scene().Destroy(c); },
                   [](const WorldView&, const WorldView& a) {
                     EXPECT_FALSE(a.body);
                     TopIs(a, 0.f);
                   },
                   2, false},  // swept at the end of the first frame, the world told at the next step
        ChangeCase{"BodyGivenToAStaticCollider", LedgeBox,
                   [](ColliderChangeTest& f, Collider&) { f.ledge->AddComponent<Rigidbody>().useGravity = false; },
                   [](const WorldView&, const WorldView& a) {
                     // Gravity is off on the new body, or the ledge would fall during the three
                     // closing steps and its view would not stay equal.
                     EXPECT_EQ(a.kind, physics::BodyKind::Dynamic);
                   },
                   1, false},
        ChangeCase{"BodyTakenAway", ShellBox,
                   [](ColliderChangeTest& f, Collider&) { f.scene().Destroy(*f.body); },
                   [](const WorldView&, const WorldView& a) {
                     // The collider outlives its Rigidbody and becomes static. Static is also the
                     // default of an empty view, so the kind by itself does not show that a body
                     // is there.
                     EXPECT_EQ(a.kind, physics::BodyKind::Static);
                   },
                   2, false}),
    CaseName{});

// Writes that leave every value as it was: nothing is built again.
TEST_F(ColliderChangeTest, WritesOfTheSameValuesRebuildNothing) {
  // Each write below passes through the same fields and setters as the real changes, so a bridge
  // that reacts to the act of writing instead of the value would fail.
  auto& box = shell->AddComponent<BoxCollider>();
  Steps(3);
  const WorldView before = View(Watch(box));
  box.size = box.size;
  box.center = box.center;
  box.isTrigger = false;
  box.SetEnabled(true);
  shell->layer = 0;
  shell->transform().SetLocalPosition(shell->transform().localPosition());
  middle->transform().SetLocalScale(middle->transform().localScale());
  // Cat has no parent, so its world position can be written back without passing through another
  // transform.
  cat->transform().SetPosition(cat->transform().position());
  Steps(1);
  // The view holds the body's handle, so a rebuild with identical numbers would still be caught.
  EXPECT_EQ(View(Watch(box)), before);
}

// Writing a field the way the content loader and the driver do, through the component's
// field list, reaches the world too: each field every collider names, changed in turn.
class FieldNudger final : public FieldVisitorBase {
 public:
  using FieldVisitorBase::Field;
  // A target of -1 matches no field, as counting starts at 0; such a visitor changes nothing and
  // only counts.
  explicit FieldNudger(int target) : target_(target) {}
  void Field(const char* name, bool& v) override {
    if (Mine(name)) v = !v;
  }
  void Field(const char* name, int& v) override {
    // Steps through 0, 1 and 2 and wraps round, so a capsule's direction always lands on another
    // valid axis.
    if (Mine(name)) v = (v + 1) % 3;
  }
  void Field(const char* name, float& v) override {
    // The added 0.1 makes a field at zero change too; a radius of 0.5 becomes 0.85.
    if (Mine(name)) v = v * 1.5f + 0.1f;
  }
  void Field(const char* name, Vector3& v) override {
    // The three parts differ, so a size of 1 becomes 1.1, 1.2 and 1.3, and a moved centre also
    // changes the height on the probe line.
    if (Mine(name)) v += Vector3(0.1f, 0.2f, 0.3f);
  }
  int seen() const { return seen_; }
  const std::string& nudged() const { return nudged_; }

 private:
  // Counts every field offered, chosen or not, so its index is its place in the visiting order.
  // Fields of a type not overridden above do not come through here and are not counted.
  bool Mine(const char* name) {
    if (seen_++ != target_) return false;
    nudged_ = name;
    return true;
  }
  int target_;
  int seen_ = 0;
  std::string nudged_;
};

struct NudgeCase {
  const char* name;
  std::function<Collider&(ColliderChangeTest&)> add;
};

class NudgedField : public ColliderChangeTest, public ::testing::WithParamInterface<NudgeCase> {
 public:
  // A fresh scene for each field.
  void Restart() {
    // The assignment destroys the old runner, so the fixture's pointers must not be used until
    // BuildStage has replaced them.
    runner = std::make_unique<HeadlessRunner>(kFrame);
    InstallSceneBridge(scene());
    BuildStage();
  }
};

TEST_P(NudgedField, EveryFieldReachesTheWorldAtTheNextStep) {
  FieldNudger count(-1);
  // A first pass on a throwaway collider only counts the fields; the loop then gives each index a
  // new scene, so no nudge builds on an earlier one.
  GetParam().add(*this).VisitFields(count);
  const int fields = count.seen();
  // Keeps the test from passing with a loop that never ran.
  ASSERT_GT(fields, 1);
  for (int i = 0; i < fields; ++i) {
    Restart();
    Collider& collider = GetParam().add(*this);
    const Watched watched = Watch(collider);
    Steps(5);
    const WorldView before = View(watched);
    FieldNudger nudge(i);
    collider.VisitFields(nudge);
    // The name is known only after the visit, so the trace is set here; it tells which field
    // failed.
    SCOPED_TRACE(nudge.nudged());
    Steps(1);
    EXPECT_NE(View(watched), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Colliders, NudgedField,
                         ::testing::Values(NudgeCase{"Box", ShellBox},
                                           NudgeCase{"Sphere", ShellSphere},
                                           NudgeCase{"Capsule", ShellCapsule},
                                           NudgeCase{"Mesh", LedgeMesh}),
                         CaseName{});

}  // namespace
}  // namespace engine::testing
