/*
 * Builds, applies and inverts glm 4x4 transforms, with checks around the divide by w and the
 * inverse of a singular matrix.
 */
#include "engine/math/matrix.h"

#include <cmath>

#include <glm/matrix.hpp>

namespace engine {

Matrix4x4 IdentityMatrix() {
    return Matrix4x4(1.0f);
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Normalising keeps a non-unit rotation from adding its own scale; an all-zero one becomes the
    // identity.
    Matrix4x4 m = glm::mat4_cast(Normalized(rotation));
    // Scale the rotation's columns, then set the translation column: T * R * S without products.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) {
    const glm::vec4 r = m * glm::vec4(p, 1.0f);
    if (r.w == 0.0f || r.w == 1.0f) return Vector3(r);
    return Vector3(r) / r.w;
}

Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) {
    return Vector3(m * glm::vec4(v, 0.0f));
}

Matrix4x4 InverseMatrix(const Matrix4x4& m) {
    const float det = glm::determinant(m);
    if (det == 0.0f || !std::isfinite(det)) return Matrix4x4(0.0f);
    const Matrix4x4 inv = glm::inverse(m);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // A tiny non-zero determinant passes the test above yet can still overflow entries of
            // the inverse, so each one is checked.
            if (!std::isfinite(inv[c][r])) return Matrix4x4(0.0f);
        }
    }
    return inv;
}

}  // namespace engine
