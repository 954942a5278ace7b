#pragma once
// Scalar helpers used by gameplay and the rest of the maths: clamping, interpolation, rounding,
// wrapping and angle arithmetic. Angles are in degrees.
//
// Conventions that differ from the standard library on purpose:
// - Clamp never asserts on crossed bounds: it tests the lower bound first, then the upper one.
// - Round and RoundToInt round halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// - The *ToInt functions saturate at the int range and give 0 for NaN instead of overflowing.

#include <limits>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// The smallest positive (denormal) float: the absolute floor of Approximately's tolerance.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// Returns min if v < min, else max if v > max, else v. With min > max the first test wins.
float Clamp(float v, float min, float max);
int Clamp(int v, int min, int max);
float Clamp01(float v);

// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where v lies between a and b, clamped to [0, 1]; works on reversed windows; 0 when a == b.
float InverseLerp(float a, float b, float v);
// Steps current towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);

// |b - a| < max(1e-6 * max(|a|, |b|), 8 * kEpsilon).
bool Approximately(float a, float b);

float Round(float v);
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);

// Wraps t into [0, length); 0 when length is not positive.
float Repeat(float t, float length);
// Bounces t between 0 and length; 0 when length is not positive.
float PingPong(float t, float length);
// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates angles along the shortest way round; t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
// Hermite ease between from and to; t clamped to [0, 1].
float SmoothStep(float from, float to, float t);
// 1 for v >= 0 (zero included), -1 otherwise.
float Sign(float v);

}  // namespace engine
