#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Converts an already integral float to int, saturating instead of overflowing.
int saturatingToInt(float integral) {
    if (std::isnan(integral)) return 0;
    // 2^31 is exactly representable as a float; INT_MAX is not.
    constexpr float kTwoPow31 = 2147483648.0f;
    if (integral >= kTwoPow31) return std::numeric_limits<int>::max();
    if (integral < -kTwoPow31) return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}

}  // namespace

float Clamp(float v, float min, float max) {
    if (v < min) return min;
    if (v > max) return max;
    return v;
}

int Clamp(int v, int min, int max) {
    if (v < min) return min;
    if (v > max) return max;
    return v;
}

float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
    return std::fabs(b - a) < tolerance;
}

// nearbyint uses the current rounding mode, which is round-half-to-even unless someone changed it;
// the program never does.
float Round(float v) {
    return std::nearbyint(v);
}

int RoundToInt(float v) {
    return saturatingToInt(std::nearbyint(v));
}

int FloorToInt(float v) {
    return saturatingToInt(std::floor(v));
}

int CeilToInt(float v) {
    return saturatingToInt(std::ceil(v));
}

float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (for a tiny negative t, say); fold that back to 0.
    if (r >= length) return 0.0f;
    return Clamp(r, 0.0f, length);
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace engine
