/*
 * Checks the queue that carries work from other threads to the main one. Any thread may post a
 * task; it waits until RunPending is called, which runs the waiting tasks on the calling thread
 * and returns how many it ran. The queue is reached through static calls, so the fixture empties
 * it around each test and names the test's thread as the main one.
 */
#include "platform/core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace engine {
namespace {

class MainThreadQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThreadQueue::Clear();
    MainThreadQueue::BindToCurrentThread();
  }
  void TearDown() override { MainThreadQueue::Clear(); }
};

TEST_F(MainThreadQueueTest, TasksPostedFromManyThreadsRunOnTheMainThreadOnceEachInPostingOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  std::vector<std::vector<int>> seen(kThreads);
  // Neither this count nor the lists need a lock, because the tasks that write them run inside
  // RunPending and not on the posting threads.
  int offMainThread = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([t, &seen, &offMainThread] {
      for (int i = 0; i < kPerThread; ++i) {
        MainThreadQueue::Post([t, i, &seen, &offMainThread] {
          if (!MainThreadQueue::IsMainThread()) ++offMainThread;
          seen[static_cast<std::size_t>(t)].push_back(i);
        });
      }
    });
  }
  for (auto& p : posters) p.join();
  EXPECT_EQ(MainThreadQueue::RunPending(), static_cast<std::size_t>(kThreads * kPerThread));
  EXPECT_EQ(offMainThread, 0);
  // The four threads may interleave in any way, so order is checked only among the tasks of one
  // poster.
  for (const auto& list : seen) {
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kPerThread));
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(list[static_cast<std::size_t>(i)], i);
  }
  EXPECT_EQ(MainThreadQueue::RunPending(), 0u) << "nothing runs twice";
}

TEST_F(MainThreadQueueTest, ATaskPostedWhileTheQueueRunsWaitsForTheNextRun) {
  int runs = 0;
  MainThreadQueue::Post([&runs] {
    ++runs;
    // Posted from inside a running task: it must neither run in the same pass nor be lost, so the
    // first pass reports 1 and one task stays pending.
    MainThreadQueue::Post([&runs] { ++runs; });
  });
  EXPECT_EQ(MainThreadQueue::RunPending(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(MainThreadQueue::PendingCount(), 1u);
  MainThreadQueue::RunPending();
  EXPECT_EQ(runs, 2);
}

TEST_F(MainThreadQueueTest, OtherThreadsAreNotTheMainThread) {
  // Starts as true so that the check fails if the worker never writes its answer.
  bool onWorker = true;
  std::thread([&onWorker] { onWorker = MainThreadQueue::IsMainThread(); }).join();
  EXPECT_FALSE(onWorker);
  EXPECT_TRUE(MainThreadQueue::IsMainThread());
}

}  // namespace
}  // namespace engine
