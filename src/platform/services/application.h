#pragma once
// The application as the game sees it: frame-rate target, version, opening addresses, the
// data directory, and the pause/resume signal of the front end.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
 public:
  // Frames per second the front end paces to; -1 (the default) lets it choose its own.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // The release version of this build, e.g. "0.1.0".
  static std::string_view version();

  // Opens a web or store address in the user's browser: only "http://", "https://" and the
  // store's "market://details?id=PACKAGE" addresses, without blanks or control characters.
  // Anything else, or a launch that fails, is refused with a log line (control bytes escaped);
  // the game goes on either way. The opener inherits no descriptor of the game's but its
  // standard three. True when launched.
  static bool OpenURL(std::string_view url);
  static bool IsOpenableUrl(std::string_view url);

  // Starts the program that opens the address; returns why it failed, empty when it started.
  using UrlLauncher = std::function<std::string(const std::string& url)>;
  // Replaces the launcher (tests record instead of opening); an empty one restores the default.
  // Returns the previous launcher.
  static UrlLauncher SetUrlLauncher(UrlLauncher launcher);
  // The default: "xdg-open <url>" through fork and execvp, the address one argv element, never
  // a shell. The opener runs detached; only its start is waited for.
  static std::string LaunchWithXdgOpen(const std::string& url);

  // Where the saved records live: $XDG_DATA_HOME/ringpaw, else ~/.local/share/ringpaw.
  static std::filesystem::path DataDirectory();
  // Overrides it (the command line's data option, tests); an empty path restores the default.
  static void SetDataDirectory(std::filesystem::path directory);
  // Where records of a run that are not saved game data go (the analytics file):
  // $XDG_STATE_HOME/ringpaw, else ~/.local/state/ringpaw; the data directory itself while that
  // is overridden, so a run kept in its own folder writes nothing elsewhere.
  static std::filesystem::path StateDirectory();

  // Removes its listener when destroyed or reset, so a listener cannot outlive its owner.
  class [[nodiscard]] PauseListenerToken {
   public:
    PauseListenerToken() = default;
    PauseListenerToken(PauseListenerToken&& other) noexcept;
    PauseListenerToken& operator=(PauseListenerToken&& other) noexcept;
    PauseListenerToken(const PauseListenerToken&) = delete;
    PauseListenerToken& operator=(const PauseListenerToken&) = delete;
    ~PauseListenerToken() { Reset(); }
    void Reset();
    bool active() const { return id_ != 0; }

   private:
    friend class Application;
    explicit PauseListenerToken(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
  };

  // Called with true when the application goes to the background, false when it returns.
  static PauseListenerToken AddPauseListener(std::function<void(bool paused)> listener);
  // The front end reports a change; listeners run in the order they were added. A report that
  // changes nothing (paused twice) is not passed on. A listener may add or remove listeners;
  // ones added during a report hear the next one.
  static void RaisePause(bool paused);
  static bool isPaused();

  // Asks the front end to end the application once the current frame is over. A front end
  // with a window (the desktop game, the driver) closes; others may ignore it. Cleared when a
  // new game starts.
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();
};

}  // namespace engine
