#pragma once
// Timed sequences as C++20 coroutines:
//
//   Sequence GameManager::LoadGameDataSequence() {
//     loadingPanel->SetActive(true);
//     co_await Wait(0.1);
//     ...
//     co_await OtherSequence();   // runs nested, continues when it ends
//   }
//   StartSequence(LoadGameDataSequence());
//
// A started sequence runs at once up to its first wait, then the caller continues. The
// scene's runner resumes it in step 4 of the frame (after every Update) of the first frame in
// which its wait is over, and never in the frame it began waiting. Coroutine parameters are
// copied into the frame: take them by value, never a reference to a temporary.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/time.h"

namespace engine {

struct SequenceTask;

class Sequence {
 public:
  struct promise_type {
    SequenceTask* task = nullptr;
    std::coroutine_handle<promise_type> parent;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // the game raises no exceptions
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence inside another runs it nested, starting at once.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

enum class WaitKind : std::uint8_t { kNone, kSeconds, kNextFrame, kUntil };

// The runner's record of one started sequence (the outermost coroutine and whichever nested
// one is currently suspended).
struct SequenceTask {
  std::uint64_t id = 0;
  Sequence::Handle root;
  Sequence::Handle leaf;
  Behaviour* owner = nullptr;
  ObjectHandle ownerObject;  // the owner's GameObject
  WaitKind wait = WaitKind::kNone;
  double resumeAt = 0.0;
  std::int64_t suspendedFrame = 0;
  void* predicate = nullptr;
  bool (*evaluate)(void*) = nullptr;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

namespace detail {
inline SequenceTask* TaskOf(Sequence::Handle h) { return h.promise().task; }
}  // namespace detail

// co_await Wait(seconds): scaled time.
struct Wait {
  explicit Wait(double delaySeconds) : seconds(delaySeconds) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    SequenceTask* t = detail::TaskOf(h);
    t->wait = WaitKind::kSeconds;
    t->resumeAt = Time::time() + seconds;
    t->suspendedFrame = Time::frameCount();
  }
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    SequenceTask* t = detail::TaskOf(h);
    t->wait = WaitKind::kNextFrame;
    t->suspendedFrame = Time::frameCount();
  }
  void await_resume() const noexcept {}
};

// co_await WaitUntil([&]{ return ready; }): checked once per frame from the next frame on.
// The predicate lives in the awaiting coroutine's frame, so waiting allocates nothing.
template <class Predicate>
struct WaitUntil {
  explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
  Predicate predicate;
  bool await_ready() noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept {
    SequenceTask* t = detail::TaskOf(h);
    t->wait = WaitKind::kUntil;
    t->suspendedFrame = Time::frameCount();
    t->predicate = &predicate;
    t->evaluate = [](void* p) { return static_cast<bool>((*static_cast<Predicate*>(p))()); };
  }
  void await_resume() noexcept {}
};

}  // namespace engine
