#pragma once
// The desktop window: SDL2 window with an OpenGL 3.3 core context, frame pacing and input
// translated into plain events. Pointer positions are in drawable pixels (the pixels the
// renderer draws, finer than window points on a high-DPI screen), origin top-left, y down.
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine::desktop {

struct WindowOptions {
  std::string title = "Ringpaw";
  int width = 720;  // window points; portrait by default
  int height = 1280;
  bool resizable = true;
  bool highDpi = true;  // ask for a drawable at the screen's full resolution
  // Shrinks the window (keeping its shape) when the display is too small for it.
  bool fitToDisplay = true;
  bool vsync = true;           // where the driver offers it
  int targetFps = 60;          // Present() sleeps so frames come no faster; 0 for no limit
  float stickDeadzone = 0.2f;  // gamepad left stick, fraction of full travel
};

enum class InputEventType {
  kPointerDown,  // left mouse button or a finger
  kPointerMove,
  kPointerUp,
  kScroll,  // mouse wheel; delta in notches, +y away from the user
  kKeyDown,
  kKeyUp,
  kTextInput,     // UTF-8 typed text, for input fields
  kGamepadStick,  // the left stick moved; stick holds the new value
  kFocusLost,
  kFocusGained,
  kMinimized,  // the window went to the task bar (or was hidden)
  kRestored,   // it is on screen again
  kResized,  // drawable size changed; size holds the new one
  kQuitRequested,
};

// Pointer 0 is the mouse; fingers get 1, 2, ... while they touch.
inline constexpr int kMousePointer = 0;

struct InputEvent {
  InputEventType type = InputEventType::kQuitRequested;
  int pointer = kMousePointer;
  glm::vec2 position{0.0f};  // pointer events: drawable pixels
  bool buttonHeld = false;   // kPointerMove: the pointer is pressed (a drag)
  glm::vec2 delta{0.0f};     // kScroll
  // Key events: "Escape", "Return", "Space", "Backspace", "Tab", "Left", "Right", "Up",
  // "Down", letters "A".."Z", digits "0".."9" and SDL's names for the rest. A gamepad's
  // buttons arrive as keys too: "GamepadA", "GamepadB", "GamepadX", "GamepadY",
  // "GamepadStart", "GamepadBack".
  std::string key;
  bool repeat = false;    // kKeyDown held down
  std::string text;       // kTextInput
  glm::vec2 stick{0.0f};  // kGamepadStick: x right, y up (pushed away = +1), deadzone applied
  glm::ivec2 size{0};     // kResized
};

// Maps a raw stick position (each axis -1..1) through a radial deadzone: inside it gives 0,
// outside it rescales so the edge of the deadzone is 0 and full travel stays 1.
glm::vec2 ApplyStickDeadzone(glm::vec2 raw, float deadzone);

class Window {
 public:
  // Opens the window and its GL context. Nothing and an error message when that fails
  // (no display, no GL 3.3).
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Everything that happened since the last call, in order.
  std::vector<InputEvent> PollEvents();

  // Shows the frame, then waits out the rest of the frame time for the target rate.
  void Present();

  glm::ivec2 DrawableSize() const;  // pixels the renderer draws
  glm::ivec2 WindowSize() const;    // window points
  float PixelRatio() const;         // drawable pixels per window point
  glm::vec2 GamepadStick() const;   // current left stick, as the last kGamepadStick said
  bool VsyncEnabled() const;
  bool HasFocus() const;

  // Starts or stops typed-text events (and the on-screen keyboard where there is one). Off
  // at first, so typing "A" to steer does not also type; turn it on while an input field
  // has the focus.
  void SetTextInput(bool enabled);
  void SetTitle(const std::string& title);
  // Asks for a new size in window points, as a player dragging its border would; the
  // kResized event follows once the window has it.
  void SetSize(int width, int height);

 private:
  Window();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::desktop
