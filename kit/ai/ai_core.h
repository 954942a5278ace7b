#pragma once
// `AICore`: fuzzy-logic helpers for simple game AI, used through its static members: a shared
// random source, memberships and operators over [0, 1], a three-condition rule table, and
// awareness readings of a target relative to a source's own axes.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class AICore : public engine::Component {
  public:
    // Uniform in min..max - 1.
    static int RandomInteger(int min, int max);
    // (max - min) * k / 1000 + min for a uniform k in 0..999: steps of a thousandth, max never comes.
    static float RandomFloat(float min, float max);
    // True when 1 - p <= RandomFloat(0, 1): 1 is always true, 0 never.
    static bool RandomProbability(float p);
    // An index drawn from a list of probabilities (normalised, in a copy, when they sum above 1);
    // -1 when the draw lands beyond their sum or the list is empty.
    static int RandomDistribution(const std::vector<float>& dist);
    // The same for a given draw r in [0, 1).
    static int RandomDistribution(const std::vector<float>& dist, float r);

    // (clamp(x, min, max) - min) / (max - min).
    static float IsItMax(float x, float min, float max);
    static float IsItMin(float x, float min, float max) { return 1.0f - IsItMax(x, min, max); }
    static float Defuzzify(float z, float min, float max) { return (max - min) * z + min; }
    static float And(float x, float y) { return x * y; }
    static float And(const std::vector<float>& values);
    static float Or(float x, float y);
    static float Or(const std::vector<float>& values);
    static float Not(float x) { return 1.0f - x; }
    static float Yes(float x) { return x; }
    // Rows k = 0..7: B[k] times, for c2, c1, c0 (bits 2, 1, 0 of k), the membership when the bit is
    // set, else 1 minus it; the result is the bounded sum (Or) of the rows.
    static float BehaviorMatrix3(const std::array<float, 8>& B, const std::array<float, 3>& C);

    // Distance between the two positions; 0 when either is missing.
    static float _GetTargetDistance(const engine::Transform* source, const engine::Transform* target);
    static void _GetOrientationAwareness3D(const engine::Transform* source, const engine::Transform* target,
                                           float& zSameForward, bool& bRollRight, float& zSameRight,
                                           bool& bPitchUp, float& zSameUp, bool& bYawRight);
    static void _GetSpatialAwareness3D(const engine::Transform* source, const engine::Transform* target,
                                       float& fTargetDistance, float& zIsTargetBehindMe,
                                       float& zIsTargetInFrontOfMe, float& zIsTargetToMyLeft,
                                       float& zIsTargetToMyRight, float& zIsTargetAboveMe,
                                       float& zIsTargetBelowMe);
    static void _GetSpatialAwareness3D(const engine::Transform* source, const engine::Vector3& targetPosition,
                                       float& fTargetDistance, float& zIsTargetBehindMe,
                                       float& zIsTargetInFrontOfMe, float& zIsTargetToMyLeft,
                                       float& zIsTargetToMyRight, float& zIsTargetAboveMe,
                                       float& zIsTargetBelowMe);
    static void _GetSpatialAwareness2D(const engine::Transform* source, const engine::Transform* target,
                                       float& fTargetDistance, float& zIsTargetBehindMe,
                                       float& zIsTargetInFrontOfMe, float& zIsTargetToMyLeft,
                                       float& zIsTargetToMyRight);
    static void _GetSpatialAwareness2D(const engine::Transform* source, const engine::Vector3& targetPosition,
                                       float& fTargetDistance, float& zIsTargetBehindMe,
                                       float& zIsTargetInFrontOfMe, float& zIsTargetToMyLeft,
                                       float& zIsTargetToMyRight);

    bool AreFloatsEqual(float x, float y, float threshhold) const;
    // Root-mean-square difference of the first NUM_CONDITIONS memberships (at most the shorter
    // list); 0 when there is nothing to compare.
    float DoTheyNotMatch(int NUM_CONDITIONS, const std::vector<float>& z1,
                         const std::vector<float>& z2) const;
    float DoTheyMatch(int NUM_CONDITIONS, const std::vector<float>& z1, const std::vector<float>& z2) const {
        return 1.0f - DoTheyNotMatch(NUM_CONDITIONS, z1, z2);
    }

    // Restarts the shared generator from a seed.
    static void SetSeed(std::uint32_t seed);
    // Tests only: the next use makes the generator again from the clock seed.
    static void ResetForTests();

  private:
    static engine::Rng& RAND();
};
