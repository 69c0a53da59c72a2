/*
 * Computes the look of a named state from its name and the seconds spent in it, keeping nothing
 * between calls. The result starts at the neutral look, and one branch changes the values it
 * animates.
 */
#include "app/state_animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
bool Has(std::string_view name, std::string_view word) {
  return name.find(word) != std::string_view::npos;
}
// Fast at first, then slowing: 0.5 gives 0.75, and the ends stay at 0 and 1.
float Ease(float t) { return 1.f - (1.f - t) * (1.f - t); }
}  // namespace

StateLook LookOfState(std::string_view name, double secondsInState) {
  StateLook look;
  const float t = static_cast<float>(std::max(0.0, secondsInState));
  const auto phase = [t](float length) { return std::clamp(t / length, 0.f, 1.f); };
  // The first word found wins, so the order matters: a name with both Open and Show takes Open.
  if (Has(name, "Pop")) {
    // Half a sine wave: 1 at the start, 1.18 at 0.15 s, 1 again from 0.3 s on.
    look.scale = 1.f + 0.18f * std::sin(kPi * phase(0.3f));
  } else if (Has(name, "Press")) {
    look.scale = 1.f - 0.08f * Ease(phase(0.08f));
  } else if (Has(name, "Close") || Has(name, "Hide")) {
    const float p = Ease(phase(0.3f));
    look.scale = 1.f - 0.2f * p;
    look.alpha = 1.f - p;
  } else if (Has(name, "Open")) {
    const float p = Ease(phase(0.3f));
    look.scale = 0.8f + 0.2f * p;
    look.alpha = p;
  } else if (Has(name, "Fade")) {
    look.alpha = 1.f - Ease(phase(0.4f));
  } else if (Has(name, "Show") || Has(name, "In")) {
    look.alpha = Ease(phase(0.3f));
  } else if (Has(name, "Slide")) {
    look.offsetY = -0.6f * (1.f - Ease(phase(0.35f)));
  } else if (Has(name, "Bump")) {
    look.scaleY = 1.f - 0.22f * std::sin(kPi * phase(0.25f));
    look.scale = 1.f + 0.08f * std::sin(kPi * phase(0.25f));
  } else if (Has(name, "Start")) {
    look.offsetY = 0.35f * std::sin(kPi * phase(0.4f));
  }
  return look;
}

}  // namespace app
