#pragma once
// Where the driver's game runs: the headless frame loop (1/60 s per frame) or the desktop
// window (its loop, drawn and paced to 60 fps). The driver only starts and ends scenes and
// asks for frames; it never reaches behind the host.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/scene.h"

namespace app::drive {

class GameHost {
 public:
  virtual ~GameHost() = default;

  // A fresh, empty scene with game time and input started afresh, as at the launch of the
  // game; the previous scene must have been ended.
  virtual engine::Scene& StartScene() = 0;
  // Destroys the scene (the game quits).
  virtual void EndScene() = 0;
  virtual engine::Scene* scene() = 0;
  // One frame of the game.
  virtual void RunFrame() = 0;
  // The last frame drawn, as a PNG file.
  virtual bool Screenshot(const std::filesystem::path& file, std::string* error) = 0;
  // Between commands, while the script is silent: keeps a window answering its desktop
  // (events are read, no frame runs, game time stands still).
  virtual void Idle() {}
  // The player closed the window.
  virtual bool closeRequested() const { return false; }
  // Whether the game's sounds reach a sound device (the window's do; headless, nothing
  // drains them).
  virtual bool playsSound() const { return false; }
  // Gives the window a new size in window points, as a player dragging its border would;
  // false and why when the host has no window or the window does not take it.
  virtual bool Resize(int width, int height, std::string* error) {
    (void)width;
    (void)height;
    *error = "only the window (--window) can be resized";
    return false;
  }
};

std::unique_ptr<GameHost> MakeHeadlessHost();
// Opens the game window; nullptr with the reason when there is no display, no GL, or no
// desktop front end in this build.
std::unique_ptr<GameHost> MakeWindowHost(std::string* error);

}  // namespace app::drive
