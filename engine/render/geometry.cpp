/*
 * Builds projection matrices and derives from them the planes used to cull boxes. A projection
 * times a view matrix goes into CalculateFrustumPlanes, and TestPlanesAABB then checks each box
 * against the result. Both rely on the Plane constructors to scale normals to unit length, so that
 * plane distances compare directly with box extents.
 */
#include "engine/render/geometry.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/mathf.h"

namespace engine {

Plane::Plane(const Vector3& n, float d) {
    const float length = Magnitude(n);
    // Such a plane gives distance 0 for every point, so the culling test never rejects a box
    // because of it.
    if (length < kNormalizeThreshold) {
        normal = Vector3(0.0f);
        distance = 0.0f;
        return;
    }
    normal = n / length;
    // Both parts are scaled together to keep the same plane: normal (0, 2, 0) with 6 becomes (0,
    // 1, 0) with 3, still y = -3.
    distance = d / length;
}

Plane::Plane(const Vector3& n, const Vector3& point) : normal(Normalized(n)) {
    distance = -Dot(normal, point);
}

float Plane::GetDistanceToPoint(const Vector3& point) const {
    return Dot(normal, point) + distance;
}

Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    const float halfAngle = fieldOfViewDegrees * 0.5f * kDeg2Rad;
    const float tanHalf = std::tan(halfAngle);
    // The negated comparison also catches a NaN angle.
    if (!(std::fabs(tanHalf) > 1e-7f) || !std::isfinite(tanHalf) || aspect == 0.0f || nearPlane == farPlane ||
        !std::isfinite(aspect))
        return IdentityMatrix();
    const float f = 1.0f / tanHalf;
    Matrix4x4 m(0.0f);  // m[column][row]
    m[0][0] = f / aspect;
    m[1][1] = f;
    m[2][2] = (farPlane + nearPlane) / (nearPlane - farPlane);
    // Makes clip w equal to -z, the distance ahead of the eye. With near 1 and far 3, z = -1 gives
    // clip z -1 over w 1, and z = -3 gives 3 over 3.
    m[2][3] = -1.0f;
    m[3][2] = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    return m;
}

Matrix4x4 Orthographic(float size, float aspect, float nearPlane, float farPlane) {
    const float halfHeight = size;
    const float halfWidth = size * aspect;
    if (halfHeight == 0.0f || halfWidth == 0.0f || nearPlane == farPlane || !std::isfinite(halfWidth))
        return IdentityMatrix();
    Matrix4x4 m(1.0f);
    m[0][0] = 1.0f / halfWidth;
    m[1][1] = 1.0f / halfHeight;
    m[2][2] = -2.0f / (farPlane - nearPlane);
    m[3][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& m) {
    // Row i of the matrix as a 4-vector (GLM stores columns).
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A clip-space point is inside when -w <= x <= w and so on: each inequality is one plane.
    const glm::vec4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) planes[i] = Plane(Vector3(rows[i]), rows[i].w);
    return planes;
}

bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& plane : planes) {
        // The box's reach towards the normal: its corner furthest along the normal.
        const float reach = std::fabs(plane.normal.x) * bounds.extents.x +
                            std::fabs(plane.normal.y) * bounds.extents.y +
                            std::fabs(plane.normal.z) * bounds.extents.z;
        // A centre 2 behind the plane with reach 3 still crosses it; with reach 1.5 the box is
        // wholly behind.
        if (plane.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
