#pragma once
// Inside the driver: its state and the command tables, split by concern across
// driver_frames.cpp (frames and input), driver_scene.cpp (objects, fields, operations) and
// driver_services.cpp (saved records, clock, log, restart).
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/drive/driver.h"
#include "app/drive/text_forms.h"
#include "platform/core/math.h"
#include "platform/services/log.h"

namespace app::drive {

// Longest run one command may ask for: an hour of game time at 60 frames a second.
inline constexpr int kMaxFrames = 216000;
inline constexpr double kMaxWaitSeconds = 3600.0;
// Log lines kept between two `log` commands; older ones are counted, not kept.
inline constexpr std::size_t kMaxLogLines = 10000;

struct Driver::State {
  DriverOptions options;
  std::unique_ptr<GameHost> host;
  bool finished = false;
  bool clockSetByDriver = false;

  // The fingers a script holds down between `press` and `release`, by finger id, in screen
  // pixels. A finger not in the map is up.
  struct Finger {
    engine::Vector2 pressPoint{0.f};
    engine::Vector2 position{0.f};
  };
  std::map<int, Finger> fingers;

  std::mutex logMutex;  // the log may be written from another thread (the native SDK's)
  std::vector<std::string> logLines;
  std::size_t droppedLogLines = 0;
  engine::LogSink previousSink;

  // Launches the game: opens the saved data, builds the main scene.
  void StartGame();
  // Quits it: the scene goes, the saved data is closed.
  void EndGame();
  engine::Scene& scene() { return *host->scene(); }
  // Runs frames; stops early (false) once the window was closed or the game quit.
  bool RunFrames(int count);
  // The window was closed, or the player confirmed leaving on the quit prompt.
  bool GameEnded() const;
  // Why no more frames run, for the answer to the command that met it.
  std::string EndReason() const;
};

struct Command {
  std::string_view line;
  std::vector<Word> words;  // words[0] is the command's name
  // The raw rest of the line after word `index` (a value that may hold blanks).
  std::string_view RestAfter(std::size_t index) const {
    return index < words.size() ? RestOfLine(line, words[index].end) : std::string_view{};
  }
  const std::string& operator[](std::size_t i) const { return words[i].text; }
  std::size_t size() const { return words.size(); }
};

using CommandHandler = std::string (*)(Driver::State&, const Command&);
struct CommandSpec {
  const char* name;
  const char* usage;  // "click PATH"
  // Words after the name: at least `minArgs`; at most `maxArgs` (-1: any, the rest of the line
  // is a value).
  int minArgs;
  int maxArgs;
  CommandHandler handler;
};

void AddFrameCommands(std::vector<CommandSpec>& commands);
void AddSceneCommands(std::vector<CommandSpec>& commands);
void AddServiceCommands(std::vector<CommandSpec>& commands);

// Answer lines.
inline std::string Ok() {
  return "ok";
}
inline std::string Ok(std::string_view value) {
  return value.empty() ? std::string("ok") : "ok " + std::string(value);
}
inline std::string Error(std::string_view message) {
  return "error " + EscapeLine(message);
}

}  // namespace app::drive
