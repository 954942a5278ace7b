#pragma once
// `EnumUtilities<T>`: a random defined value of a named enumeration, from a generator of its own
// (one per T, made on first use from the clock seed).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/random.h"
#include "kit/utility/clock_seed.h"
#include "kit/utility/enum_values.h"

template <engine::NamedEnum T>
class EnumUtilities {
  public:
    // One defined value, uniformly.
    static T Random() {
        static const std::vector<T> values = Utility::DefinedValues<T>();
        return values[static_cast<std::size_t>(Generator().Range(0, static_cast<int>(values.size())))];
    }

    static void SetSeed(std::uint32_t seed) { Generator().SetSeed(seed); }
    // Tests only: the next use makes the generator again from the clock seed.
    static void ResetForTests() { _random.reset(); }

  private:
    static engine::Rng& Generator() {
        if (!_random) _random = std::make_unique<engine::Rng>(Utility::ClockSeed());
        return *_random;
    }
    inline static std::unique_ptr<engine::Rng> _random;
};
