/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL events into the engine's input
 * events and paces frames. Create does the whole setup in a fixed order and returns null with an
 * error text if a step fails. After that PollEvents drains SDL's queue through Impl::Translate,
 * which also keeps the state behind HasFocus and GamepadStick, so both are as fresh as the last
 * poll. Present swaps the buffers and then sleeps if a frame rate was asked for.
 */
#include "app/desktop/window.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <thread>

namespace engine::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Gamepad buttons are reported as key events under these names. Buttons not listed give null and
// are dropped by Translate.
const char* GamepadButtonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "GamepadA";
    case SDL_CONTROLLER_BUTTON_B:
      return "GamepadB";
    case SDL_CONTROLLER_BUTTON_X:
      return "GamepadX";
    case SDL_CONTROLLER_BUTTON_Y:
      return "GamepadY";
    case SDL_CONTROLLER_BUTTON_START:
      return "GamepadStart";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "GamepadBack";
    default:
      return nullptr;
  }
}

float AxisValue(Sint16 raw) {
  // The raw range is lopsided: -32768 / 32767 falls slightly below -1, hence the clamp.
  return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// Mesa's software renderer (llvmpipe) draws with one thread per processor, read once when
// its driver loads. A frame has a few hundred tiles to share out: past about eight threads
// each one waits more than it draws, and on a busy machine they only crowd each other. A
// count the user set is kept.
void LimitSoftwareRendererThreads() {
  constexpr unsigned kMostThreads = 8;
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here; 16
  // processors give 8.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), /*overwrite=*/0);
}

}  // namespace

// Removes the dead zone and stretches the remaining travel to 0 to 1, keeping the direction. With
// a dead zone of 0.2, (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5, so output starts from zero at the
// edge instead of jumping to 0.2.
glm::vec2 ApplyStickDeadzone(glm::vec2 raw, float deadzone) {
  if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) return glm::vec2(0.0f);
  raw = glm::clamp(raw, glm::vec2(-1.0f), glm::vec2(1.0f));
  // The upper bound keeps the divisor 1 - deadzone at 0.05 or more. A dead zone that is not finite
  // counts as none.
  deadzone = std::clamp(std::isfinite(deadzone) ? deadzone : 0.0f, 0.0f, 0.95f);
  const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
  // Also catches a stick at exact rest when the dead zone is 0, so the division by length below
  // never divides by zero.
  if (length <= deadzone) return glm::vec2(0.0f);
  // Diagonals of a square gate reach past 1; the stick's travel is a circle.
  const float scaled = std::min((length - deadzone) / (1.0f - deadzone), 1.0f);
  return raw / length * scaled;
}

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool sdlStarted = false;
  bool vsync = false;
  bool focused = true;
  float deadzone = 0.2f;
  // Zero means no frame limit, and Present then never sleeps.
  Clock::duration framePeriod{};
  Clock::time_point nextFrame{};
  std::map<SDL_FingerID, int> fingers;  // SDL finger -> our pointer number
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  // Last raw position of each controller's left stick, before the dead zone, with y already
  // pointing up.
  std::map<SDL_JoystickID, glm::vec2> rawSticks;
  // The combined value last reported, kept so that only changes produce an event.
  glm::vec2 stick{0.0f};

  // Also cleans up after a Create that failed halfway, so each handle is checked first. The
  // context goes before its window, and SDL is shut down last because the other calls need it.
  ~Impl() {
    for (auto& [id, controller] : controllers) SDL_GameControllerClose(controller);
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }

  // SDL gives mouse positions in window points, which differ from pixels on a high-density
  // display: with 800 points over 1600 pixels, x = 100 becomes 200. The max guards against
  // dividing by a zero size.
  glm::vec2 PointsToPixels(float x, float y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {x * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)),
            y * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1))};
  }

  // SDL reports fingers as fractions of the window, so 0.5 across 1600 pixels is 800.
  glm::vec2 FingerToPixels(float x, float y) const {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {x * static_cast<float>(dw), y * static_cast<float>(dh)};
  }

  // Gives each finger the lowest free number from 1 up. If fingers 1 and 2 are down and 1 lifts,
  // the next finger to land becomes 1 again. Without create, an unknown finger gives -1.
  int FingerPointer(SDL_FingerID finger, bool create) {
    auto found = fingers.find(finger);
    if (found != fingers.end()) return found->second;
    if (!create) return -1;
    int pointer = 1;
    while (std::any_of(fingers.begin(), fingers.end(),
                       [&](const auto& entry) { return entry.second == pointer; })) {
      ++pointer;
    }
    fingers[finger] = pointer;
    return pointer;
  }

  // The controller whose stick is pushed furthest wins, so an idle second controller does not
  // disturb the first. Lengths are compared squared, which gives the same order without a root.
  void UpdateStick(std::vector<InputEvent>& out) {
    glm::vec2 combined{0.0f};
    for (const auto& [id, raw] : rawSticks) {
      const glm::vec2 value = ApplyStickDeadzone(raw, deadzone);
      if (glm::dot(value, value) > glm::dot(combined, combined)) combined = value;
    }
    // An exact comparison is enough: jitter inside the dead zone always comes out as exactly zero,
    // so a resting stick sends nothing.
    if (combined == stick) return;
    stick = combined;
    InputEvent event;
    event.type = InputEventType::kGamepadStick;
    event.stick = stick;
    out.push_back(event);
  }

  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
};

// Turns one SDL event into at most one engine event and updates focus, fingers and controllers
// along the way. Event types not handled here are dropped.
void Window::Impl::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
  InputEvent event;
  switch (e.type) {
    case SDL_QUIT:
      event.type = InputEventType::kQuitRequested;
      out.push_back(event);
      return;
    case SDL_WINDOWEVENT:
      // Events of other SDL windows in the same process are ignored.
      if (e.window.windowID != SDL_GetWindowID(window)) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused = true;
          event.type = InputEventType::kFocusGained;
          out.push_back(event);
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused = false;
          event.type = InputEventType::kFocusLost;
          out.push_back(event);
          return;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          event.type = InputEventType::kMinimized;
          out.push_back(event);
          return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          event.type = InputEventType::kRestored;
          out.push_back(event);
          return;
        // SDL sends SIZE_CHANGED for every change of size, whether made by the user or by the
        // program, so SDL's separate RESIZED event needs no case.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // onto a screen of another pixel density
          event.type = InputEventType::kResized;
          // Asked for afresh because the event itself carries the size in points, not pixels.
          SDL_GL_GetDrawableSize(window, &event.size.x, &event.size.y);
          out.push_back(event);
          return;
        // When the last window closes, SDL also sends SDL_QUIT, so one click may yield two quit
        // requests.
        case SDL_WINDOWEVENT_CLOSE:
          event.type = InputEventType::kQuitRequested;
          out.push_back(event);
          return;
        default:
          return;
      }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events below; SDL's mouse copies of them are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      event.type =
          e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::kPointerDown : InputEventType::kPointerUp;
      event.pointer = kMousePointer;
      event.position =
          PointsToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      out.push_back(event);
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      event.type = InputEventType::kPointerMove;
      event.pointer = kMousePointer;
      event.position =
          PointsToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      event.buttonHeld = (e.motion.state & SDL_BUTTON_LMASK) != 0;
      out.push_back(event);
      return;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      event.type = InputEventType::kScroll;
      event.delta = {e.wheel.preciseX, e.wheel.preciseY};
      // With reversed ("natural") scrolling SDL delivers the opposite sign; negating it gives one
      // meaning for both settings.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) event.delta = -event.delta;
      out.push_back(event);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a finger going down may claim a number; moves and lifts must belong to a finger
      // already known.
      const int pointer = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (pointer < 0) return;  // a finger that went down before we looked
      event.type = e.type == SDL_FINGERDOWN ? InputEventType::kPointerDown
                   : e.type == SDL_FINGERUP ? InputEventType::kPointerUp
                                            : InputEventType::kPointerMove;
      event.pointer = pointer;
      event.position = FingerToPixels(e.tfinger.x, e.tfinger.y);
      event.buttonHeld = e.type == SDL_FINGERMOTION;
      // Done after the number was copied into the event, which frees it for the next finger.
      if (e.type == SDL_FINGERUP) fingers.erase(e.tfinger.fingerId);
      out.push_back(event);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The name follows the key's meaning in the user's keyboard layout, not its place on the
      // board. Keys without a name are dropped.
      const char* name = SDL_GetKeyName(e.key.keysym.sym);
      if (name == nullptr || name[0] == '\0') return;
      event.type = e.type == SDL_KEYDOWN ? InputEventType::kKeyDown : InputEventType::kKeyUp;
      event.key = name;
      event.repeat = e.key.repeat != 0;
      out.push_back(event);
      return;
    }
    case SDL_TEXTINPUT:
      event.type = InputEventType::kTextInput;
      event.text = e.text.text;
      out.push_back(event);
      return;
    case SDL_CONTROLLERDEVICEADDED: {
      // For this event "which" is a device index, while the removal, axis and button events carry
      // an instance id. The id is therefore asked for after opening, and the maps are keyed by it.
      SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
      if (controller == nullptr) return;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (controllers.count(id) != 0) {
        // SDL counts opens of the same controller, so this undoes only the second one and the
        // stored pointer stays valid.
        SDL_GameControllerClose(controller);  // already open (added twice at start-up)
        return;
      }
      controllers[id] = controller;
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto found = controllers.find(e.cdevice.which);
      if (found != controllers.end()) {
        SDL_GameControllerClose(found->second);
        controllers.erase(found);
      }
      // Forgetting the stick and then recomputing sends a change if the controller was unplugged
      // while pushed; otherwise the last direction would stay held.
      rawSticks.erase(e.cdevice.which);
      UpdateStick(out);
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // SDL reports one axis at a time, so the other component keeps its previous value here.
      // SDL's vertical axis grows downwards and is negated to point up.
      glm::vec2& raw = rawSticks[e.caxis.which];
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        raw.x = AxisValue(e.caxis.value);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        raw.y = -AxisValue(e.caxis.value);
      else
        return;
      UpdateStick(out);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = GamepadButtonName(e.cbutton.button);
      if (name == nullptr) return;
      event.type =
          e.type == SDL_CONTROLLERBUTTONDOWN ? InputEventType::kKeyDown : InputEventType::kKeyUp;
      event.key = name;
      out.push_back(event);
      return;
    }
    default:
      return;
  }
}

Window::Window() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because unique_ptr must be able to delete it.
Window::~Window() = default;

// Builds the window step by step. On an early return, self is destroyed and ~Impl releases
// whatever had been created by then.
std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
  std::unique_ptr<Window> self(new Window());
  Impl& impl = *self->impl_;
  // Touches are reported once, as fingers; the mouse is not turned into a touch.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Tells SDL not to ask an X11 window manager to switch its compositor off for this window.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Has to happen before SDL can load a GL driver, because the driver reads the variable only
  // once.
  LimitSoftwareRendererThreads();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  impl.sdlStarted = true;

  // These attributes affect windows and contexts created later, so they must be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws into its own framebuffer and copies it here, so the window's own
  // needs no depth, stencil or multisampling.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  int width = std::max(options.width, 64);
  int height = std::max(options.height, 64);
  SDL_Rect usable{};
  if (options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
      usable.h > 0) {
    // Shrinks both sides by one factor so the shape is kept, and never enlarges because of the
    // 1.0. For 1920x1080 in a usable 1600x900, the factors are about 0.792 and 0.767; the smaller
    // wins and gives about 1472x828. The margins leave room for the window's frame.
    const double scale = std::min({1.0, 0.95 * usable.w / width, 0.92 * usable.h / height});
    width = static_cast<int>(width * scale);
    height = static_cast<int>(height * scale);
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  impl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (impl.window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  impl.context = SDL_GL_CreateContext(impl.window);
  if (impl.context == nullptr) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl.window, impl.context);
  // Must be set before glewInit: it makes GLEW load entry points even when the extension list does
  // not announce them, as happens in core contexts.
  glewExperimental = GL_TRUE;
  const GLenum glew = glewInit();
  // GLEW asks for extensions the old way, which a core context reports as an error; that
  // error is harmless and cleared here. A Wayland display has no GLX, which GLEW 2.2 reports.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
    error = std::string("cannot load OpenGL functions: ") +
            reinterpret_cast<const char*>(glewGetErrorString(glew));
    return nullptr;
  }
  // glewInit can succeed on an older context, so the version is checked separately.
  if (!GLEW_VERSION_3_3) {
    error = "OpenGL 3.3 is not available";
    return nullptr;
  }

  if (options.vsync) {
    // Adaptive sync where offered, plain sync otherwise.
    impl.vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  impl.deadzone = options.stickDeadzone;
  // A target of 60 gives a period of about 16.7 ms; zero or less leaves the period at zero.
  if (options.targetFps > 0) {
    impl.framePeriod = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / options.targetFps));
  }
  impl.nextFrame = Clock::now() + impl.framePeriod;
  // SDL can start with text input switched on; this keeps text events away until
  // SetTextInput(true).
  SDL_StopTextInput();
  return self;
}

// Empties the queue completely and keeps SDL's order. SDL requires this to run on the thread that
// started video.
std::vector<InputEvent> Window::PollEvents() {
  std::vector<InputEvent> events;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) impl_->Translate(e, events);
  return events;
}

void Window::Present() {
  SDL_GL_SwapWindow(impl_->window);
  if (impl_->framePeriod == Clock::duration::zero()) return;
  const Clock::time_point now = Clock::now();
  if (now < impl_->nextFrame) {
    std::this_thread::sleep_until(impl_->nextFrame);
    // Counted from the planned time, not from the wake-up, so small oversleeps do not add up. With
    // a 10 ms period and a frame due at 100, arriving at 96 sleeps until 100 and plans 110, while
    // arriving at 104 plans 114 without sleeping.
    impl_->nextFrame += impl_->framePeriod;
  } else {
    // Late (a slow frame, or the window was dragged): start counting again from now rather
    // than rushing frames out to catch up.
    impl_->nextFrame = now + impl_->framePeriod;
  }
}

glm::ivec2 Window::DrawableSize() const {
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(impl_->window, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::WindowSize() const {
  glm::ivec2 size{0};
  SDL_GetWindowSize(impl_->window, &size.x, &size.y);
  return size;
}

// Pixels per window point, such as 2 for 1600 pixels over 800 points. A window without width gives
// 1, which avoids a division by zero.
float Window::PixelRatio() const {
  const glm::ivec2 points = WindowSize();
  const glm::ivec2 pixels = DrawableSize();
  return points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f;
}

glm::vec2 Window::GamepadStick() const {
  return impl_->stick;
}
bool Window::VsyncEnabled() const {
  return impl_->vsync;
}
bool Window::HasFocus() const {
  return impl_->focused;
}

void Window::SetTextInput(bool enabled) {
  if (enabled)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(impl_->window, title.c_str());
}

// The size is in window points; the drawable may have more pixels. The new pixel size reaches the
// game as a kResized event from a later poll.
void Window::SetSize(int width, int height) {
  SDL_SetWindowSize(impl_->window, width, height);
}

}  // namespace engine::desktop
