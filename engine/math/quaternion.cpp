#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Below this length a quaternion counts as all-zero.
constexpr double kZeroQuaternion = 1e-12;

constexpr Vector3 kRightAxis(1.0f, 0.0f, 0.0f);
constexpr Vector3 kUpAxis(0.0f, 1.0f, 0.0f);
constexpr Vector3 kForwardAxis(0.0f, 0.0f, 1.0f);

// Interpolation and angle measurement run in double: the float inputs are exact in double, and
// the intermediate sums and trigonometry then cost no visible precision.
glm::dquat toDouble(const Quaternion& q) {
    return glm::dquat(q.w, q.x, q.y, q.z);
}

Quaternion toFloat(const glm::dquat& q) {
    return Quaternion(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                      static_cast<float>(q.z));
}

// Folds an angle in degrees into [0, 360) after the conversion to float, which can round 359.99999
// up to 360.
float wrapDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    const float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

// Angle in radians between two unit quaternions as 4D vectors, on the same hemisphere. The atan2
// of the chord lengths stays exact for tiny angles, where acos(dot) loses half its digits.
double arcBetween(const glm::dquat& a, const glm::dquat& b) {
    return 2.0 * std::atan2(glm::length(a - b), glm::length(a + b));
}

}  // namespace

Quaternion Identity() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

Quaternion Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Quaternion Euler(float x, float y, float z) {
    const Quaternion qx = glm::angleAxis(x * kDeg2Rad, kRightAxis);
    const Quaternion qy = glm::angleAxis(y * kDeg2Rad, kUpAxis);
    const Quaternion qz = glm::angleAxis(z * kDeg2Rad, kForwardAxis);
    return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& q) {
    glm::dquat d = toDouble(q);
    const double len = glm::length(d);
    if (len < kZeroQuaternion) return Vector3(0.0f);
    d /= len;
    const double w = d.w, x = d.x, y = d.y, z = d.z;

    // Entries (row, column) of the rotation matrix R = Ry * Rx * Rz, which reads
    //   [ cy cz + sy sx sz   sy sx cz - cy sz   sy cx ]
    //   [ cx sz              cx cz              -sx   ]
    //   [ cy sx sz - sy cz   sy sz + cy sx cz   cy cx ]
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m01 = 2.0 * (x * y - w * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    const double sx = -m12;
    const double cx = std::sqrt(m10 * m10 + m11 * m11);
    const double pitch = std::atan2(sx, cx);
    double yaw = 0.0;
    double roll = 0.0;
    // Away from the poles yaw and roll come from the third column and the second row. Near them
    // those entries are scaled by cos(pitch), so how the turn splits between yaw and roll is
    // decided by the rounding of the input (Euler(90, 30, 20) built in float is not exactly at the
    // pole). There the roll is set to 0 and the yaw read from the first row, where R reduces to a
    // turn of (yaw - roll) at +90 or (yaw + roll) at -90. Doing so moves the rotation by about
    // cos(pitch) radians, which the threshold keeps below 1e-5.
    constexpr double kPoleCosine = 1e-5;
    if (cx > kPoleCosine) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else if (sx > 0.0) {
        yaw = std::atan2(m01, m00);
    } else {
        yaw = std::atan2(-m01, m00);
    }
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return Vector3(wrapDegrees(pitch * kToDegrees), wrapDegrees(yaw * kToDegrees),
                   wrapDegrees(roll * kToDegrees));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = Normalized(axis);
    if (unit == Vector3(0.0f)) return Identity();
    return glm::angleAxis(degrees * kDeg2Rad, unit);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Normalized(forward);
    if (f == Vector3(0.0f)) return Identity();
    const Vector3 upUnit = Normalized(up);
    Vector3 right = glm::cross(upUnit, f);
    const float rightLength = glm::length(right);
    // up missing or (nearly) parallel to forward: no roll can be read from it.
    if (rightLength < 1e-6f) return FromToRotation(kForwardAxis, f);
    right /= rightLength;
    const Vector3 trueUp = glm::cross(f, right);
    return Normalized(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    glm::dquat qa = toDouble(a);
    glm::dquat qb = toDouble(b);
    const double la = glm::length(qa);
    const double lb = glm::length(qb);
    if (la < kZeroQuaternion && lb < kZeroQuaternion) return Identity();
    if (lb < kZeroQuaternion) return toFloat(qa / la);
    if (la < kZeroQuaternion) return toFloat(qb / lb);
    qa /= la;
    qb /= lb;
    if (glm::dot(qa, qb) < 0.0) qb = -qb;

    const double theta = arcBetween(qa, qb);
    const double sinTheta = std::sin(theta);
    glm::dquat r;
    if (sinTheta < 1e-9) {
        r = qa + (qb - qa) * static_cast<double>(t);
    } else {
        const double wa = std::sin((1.0 - t) * theta) / sinTheta;
        const double wb = std::sin(t * theta) / sinTheta;
        r = qa * wa + qb * wb;
    }
    return Normalized(toFloat(r));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion sameSide = glm::dot(a, b) < 0.0f ? -b : b;
    return Normalized(a * (1.0f - t) + sameSide * t);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return Normalized(to);
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 f = Normalized(from);
    const Vector3 t = Normalized(to);
    if (f == Vector3(0.0f) || t == Vector3(0.0f)) return Identity();
    const float d = glm::dot(f, t);
    if (d < -1.0f + 1e-6f) {
        // Opposite: a half turn about any axis perpendicular to from; build one from the right
        // axis, or from up when from lies along right.
        Vector3 axis = glm::cross(f, kRightAxis);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(f, kUpAxis);
        axis = glm::normalize(axis);
        return Quaternion(0.0f, axis.x, axis.y, axis.z);
    }
    // Half-way quaternion: (1 + cos, sin * axis) normalised is the rotation by the full angle.
    const Vector3 c = glm::cross(f, t);
    return Normalized(Quaternion(1.0f + d, c.x, c.y, c.z));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    glm::dquat qa = toDouble(a);
    glm::dquat qb = toDouble(b);
    const double la = glm::length(qa);
    const double lb = glm::length(qb);
    if (la < kZeroQuaternion || lb < kZeroQuaternion) return 0.0f;
    qa /= la;
    qb /= lb;
    if (glm::dot(qa, qb) < 0.0) qb = -qb;
    // The rotation angle is twice the arc between the quaternions.
    return static_cast<float>(2.0 * arcBetween(qa, qb) * (180.0 / 3.14159265358979323846));
}

bool Approximately(const Quaternion& a, const Quaternion& b) {
    return std::fabs(glm::dot(Normalized(a), Normalized(b))) > 1.0f - 1e-6f;
}

Quaternion Normalized(const Quaternion& q) {
    const float len = glm::length(q);
    if (!(len > 1e-12f)) return Identity();
    return q / len;
}

Quaternion Inverse(const Quaternion& q) {
    const float sqrLength = glm::dot(q, q);
    const Quaternion conjugate = glm::conjugate(q);
    if (!(sqrLength > 0.0f)) return conjugate;
    return conjugate / sqrLength;
}

float Dot(const Quaternion& a, const Quaternion& b) {
    return glm::dot(a, b);
}

Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    return q * v;
}

Vector3 Forward(const Quaternion& q) {
    return q * kForwardAxis;
}
Vector3 Up(const Quaternion& q) {
    return q * kUpAxis;
}
Vector3 Right(const Quaternion& q) {
    return q * kRightAxis;
}

}  // namespace engine
