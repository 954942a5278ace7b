/*
 * Answers containment, overlap and distance queries on 2D rectangles and 3D boxes. The Bounds
 * queries turn the stored centre and half-size into min and max corners and compare those, while
 * Encapsulate goes back through SetMinMax. Corners are not reordered, so the tests expect min <=
 * max on each axis.
 */
#include "engine/math/rect.h"

#include <glm/common.hpp>

namespace engine {

Rect Rect::MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return Rect{xMin, yMin, xMax - xMin, yMax - yMin};
}

bool Rect::Contains(const Vector2& point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
}

Bounds Bounds::FromCenterSize(const Vector3& center, const Vector3& size) {
    return Bounds{center, size * 0.5f};
}

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    // Set before center, which is derived from it: min 2 and max 6 give extents 2 and center 4.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = other.min();
    const Vector3 otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

void Bounds::Encapsulate(const Vector3& point) {
    // A default Bounds is a zero-size box at the origin, so growing one keeps the origin inside.
    // To fit a set of points, start from a box at the first.
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

float Bounds::SqrDistance(const Vector3& point) const {
    const Vector3 d = point - ClosestPoint(point);
    return glm::dot(d, d);
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    return glm::clamp(point, min(), max());
}

}  // namespace engine
