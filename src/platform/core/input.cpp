/*
 * Collects raw events in queues and turns them, once per ApplyQueuedEvents call, into the state
 * that the getters read until the next call. All of it is static, so every scene in the process
 * shares it. Keys, pointers, text and scroll have separate queues, so the order between two kinds
 * of event is not kept.
 */
#include "platform/core/input.h"

#include <algorithm>

namespace engine {

namespace {
bool Contains(const std::vector<std::string>& list, std::string_view key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}
}  // namespace

bool Input::GetKey(std::string_view key) { return Contains(held_, key); }
bool Input::GetKeyDown(std::string_view key) { return Contains(pressed_, key); }
bool Input::GetKeyUp(std::string_view key) { return Contains(released_, key); }

void Input::QueueKey(std::string_view key, bool down) {
  queuedKeys_.push_back({std::string(key), down});
}
void Input::QueuePointer(PointerEvent event) { queuedPointers_.push_back(event); }
void Input::QueueText(std::string_view utf8) { queuedText_.append(utf8); }

void Input::ApplyQueuedEvents() {
  pressed_.clear();
  released_.clear();
  // Events replay in arrival order, so a key pressed and released between two frames shows in both
  // pressed_ and released_ while held_ ends without it. A repeated press of a held key adds
  // nothing.
  for (const KeyEvent& e : queuedKeys_) {
    if (e.down) {
      if (!Contains(held_, e.key)) {
        held_.push_back(e.key);
        pressed_.push_back(e.key);
      }
    } else if (Contains(held_, e.key)) {
      held_.erase(std::find(held_.begin(), held_.end(), e.key));
      released_.push_back(e.key);
    }
  }
  queuedKeys_.clear();

  // Touches of the last frame that ended are gone; the rest stand still unless they move.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::kEnded ||
                                         t.phase == TouchPhase::kCanceled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::kStationary;
    t.deltaPosition = Vector2(0.f);
  }
  framePointerEvents_ = queuedPointers_;
  queuedPointers_.clear();
  for (const PointerEvent& e : framePointerEvents_) {
    pointerPosition_ = e.position;
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.pointerId; });
    switch (e.kind) {
      case PointerEvent::Kind::kPress:
        // A press for a finger still listed is dropped, which keeps fingerId unique in touches_.
        if (it == touches_.end()) touches_.push_back({e.pointerId, e.position, {0.f, 0.f}, TouchPhase::kBegan});
        break;
      case PointerEvent::Kind::kMove:
        if (it != touches_.end()) {
          // Sums the moves of one frame: x going from 10 to 14 and then to 20 gives a delta of 10.
          it->deltaPosition += e.position - it->position;
          it->position = e.position;
          // A touch that began this frame stays kBegan even if it moves, so its start isn't lost.
          if (it->phase != TouchPhase::kBegan) it->phase = TouchPhase::kMoved;
        }
        break;
      case PointerEvent::Kind::kRelease:
        if (it != touches_.end()) {
          it->position = e.position;
          // The ended touch stays readable for this frame; the next call erases it.
          it->phase = TouchPhase::kEnded;
        }
        break;
    }
  }
  frameText_ = std::move(queuedText_);
  // A moved-from string has unspecified content, so it is emptied explicitly.
  queuedText_.clear();
  frameScroll_ = queuedScroll_;
  queuedScroll_ = Vector2(0.f);
}

void Input::QueueScroll(Vector2 notches) {
  queuedScroll_ += notches;
}

void Input::Reset() {
  queuedKeys_.clear();
  queuedPointers_.clear();
  queuedText_.clear();
  held_.clear();
  pressed_.clear();
  released_.clear();
  framePointerEvents_.clear();
  touches_.clear();
  frameText_.clear();
  pointerPosition_ = Vector2(0.f);
  queuedScroll_ = frameScroll_ = Vector2(0.f);
}

}  // namespace engine
