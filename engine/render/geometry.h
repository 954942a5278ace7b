#pragma once
// Planes, projection matrices and view-frustum culling.
//
// Projections follow the GL convention: a right-handed eye space looking down -Z, clip space with
// x, y and z in [-w, w]. Cameras look along their object's +Z, so a camera's world-to-camera matrix
// flips Z (see Camera::worldToCameraMatrix).
//
// Frustum planes come in the order left, right, bottom, top, near, far, each with its normal
// pointing into the frustum and unit length.

#include <array>

#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace engine {

// The points p with Dot(normal, p) + distance = 0; the normal side is the positive side.
struct Plane {
    Plane() = default;
    // normal is made unit length; a zero normal stays zero.
    Plane(const Vector3& normal, float distance);
    Plane(const Vector3& normal, const Vector3& point);

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const;
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }

    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
};

// Perspective projection from a vertical field of view in degrees, width / height, and the near
// and far plane distances. Degenerate arguments (no field of view, aspect 0, near = far) give the
// identity rather than infinities.
Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
// Orthographic projection of a view `size` half-heights tall and `size * aspect` half-widths wide.
Matrix4x4 Orthographic(float size, float aspect, float nearPlane, float farPlane);

// The six planes of the frustum that a projection x view matrix maps onto clip space.
std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& projectionTimesView);
// True when the box is inside or crosses every plane (not entirely on the negative side of any).
// Conservative near the frustum's corners: a box outside only across two planes at once may pass.
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);

}  // namespace engine
