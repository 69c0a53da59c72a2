/*
 * Drives whole frames through a HeadlessRunner and checks what happens inside a frame and in which
 * order. Fake physics, navigation and interface systems write a line into a shared Journal
 * whenever the scene calls them, and recorders on game objects write their hooks into the same
 * list, so a single comparison shows how systems and hooks interleave. The remaining tests look at
 * time and keys: how many fixed steps a stretch of frames owes, how long a frame may count, and
 * for how many frames a key press or release is reported.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/headless_runner.h"
#include "platform/core/input.h"
#include "platform/core/main_thread_queue.h"
#include "recorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

struct Journal {
  std::vector<std::string> lines;
};

struct FakePhysics : PhysicsSystem {
  explicit FakePhysics(Journal& j) : journal(j) {}
  void Step(Scene&) override { journal.lines.push_back("physics step"); }
  void DispatchCallbacks(Scene&) override { journal.lines.push_back("contacts"); }
  Journal& journal;
};
struct FakeNavigation : NavigationSystem {
  explicit FakeNavigation(Journal& j) : journal(j) {}
  void SteerAgents(Scene&) override { journal.lines.push_back("agents steer"); }
  Journal& journal;
};
struct FakeInterface : InterfaceSystem {
  explicit FakeInterface(Journal& j) : journal(j) {}
  void Settle(Scene&) override { journal.lines.push_back("interface settles"); }
  void ProcessPointerEvents(Scene&) override {
    // The line differs when the press is already visible, which shows that queued keys are applied
    // before pointers are processed in the same frame.
    journal.lines.push_back(Input::GetKeyDown("Escape") ? "pointers (escape seen)" : "pointers");
  }
  Journal& journal;
};

// Marks the moment of destruction next to the recorder's own hooks. The journal pointer must be
// set before the object is destroyed, since OnDestroy uses it unchecked.
struct Doomed : Behaviour {
  ENGINE_COMPONENT(Doomed)
  Journal* journal = nullptr;
  void OnDestroy() override { journal->lines.push_back("destroyed"); }
};

TEST(Frame, RunsItsStepsInTheDocumentedOrder) {
  // Declared before the runner so that it is destroyed after it: the scene's systems and
  // components keep references to this journal.
  Journal j;
  HeadlessRunner runner(0.02);  // exactly one fixed step per frame
  Scene& scene = runner.scene();
  scene.SetPhysics(std::make_unique<FakePhysics>(j));
  scene.SetNavigation(std::make_unique<FakeNavigation>(j));
  scene.SetInterface(std::make_unique<FakeInterface>(j));
  scene.render = [&](Scene&) { j.lines.push_back("render"); };

  GameObject& o = scene.CreateGameObject("o");
  testing::AddRecorder(o, j.lines, "b");
  // The journal comes in as a parameter because a coroutine copies its parameters into its own
  // frame, while a capture would stay in the lambda object.
  auto seq = [](Journal* journal) -> Sequence {
    co_await NextFrame();
    journal->lines.push_back("sequence resumes");
  };
  o.AddComponent<Doomed>().journal = &j;
  o.GetComponent<testing::Recorder>()->StartSequence(seq(&j));
  // Drops the lines written while the object was set up, so the list below holds one frame only.
  j.lines.clear();

  Input::QueueKey("Escape", true);
  scene.Destroy(o);  // doomed objects still get this frame's hooks? No: they are skipped
  scene.RunFrame(0.02);
  // The interface settles twice, before the pointers and again before rendering. The doomed object
  // still gets its Start and its sequence still resumes, but its FixedUpdate, Update and
  // LateUpdate are absent. Its teardown hooks come after the render.
  EXPECT_THAT(j.lines,
              ElementsAre("interface settles", "pointers (escape seen)", "b.Start",
                          "agents steer", "physics step", "contacts", "sequence resumes",
                          "interface settles", "render", "b.OnDisable",
                          "b.OnDestroy", "destroyed"));
}

TEST(Frame, ResultsPostedFromOtherThreadsArriveAfterInputAndBeforeEveryHook) {
  Journal j;
  HeadlessRunner runner(0.02);
  Scene& scene = runner.scene();
  scene.SetPhysics(std::make_unique<FakePhysics>(j));
  scene.SetInterface(std::make_unique<FakeInterface>(j));
  GameObject& o = scene.CreateGameObject("o");
  testing::AddRecorder(o, j.lines, "b");
  // A first frame gets b.Start out of the way, so it cannot appear among the lines of the next
  // one.
  runner.Step();
  j.lines.clear();

  MainThreadQueue::Post([&] { j.lines.push_back("posted result"); });
  runner.Step();
  ASSERT_GE(j.lines.size(), 4u);
  EXPECT_EQ(j.lines[0], "interface settles");
  EXPECT_EQ(j.lines[1], "pointers");
  EXPECT_EQ(j.lines[2], "posted result");
  // A 0.02 s frame owes a fixed step, which makes FixedUpdate the first hook to follow the posted
  // result.
  EXPECT_EQ(j.lines[3], "b.FixedUpdate");
  // The journal is not cleared before this frame, so a second run of the task would raise the
  // count to 2.
  runner.Step();
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), std::string("posted result")), 1)
      << "a posted result runs once";
}

TEST(Frame, FixedStepsFollowScaledTime) {
  Journal j;
  HeadlessRunner runner(1.0 / 60.0);
  runner.scene().SetPhysics(std::make_unique<FakePhysics>(j));
  auto steps = [&] {
    return std::count(j.lines.begin(), j.lines.end(), std::string("physics step"));
  };
  runner.Step();
  EXPECT_EQ(steps(), 0) << "1/60 s owes no 0.02 s step yet";
  // Together with the first frame this makes 60 frames of 1/60 s, and 1 s / 0.02 s is 50 steps.
  runner.Step(59);
  EXPECT_EQ(steps(), 50) << "one second holds fifty steps";
  Time::SetTimeScale(0.f);
  runner.Step(30);
  EXPECT_EQ(steps(), 50) << "paused time takes no step";
  // The scale is set by a static call and not on this runner, so it is put back for whatever runs
  // next.
  Time::SetTimeScale(1.f);
}

TEST(Frame, AHitchIsCappedAtAThirdOfASecond) {
  HeadlessRunner runner;
  runner.StepWith(5.0);
  // One frame of 5 s moves the clock by only a third of a second.
  EXPECT_NEAR(Time::time(), 1.0 / 3.0, 1e-9);
}

TEST(Frame, KeysAreDownForOneFrameAndUpTheFrameTheyAreReleased) {
  HeadlessRunner runner;
  Input::QueueKey("Escape", true);
  runner.Step();
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  EXPECT_TRUE(Input::GetKey("Escape"));
  runner.Step();
  EXPECT_FALSE(Input::GetKeyDown("Escape"));
  // GetKeyDown reports the press for one frame, while GetKey goes on reporting true until the
  // release is applied.
  EXPECT_TRUE(Input::GetKey("Escape"));
  Input::QueueKey("Escape", false);
  runner.Step();
  EXPECT_TRUE(Input::GetKeyUp("Escape"));
  EXPECT_FALSE(Input::GetKey("Escape"));
  runner.Step();
  EXPECT_FALSE(Input::GetKeyUp("Escape"));
}

}  // namespace
}  // namespace engine
