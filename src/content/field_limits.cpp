/*
 * Answers range questions from one fixed table, compared by exact field name, so a new bound needs
 * only a new row.
 */
#include "content/field_limits.h"

#include <climits>

namespace content {

namespace {

struct NamedLimit {
  std::string_view field;
  FieldLimit limit;
};

// A double holds INT_MAX exactly, so this bound is not rounded.
constexpr double kAnyCount = INT_MAX;

constexpr NamedLimit kLimits[] = {
    // The match (GameManager).
    {"maxEnemyCount", {1, kMostEnemies}},
    {"adGrowthSize", {0, 50}},
    {"grandPrixReward", {0, kAnyCount}},
    {"rotateDuration", {0.01, 10}},
    // A cat's unlock data (Bonkling).
    {"rarity", {0, 1}},
    {"owned", {0, 1}},
    {"cost", {0, kAnyCount}},
    {"currentProgress", {0, kAnyCount}},
    {"maxProgress", {0, kAnyCount}},
};

}  // namespace

std::optional<FieldLimit> FieldLimitOf(std::string_view field) {
  for (const NamedLimit& named : kLimits)
    if (named.field == field) return named.limit;
  // Falling through means the name has no bound.
  return std::nullopt;
}

}  // namespace content
