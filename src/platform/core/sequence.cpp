#include "platform/core/sequence.h"

namespace engine {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    // A nested sequence ended: its parent continues in the same frame.
    p.task->leaf = p.parent;
    return p.parent;
  }
  p.task->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::await_suspend(Handle awaiting) noexcept {
  promise_type& child = handle_.promise();
  child.parent = awaiting;
  child.task = awaiting.promise().task;
  child.task->leaf = handle_;
  return handle_;
}

}  // namespace engine
