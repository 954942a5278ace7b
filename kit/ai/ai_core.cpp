/*
 * Supplies helper maths for AI decisions: random picks, fuzzy logic on degrees from 0 to 1, and
 * readings of how a target lies relative to a transform. The random functions draw from one
 * generator, made on first use and shared by all callers; it has no lock, so they belong on one
 * thread. The spatial readings turn dot products into degrees that the fuzzy functions can
 * combine, and the 2D and 3D forms share the same calculation.
 */
#include "kit/ai/ai_core.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/math/mathf.h"
#include "kit/utility/clock_seed.h"

namespace {
std::unique_ptr<engine::Rng> s_rand;
}

// The first call seeds from the clock, so sequences differ between runs unless SetSeed is called.
engine::Rng& AICore::RAND() {
    if (!s_rand) s_rand = std::make_unique<engine::Rng>(Utility::ClockSeed());
    return *s_rand;
}

void AICore::SetSeed(std::uint32_t seed) {
    RAND().SetSeed(seed);
}

// The next RAND call makes a new generator from the clock, so a seed set earlier no longer
// applies. References obtained from RAND before this call must not be used again.
void AICore::ResetForTests() {
    s_rand.reset();
}

int AICore::RandomInteger(int min, int max) {
    return RAND().Range(min, max);
}

// Moves in steps of a thousandth of the span: between 2 and 6, k = 250 gives 4 * 0.25 + 2 = 3.
float AICore::RandomFloat(float min, float max) {
    const int k = RAND().Range(0, 1000);
    return (max - min) * (static_cast<float>(k) / 1000.0f) + min;
}

// Succeeds when the draw is at least 1 - p, so p = 0.25 needs 0.75 or more. With p = 1 every draw
// succeeds.
bool AICore::RandomProbability(float p) {
    return 1.0f - p <= RandomFloat(0.0f, 1.0f);
}

int AICore::RandomDistribution(const std::vector<float>& dist) {
    // Returns before drawing, so an empty list does not advance the generator.
    if (dist.empty()) return -1;
    return RandomDistribution(dist, RandomFloat(0.0f, 1.0f));
}

// Returns the first index whose running total exceeds r. Weights that sum to more than 1 are
// scaled down: {1, 3} becomes 0.25 and 0.75, so r = 0.5 picks index 1. Smaller sums are not scaled
// up: {0.2, 0.3} with r = 0.6 gives -1, meaning no choice.
int AICore::RandomDistribution(const std::vector<float>& dist, float r) {
    float sum = 0.0f;
    for (float p : dist) sum += p;
    float total = 0.0f;
    for (std::size_t j = 0; j < dist.size(); ++j) {
        // Normalised on the fly; the caller's list is left as it was.
        total += sum > 1.0f ? dist[j] / sum : dist[j];
        if (r < total) return static_cast<int>(j);
    }
    return -1;
}

// Gives the clamped position of x within the range: 5 between 0 and 20 is 0.25. The span is the
// divisor, so min and max must differ.
float AICore::IsItMax(float x, float min, float max) {
    return (engine::Clamp(x, min, max) - min) / (max - min);
}

// Multiplies the degrees, so a single 0 makes the result 0, and an empty list gives 1.
float AICore::And(const std::vector<float>& values) {
    float r = 1.0f;
    for (float v : values) r *= v;
    return r;
}

float AICore::Or(float x, float y) {
    return std::min(x + y, 1.0f);
}

// Caps the running sum at 1 after each value: 0.5, 0.4 and 0.3 give 1. An empty list gives 0.
float AICore::Or(const std::vector<float>& values) {
    float r = 0.0f;
    for (float v : values) r = std::min(r + v, 1.0f);
    return r;
}

// Weights each row of B by how well the conditions match the bits of its row number: a set bit
// takes c, a clear bit 1 - c. Row 5, binary 101, is weighted by C[2] * (1 - C[1]) * C[0]. When the
// conditions are exactly 0 or 1, one row has weight 1 and the others 0.
float AICore::BehaviorMatrix3(const std::array<float, 8>& B, const std::array<float, 3>& C) {
    auto factor = [&](int k, int bit) {
        const float c = C[static_cast<std::size_t>(bit)];
        return (k >> bit) & 1 ? c : 1.0f - c;
    };
    float r = 0.0f;
    for (int k = 0; k < 8; ++k) {
        const float row = B[static_cast<std::size_t>(k)] * (factor(k, 2) * factor(k, 1) * factor(k, 0));
        r = std::min(r + row, 1.0f);
    }
    return r;
}

float AICore::_GetTargetDistance(const engine::Transform* source, const engine::Transform* target) {
    if (!source || !target) return 0.0f;
    return engine::Distance(source->Position(), target->Position());
}

void AICore::_GetOrientationAwareness3D(const engine::Transform* source, const engine::Transform* target,
                                        float& zSameForward, bool& bRollRight, float& zSameRight,
                                        bool& bPitchUp, float& zSameUp, bool& bYawRight) {
    zSameForward = zSameRight = zSameUp = 0.0f;
    bRollRight = bPitchUp = bYawRight = false;
    if (!source || !target) return;
    using engine::Dot;
    using engine::Normalized;
    const engine::Vector3 fs = Normalized(source->Forward()), rs = Normalized(source->Right()),
                          us = Normalized(source->Up());
    const engine::Vector3 ft = Normalized(target->Forward()), rt = Normalized(target->Right()),
                          ut = Normalized(target->Up());
    // Maps the dot product of two unit axes to a degree: 1 when they point the same way, 0.5 at
    // right angles, 0 when opposite.
    zSameForward = IsItMax(Dot(fs, ft), -1.0f, 1.0f);
    zSameRight = IsItMax(Dot(rs, rt), -1.0f, 1.0f);
    zSameUp = IsItMax(Dot(us, ut), -1.0f, 1.0f);
    // Turning right swings an object's right axis towards its back, so a negative dot product with
    // the source's forward axis means the target is turned to the right.
    bYawRight = Dot(fs, rt) < 0.0f;
}

namespace {

struct Readings {
    float distance = 0, behind = 0, front = 0, left = 0, right = 0, above = 0, below = 0;
};

// Measures behind, left and below, then takes the opposite sides as 1 minus those, so each pair
// sums to 1. The direction is normalised, so distance does not scale the degrees.
Readings Read(const engine::Transform& source, const engine::Vector3& targetPosition) {
    using engine::Dot;
    using engine::Normalized;
    const engine::Vector3 d = targetPosition - source.Position();
    const engine::Vector3 dir = Normalized(d);
    Readings r;
    r.distance = engine::Magnitude(d);
    r.behind = AICore::IsItMin(Dot(Normalized(source.Forward()), dir), -1.0f, 1.0f);
    r.front = 1.0f - r.behind;
    r.left = AICore::IsItMin(Dot(Normalized(source.Right()), dir), -1.0f, 1.0f);
    r.right = 1.0f - r.left;
    r.below = AICore::IsItMin(Dot(Normalized(source.Up()), dir), -1.0f, 1.0f);
    r.above = 1.0f - r.below;
    return r;
}

}  // namespace

void AICore::_GetSpatialAwareness3D(const engine::Transform* source, const engine::Vector3& targetPosition,
                                    float& fTargetDistance, float& zIsTargetBehindMe,
                                    float& zIsTargetInFrontOfMe, float& zIsTargetToMyLeft,
                                    float& zIsTargetToMyRight, float& zIsTargetAboveMe,
                                    float& zIsTargetBelowMe) {
    // A null source gives zero throughout, so left and right then sum to 0, not 1.
    const Readings r = source ? Read(*source, targetPosition) : Readings{};
    fTargetDistance = r.distance;
    zIsTargetBehindMe = r.behind;
    zIsTargetInFrontOfMe = r.front;
    zIsTargetToMyLeft = r.left;
    zIsTargetToMyRight = r.right;
    zIsTargetAboveMe = r.above;
    zIsTargetBelowMe = r.below;
}

void AICore::_GetSpatialAwareness3D(const engine::Transform* source, const engine::Transform* target,
                                    float& fTargetDistance, float& zIsTargetBehindMe,
                                    float& zIsTargetInFrontOfMe, float& zIsTargetToMyLeft,
                                    float& zIsTargetToMyRight, float& zIsTargetAboveMe,
                                    float& zIsTargetBelowMe) {
    // Zeroed before the null test so that every output is set even on the early return.
    fTargetDistance = zIsTargetBehindMe = zIsTargetInFrontOfMe = zIsTargetToMyLeft = zIsTargetToMyRight =
        zIsTargetAboveMe = zIsTargetBelowMe = 0.0f;
    if (!source || !target) return;
    _GetSpatialAwareness3D(source, target->Position(), fTargetDistance, zIsTargetBehindMe,
                           zIsTargetInFrontOfMe, zIsTargetToMyLeft, zIsTargetToMyRight, zIsTargetAboveMe,
                           zIsTargetBelowMe);
}

// Drops the above and below readings but projects nothing onto a plane: a height difference still
// affects the distance and the other degrees.
void AICore::_GetSpatialAwareness2D(const engine::Transform* source, const engine::Vector3& targetPosition,
                                    float& fTargetDistance, float& zIsTargetBehindMe,
                                    float& zIsTargetInFrontOfMe, float& zIsTargetToMyLeft,
                                    float& zIsTargetToMyRight) {
    const Readings r = source ? Read(*source, targetPosition) : Readings{};
    fTargetDistance = r.distance;
    zIsTargetBehindMe = r.behind;
    zIsTargetInFrontOfMe = r.front;
    zIsTargetToMyLeft = r.left;
    zIsTargetToMyRight = r.right;
}

void AICore::_GetSpatialAwareness2D(const engine::Transform* source, const engine::Transform* target,
                                    float& fTargetDistance, float& zIsTargetBehindMe,
                                    float& zIsTargetInFrontOfMe, float& zIsTargetToMyLeft,
                                    float& zIsTargetToMyRight) {
    fTargetDistance = zIsTargetBehindMe = zIsTargetInFrontOfMe = zIsTargetToMyLeft = zIsTargetToMyRight =
        0.0f;
    if (!source || !target) return;
    _GetSpatialAwareness2D(source, target->Position(), fTargetDistance, zIsTargetBehindMe,
                           zIsTargetInFrontOfMe, zIsTargetToMyLeft, zIsTargetToMyRight);
}

// The comparison is strict: a difference equal to the threshold does not match, so with a
// threshold of 0 even identical values are unequal.
bool AICore::AreFloatsEqual(float x, float y, float threshhold) const {
    return std::fabs(x - y) < threshhold;
}

// Root mean square difference over the compared pairs: {1, 0} against {0, 0} gives 1 / sqrt(2),
// about 0.71. Inputs from 0 to 1 keep the result in that range.
float AICore::DoTheyNotMatch(int NUM_CONDITIONS, const std::vector<float>& z1,
                             const std::vector<float>& z2) const {
    // A negative count is raised to 0 before the unsigned cast, which would otherwise make it
    // huge. The shorter list also limits n, so the loop stays inside both.
    const std::size_t n =
        std::min({static_cast<std::size_t>(std::max(NUM_CONDITIONS, 0)), z1.size(), z2.size()});
    if (n == 0) return 0.0f;
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) sum += (z1[i] - z2[i]) * (z1[i] - z2[i]);
    return std::sqrt(sum) / std::sqrt(static_cast<float>(n));
}
