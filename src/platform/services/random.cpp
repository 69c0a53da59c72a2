#include "platform/services/random.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>

namespace engine {
namespace {

// SplitMix64: spreads nearby inputs (consecutive counters, clock ticks) over the whole range.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

struct GlobalSeeding {
  std::atomic<std::uint64_t> counter{0};
  std::atomic<bool> seeded{false};
  std::atomic<std::uint64_t> seed{0};
};

GlobalSeeding& Seeding() {
  static GlobalSeeding seeding;
  return seeding;
}

std::uint64_t ClockAndProcess() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // The process id keeps two game instances started in the same tick apart.
  return Mix(static_cast<std::uint64_t>(ticks)) ^
         Mix(static_cast<std::uint64_t>(::getpid()) << 32u);
}

}  // namespace

Rng::Rng(std::uint64_t seed, std::uint64_t stream) : increment_((stream << 1u) | 1u) {
  NextUInt32();
  state_ += seed;
  NextUInt32();
}

Rng Rng::NewClockSeeded() {
  GlobalSeeding& seeding = Seeding();
  const std::uint64_t count = seeding.counter.fetch_add(1, std::memory_order_relaxed);
  const std::uint64_t base = seeding.seeded.load(std::memory_order_acquire)
                                 ? Mix(seeding.seed.load(std::memory_order_relaxed))
                                 : ClockAndProcess();
  const std::uint64_t seed = Mix(base ^ Mix(count));
  return Rng(seed, Mix(seed ^ 0x5851f42d4c957f2dULL));
}

std::uint32_t Rng::NextUInt32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

float Rng::FloatInRange(std::uint32_t bits, float min, float max) {
  if (bits == 0) return min;
  if (bits == UINT32_MAX) return max;
  const double t = static_cast<double>(bits) / static_cast<double>(UINT32_MAX);
  const double low = min;
  const auto value = static_cast<float>(low + (static_cast<double>(max) - low) * t);
  // Rounding to float must not step outside the range the caller asked for.
  const float lowest = min < max ? min : max;
  const float highest = min < max ? max : min;
  return value < lowest ? lowest : (value > highest ? highest : value);
}

float Rng::Range(float min, float max) {
  return FloatInRange(NextUInt32(), min, max);
}

std::uint32_t Rng::Below(std::uint32_t bound) {
  std::uint64_t product = static_cast<std::uint64_t>(NextUInt32()) * bound;
  auto low = static_cast<std::uint32_t>(product);
  if (low < bound) {
    const std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextUInt32()) * bound;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32u);
}

int Rng::Range(int min, int max) {
  if (max <= min) return min;
  // The span of two ints can exceed INT_MAX but always fits 32 unsigned bits.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

int Rng::Next() {
  return Range(0, INT_MAX);
}

double Rng::NextDouble() {
  const std::uint64_t high = NextUInt32();
  const std::uint64_t bits = ((high << 32u) | NextUInt32()) >> 11u;
  return static_cast<double>(bits) * 0x1.0p-53;
}

Rng& Random::Global() {
  // Not through NewClockSeeded: first use must not take a number from the counter, or a seeded
  // run would make different generators depending on when Random was first touched.
  static Rng global(ClockAndProcess(), Mix(ClockAndProcess()));
  return global;
}

void Random::InitState(std::uint64_t seed) {
  Global() = Rng(seed);
}

void Random::SetGlobalSeed(std::uint64_t seed) {
  GlobalSeeding& seeding = Seeding();
  seeding.seed.store(seed, std::memory_order_relaxed);
  seeding.counter.store(0, std::memory_order_relaxed);
  seeding.seeded.store(true, std::memory_order_release);
  InitState(seed);
}

void Random::ClearGlobalSeed() {
  Seeding().seeded.store(false, std::memory_order_release);
}

bool Random::HasGlobalSeed() {
  return Seeding().seeded.load(std::memory_order_acquire);
}

}  // namespace engine
