#include "engine/core/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "engine/math/mathf.h"

namespace engine {

namespace {

uint32_t rotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t splitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr float kTwoPi = 2.0f * kPi;

uint32_t systemSeed() {
    // std::random_device may throw where no entropy source exists; the clock is good enough then.
    try {
        std::random_device device;
        return device();
    } catch (...) {
        return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

Rng& builtIn() {
    static Rng generator(systemSeed());
    return generator;
}

Rng* g_injected = nullptr;

}  // namespace

Rng::Rng(uint32_t seed) {
    SetSeed(seed);
}

void Rng::SetSeed(uint32_t seed) {
    // splitmix64 spreads the seed over the 128-bit state and never yields the all-zero state that
    // xoshiro cannot leave (two 64-bit outputs in a row are never both zero).
    uint64_t s = seed;
    const uint64_t a = splitMix64(s);
    const uint64_t b = splitMix64(s);
    state_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
              static_cast<uint32_t>(b >> 32)};
}

uint32_t Rng::NextUInt() {
    // xoshiro128** 1.1.
    const uint32_t result = rotateLeft(state_[1] * 5u, 7) * 9u;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotateLeft(state_[3], 11);
    return result;
}

uint32_t Rng::ScaleToSpan(uint32_t bits, uint32_t span) {
    return static_cast<uint32_t>((static_cast<uint64_t>(bits) * span) >> 32);
}

int Rng::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span =
        static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(minInclusive));
    // Multiply-and-shift with rejection of the few low products that would favour some results
    // (Lemire's method): every value of the span is equally likely.
    uint32_t bits = NextUInt();
    uint64_t product = static_cast<uint64_t>(bits) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            bits = NextUInt();
            product = static_cast<uint64_t>(bits) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + ScaleToSpan(bits, span));
}

float Rng::UnitFromBits(uint32_t bits) {
    // The top 24 bits over 2^24 - 1: evenly spaced floats from exactly 0 to exactly 1.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float Rng::RangeFromUnit(float min, float max, float unit) {
    // This form hits both ends exactly (min + (max - min) * unit can miss max by rounding) and
    // cannot overflow for far-apart ends.
    return min * (1.0f - unit) + max * unit;
}

float Rng::Value() {
    return UnitFromBits(NextUInt());
}

float Rng::Range(float min, float max) {
    return RangeFromUnit(min, max, Value());
}

Vector3 Rng::OnUnitSphere() {
    // Archimedes: z uniform in [-1, 1] and a uniform longitude cover the sphere evenly.
    const float z = Range(-1.0f, 1.0f);
    const float longitude = Range(0.0f, kTwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(longitude), r * std::sin(longitude), z);
}

Vector3 Rng::InsideUnitSphere() {
    const Vector3 direction = OnUnitSphere();
    const float radius = std::cbrt(Value());
    return direction * radius;
}

Vector2 Rng::InsideUnitCircle() {
    const float angle = Range(0.0f, kTwoPi);
    const float radius = std::sqrt(Value());
    return Vector2(radius * std::cos(angle), radius * std::sin(angle));
}

Quaternion Rng::RotationUniform() {
    // Shoemake's method: three uniforms give a uniformly distributed unit quaternion.
    const float u1 = Value();
    const float u2 = Range(0.0f, kTwoPi);
    const float u3 = Range(0.0f, kTwoPi);
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Normalized(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

void Random::InitState(uint32_t seed) {
    Generator().SetSeed(seed);
}

void Random::SetGenerator(Rng* generator) {
    g_injected = generator;
}

Rng& Random::Generator() {
    return g_injected ? *g_injected : builtIn();
}

int Random::Range(int minInclusive, int maxExclusive) {
    return Generator().Range(minInclusive, maxExclusive);
}
float Random::Range(float min, float max) {
    return Generator().Range(min, max);
}
float Random::Value() {
    return Generator().Value();
}
Vector3 Random::OnUnitSphere() {
    return Generator().OnUnitSphere();
}
Vector3 Random::InsideUnitSphere() {
    return Generator().InsideUnitSphere();
}
Vector2 Random::InsideUnitCircle() {
    return Generator().InsideUnitCircle();
}
Quaternion Random::RotationUniform() {
    return Generator().RotationUniform();
}

}  // namespace engine
