// The driver's game in the desktop window: the desktop loop's frame (drawn, with sound, paced
// to 60 fps by the window), with the script as the only player. The window's own pointer and
// key events are left out so a stray mouse over the window cannot change a scripted run; a
// resize still reaches the game and closing the window ends the driver.
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "app/audio_bridge.h"
#include "app/desktop/renderer.h"
#include "app/desktop/sound_device.h"
#include "app/desktop/window.h"
#include "app/drive/game_host.h"
#include "app/frame_builder.h"
#include "app/screen_area.h"
#include "platform/core/input.h"
#include "platform/core/time.h"

namespace app::drive {

namespace {

class WindowHost final : public GameHost {
 public:
  WindowHost(std::unique_ptr<engine::desktop::Window> window,
             std::unique_ptr<engine::desktop::Renderer> renderer)
      : window_(std::move(window)), renderer_(std::move(renderer)) {}
  ~WindowHost() override { EndScene(); }

  engine::Scene& StartScene() override {
    EndScene();
    engine::Time::Reset();
    engine::Input::Reset();
    area_ = GameAreaIn(window_->DrawableSize());
    engine::Screen::SetSize(area_.size.x, area_.size.y);
    scene_ = std::make_unique<engine::Scene>();
    scene_->render = [this](engine::Scene& s) { renderer_->Draw(BuildFrame(s, area_)); };
    audio_.emplace(sound_);
    last_ = std::chrono::steady_clock::now();
    return *scene_;
  }

  void EndScene() override {
    audio_.reset();
    if (scene_) scene_->render = nullptr;
    scene_.reset();
    engine::Input::Reset();
  }

  engine::Scene* scene() override { return scene_.get(); }
  bool playsSound() const override { return true; }

  void RunFrame() override {
    if (!scene_) return;
    ReadWindowEvents();
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    scene_->RunFrame(dt);
    audio_->Sync(*scene_);
    window_->Present();
  }

  bool Screenshot(const std::filesystem::path& file, std::string* error) override {
    if (renderer_->Stats().framesDrawn == 0) RunFrame();  // nothing drawn yet
    return renderer_->Screenshot(file.string(), *error);
  }

  void Idle() override {
    ReadWindowEvents();
    // The next frame takes up where this one left off, not after the pause.
    last_ = std::chrono::steady_clock::now();
  }

  bool closeRequested() const override { return closeRequested_; }

  bool Resize(int width, int height, std::string* error) override {
    window_->SetSize(width, height);
    // The window manager takes its time: wait (a little) for the window's own word that its
    // size changed, reading its events as the game would.
    resized_ = false;
    for (int tries = 0; tries < 100 && !resized_; ++tries) {
      ReadWindowEvents();
      if (!resized_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (window_->WindowSize() != glm::ivec2(width, height)) {
      *error = "the window stays " + std::to_string(window_->WindowSize().x) + "x" +
               std::to_string(window_->WindowSize().y);
      return false;
    }
    return true;
  }

 private:
  void ReadWindowEvents() {
    for (const auto& e : window_->PollEvents()) {
      using Type = engine::desktop::InputEventType;
      if (ApplyResize(e, &area_)) resized_ = true;
      if (e.type == Type::kQuitRequested) closeRequested_ = true;
    }
  }

  std::unique_ptr<engine::desktop::Window> window_;
  std::unique_ptr<engine::desktop::Renderer> renderer_;
  engine::desktop::SoundDevice sound_;
  std::optional<AudioBridge> audio_;
  std::unique_ptr<engine::Scene> scene_;
  std::chrono::steady_clock::time_point last_;
  ScreenArea area_;
  bool resized_ = false;
  bool closeRequested_ = false;
};

}  // namespace

std::unique_ptr<GameHost> MakeWindowHost(std::string* error) {
  engine::desktop::WindowOptions options;
  options.targetFps = 60;
  auto window = engine::desktop::Window::Create(options, *error);
  if (!window) {
    *error = "cannot open the game window: " + *error;
    return nullptr;
  }
  auto renderer = engine::desktop::Renderer::Create(*window, {}, *error);
  if (!renderer) {
    *error = "cannot draw in the game window: " + *error;
    return nullptr;
  }
  return std::make_unique<WindowHost>(std::move(window), std::move(renderer));
}

}  // namespace app::drive
