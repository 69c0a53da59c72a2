// Frames and input: the script as the player's fingers and keys. Every event goes through the
// engine's input queue and the interface's event system in the next frame, as a real touch.
#include <algorithm>
#include <cctype>

#include "app/drive/driver_state.h"
#include "app/drive/scene_paths.h"
#include "app/pointer_script.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/ui/event_system.h"

namespace app::drive {

namespace {

// Fingers a script may hold at once: ids 0 (the pointer, the mouse's too) to 9.
constexpr int kMaxFingerId = 9;

std::string Frames(Driver::State& s, const Command& c) {
  const std::optional<int> count = ParseInt(c[1]);
  if (!count || *count < 0 || *count > kMaxFrames)
    return Error("frames wants a count from 0 to " + std::to_string(kMaxFrames));
  return s.RunFrames(*count) ? Ok() : Error(s.EndReason());
}

std::string Wait(Driver::State& s, const Command& c) {
  const std::optional<double> seconds = ParseDouble(c[1]);
  if (!seconds || *seconds < 0.0 || *seconds > kMaxWaitSeconds)
    return Error("wait wants seconds from 0 to " + FormatDouble(kMaxWaitSeconds));
  // Game time, as the game's own waits count it: scaled, so a slowed game waits longer. Game
  // time is a sum of frame steps, whose rounding grows with it: an hour of 1/60 s steps may
  // fall short of 3600 by some 1e-8 s, so the end is judged within a billionth of the clock.
  const double target = engine::Time::time() + *seconds;
  const double end = target - 1e-9 * std::max(1.0, target);
  int frames = 0;
  while (engine::Time::time() < end) {
    if (engine::Time::timeScale() <= 0.f)
      return Error("game time stands still (timeScale 0); use frames N");
    if (frames++ >= kMaxFrames)
      return Error("game time runs too slowly to wait that long; use frames N");
    if (!s.RunFrames(1)) return Error(s.EndReason());
  }
  return Ok();
}

// Where a press on the element lands: its centre on screen.
bool ElementCentre(Driver::State& s, const std::string& path, engine::Vector2* centre,
                   std::string* error) {
  engine::GameObject* element = FindObject(s.scene(), path, error);
  if (!element) return false;
  if (!element->activeInHierarchy()) {
    *error = path + " is not active";
    return false;
  }
  if (!ScreenCentreOf(*element, centre)) {
    *error = path + " has no rectangle on screen";
    return false;
  }
  return true;
}

bool IsSelfOrBelow(const engine::GameObject& object, const engine::GameObject& ancestor) {
  return &object == &ancestor || object.transform().IsChildOf(ancestor.transform());
}

std::string Click(Driver::State& s, const Command& c) {
  if (!s.fingers.empty()) return Error("the pointer is held down (release first)");
  engine::Vector2 centre;
  std::string error;
  if (!ElementCentre(s, c[1], &centre, &error)) return Error(error);
  // A click the player could not make is a fault of the script or of the screen: say what
  // would take it instead of clicking that.
  engine::GameObject* element = s.scene().FindPath(c[1]);
  if (engine::EventSystem* events = engine::EventSystem::current()) {
    const auto hits = events->RaycastAll(s.scene(), centre);
    const engine::GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.get();
    if (!top) return Error("nothing at the centre of " + c[1] + " takes the pointer");
    if (!IsSelfOrBelow(*top, *element)) return Error(c[1] + " is covered by " + PathOf(*top));
  }
  QueuePress(centre);
  if (!s.RunFrames(1)) return Error(s.EndReason());
  QueueRelease(centre);
  return s.RunFrames(1) ? Ok() : Error(s.EndReason());
}

// The finger a press, drag or release names after its other words: 0 when it names none.
bool FingerOf(const Command& c, std::size_t word, int* finger, std::string* error) {
  *finger = 0;
  if (c.size() <= word) return true;
  const std::optional<int> id = ParseInt(c[word]);
  if (!id || *id < 0 || *id > kMaxFingerId) {
    *error = "a finger is a number from 0 to " + std::to_string(kMaxFingerId);
    return false;
  }
  *finger = *id;
  return true;
}

std::string FingerName(int finger) {
  return finger == 0 ? std::string("the pointer") : "finger " + std::to_string(finger);
}

std::string Press(Driver::State& s, const Command& c) {
  int finger = 0;
  std::string error;
  if (!FingerOf(c, 2, &finger, &error)) return Error(error);
  if (s.fingers.contains(finger))
    return Error(FingerName(finger) + " is held down already (release first)");
  engine::Vector2 centre;
  if (!ElementCentre(s, c[1], &centre, &error)) return Error(error);
  s.fingers[finger] = {centre, centre};
  QueuePress(centre, finger);
  return s.RunFrames(1) ? Ok() : Error(s.EndReason());
}

std::string Drag(Driver::State& s, const Command& c) {
  int finger = 0;
  std::string error;
  if (!FingerOf(c, 3, &finger, &error)) return Error(error);
  const auto held = s.fingers.find(finger);
  if (held == s.fingers.end())
    return Error(finger == 0 ? std::string("nothing is pressed (press PATH first)")
                             : FingerName(finger) + " is not pressed (press PATH " +
                                   std::to_string(finger) + " first)");
  const std::optional<float> dx = ParseFloat(c[1]);
  const std::optional<float> dy = ParseFloat(c[2]);
  if (!dx || !dy) return Error("drag wants two numbers of pixels: DX DY (y up)");
  held->second.position = held->second.pressPoint + engine::Vector2(*dx, *dy);
  QueueDrag(held->second.position, finger);
  return s.RunFrames(1) ? Ok() : Error(s.EndReason());
}

std::string Release(Driver::State& s, const Command& c) {
  int finger = 0;
  std::string error;
  if (!FingerOf(c, 1, &finger, &error)) return Error(error);
  const auto held = s.fingers.find(finger);
  if (held == s.fingers.end())
    return Error(finger == 0 ? std::string("nothing is pressed")
                             : FingerName(finger) + " is not pressed");
  const engine::Vector2 position = held->second.position;
  s.fingers.erase(held);
  QueueRelease(position, finger);
  return s.RunFrames(1) ? Ok() : Error(s.EndReason());
}

bool IsKeyName(const std::string& name) {
  if (name.empty()) return false;
  for (char ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
  return true;
}

std::string KeyEvent(Driver::State& s, const Command& c, bool down) {
  if (!IsKeyName(c[1])) return Error("a key name is letters and digits: Escape, Return, A, 1...");
  engine::Input::QueueKey(c[1], down);
  return s.RunFrames(1) ? Ok() : Error(s.EndReason());
}

std::string Key(Driver::State& s, const Command& c) {
  std::string answer = KeyEvent(s, c, true);
  if (answer != Ok()) return answer;
  return KeyEvent(s, c, false);
}

std::string KeyDown(Driver::State& s, const Command& c) {
  return KeyEvent(s, c, true);
}
std::string KeyUp(Driver::State& s, const Command& c) {
  return KeyEvent(s, c, false);
}

std::string Screenshot(Driver::State& s, const Command& c) {
  const std::string_view file = c.RestAfter(0);
  std::string error;
  const std::optional<std::string> path = ParseString(file, &error);
  if (!path || path->empty()) return Error("screenshot wants a file name");
  return s.host->Screenshot(*path, &error) ? Ok() : Error(error);
}

// A window size a desktop could give, in window points.
constexpr int kLargestWindowSide = 8192;

std::string Resize(Driver::State& s, const Command& c) {
  const std::optional<int> width = ParseInt(c[1]);
  const std::optional<int> height = ParseInt(c[2]);
  if (!width || !height || *width < 1 || *height < 1 || *width > kLargestWindowSide ||
      *height > kLargestWindowSide)
    return Error("resize wants a width and a height from 1 to " + std::to_string(kLargestWindowSide));
  std::string error;
  if (!s.host->Resize(*width, *height, &error)) return Error(error);
  // The game fits itself to the new shape in its next frame.
  return s.RunFrames(1) ? Ok() : Error(s.EndReason());
}

std::string GameTime(Driver::State&, const Command&) {
  return Ok(FormatDouble(engine::Time::time()) + " " + std::to_string(engine::Time::frameCount()));
}

}  // namespace

void AddFrameCommands(std::vector<CommandSpec>& commands) {
  commands.insert(commands.end(), {
                                      {"frames", "frames N", 1, 1, Frames},
                                      {"wait", "wait SECONDS", 1, 1, Wait},
                                      {"time", "time", 0, 0, GameTime},
                                      {"click", "click PATH", 1, 1, Click},
                                      {"press", "press PATH [FINGER]", 1, 2, Press},
                                      {"drag", "drag DX DY [FINGER]", 2, 3, Drag},
                                      {"release", "release [FINGER]", 0, 1, Release},
                                      {"key", "key NAME", 1, 1, Key},
                                      {"keydown", "keydown NAME", 1, 1, KeyDown},
                                      {"keyup", "keyup NAME", 1, 1, KeyUp},
                                      {"screenshot", "screenshot FILE", 1, -1, Screenshot},
                                      {"resize", "resize WIDTH HEIGHT", 2, 2, Resize},
                                  });
}

}  // namespace app::drive
