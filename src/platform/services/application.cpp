/*
 * Keeps the application's process-wide state in one static object and works out what depends on
 * it: where data goes, which addresses may be opened, who hears of a pause. Nothing here locks.
 * Quit only records a request for others to poll, while RaisePause also calls the listeners. An
 * address must pass IsOpenableUrl before OpenURL hands it to the installed launcher or, when none
 * is set, to LaunchWithXdgOpen; either reports failure as a non-empty text.
 */
#include "platform/services/application.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/services/log.h"

#ifndef RINGPAW_VERSION
#error "RINGPAW_VERSION is set by the build (CMake project version)"
#endif

namespace engine {
namespace {

struct PauseEntry {
  std::uint64_t id;
  // Shared, so the copy RaisePause works on keeps a listener alive even when it removes itself in
  // the middle of its own call.
  std::shared_ptr<const std::function<void(bool)>> listener;
};

// Main-thread state, like everything the game touches.
struct ApplicationState {
  int targetFrameRate = -1;
  Application::UrlLauncher launcher;
  std::filesystem::path dataDirectory;
  std::vector<PauseEntry> pauseListeners;
  // Starts at 1 because a token with id 0 holds no listener.
  std::uint64_t nextListenerId = 1;
  bool paused = false;
  bool quitRequested = false;
};

ApplicationState& AppState() {
  static ApplicationState state;
  return state;
}

// Only the text is lowered, so the prefix must be given in lower case. Just the ASCII letters are
// folded, whatever the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Unset, empty and relative values all give an empty path, which the callers take as a sign to try
// the next place.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path path(value);
  // A relative XDG path is to be ignored, and a relative HOME is no better.
  return path.is_absolute() ? path : std::filesystem::path{};
}

std::filesystem::path HomeDirectory() {
  if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives result 0 and a null found, so both are checked.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    // The returned path is a copy; pw_dir points into buffer, which ends with this function.
    return found->pw_dir;
  }
  return {};
}

}  // namespace

int Application::targetFrameRate() {
  return AppState().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
  AppState().targetFrameRate = framesPerSecond;
}

std::string_view Application::version() {
  return RINGPAW_VERSION;
}

bool Application::IsOpenableUrl(std::string_view url) {
  // A browser is handed the address as is; refuse what could be mistaken for more than one
  // argument or carry terminal control codes into a log.
  constexpr std::size_t kLongestAddress = 8192;
  if (url.size() > kLongestAddress) return false;
  for (char c : url) {
    // Compared as unsigned: where char is signed, bytes from 0x80 up would be negative and be
    // refused as control codes.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (StartsWithNoCase(url, scheme)) {
      // A bare scheme, or one followed by a third slash, names no host and is refused. The answer
      // is final, so a web address never reaches the store check.
      return url.size() > scheme.size() && url[scheme.size()] != '/';
    }
  }
  // The store's own form and nothing else: market://details?id= and a package name (dotted
  // words of letters, digits and underscores, each starting with a letter).
  constexpr std::string_view kStorePage = "market://details?id=";
  if (!StartsWithNoCase(url, kStorePage)) return false;
  const std::string_view package = url.substr(kStorePage.size());
  std::size_t words = 0;
  // True while a letter is due, at the beginning and after each dot. In "a.b1", a makes one word,
  // the dot asks for a letter, b makes two and 1 is allowed inside a word, so it passes. "a" has
  // too few words, "a..b" fails at the second dot, and "a.b." ends with a letter still due.
  bool wordStart = true;
  for (char c : package) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      if (wordStart) return false;
      wordStart = true;
    } else if (wordStart) {
      if (!letter) return false;
      wordStart = false;
      ++words;
    } else if (!letter && !digit && c != '_') {
      return false;
    }
  }
  return words >= 2 && !wordStart;
}

namespace {

// An address as a log shows it: cut short, and control bytes written as \xNN so a hostile one
// can neither split the line nor send codes to a terminal.
std::string LoggedAddress(std::string_view url) {
  static constexpr char kHex[] = "0123456789abcdef";
  constexpr std::size_t kLongestShown = 200;
  std::string shown;
  // The cut counts bytes of the address, and each can grow to four characters, so the result can
  // be longer than 200.
  for (char c : url.substr(0, kLongestShown)) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped as well, so a \x in the log always stands for an escaped byte and
    // cannot be forged by the address. A newline, 0x0a, becomes \x0a: its high half picks 0 and
    // its low half a.
    if (byte < 0x20 || byte == 0x7f || c == '\\') {
      shown += "\\x";
      shown.push_back(kHex[byte >> 4]);
      shown.push_back(kHex[byte & 15]);
    } else {
      shown.push_back(c);
    }
  }
  if (url.size() > kLongestShown) shown += "...";
  return shown;
}

}  // namespace

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    std::string line = "OpenURL refused \"";
    line.append(LoggedAddress(url));
    line.append("\": only http, https and store (market://details?id=) addresses are opened");
    Log::Error(line);
    return false;
  }
  const std::string address(url);
  const std::string failure =
      AppState().launcher ? AppState().launcher(address) : LaunchWithXdgOpen(address);
  if (!failure.empty()) {
    Log::Error("OpenURL could not open " + address + ": " + failure);
    return false;
  }
  return true;
}

// Hands back the launcher it replaces, so a caller can put it back later. An empty one brings
// LaunchWithXdgOpen into use again.
Application::UrlLauncher Application::SetUrlLauncher(UrlLauncher launcher) {
  return std::exchange(AppState().launcher, std::move(launcher));
}

// The first place that is known wins, and a directory set by SetDataDirectory is used as it is,
// without a subfolder. This only works out the path and creates nothing.
std::filesystem::path Application::DataDirectory() {
  if (!AppState().dataDirectory.empty()) return AppState().dataDirectory;
  if (auto xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"); !xdg.empty()) return xdg / "ringpaw";
  if (auto home = HomeDirectory(); !home.empty()) return home / ".local" / "share" / "ringpaw";
  // No home at all (a bare service account): beside the working directory, still writable.
  return std::filesystem::path("ringpaw-data");
}

// Takes the same steps with the state locations. Data and state share one directory when it was
// set by hand or when no home is found.
std::filesystem::path Application::StateDirectory() {
  if (!AppState().dataDirectory.empty()) return AppState().dataDirectory;
  if (auto xdg = AbsoluteFromEnvironment("XDG_STATE_HOME"); !xdg.empty()) return xdg / "ringpaw";
  if (auto home = HomeDirectory(); !home.empty()) return home / ".local" / "state" / "ringpaw";
  return std::filesystem::path("ringpaw-data");
}

void Application::SetDataDirectory(std::filesystem::path directory) {
  AppState().dataDirectory = std::move(directory);
}

// The source is left with id 0, so its destruction cannot remove the listener that now belongs to
// this token.
Application::PauseListenerToken::PauseListenerToken(PauseListenerToken&& other) noexcept
    : id_(std::exchange(other.id_, 0)) {}

Application::PauseListenerToken& Application::PauseListenerToken::operator=(
    PauseListenerToken&& other) noexcept {
  if (this != &other) {
    // The listener held until now goes first; once its id is overwritten, nothing could remove it.
    Reset();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void Application::PauseListenerToken::Reset() {
  if (id_ == 0) return;
  auto& listeners = AppState().pauseListeners;
  std::erase_if(listeners, [id = id_](const PauseEntry& entry) { return entry.id == id; });
  id_ = 0;
}

Application::PauseListenerToken Application::AddPauseListener(
    std::function<void(bool paused)> listener) {
  // Calling an empty function would throw, so it is not stored, and the token returned has nothing
  // to remove.
  if (!listener) return PauseListenerToken{};
  const std::uint64_t id = AppState().nextListenerId++;
  AppState().pauseListeners.push_back(
      PauseEntry{id, std::make_shared<const std::function<void(bool)>>(std::move(listener))});
  return PauseListenerToken(id);
}

void Application::RaisePause(bool paused) {
  // Only a change is passed on: pausing twice in a row reaches the listeners once.
  if (AppState().paused == paused) return;
  // Set before the listeners run, so isPaused already gives them the new value.
  AppState().paused = paused;
  // Work on a copy: listeners may add or remove listeners while we go through them.
  const std::vector<PauseEntry> snapshot = AppState().pauseListeners;
  for (const PauseEntry& entry : snapshot) {
    // Looked up afresh for each entry, so a listener removed by an earlier one is skipped although
    // the copy still holds it. One added during the round waits for the next change.
    const auto& current = AppState().pauseListeners;
    const bool stillListening = std::any_of(current.begin(), current.end(),
                                            [&](const PauseEntry& e) { return e.id == entry.id; });
    if (stillListening) (*entry.listener)(paused);
  }
}

bool Application::isPaused() {
  return AppState().paused;
}

// The request stands until ClearQuitRequest; nothing is stopped here.
void Application::Quit() {
  AppState().quitRequested = true;
}

bool Application::quitRequested() {
  return AppState().quitRequested;
}

void Application::ClearQuitRequest() {
  AppState().quitRequested = false;
}

}  // namespace engine
