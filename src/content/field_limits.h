#pragma once
// The ranges the numbers of the content file must lie in, for the fields the game takes from
// it: the content loader refuses a file outside them, and the automation driver's `set` refuses
// a value outside them, so neither hands the game a number it was never built for (a bot count
// of two billion, a cat owned -3 times).
#include <optional>
#include <string_view>

namespace content {

struct FieldLimit {
  double minimum;
  double maximum;
};

// By field name (as in the field lists and the file): "maxEnemyCount", "cost", ...; nullopt for
// a field the content file does not bound.
std::optional<FieldLimit> FieldLimitOf(std::string_view field);

// More bots than this would not fit any island the procedural shapes make.
inline constexpr int kMostEnemies = 15;

}  // namespace content
