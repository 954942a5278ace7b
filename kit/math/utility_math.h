#pragma once
// `UtilityMath`: small maths helpers of the kit.

#include "engine/math/vector.h"

class UtilityMath {
  public:
    // Maps value from [from1, to1] onto [from2, to2], unclamped.
    static float Remap(float value, float from1, float to1, float from2, float to2);
    static float AbsoluteValue(float value);
    // The unsigned angle between a and b in degrees, signed by n . (a x b) (0 counts as positive).
    static float SignedAngleBetween(const engine::Vector3& a, const engine::Vector3& b,
                                    const engine::Vector3& n);
    static float GeneralizedLogisticFunction(float t, float lowerAsympotote, float upperAsymptote,
                                             float growthRate, float maximumGrowthPosition, float Q);
    // (center.x + sin(a) * radius, center.y + cos(a) * radius): angle 0 points along +y, growing clockwise.
    static engine::Vector2 PointOnCircle(const engine::Vector3& center, float radius, float angle);
    // True when a uniform draw in [0, 1] (the global generator) is below chance.
    static bool Chance(float chance);
};
