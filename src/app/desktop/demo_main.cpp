// ringpaw_desktop_demo [--frames N] [--screenshot file.png] [--width W --height H]
// Opens a window and draws the demo frame until closed (or for N frames), so the renderer
// can be looked at without the game.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/desktop/demo_scene.h"
#include "app/desktop/renderer.h"
#include "app/desktop/sound_device.h"
#include "app/desktop/window.h"

// Reads the options, opens the window and then the renderer that draws into it, and loops over
// input, drawing and presenting. Returns 2 for an unknown option and 1 when the window, the
// renderer or the screenshot fails. Locals are destroyed in reverse order, so the renderer goes
// before its window.
int main(int argc, char** argv) {
  using namespace engine::desktop;
  WindowOptions options;
  options.title = "Ringpaw desktop demo";
  // Any negative count means no limit; the loop then ends only on a quit request or Escape.
  long frames = -1;
  std::string screenshot;
  // Options come in pairs, so each turn takes a flag and its value and moves on by two.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--frames")
      frames = std::strtol(value, nullptr, 10);
    else if (flag == "--screenshot")
      screenshot = value;
    else if (flag == "--width")
      options.width = std::atoi(value);
    else if (flag == "--height")
      options.height = std::atoi(value);
    else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  std::string error;
  auto window = Window::Create(options, error);
  if (!window) {
    std::fprintf(stderr, "demo: %s\n", error.c_str());
    return 1;
  }
  auto renderer = Renderer::Create(*window, RendererOptions{}, error);
  if (!renderer) {
    std::fprintf(stderr, "demo: %s\n", error.c_str());
    return 1;
  }
  SoundDevice sound;
  sound.PlayOneShot(TestTone(660.0f, 0.15), 0.3f);

  const demo::DemoAssets assets;
  const auto start = std::chrono::steady_clock::now();
  bool running = true;
  for (long frame = 0; running && (frames < 0 || frame < frames); ++frame) {
    for (const InputEvent& event : window->PollEvents()) {
      if (event.type == InputEventType::kQuitRequested ||
          (event.type == InputEventType::kKeyDown && event.key == "Escape")) {
        // The current frame is still drawn and presented; the loop condition ends the run
        // afterwards.
        running = false;
      }
      if (event.type == InputEventType::kPointerDown) {
        // The pitch follows the pointer's x: a press at 220 sounds at 660 Hz.
        sound.PlayOneShot(TestTone(440.0f + event.position.x, 0.1), 0.3f);
      }
    }
    // A steady clock never jumps back when the system time is changed, so the animation time only
    // grows.
    const double time =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The size is asked for anew each frame, so the picture follows a resized window.
    renderer->Draw(demo::BuildDemoFrame(assets, window->DrawableSize(), time));
    window->Present();
  }
  // Taken after the loop, so with --frames it comes after the last of the N frames.
  if (!screenshot.empty()) {
    if (!renderer->Screenshot(screenshot, error)) {
      std::fprintf(stderr, "demo: %s\n", error.c_str());
      return 1;
    }
    std::printf("wrote %s\n", screenshot.c_str());
  }
  return 0;
}
