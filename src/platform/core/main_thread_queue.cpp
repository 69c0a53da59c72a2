/*
 * Passes tasks from any thread to the one that runs the frame, through a single queue under a
 * mutex. RunPending binds its caller as the main thread if none is bound yet.
 */
#include "platform/core/main_thread_queue.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>


namespace engine {

namespace {

struct SharedQueue {
  std::mutex mutex;
  std::deque<MainThreadQueue::Task> tasks;
  std::atomic<bool> bound{false};
  std::thread::id mainThread;
};

SharedQueue& QueueState() {
  // Built on first use, and just once even when several threads race to it.
  static SharedQueue shared;
  return shared;
}

}  // namespace

void MainThreadQueue::Post(Task task) {
  if (!task) return;
  SharedQueue& s = QueueState();
  std::lock_guard lock(s.mutex);
  s.tasks.push_back(std::move(task));
}

std::size_t MainThreadQueue::RunPending() {
  SharedQueue& s = QueueState();
  // Must come before the lock below: BindToCurrentThread takes the same mutex, which isn't
  // recursive.
  if (!s.bound.load()) BindToCurrentThread();
  std::deque<Task> batch;
  {
    std::lock_guard lock(s.mutex);
    batch.swap(s.tasks);
  }
  // Run outside the lock: a task may post again (it then runs next frame), and a slow task
  // must not hold up the threads that post.
  for (Task& task : batch) task();
  return batch.size();
}

std::size_t MainThreadQueue::PendingCount() {
  SharedQueue& s = QueueState();
  std::lock_guard lock(s.mutex);
  return s.tasks.size();
}

void MainThreadQueue::Clear() {
  // Declared outside the locked block, so the tasks' captures are destroyed after the mutex is
  // released; a destructor that posts would otherwise deadlock.
  std::deque<Task> dropped;
  SharedQueue& s = QueueState();
  {
    std::lock_guard lock(s.mutex);
    dropped.swap(s.tasks);
  }
}

void MainThreadQueue::BindToCurrentThread() {
  SharedQueue& s = QueueState();
  std::lock_guard lock(s.mutex);
  s.mainThread = std::this_thread::get_id();
  s.bound.store(true);
}

bool MainThreadQueue::IsMainThread() {
  SharedQueue& s = QueueState();
  std::lock_guard lock(s.mutex);
  return s.bound.load() && s.mainThread == std::this_thread::get_id();
}

}  // namespace engine
