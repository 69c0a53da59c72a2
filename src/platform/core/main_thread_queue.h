#pragma once
// Work handed to the game's main thread from any other thread (the advert SDK answers from its
// own threads). Posting is safe from every thread; the frame runs what was posted at one fixed
// step (frame.cpp), so game code only ever sees such results on the main thread, between hooks.
#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
 public:
  using Task = std::function<void()>;

  // Any thread. Tasks run in the order they were posted, each exactly once.
  static void Post(Task task);

  // Main thread: runs every task posted before the call. A task posted while they run (by one
  // of them or by another thread) waits for the next call, so one call always ends. Returns
  // how many ran.
  static std::size_t RunPending();

  static std::size_t PendingCount();
  // Drops what is waiting without running it (a scene or test torn down).
  static void Clear();

  // The thread that runs the frame. The first thread that calls RunPending (or Bind) is it.
  static void BindToCurrentThread();
  static bool IsMainThread();
};

}  // namespace engine
