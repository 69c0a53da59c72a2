// The scene's runner of timed sequences.
#include <algorithm>

#include "platform/core/scene.h"
#include "platform/services/log.h"

namespace engine {

namespace {
// Runs the task's current coroutine until it waits again or ends. A task stopped while it
// runs (it deactivated its own object, say) is torn down only once it has suspended: a
// coroutine frame must never be destroyed while it executes.
void Resume(SequenceTask& task) {
  task.running = true;
  task.wait = WaitKind::kNone;
  task.leaf.resume();
  task.running = false;
  if (task.finished || task.stopped) {
    if (task.root) task.root.destroy();
    task.root = {};
    task.leaf = {};
    task.finished = true;
  }
}

void Stop(SequenceTask& task) {
  if (task.finished) return;
  task.stopped = true;
  if (task.running) return;  // Resume tears it down when it suspends
  if (task.root) task.root.destroy();
  task.root = {};
  task.leaf = {};
  task.finished = true;
}

bool WaitIsOver(const SequenceTask& t) {
  if (Time::frameCount() <= t.suspendedFrame) return false;  // never in the frame it waited
  switch (t.wait) {
    case WaitKind::kSeconds:
      // A hair of tolerance so that six frames of 1/60 s satisfy a wait of 0.1 s.
      return Time::time() + 1e-9 >= t.resumeAt;
    case WaitKind::kNextFrame:
      return true;
    case WaitKind::kUntil:
      return t.evaluate(t.predicate);
    case WaitKind::kNone:
      return true;
  }
  return true;
}
}  // namespace

SequenceId Scene::StartSequence(Behaviour& owner, Sequence sequence) {
  if (!sequence.valid()) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.gameObject().destroyPending()) {
    Log::Error("A sequence couldn't be started because the object '" +
               owner.gameObject().name + "' is inactive");
    return {};  // the coroutine frame is destroyed with `sequence`
  }
  auto task = std::make_unique<SequenceTask>();
  task->id = nextSequenceId_++;
  task->root = sequence.Release();
  task->leaf = task->root;
  task->owner = &owner;
  task->ownerObject = owner.gameObject().handle();
  task->root.promise().task = task.get();
  SequenceTask& t = *task;
  tasks_.push_back(std::move(task));
  const SequenceId id{t.id};
  Resume(t);  // runs at once up to its first wait
  return id;
}

void Scene::StopSequence(SequenceId id) {
  for (auto& t : tasks_)
    if (t->id == id.value) Stop(*t);
}

void Scene::StopSequencesOf(const Behaviour& owner) {
  for (auto& t : tasks_)
    if (t->owner == &owner) Stop(*t);
}

void Scene::StopSequencesOfObject(const GameObject& object) {
  for (auto& t : tasks_)
    if (t->ownerObject == object.handle()) Stop(*t);
}

std::size_t Scene::runningSequenceCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

void Scene::ResumeSequences() {
  // Sequences started during this pass are appended and, having just begun waiting, are not
  // due before the next frame.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    SequenceTask& t = *tasks_[i];
    if (t.finished || t.running || !WaitIsOver(t)) continue;
    Resume(t);
  }
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const auto& t) { return t->finished && !t->running; }),
               tasks_.end());
}

}  // namespace engine
