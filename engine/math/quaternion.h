#pragma once
// Rotations as unit quaternions, with the conventions the whole code base relies on.
//
// - Axes: +X right, +Y up, +Z forward; rotating v by q is the standard q * v * q^-1, so a positive
//   angle about an axis follows the right-hand rule: Euler(0, 90, 0) turns forward (0, 0, 1) into
//   right (1, 0, 0), and Euler(90, 0, 0) turns forward into down (0, -1, 0).
// - Euler angles are degrees applied Z first, then X, then Y, about the fixed axes:
//   Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// - EulerAngles gives each angle in [0, 360) with the pitch in [0, 90] or [270, 360). At a pitch of
//   +-90 degrees the yaw and roll share one axis; the roll is then reported as 0.
//
// GLM stores the quaternion as (x, y, z, w) but its constructor takes (w, x, y, z). A
// default-constructed Quaternion is uninitialised and `Quaternion{}` is all zeros, not the identity:
// use Identity().
//
// Functions taking quaternions accept non-unit ones and normalise where it matters; an all-zero
// quaternion is treated as "no rotation given" (see Slerp).

#include <glm/gtc/quaternion.hpp>

#include "engine/math/vector.h"

namespace engine {

using Quaternion = glm::quat;

Quaternion Identity();

Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// Inverse of Euler: each angle in [0, 360). Euler(EulerAngles(q)) is the rotation q.
Vector3 EulerAngles(const Quaternion& q);

// Rotation by degrees about axis (right-hand rule). A zero axis gives the identity.
Quaternion AngleAxis(float degrees, const Vector3& axis);

// Rotation whose forward (+Z) is `forward` and whose up (+Y) leans towards `up`. A zero forward
// gives the identity; a forward parallel to up gives FromToRotation((0, 0, 1), forward).
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0.0f, 1.0f, 0.0f));

// Spherical interpolation along the shortest path, normalised; the plain form clamps t to [0, 1].
// An all-zero end is ignored: the result is the other end, normalised (identity when both are zero).
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Component-wise interpolation along the shortest path, normalised; faster and less even than Slerp.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);

// Turns from towards to by at most maxDegrees (reaching to exactly); a negative step turns away.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// Shortest rotation that turns direction `from` into direction `to`. Opposite directions give a
// half turn about an axis perpendicular to from; a zero direction gives the identity.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

// Angle in degrees, [0, 180], of the rotation that takes a to b.
float Angle(const Quaternion& a, const Quaternion& b);
// True when a and b are the same rotation (q and -q included) up to float noise.
bool Approximately(const Quaternion& a, const Quaternion& b);

// q scaled to unit length; the identity for an all-zero q.
Quaternion Normalized(const Quaternion& q);
// The inverse rotation (conjugate over squared length); an all-zero q stays zero.
Quaternion Inverse(const Quaternion& q);
float Dot(const Quaternion& a, const Quaternion& b);

// q * v.
Vector3 Rotate(const Quaternion& q, const Vector3& v);
// q applied to (0, 0, 1), (0, 1, 0) and (1, 0, 0).
Vector3 Forward(const Quaternion& q);
Vector3 Up(const Quaternion& q);
Vector3 Right(const Quaternion& q);

}  // namespace engine
