#pragma once
// Counters that only add up (points, eliminations, map progress, and later coins, experience
// and grand prix count) stop at the limit of their type instead of wrapping around to a
// negative number, which the game would then show and save.
#include <limits>
#include <type_traits>

namespace engine {

// a + b, held at the type's largest (or smallest) value instead of overflowing.
template <class T>
requires std::is_integral_v<T>
constexpr T SaturatingAdd(T a, T b) {
  T sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// Whether a + b leaves the type (and SaturatingAdd would hold it at a limit).
template <class T>
requires std::is_integral_v<T>
constexpr bool AdditionOverflows(T a, T b) {
  T sum{};
  return __builtin_add_overflow(a, b, &sum);
}

// A floating-point amount as an integer counter: cut toward zero, held at the type's limits
// instead of the undefined result of a plain cast out of range; NaN gives 0.
template <class I, class F>
requires std::is_integral_v<I> && std::is_floating_point_v<F>
constexpr I SaturatingCast(F value) {
  if (value != value) return 0;
  if (value <= static_cast<F>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  // The largest int is not a float; anything at or above the float next to it is out of range.
  if (value >= static_cast<F>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(value);
}

}  // namespace engine
