#pragma once
// Axis-aligned areas: Rect, a 2D rectangle given by its corner and size (screen and UI space), and
// Bounds, a 3D box given by its centre and half-size (colliders, culling, spawn areas).

#include "engine/math/vector.h"

namespace engine {

// A 2D rectangle from (x, y) spanning width and height. Contains is half-open: the min edges are
// inside, the max edges are not, so rectangles that tile a plane never share a point.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax);

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
    Vector2 size() const { return Vector2(width, height); }
    Vector2 min() const { return Vector2(xMin(), yMin()); }
    Vector2 max() const { return Vector2(xMax(), yMax()); }

    bool Contains(const Vector2& point) const;
    // True when the interiors overlap; rectangles that only touch do not.
    bool Overlaps(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

// A 3D axis-aligned box around center reaching extents (half the size) each way. Contains and
// Intersects include the faces.
struct Bounds {
    Vector3 center{};
    Vector3 extents{};

    static Bounds FromCenterSize(const Vector3& center, const Vector3& size);
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // Grows the box just enough to hold point (or other).
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Squared distance from point to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;
    // The point of the box nearest to point; point itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;

    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
