// One frame of the game. The order is part of the game's behaviour (tests pin it); each step
// says why it stands where it does.
#include "platform/core/input.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace engine {

void Scene::RunFrame(double unscaledSeconds) {
  Time::BeginFrame(unscaledSeconds);

  // 1. Input first, so every hook of this frame sees the same keys and touches; pointer
  //    events reach the interface now, before any Update reads the controls they change.
  Input::ApplyQueuedEvents();
  // The interface settles first (what the last frame's hooks changed: texts, sizes, objects
  // switched on), so a press is tested against the rectangles the player saw.
  if (interface_) {
    interface_->Settle(*this);
    interface_->ProcessPointerEvents(*this);
  }

  // Results posted from other threads (the advert SDK answers from threads of its own) are
  // delivered here, with the input: on the main thread, before any hook of the frame, so every
  // hook sees them the same and none of them ever runs beside game code.
  MainThreadQueue::RunPending();

  // Behaviours enabled since the last frame get Start before any of their other hooks.
  CallPendingStarts();

  // 2. Fixed steps, as many as the scaled time owes: FixedUpdate, then agents steer their
  //    bodies, then one physics step, then that step's collision and trigger callbacks.
  //    A force added in a frame without a step waits for the next one.
  fixedAccumulator_ += Time::deltaTimeD();
  while (fixedAccumulator_ + 1e-9 >= Time::kFixedDeltaTime) {
    Time::BeginFixedStep();
    CallFixedUpdates();
    if (navigation_) navigation_->SteerAgents(*this);
    if (physics_) {
      physics_->Step(*this);
      physics_->DispatchCallbacks(*this);
    }
    Time::EndFixedStep();
    fixedAccumulator_ -= Time::kFixedDeltaTime;
  }

  // 3. Update, in creation order; behaviours started by a callback above get Start first.
  CallPendingStarts();
  CallUpdates();

  // 4. Timed sequences whose wait is over, after Update as the game's sequences expect.
  ResumeSequences();

  // 5. LateUpdate: the camera follows cats that have moved this frame.
  CallLateUpdates();

  // 6. Drawing sees the settled frame: the interface settles again for what Update, the
  //    sequences and LateUpdate changed.
  if (render) {
    if (interface_) interface_->Settle(*this);
    render(*this);
  }

  // 7. Destroys requested during the frame (and a requested scene load) happen last, so no
  //    loop above ever meets a half-removed object.
  SweepDestroyed();
}

}  // namespace engine
