#pragma once
// The automation driver: runs the real game (the main scene, the frame loop, the interface's
// events) and answers one line per command, for QA scripts and end-to-end tests. The protocol
// is described in the README ("Automation driver"); `ringpaw drive` feeds it stdin.
//
//   app::drive::Driver driver({.session = {.seed = 7, .dataDirectory = dir}});
//   driver.Execute("wait 2");                                   // "ok"
//   driver.Execute("get /GameManager GameManager currentScene"); // "ok MAINMENU"
//   driver.Execute("click /MainMenuCanvas/StartButton");         // "ok"
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/drive/game_host.h"
#include "app/game_session.h"

namespace app::drive {

struct DriverOptions {
  // Saved data in memory (inMemoryPrefs) does not outlive a `restart`; `ringpaw drive` always
  // saves to its data directory.
  SessionOptions session;
  // Log lines also go to stderr as they come (they are always kept for `log`).
  bool echoLogToStderr = false;
};

class Driver {
 public:
  // Opens the session and starts the game headless.
  explicit Driver(DriverOptions options);
  // The same on a given host (the window).
  Driver(DriverOptions options, std::unique_ptr<GameHost> host);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // The answer to one command line: "ok", "ok VALUE" or "error MESSAGE", always one line.
  // Nothing for an empty line or a comment (# ...). A bad command changes nothing.
  std::optional<std::string> Execute(std::string_view line);

  // Call while waiting for the next command: keeps the window responsive.
  void Idle();
  // `quit` was answered, or the window was closed: no more commands should come.
  bool finished() const;
  // The scene of the game as it runs now (a new one after `restart`).
  engine::Scene& scene();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace app::drive
