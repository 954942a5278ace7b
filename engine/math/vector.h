#pragma once
// Vector types and the free functions that gameplay uses on them.
//
// Axes: +X right, +Y up, +Z forward. Angles are in degrees. The vector types are GLM's, so the
// usual operators (+, -, * and / by a scalar or component-wise) come from GLM. Note that a
// default-constructed GLM vector is uninitialised: write `Vector3 v{}` for zero.
//
// Everything here is zero-safe: normalising or measuring the angle of a (near) zero vector gives
// zero, never NaN.

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;

// Below this magnitude a vector counts as zero when normalised.
inline constexpr float kNormalizeThreshold = 1e-5f;

float Magnitude(const Vector2& v);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector2& v);
float SqrMagnitude(const Vector3& v);

// Unit vector in the direction of v, or zero when |v| < kNormalizeThreshold.
Vector2 Normalized(const Vector2& v);
Vector3 Normalized(const Vector3& v);

float Distance(const Vector2& a, const Vector2& b);
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector2& a, const Vector2& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);

// a + (b - a) * t; the plain form clamps t to [0, 1].
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);

// Moves current in a straight line towards target by at most maxDistanceDelta, never past it.
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);

// Projection of v onto the line along onNormal (zero for a zero normal).
Vector3 Project(const Vector3& v, const Vector3& onNormal);
// v minus its projection onto planeNormal.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);

// Unsigned angle between the vectors in degrees, [0, 180]; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle from `from` to `to` about axis, signed by the right-hand rule: positive when a rotation by
// that angle about axis (AngleAxis) turns from towards to, i.e. when Cross(from, to) leans along axis.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

// Component-wise product.
Vector3 Scale(const Vector3& a, const Vector3& b);
// v shortened to maxLength when longer.
Vector3 ClampMagnitude(const Vector3& v, float maxLength);

// True when the vectors are closer than 1e-5.
bool Approximately(const Vector2& a, const Vector2& b);
bool Approximately(const Vector3& a, const Vector3& b);

}  // namespace engine
