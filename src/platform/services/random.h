#pragma once
// Uniform random numbers that are the same on every compiler and standard library: a PCG32
// generator with our own mapping to ranges (the standard distributions differ between
// libraries, and a --seed run must replay exactly).
#include <cstdint>

namespace engine {

class Rng {
 public:
  // The PCG32 reference seeding: the same (seed, stream) gives the same sequence everywhere.
  // Generators on different streams never share a sequence.
  explicit Rng(std::uint64_t seed, std::uint64_t stream = kDefaultStream);

  // A generator for objects that each want their own numbers (cats, shuffles). Seeded from a
  // high-resolution clock mixed with a process-wide counter, so two made in the same clock
  // tick still differ. Once Random::SetGlobalSeed was called it is derived from that seed and
  // the counter instead, so a seeded run makes the same generators in the same order.
  static Rng NewClockSeeded();

  std::uint32_t NextUInt32();

  // Uniform in [min, max], both ends included (the order of the two does not matter).
  float Range(float min, float max);
  // Uniform in [min, max); min when max <= min.
  int Range(int min, int max);
  // Uniform in [0, 1], both ends included.
  float Value() { return Range(0.0f, 1.0f); }

  // The integer draws of a System.Random: [0, INT_MAX), [0, max) and [min, max);
  // 0 (or min) where the range is empty.
  int Next();
  int Next(int max) { return Range(0, max); }
  int Next(int min, int max) { return Range(min, max); }
  // Uniform in [0, 1), 53 random bits.
  double NextDouble();

  // The mapping Range(float, float) applies to one 32-bit draw: 0 gives min, all ones gives
  // max. Public so the two ends can be checked without hunting for a seed that hits them.
  static float FloatInRange(std::uint32_t bits, float min, float max);

  static constexpr std::uint64_t kDefaultStream = 0xda3e39cb94b95bdbULL;

 private:
  // Uniform in [0, bound), bound > 0, without modulo bias (Lemire's method).
  std::uint32_t Below(std::uint32_t bound);

  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 1;
};

// One process-wide generator for the game's Random.Range calls.
class Random {
 public:
  static float Range(float min, float max) { return Global().Range(min, max); }
  static int Range(int min, int max) { return Global().Range(min, max); }
  static float Value() { return Global().Value(); }

  // Restarts the global generator from a seed; clock-seeded generators are not affected.
  static void InitState(std::uint64_t seed);
  // --seed: restarts the global generator and makes every later Rng::NewClockSeeded derive
  // from this seed, so the whole run is reproducible. Calling it again replays from the start.
  static void SetGlobalSeed(std::uint64_t seed);
  // Back to clock seeding for new generators (the global generator keeps its state).
  static void ClearGlobalSeed();
  static bool HasGlobalSeed();

  static Rng& Global();
};

}  // namespace engine
