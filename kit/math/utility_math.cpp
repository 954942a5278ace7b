/*
 * Stateless float and vector formulas, plus one random draw that takes from the engine's shared
 * generator.
 */
#include "kit/math/utility_math.h"

#include <cmath>

#include "engine/core/random.h"

float UtilityMath::Remap(float value, float from1, float to1, float from2, float to2) {
    // from1 and to1 must differ, since their difference is the divisor. Remap(15, 10, 20, 0, 4)
    // gives 5 / 10 * 4 + 0 = 2.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

float UtilityMath::AbsoluteValue(float value) {
    return std::fabs(value);
}

float UtilityMath::SignedAngleBetween(const engine::Vector3& a, const engine::Vector3& b,
                                      const engine::Vector3& n) {
    const float angle = engine::Angle(a, b);
    return engine::Dot(n, engine::Cross(a, b)) < 0.0f ? -angle : angle;
}

float UtilityMath::GeneralizedLogisticFunction(float t, float lowerAsympotote, float upperAsymptote,
                                               float growthRate, float maximumGrowthPosition, float Q) {
    // With Q and maximumGrowthPosition both 1, t = 0 gives the midpoint of the asymptotes; with a
    // positive growthRate, a large t tends to upperAsymptote.
    return (upperAsymptote - lowerAsympotote) /
               std::pow(Q * std::exp(-t * growthRate) + 1.0f, 1.0f / maximumGrowthPosition) +
           lowerAsympotote;
}

engine::Vector2 UtilityMath::PointOnCircle(const engine::Vector3& center, float radius, float angle) {
    const float a = angle * 3.14159265358979f / 180.0f;
    return engine::Vector2(center.x + std::sin(a) * radius, center.y + std::cos(a) * radius);
}

bool UtilityMath::Chance(float chance) {
    // The compare is strict, so a chance of 0 never succeeds.
    return engine::Random::Value() < chance;
}
