#pragma once
// Seedable random numbers that give the same sequence on every platform and library version.
//
// `Rng` is an independent generator (xoshiro128**, seeded through splitmix64); the mapping from
// raw 32-bit draws to ranges is our own, so no standard distribution (whose output differs between
// standard libraries) is involved. `Random` is the static facade the game calls; tests seed it or
// inject their own generator.
//
// Neither is thread-safe: all game code runs on the main thread.

#include <array>
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

// An independent, seedable pseudo-random generator.
class Rng {
  public:
    explicit Rng(uint32_t seed);

    // Restarts the sequence: the same seed always gives the same draws.
    void SetSeed(uint32_t seed);

    // The next raw 32-bit draw; every other member is built on it.
    uint32_t NextUInt();

    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform between min and max, both reachable (also when min > max).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends reachable.
    float Value();

    // Uniform over the sphere's surface, over its volume, over the unit disc.
    Vector3 OnUnitSphere();
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();
    // Uniform over all rotations.
    Quaternion RotationUniform();

    // The mappings from raw draws, exposed so that their end points can be checked directly.
    // Maps a raw draw to [0, 1]: 0 gives exactly 0, 0xFFFFFFFF exactly 1.
    static float UnitFromBits(uint32_t bits);
    // Maps unit in [0, 1] to [min, max]: 0 gives exactly min, 1 exactly max.
    static float RangeFromUnit(float min, float max, float unit);
    // Maps a raw draw to [0, span): floor(bits * span / 2^32). span must be at least 1.
    static uint32_t ScaleToSpan(uint32_t bits, uint32_t span);

  private:
    std::array<uint32_t, 4> state_{};
};

// The global generator behind the game's random calls. Members mirror Rng. The built-in generator
// starts from a seed taken from the system at first use; InitState makes it deterministic.
class Random {
  public:
    // Reseeds the current generator (the injected one while one is set).
    static void InitState(uint32_t seed);

    // Uses generator for every later call (not owned; it must outlive its use). nullptr restores the
    // built-in generator, whose state is kept meanwhile.
    static void SetGenerator(Rng* generator);
    static Rng& Generator();

    static int Range(int minInclusive, int maxExclusive);
    static float Range(float min, float max);
    static float Value();
    static Vector3 OnUnitSphere();
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Quaternion RotationUniform();
};

}  // namespace engine
