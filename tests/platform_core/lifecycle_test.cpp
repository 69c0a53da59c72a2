/*
 * Checks when components get their hooks as objects are created, switched on and off, destroyed
 * and carried across scene loads. Recorders write each hook into a journal as "label.Hook", and
 * the tests compare the whole list, so an extra or misplaced call fails as surely as a missing
 * one. Awake and OnEnable come at once, Start and the updates need a frame, and destruction
 * normally waits for a sweep. The last test swaps the recorders for a physics system that listens
 * to activity and parent changes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/headless_runner.h"
#include "platform/services/application.h"
#include "recorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::Recorder;

struct Lifecycle : ::testing::Test {
  std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
  HeadlessRunner runner;
  Scene& scene = runner.scene();
};

TEST_F(Lifecycle, AwakeAndOnEnableRunAtOnceStartWaitsForTheFrame) {
  GameObject& o = scene.CreateGameObject("cat");
  testing::AddRecorder(o, journal, "cat");
  EXPECT_THAT(journal, ElementsAre("cat.Awake", "cat.OnEnable"));
  runner.Step();
  // The list is exact, so a second Awake or OnEnable in the first frame would fail it.
  EXPECT_THAT(journal, ElementsAre("cat.Awake", "cat.OnEnable", "cat.Start", "cat.Update",
                                   "cat.LateUpdate"));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
  GameObject& o = scene.CreateGameObject("pool cat");
  // Switched off before the recorder is added; on an active object Awake would run during the
  // adding.
  o.SetActive(false);
  testing::AddRecorder(o, journal, "c");
  EXPECT_TRUE(journal.empty());
  o.SetActive(true);
  o.SetActive(false);
  // The second activation brings OnEnable alone, since Awake has already run for this component.
  o.SetActive(true);
  EXPECT_THAT(journal,
              ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"));
}

TEST_F(Lifecycle, ActivationRunsParentsBeforeChildrenBothWays) {
  GameObject& parent = scene.CreateGameObject("parent");
  GameObject& child = scene.CreateGameObject("child", &parent.transform());
  GameObject& grandchild = scene.CreateGameObject("grandchild", &child.transform());
  testing::AddRecorder(parent, journal, "p");
  testing::AddRecorder(child, journal, "c");
  testing::AddRecorder(grandchild, journal, "g");
  // Adding the recorders wrote their Awake and OnEnable lines; from here on only the toggling
  // counts.
  journal.clear();

  parent.SetActive(false);
  EXPECT_THAT(journal, ElementsAre("p.OnDisable", "c.OnDisable", "g.OnDisable"));
  EXPECT_FALSE(grandchild.activeInHierarchy());
  // The grandchild's own switch is untouched. It is inactive only because an ancestor is, which is
  // why it comes back with the parent.
  EXPECT_TRUE(grandchild.activeSelf());
  journal.clear();
  parent.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("p.OnEnable", "c.OnEnable", "g.OnEnable"));
}

TEST_F(Lifecycle, ChildInactiveBySelfStaysQuietWhenParentToggles) {
  GameObject& parent = scene.CreateGameObject("parent");
  GameObject& child = scene.CreateGameObject("child", &parent.transform());
  testing::AddRecorder(child, journal, "c");
  child.SetActive(false);
  // Switching the child off has already written its OnDisable, which must not be mistaken for a
  // reaction to the parent.
  journal.clear();
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(Lifecycle, DisablingABehaviourSkipsItsUpdateAndCallsOnDisable) {
  GameObject& o = scene.CreateGameObject("o");
  Recorder& r = testing::AddRecorder(o, journal, "r");
  runner.Step();
  journal.clear();
  // This disables the component and not the object: the frame that follows must add no Update or
  // LateUpdate.
  r.SetEnabled(false);
  runner.Step();
  EXPECT_THAT(journal, ElementsAre("r.OnDisable"));
}

TEST_F(Lifecycle, OnlyActiveEnabledBehavioursHearTheApplicationGoAndComeBackOncePerChange) {
  GameObject& awake = scene.CreateGameObject("awake");
  testing::AddRecorder(awake, journal, "a");
  GameObject& asleep = scene.CreateGameObject("asleep");
  testing::AddRecorder(asleep, journal, "s");
  asleep.SetActive(false);
  GameObject& off = scene.CreateGameObject("off");
  // The third case: the object is active, but the component on it is disabled. The one before has
  // an enabled component on an inactive object.
  testing::AddRecorder(off, journal, "o").SetEnabled(false);
  runner.Step();
  journal.clear();

  Application::RaisePause(true);
  Application::RaisePause(true);  // no change, no news
  Application::RaisePause(false);
  EXPECT_THAT(journal, ElementsAre("a.OnApplicationPause(true)", "a.OnApplicationPause(false)"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
  GameObject& o = scene.CreateGameObject("doomed");
  GameObject& child = scene.CreateGameObject("child", &o.transform());
  Recorder& r = testing::AddRecorder(o, journal, "r");
  // References to the object, its child and its component are taken before the destruction,
  // because all three must be empty afterwards.
  Ref<GameObject> objectRef(o);
  Ref<GameObject> childRef(child);
  Ref<Recorder> recorderRef(r);
  runner.Step();
  journal.clear();

  scene.Destroy(o);
  EXPECT_TRUE(objectRef) << "still there until the frame ends";
  EXPECT_TRUE(o.destroyPending());
  // Sweeps directly without running a frame, so the journal holds nothing but the teardown hooks.
  scene.SweepDestroyed();
  EXPECT_THAT(journal, ElementsAre("r.OnDisable", "r.OnDestroy"));
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(recorderRef.get(), nullptr);
  // The count falls to zero although only the parent was destroyed: the child went with it.
  EXPECT_EQ(scene.objectCount(), 0u);
}

struct Destroyer : Behaviour {
  ENGINE_COMPONENT(Destroyer)
  Ref<GameObject> victim;
  void Update() override {
    // The reference empties once the victim is swept away, so later frames find nothing to
    // destroy. Without the check the next Update would dereference an empty reference.
    if (victim) scene().Destroy(*victim);
  }
};

TEST_F(Lifecycle, DestroyDuringUpdateDoesNotDisturbTheLoop) {
  // Created before b, so that its Update comes first and dooms b while the loop is still under
  // way.
  GameObject& a = scene.CreateGameObject("a");
  GameObject& b = scene.CreateGameObject("b");
  a.AddComponent<Destroyer>().victim = &b;
  testing::AddRecorder(b, journal, "b");
  runner.Step();
  // b was doomed before its Update came round: it is skipped, then removed.
  EXPECT_THAT(journal, ElementsAre("b.Awake", "b.OnEnable", "b.Start", "b.OnDisable", "b.OnDestroy"));
  // The frame swept b away itself; the test did not call for a sweep.
  EXPECT_EQ(scene.FindPath("/b"), nullptr);
}

TEST_F(Lifecycle, StaleRefDoesNotResolveToAnObjectReusingTheSlot) {
  Ref<GameObject> stale(scene.CreateGameObject("first"));
  // Takes effect at once, without a sweep, so the next object created may take over the freed
  // slot.
  scene.DestroyImmediate(*stale);
  GameObject& second = scene.CreateGameObject("second");
  EXPECT_FALSE(stale);
  // Comparing addresses alone would not do, since the new object could sit where the old one was.
  // The stale reference must recognise that its object is gone.
  EXPECT_NE(stale.get(), &second);
}

TEST_F(Lifecycle, ObjectsKeptAcrossSceneLoadsSurvive) {
  // The builder is registered under the name that LoadScene is given later, and it creates what
  // the new scene starts with.
  scene.RegisterSceneBuilder("Main", [](Scene& s) { s.CreateGameObject("Stage"); });
  GameObject& manager = scene.CreateGameObject("GameManager");
  GameObject& child = scene.CreateGameObject("Panel", &manager.transform());
  // Asked for the child, but the path checked below needs GameManager to survive as well.
  scene.DontDestroyOnLoad(child);  // keeps its root
  scene.CreateGameObject("Splash");
  scene.LoadScene("Main");
  // The outcome is looked at after a frame has run, by which time the load must be complete:
  // Splash is gone and Stage has been built.
  runner.Step();
  EXPECT_NE(scene.FindPath("/GameManager/Panel"), nullptr);
  EXPECT_NE(scene.FindPath("/Stage"), nullptr);
  EXPECT_EQ(scene.FindPath("/Splash"), nullptr);
  EXPECT_EQ(scene.activeSceneName(), "Main");
}

// Systems hear which objects were switched on or off and which moved to another parent: the
// physics bridge looks at every collider again only then.
struct ArrangementListener : PhysicsSystem {
  void Step(Scene&) override {}
  void DispatchCallbacks(Scene&) override {}
  void OnActivityChanged(GameObject& o) override {
    // Reads the state inside the call, so the scene must have switched the object before it tells
    // the systems. Activity in the hierarchy is what counts, which is how a child is reported when
    // its parent is switched.
    heard.push_back((o.activeInHierarchy() ? "on " : "off ") + o.name);
  }
  void OnParentChanged(GameObject& o) override { heard.push_back("moved " + o.name); }
  std::vector<std::string> heard;
};

TEST(SceneSystems, HearEachObjectWhoseActivityChangedAndEachMove) {
  HeadlessRunner runner;
  Scene& scene = runner.scene();
  auto listener = std::make_unique<ArrangementListener>();
  // Ownership passes to the scene on the next line. The reference stays valid because moving the
  // unique_ptr does not move the listener itself.
  ArrangementListener& heard = *listener;
  scene.SetPhysics(std::move(listener));
  GameObject& cat = scene.CreateGameObject("cat");
  GameObject& ring = scene.CreateGameObject("ring", &cat.transform());
  GameObject& spark = scene.CreateGameObject("spark", &cat.transform());
  spark.SetActive(false);
  GameObject& pocket = scene.CreateGameObject("pocket");
  // Forgets whatever the setup reported, such as the spark being switched off.
  heard.heard.clear();

  cat.SetActive(false);
  EXPECT_THAT(heard.heard, ::testing::ElementsAre("off cat", "off ring"))
      << "the spark was off already";
  heard.heard.clear();
  cat.SetActive(true);
  ring.SetActive(true);  // already on: nothing changes
  // The spark is missing here too: its own switch is still off, so the cat coming back changes
  // nothing for it.
  EXPECT_THAT(heard.heard, ::testing::ElementsAre("on cat", "on ring"));
  heard.heard.clear();
  // Both parents are active at this moment, so the ring only moves and its activity does not
  // change.
  ring.transform().SetParent(&pocket.transform());
  pocket.SetActive(false);
  // The ring now goes off with the pocket, its new parent, and is heard after it.
  EXPECT_THAT(heard.heard, ::testing::ElementsAre("moved ring", "off pocket", "off ring"));
}

}  // namespace
}  // namespace engine
