#pragma once
// A tiny deterministic random source for procedural content. The standard distributions are
// implementation-defined, so a cloud or a noise burst would differ between standard libraries;
// this one gives the same numbers everywhere.
#include <cstdint>

namespace content::procedural {

class Random {
 public:
  explicit Random(std::uint64_t seed)
      : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

  std::uint64_t NextBits() {
    // splitmix64: tiny state, good enough spread for art.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(NextBits() >> 40) / static_cast<float>(1ull << 24); }
  // Uniform in [low, high).
  float Range(float low, float high) { return low + (high - low) * Unit(); }
  // Uniform in [-1, 1), the shape of white noise.
  float Signed() { return Unit() * 2.0f - 1.0f; }

 private:
  std::uint64_t state_;
};

// A stable hash of a lattice point, in [0, 1): value noise for colour variation.
inline float HashToUnit(int x, int y, std::uint32_t seed = 0) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                    static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

}  // namespace content::procedural
