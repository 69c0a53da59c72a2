/*
 * Runs the driver's game without a window: the scene lives inside a runner that exists only from
 * StartScene to EndScene. Outside that span there is no scene and RunFrame does nothing. Without a
 * desktop front end, the window factory here only reports why it fails.
 */
#include "app/drive/game_host.h"
#include "platform/core/headless_runner.h"

namespace app::drive {

namespace {

class HeadlessHost final : public GameHost {
 public:
  engine::Scene& StartScene() override {
    // The new runner is built before the old one is released, so a scene not ended first would
    // still be alive at this reset.
    runner_ = std::make_unique<engine::HeadlessRunner>();  // resets time and input
    return runner_->scene();
  }
  void EndScene() override { runner_.reset(); }
  engine::Scene* scene() override { return runner_ ? &runner_->scene() : nullptr; }
  void RunFrame() override {
    if (runner_) runner_->Step();
  }
  bool Screenshot(const std::filesystem::path&, std::string* error) override {
    *error = "screenshots need the window (ringpaw drive --window)";
    return false;
  }

 private:
  std::unique_ptr<engine::HeadlessRunner> runner_;
};

}  // namespace

std::unique_ptr<GameHost> MakeHeadlessHost() {
  return std::make_unique<HeadlessHost>();
}

#ifndef RINGPAW_HAS_DESKTOP
std::unique_ptr<GameHost> MakeWindowHost(std::string* error) {
  *error = "this build has no desktop front end (configured with RINGPAW_DESKTOP=OFF)";
  return nullptr;
}
#endif

}  // namespace app::drive
