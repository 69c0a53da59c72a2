#pragma once
// Input as the game reads it: keys held / pressed / released this frame, touches, and the
// pointer events of this frame for the interface. Front ends (desktop, driver, tests) queue
// raw events at any time; the frame applies them all in its first step, so every behaviour of
// a frame sees the same input.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// Screen size in pixels; screen points have their origin at the bottom left, y up.
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static float dpi() { return dpi_; }
  static void SetSize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  static void SetDpi(float d) { dpi_ = d; }

 private:
  static inline int width_ = 720;
  static inline int height_ = 1280;
  static inline float dpi_ = 160.f;
};

enum class TouchPhase { kBegan, kMoved, kStationary, kEnded, kCanceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.f};
  Vector2 deltaPosition{0.f};
  TouchPhase phase = TouchPhase::kBegan;
};

struct PointerEvent {
  enum class Kind { kPress, kMove, kRelease };
  Kind kind = Kind::kPress;
  int pointerId = 0;
  Vector2 position{0.f};  // screen pixels, bottom-left origin
};

class Input {
 public:
  // Key names: "Escape" (the back key), "A", "S", "D", "Space", "Return", ...
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);
  static int touchCount() { return static_cast<int>(touches_.size()); }
  static Touch GetTouch(int i) { return touches_.at(static_cast<std::size_t>(i)); }
  static Vector2 mousePosition() { return pointerPosition_; }
  // The pointer events of this frame, in arrival order (for the interface's event system).
  static const std::vector<PointerEvent>& pointerEvents() { return framePointerEvents_; }
  // Text typed this frame (UTF-8), for a focused input field.
  static const std::string& inputString() { return frameText_; }
  // The mouse wheel's turn this frame, in notches: y positive away from the player.
  static Vector2 mouseScrollDelta() { return frameScroll_; }

  // Front ends queue events; the frame applies them.
  static void QueueKey(std::string_view key, bool down);
  static void QueuePointer(PointerEvent event);
  static void QueueText(std::string_view utf8);
  static void QueueScroll(Vector2 notches);
  // Step 1 of the frame.
  static void ApplyQueuedEvents();
  static void Reset();

 private:
  struct KeyEvent {
    std::string key;
    bool down;
  };
  static inline std::vector<KeyEvent> queuedKeys_;
  static inline std::vector<PointerEvent> queuedPointers_;
  static inline std::string queuedText_;
  static inline std::vector<std::string> held_, pressed_, released_;
  static inline std::vector<PointerEvent> framePointerEvents_;
  static inline std::vector<Touch> touches_;
  static inline std::string frameText_;
  static inline Vector2 pointerPosition_{0.f};
  static inline Vector2 queuedScroll_{0.f};
  static inline Vector2 frameScroll_{0.f};
};

}  // namespace engine
