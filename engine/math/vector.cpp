/*
 * Implements 2D and 3D vector helpers on top of glm. Lengths are tested before they are used as
 * divisors, so degenerate input takes an early return. Normalized and MoveTowards share one
 * template body across both dimensions, Lerp clamps t and hands over to LerpUnclamped, and
 * ProjectOnPlane and SignedAngle build on Project and Angle.
 */
#include "engine/math/vector.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// The Vector2 and Vector3 overloads share these bodies.
template <glm::length_t N>
using Vec = glm::vec<N, float, glm::defaultp>;

template <glm::length_t N>
Vec<N> normalizedImpl(const Vec<N>& v) {
    const float m = glm::length(v);
    // Too short to give a dependable direction. Callers such as AngleAxis compare the result with
    // exact zero to detect this.
    if (m < kNormalizeThreshold) return Vec<N>(0.0f);
    return v / m;
}

template <glm::length_t N>
Vec<N> moveTowardsImpl(const Vec<N>& current, const Vec<N>& target, float maxDistanceDelta) {
    const Vec<N> delta = target - current;
    const float sqrDistance = glm::dot(delta, delta);
    // Comparing squares avoids a square root, but squaring loses the sign: without the >= 0 test a
    // step of -3 would count as 3 and snap to a nearby target instead of moving away from it.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

}  // namespace

float Magnitude(const Vector2& v) {
    return glm::length(v);
}
float Magnitude(const Vector3& v) {
    return glm::length(v);
}
float SqrMagnitude(const Vector2& v) {
    return glm::dot(v, v);
}
float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}

Vector2 Normalized(const Vector2& v) {
    return normalizedImpl<2>(v);
}
Vector3 Normalized(const Vector3& v) {
    return normalizedImpl<3>(v);
}

float Distance(const Vector2& a, const Vector2& b) {
    return glm::length(b - a);
}
float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(b - a);
}
float Dot(const Vector2& a, const Vector2& b) {
    return glm::dot(a, b);
}
float Dot(const Vector3& a, const Vector3& b) {
    return glm::dot(a, b);
}
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return moveTowardsImpl<2>(current, target, maxDistanceDelta);
}
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return moveTowardsImpl<3>(current, target, maxDistanceDelta);
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = glm::dot(onNormal, onNormal);
    // Below the smallest normal float the squared length has lost precision or is 0, so dividing
    // by it would give a meaningless result.
    if (sqrLength < std::numeric_limits<float>::min()) return Vector3(0.0f);
    // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0)
    // gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (glm::dot(v, onNormal) / sqrLength);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // A zero planeNormal returns v unchanged, since Project then gives zero.
    return v - Project(v, planeNormal);
}

float Angle(const Vector3& from, const Vector3& to) {
    // atan2 of |cross| and dot keeps precision for tiny and near-opposite angles (acos does not),
    // does not depend on the lengths, and gives atan2(0, 0) = 0 for a zero vector.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // From (1, 0, 0) to (0, 1, 0) the cross product is (0, 0, 1), so axis (0, 0, 1) gives 90 and
    // (0, 0, -1) gives -90. Sign(0) is 1, so an axis perpendicular to the cross product yields a
    // positive angle.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Vector3 Scale(const Vector3& a, const Vector3& b) {
    return a * b;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqrLength = glm::dot(v, v);
    // maxLength should not be negative: the square hides its sign, but the final multiplication
    // would reverse v.
    if (sqrLength > maxLength * maxLength) return v / std::sqrt(sqrLength) * maxLength;
    return v;
}

// The tolerance is an absolute distance, unlike the scalar Approximately, whose tolerance grows
// with the values compared.
bool Approximately(const Vector2& a, const Vector2& b) {
    return glm::length(a - b) < 1e-5f;
}
bool Approximately(const Vector3& a, const Vector3& b) {
    return glm::length(a - b) < 1e-5f;
}

}  // namespace engine
