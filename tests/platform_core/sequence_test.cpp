/*
 * Steps a headless runner frame by frame and checks when a sequence begins, in which frame it
 * resumes and what ends it early. Most tests share a fixture whose coroutine writes to a journal
 * before and after one wait, so the order of entries and the frame numbers in them are the
 * evidence. A behaviour on a game object starts each sequence, and the sequence depends on that
 * object staying active and alive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/headless_runner.h"
#include "platform/services/log.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

struct Host : Behaviour {
  ENGINE_COMPONENT(Host)
};

// Members initialise in declaration order and each one from runner down uses the one before it, so
// they must not be reordered. The journal comes first and so outlives the runner and the sequences
// that write to it.
struct Sequences : ::testing::Test {
  std::vector<std::string> journal;
  HeadlessRunner runner;
  Scene& scene = runner.scene();
  GameObject& object = scene.CreateGameObject("host");
  Host& host = object.AddComponent<Host>();

  // The text is taken by value because the coroutine reads it again after the wait, when the
  // caller's argument is long gone.
  Sequence Note(std::string what, double wait) {
    journal.push_back(what + " begins");
    co_await Wait(wait);
    journal.push_back(what + " ends at frame " + std::to_string(Time::frameCount()));
  }
};

TEST_F(Sequences, RunsAtOnceUpToItsFirstWait) {
  host.StartSequence(Note("a", 1.0));
  journal.push_back("caller continues");
  EXPECT_THAT(journal, ElementsAre("a begins", "caller continues"));
}

struct WaitCase {
  double frameSeconds;
  double wait;
  std::int64_t expectedFrame;
};

class WaitResumes : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitResumes, InTheFirstFrameAtOrAfterTheWait) {
  const WaitCase c = GetParam();
  HeadlessRunner runner(c.frameSeconds);
  GameObject& o = runner.scene().CreateGameObject("host");
  Host& host = o.AddComponent<Host>();
  std::int64_t resumedAt = -1;
  // Captures nothing and takes its inputs as parameters: parameters are copied into the
  // coroutine's frame, while captures stay behind in the closure.
  auto seq = [](double wait, std::int64_t* out) -> Sequence {
    co_await Wait(wait);
    *out = Time::frameCount();
  };
  host.StartSequence(seq(c.wait, &resumedAt));
  // Three frames more than needed, so a late resume shows up as a wrong frame number instead of as
  // -1.
  runner.Step(static_cast<int>(c.expectedFrame) + 3);
  EXPECT_EQ(resumedAt, c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, WaitResumes,
                         ::testing::Values(WaitCase{1.0 / 60.0, 0.1, 6},  // exactly on frame 6
                                           WaitCase{1.0 / 60.0, 0.5, 30},
                                           WaitCase{0.02, 0.05, 3},  // 0.04 is short, 0.06 is not
                                           WaitCase{1.0 / 60.0, 0.0, 1},  // never the same frame
                                           WaitCase{0.25, 0.1, 1}),
                         [](const auto& testInfo) {
                           return "Case" + std::to_string(testInfo.index);
                         });

TEST_F(Sequences, NextFrameAndWaitUntil) {
  bool ready = false;
  auto seq = [](bool* flag, std::vector<std::string>* out) -> Sequence {
    co_await NextFrame();
    out->push_back("next frame " + std::to_string(Time::frameCount()));
    co_await WaitUntil([flag] { return *flag; });
    out->push_back("ready at " + std::to_string(Time::frameCount()));
  };
  host.StartSequence(seq(&ready, &journal));
  runner.Step(3);
  // Set after frame 3 has run, so the condition is first seen true in frame 4.
  ready = true;
  runner.Step();
  EXPECT_THAT(journal, ElementsAre("next frame 1", "ready at 4"));
}

TEST_F(Sequences, NestedSequenceRunsInlineAndItsParentContinuesInTheSameFrame) {
  // This coroutine does use a capture, which works because the closure lives in a local that
  // outlasts the stepping below.
  auto outer = [this]() -> Sequence {
    journal.push_back("outer begins");
    co_await Note("inner", 0.1);
    journal.push_back("outer continues at frame " + std::to_string(Time::frameCount()));
  };
  host.StartSequence(outer());
  EXPECT_THAT(journal, ElementsAre("outer begins", "inner begins"));
  runner.Step(10);
  EXPECT_THAT(journal, ElementsAre("outer begins", "inner begins", "inner ends at frame 6",
                                   "outer continues at frame 6"));
}

TEST_F(Sequences, StopWhenTheObjectGoesInactiveButNotWhenTheBehaviourIsDisabled) {
  host.StartSequence(Note("kept", 0.1));
  // Disabling the behaviour leaves its object active, and only the object's state counts for a
  // running sequence.
  host.SetEnabled(false);
  runner.Step(6);
  EXPECT_THAT(journal, ElementsAre("kept begins", "kept ends at frame 6"));

  journal.clear();
  host.SetEnabled(true);
  host.StartSequence(Note("dropped", 0.1));
  object.SetActive(false);
  object.SetActive(true);  // coming back does not revive it
  runner.Step(12);
  EXPECT_THAT(journal, ElementsAre("dropped begins"));
  // A count of zero shows the sequence was dropped, not merely left suspended.
  EXPECT_EQ(scene.runningSequenceCount(), 0u);
}

TEST_F(Sequences, StopWhenTheParentObjectGoesInactive) {
  GameObject& parent = scene.CreateGameObject("parent");
  object.transform().SetParent(&parent.transform());
  host.StartSequence(Note("child's", 0.1));
  parent.SetActive(false);
  parent.SetActive(true);
  runner.Step(10);
  EXPECT_THAT(journal, ElementsAre("child's begins"));
}

TEST_F(Sequences, DestroyingTheOwnerStopsItAndReleasesItsLocals) {
  auto token = std::make_shared<int>(7);
  std::weak_ptr<int> watch = token;
  // The coroutine's frame holds the last reference to the token, so the weak pointer expires only
  // when that frame is destroyed.
  auto seq = [](std::shared_ptr<int> held) -> Sequence {
    co_await Wait(5.0);
    (void)held;
  };
  host.StartSequence(seq(std::move(token)));
  EXPECT_FALSE(watch.expired());
  scene.Destroy(object);
  runner.Step();
  EXPECT_TRUE(watch.expired());
}

TEST_F(Sequences, StartingOnAnInactiveObjectStartsNothingAndLogsAnError) {
  object.SetActive(false);
  Log::Capture capture;
  const SequenceId id = host.StartSequence(Note("never", 0.1));
  EXPECT_FALSE(id);
  // The coroutine object was created by the call above, yet its body wrote nothing: a sequence
  // runs only once it is started.
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(capture.Contains(LogLevel::kError, "host"));
}

TEST_F(Sequences, ASequenceThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
  auto seq = [this]() -> Sequence {
    journal.push_back("hides its object");
    // The coroutine is executing here and cannot be torn down under its own feet, so the stop
    // takes effect when it suspends.
    object.SetActive(false);
    journal.push_back("runs on to the wait");
    co_await Wait(0.1);
    journal.push_back("never");
  };
  host.StartSequence(seq());
  runner.Step(10);
  EXPECT_THAT(journal, ElementsAre("hides its object", "runs on to the wait"));
}

TEST_F(Sequences, SeveralOnOneObjectKeepTheirOwnLocals) {
  host.StartSequence(Note("short", 0.05));
  host.StartSequence(Note("long", 0.1));
  runner.Step(6);
  EXPECT_THAT(journal, ElementsAre("short begins", "long begins", "short ends at frame 3",
                                   "long ends at frame 6"));
}

TEST_F(Sequences, StopSequenceStopsOnlyThatOne) {
  // Both wait equally long, so only the stop can explain why one of them never ends.
  const SequenceId a = host.StartSequence(Note("a", 0.1));
  host.StartSequence(Note("b", 0.1));
  host.StopSequence(a);
  runner.Step(6);
  EXPECT_THAT(journal, ElementsAre("a begins", "b begins", "b ends at frame 6"));
}

}  // namespace
}  // namespace engine
