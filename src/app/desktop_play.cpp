/*
 * Plays the game in a desktop window and turns the outcome into an exit code. Each pass of the
 * loop queues window events and the gamepad stick as engine input, runs one scene frame on the
 * measured time, then updates sound, typed-text mode and screenshots before Present paces it. The
 * screen area is shared: resize events are handed it to change, while pointer conversion and the
 * draw callback read it. Input has to be queued before the frame runs, and the session closes only
 * after the scene is gone.
 */
#include "app/desktop_play.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "app/audio_bridge.h"
#include "app/desktop/frame_stats.h"
#include "app/desktop/renderer.h"
#include "app/desktop/sound_device.h"
#include "app/desktop/window.h"
#include "app/frame_builder.h"
#include "app/pointer_script.h"
#include "app/screen_area.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rich_text.h"

namespace app {

namespace {

// The game is in the background, as a phone app that was left, while its window is minimised
// or another window has the focus; the report goes out only when that changes.
struct Foreground {
  bool focused = true;
  bool minimized = false;
  // Either flag alone keeps the game paused: restoring a window that still lacks the focus leaves
  // focused false, so the pause lasts until kFocusGained arrives too.
  void Report() const { engine::Application::RaisePause(!focused || minimized); }
};

// Window events become engine input; screen points have their origin at the bottom left of
// the game's area.
void ApplyEvent(const engine::desktop::InputEvent& e, ScreenArea* area, Foreground* foreground,
                bool* quit) {
  using Type = engine::desktop::InputEventType;
  const glm::vec2 inArea = e.position - glm::vec2(area->origin);
  // Window y runs down and engine y runs up, so y is flipped within the area's height. With origin
  // (100, 0) and height 1280, a click at (150, 200) becomes (50, 1080). Nothing is clamped: a
  // pointer outside the area gives values below 0 or beyond its size.
  const engine::Vector2 point(inArea.x, static_cast<float>(area->size.y) - inArea.y);
  switch (e.type) {
    case Type::kPointerDown:
      engine::Input::QueuePointer({engine::PointerEvent::Kind::kPress, e.pointer, point});
      break;
    case Type::kPointerMove:
      engine::Input::QueuePointer({engine::PointerEvent::Kind::kMove, e.pointer, point});
      break;
    case Type::kPointerUp:
      engine::Input::QueuePointer({engine::PointerEvent::Kind::kRelease, e.pointer, point});
      break;
    case Type::kKeyDown:
      // Repeats are dropped, so a held key queues a single press.
      if (!e.repeat) engine::Input::QueueKey(e.key, true);
      break;
    case Type::kKeyUp:
      engine::Input::QueueKey(e.key, false);
      break;
    case Type::kTextInput:
      engine::Input::QueueText(e.text);
      break;
    case Type::kFocusLost:
    case Type::kFocusGained:
      foreground->focused = e.type == Type::kFocusGained;
      foreground->Report();
      break;
    case Type::kMinimized:
    case Type::kRestored:
      foreground->minimized = e.type == Type::kMinimized;
      foreground->Report();
      break;
    case Type::kResized:
      ApplyResize(e, area);
      break;
    case Type::kQuitRequested:
      *quit = true;
      break;
    case Type::kScroll:
      engine::Input::QueueScroll({e.delta.x, e.delta.y});
      break;
    case Type::kGamepadStick:
      // Nothing to queue here: GamepadFinger works from the window's current stick value, which
      // RunDesktop passes it before each frame.
      break;
  }
}

// A gamepad's left stick plays the on-screen stick: a finger held on the stick area that
// moves with the stick.
class GamepadFinger {
 public:
  // The first push queues a press at the area's centre and a move in the same call; later calls
  // move the finger, and a stick back at zero releases it. When the area cannot be found, held_
  // stays false and the next call tries again.
  void Update(glm::vec2 stick, engine::Scene& scene) {
    constexpr int kPadPointer = 7;
    const bool pushed = glm::length(stick) > 0.f;
    if (pushed && !held_) {
      engine::GameObject* area = scene.FindPath("/MatchCanvas/ControlArea");
      if (!area || !ScreenCentreOf(*area, &origin_)) return;
      engine::Input::QueuePointer({engine::PointerEvent::Kind::kPress, kPadPointer, origin_});
      held_ = true;
    }
    if (!held_) return;
    if (pushed) {
      // Stick y already points up like the engine's screen y, so no flip is needed. A stick at
      // (0.5, -0.5) puts the finger 50 right of and 50 below the centre.
      engine::Input::QueuePointer(
          {engine::PointerEvent::Kind::kMove, kPadPointer, origin_ + stick * 100.f});
    } else {
      engine::Input::QueuePointer({engine::PointerEvent::Kind::kRelease, kPadPointer, origin_});
      held_ = false;
    }
  }

 private:
  bool held_ = false;
  engine::Vector2 origin_{0.f};
};

// Layout measures texts with the font the renderer draws them in.
class RendererTextMeasurer final : public engine::TextMeasurer {
 public:
  explicit RendererTextMeasurer(engine::desktop::Renderer& renderer) : renderer_(renderer) {}
  engine::Vector2 Measure(const engine::TextMeasureRequest& request) override {
    engine::desktop::UiText text;
    text.text = std::string(request.text);
    text.richText = request.richText;
    text.fontSize = request.fontSize;
    text.bold = request.bold;
    text.lineSpacing = request.lineSpacing;
    text.wrap = request.wrapWidth > 0.f;
    // Without a positive wrapWidth the text is not wrapped, and 1e6 stands for unlimited width;
    // the height is unlimited either way. A wrapWidth of 300 is measured in a rect 300 wide and
    // 1e6 high.
    text.rect = {0.f, 0.f, request.wrapWidth > 0.f ? request.wrapWidth : 1e6f, 1e6f};
    return renderer_.MeasureText(text);
  }

 private:
  engine::desktop::Renderer& renderer_;
};

}  // namespace

// Returns 2 when content, window or renderer is not available, 1 when a screenshot failed, else 0.
// The early returns come before OpenSession, so they have no session to close.
int RunDesktop(const DesktopOptions& options) {
  if (!LoadGameContent()) return 2;
  engine::desktop::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.targetFps = 60;
  std::string error;
  auto window = engine::desktop::Window::Create(windowOptions, error);
  if (!window) {
    std::fprintf(stderr, "ringpaw: cannot open the game window: %s\n", error.c_str());
    return 2;
  }
  auto renderer = engine::desktop::Renderer::Create(*window, {}, error);
  if (!renderer) {
    std::fprintf(stderr, "ringpaw: cannot draw in the game window: %s\n", error.c_str());
    return 2;
  }
  engine::desktop::SoundDevice sound;
  if (renderer->HasFont()) engine::SetTextMeasurer(std::make_shared<RendererTextMeasurer>(*renderer));

  OpenSession(options.session);
  engine::Application::ClearQuitRequest();
  int exitCode = 0;
  {
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Scene scene;
    ScreenArea area = GameAreaIn(window->DrawableSize());
    engine::Screen::SetSize(area.size.x, area.size.y);
    // A person playing sees the splash first; automated runs go straight to the menu.
    const bool automated = options.autoStart || !options.screenshots.empty();
    LoadMainScene(scene, /*withMeshes=*/true, automated ? "Main" : "Splash");
    AudioBridge audio(sound);
    GamepadFinger pad;
    std::vector<Screenshot> shots = options.screenshots;
    // Sorted so that the single index nextShot can tell which shots are still due.
    std::sort(shots.begin(), shots.end(),
              [](const Screenshot& a, const Screenshot& b) { return a.atSeconds < b.atSeconds; });
    std::size_t nextShot = 0;
    engine::desktop::FrameStatsRecorder frameStats;
    bool startPressed = !options.autoStart;
    bool hintClosed = !options.autoStart;
    bool quit = false;
    bool textInput = false;
    Foreground foreground;
    bool inBackground = false;
    scene.render = [&](engine::Scene& s) { renderer->Draw(BuildFrame(s, area)); };

    auto last = std::chrono::steady_clock::now();
    while (!quit) {
      for (const auto& e : window->PollEvents())
        ApplyEvent(e, &area, &foreground, &quit);
      // In the background the game stands still: no frames, no game time, no sound.
      if (engine::Application::isPaused() != inBackground)
        sound.SetPaused(inBackground = engine::Application::isPaused());
      // Events are still polled on every pass, so a return to the front or a quit is noticed.
      // Present holds this idle loop to the target rate, where a bare continue would spin.
      if (inBackground) {
        window->Present();
        // Moves the time mark along while paused: after 30 seconds away, the next dt covers about
        // one pass, not 30 seconds.
        last = std::chrono::steady_clock::now();
        continue;
      }
      pad.Update(window->GamepadStick(), scene);
      if (!startPressed && GameLoaded()) {
        if (engine::GameObject* start = scene.FindPath("/MainMenuCanvas/StartButton"))
          startPressed = QueueClick(*start);
      }
      // The automated first match reads its hint and closes it, as a player would.
      if (startPressed && !hintClosed) hintClosed = CloseFirstMatchHint();
      const auto now = std::chrono::steady_clock::now();
      const double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      scene.RunFrame(dt);
      audio.Sync(scene);
      // The player confirmed leaving on the quit prompt.
      if (engine::Application::quitRequested()) quit = true;
      // Typed text reaches the game only while an input field has the focus.
      const engine::EventSystem* events = engine::EventSystem::current();
      const engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
      const auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
      const bool typing = field && field->isFocused();
      if (typing != textInput) window->SetTextInput(textInput = typing);
      // A loop, since several shots can fall due together: with times 1.00 and 1.01 and a frame at
      // 1.02, both are taken on that frame.
      while (nextShot < shots.size() && engine::Time::unscaledTime() >= shots[nextShot].atSeconds) {
        if (!renderer->Screenshot(shots[nextShot].file.string(), error)) {
          std::fprintf(stderr, "ringpaw: screenshot %s failed: %s\n",
                       shots[nextShot].file.string().c_str(), error.c_str());
          exitCode = 1;
        }
        // Moves on after a failure too; otherwise the same shot would be tried again on every
        // frame.
        ++nextShot;
        if (nextShot == shots.size()) quit = true;
      }
      window->Present();
      if (options.frameStats > 0) {
        // The pass that calls Begin is not counted itself; the first FrameShown comes after the
        // next frame's Present.
        if (frameStats.Started()) {
          frameStats.FrameShown();
          if (frameStats.Frames() >= static_cast<std::size_t>(options.frameStats)) quit = true;
        } else if (engine::Time::unscaledTime() >= options.frameStatsAfter) {
          frameStats.Begin();
        }
      }
    }
    // The callback refers to area, which is declared after scene and so destroyed before it;
    // clearing it keeps the scene from holding a dangling reference.
    scene.render = nullptr;
    if (options.frameStats > 0) {
      std::printf("%s\n", engine::desktop::FormatFrameStats(frameStats.Summary()).c_str());
      std::fflush(stdout);
    }
  }
  // The measurer keeps a reference to the renderer, which is destroyed when this function returns,
  // so it has to be taken out first.
  engine::SetTextMeasurer(nullptr);
  CloseSession();
  return exitCode;
}

}  // namespace app
