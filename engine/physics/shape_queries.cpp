#include "engine/physics/shape_queries.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

constexpr double kParallel = 1e-12;

// Smallest t >= 0 at which o + t d (d unit) reaches the sphere's surface from outside.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& centre, double radius, double& t) {
    const btVector3 m = o - centre;
    const double b = m.dot(d);
    const double c = m.length2() - radius * radius;
    if (c > 0.0 && b > 0.0) return false;
    const double disc = b * b - c;
    if (disc < 0.0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0;
}

btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const double len2 = ab.length2();
    if (len2 < kParallel) return a;
    const double s = std::clamp((p - a).dot(ab) / len2, 0.0, 1.0);
    return a + ab * s;
}

// Smallest t >= 0 at which the ray reaches the capsule round segment ab.
bool RayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, double radius,
                double& t) {
    bool hit = false;
    const btVector3 ab = b - a;
    const double len = ab.length();
    if (len > kParallel) {
        const btVector3 axis = ab / len;
        const btVector3 m = o - a;
        const btVector3 mPerp = m - axis * m.dot(axis);
        const btVector3 dPerp = d - axis * d.dot(axis);
        const double qa = dPerp.length2();
        if (qa > kParallel) {
            const double qb = mPerp.dot(dPerp);
            const double qc = mPerp.length2() - radius * radius;
            const double disc = qb * qb - qa * qc;
            if (disc >= 0.0) {
                const double tc = (-qb - std::sqrt(disc)) / qa;
                const double s = m.dot(axis) + tc * d.dot(axis);
                if (tc >= 0.0 && s >= 0.0 && s <= len) {
                    t = tc;
                    hit = true;
                }
            }
        }
    }
    for (const btVector3* end : {&a, &b}) {
        double te = 0.0;
        if (RaySphere(o, d, *end, radius, te) && (!hit || te < t)) {
            t = te;
            hit = true;
        }
    }
    return hit;
}

// The capsule segment of a capsule shape, in its own frame.
void CapsuleSegment(const btVector3& dims, btVector3& a, btVector3& b) {
    btVector3 axis(0, 0, 0);
    axis[std::clamp(static_cast<int>(dims.z()), 0, 2)] = dims.y();
    a = -axis;
    b = axis;
}

double LocalDistance(ColliderShape kind, const btVector3& dims, const btVector3& p) {
    switch (kind) {
        case ColliderShape::Sphere:
            return std::max(0.0, p.length() - dims.x());
        case ColliderShape::Capsule: {
            btVector3 a, b;
            CapsuleSegment(dims, a, b);
            return std::max(0.0, (p - ClosestOnSegment(p, a, b)).length() - dims.x());
        }
        case ColliderShape::Box: {
            btVector3 clamped;
            for (int i = 0; i < 3; ++i) clamped[i] = std::clamp(p[i], -dims[i], dims[i]);
            return (p - clamped).length();
        }
    }
    return 0.0;
}

// Box swept by a sphere: the box grown by the radius with rounded edges. The ray first enters the
// grown (square-edged) box; an entry on a grown face is final. An entry beside one edge (outside
// the box on two axes) can only touch that edge's capsule, and an entry beside a corner only one of
// the three edge capsules that meet there: the rounded box inside that region is nothing else, and
// the ray cannot leave the region towards the rest of the box without crossing those capsules.
bool SweepBox(const btVector3& e, const btVector3& o, const btVector3& d, double r, double& t) {
    double tmin = 0.0;
    double tmax = 1e300;
    for (int i = 0; i < 3; ++i) {
        const double grown = e[i] + r;
        if (std::abs(d[i]) < kParallel) {
            if (std::abs(o[i]) > grown) return false;
            continue;
        }
        double t1 = (-grown - o[i]) / d[i];
        double t2 = (grown - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    const btVector3 q = o + d * tmin;
    int outside = 0;
    double side[3];  // -1 or 1 where the entry lies beyond a face, 0 within the face's span
    for (int i = 0; i < 3; ++i) {
        side[i] = q[i] > e[i] ? 1.0 : (q[i] < -e[i] ? -1.0 : 0.0);
        if (side[i] != 0.0) ++outside;
    }
    if (outside <= 1) {
        t = tmin;
        return true;
    }
    bool hit = false;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        // The edges along `axis` beside the entry: outside on both other axes.
        if (side[u] == 0.0 || side[v] == 0.0) continue;
        btVector3 a(0, 0, 0);
        a[u] = side[u] * e[u];
        a[v] = side[v] * e[v];
        btVector3 b = a;
        a[axis] = -e[axis];
        b[axis] = e[axis];
        double te = 0.0;
        if (RayCapsule(o, d, a, b, r, te) && (!hit || te < t)) {
            t = te;
            hit = true;
        }
    }
    return hit;
}

// The point of the shape nearest to a local point outside it.
btVector3 LocalClosest(ColliderShape kind, const btVector3& dims, const btVector3& p) {
    switch (kind) {
        case ColliderShape::Sphere:
            return p.normalized() * dims.x();
        case ColliderShape::Capsule: {
            btVector3 a, b;
            CapsuleSegment(dims, a, b);
            const btVector3 c = ClosestOnSegment(p, a, b);
            return c + (p - c).normalized() * dims.x();
        }
        case ColliderShape::Box: {
            btVector3 clamped;
            for (int i = 0; i < 3; ++i) clamped[i] = std::clamp(p[i], -dims[i], dims[i]);
            return clamped;
        }
    }
    return p;
}

// The outward normal at a point on the shape's surface.
btVector3 SurfaceNormal(ColliderShape kind, const btVector3& dims, const btVector3& p) {
    switch (kind) {
        case ColliderShape::Sphere:
            return p;
        case ColliderShape::Capsule: {
            btVector3 a, b;
            CapsuleSegment(dims, a, b);
            return p - ClosestOnSegment(p, a, b);
        }
        case ColliderShape::Box: {
            int face = 0;
            for (int i = 1; i < 3; ++i)
                if (std::abs(std::abs(p[i]) - dims[i]) < std::abs(std::abs(p[face]) - dims[face])) face = i;
            btVector3 n(0, 0, 0);
            n[face] = p[face] < 0.0 ? -1.0 : 1.0;
            return n;
        }
    }
    return p;
}

}  // namespace

double DistanceToShape(const PlacedShape& shape, const btVector3& point) {
    return LocalDistance(shape.kind, shape.dimensions, shape.pose.invXform(point));
}

bool SweepSphere(const PlacedShape& shape, const btVector3& origin, const btVector3& direction,
                 double maxDistance, double radius, SweepResult& result) {
    const btVector3 o = shape.pose.invXform(origin);
    const btVector3 d = shape.pose.getBasis().transpose() * direction;
    const btVector3& dims = shape.dimensions;
    if (LocalDistance(shape.kind, dims, o) <= radius) return false;

    double t = 0.0;
    bool hit = false;
    switch (shape.kind) {
        case ColliderShape::Sphere:
            hit = RaySphere(o, d, btVector3(0, 0, 0), dims.x() + radius, t);
            break;
        case ColliderShape::Capsule: {
            btVector3 a, b;
            CapsuleSegment(dims, a, b);
            hit = RayCapsule(o, d, a, b, dims.x() + radius, t);
            break;
        }
        case ColliderShape::Box:
            hit = SweepBox(dims, o, d, radius, t);
            break;
    }
    if (!hit || t > maxDistance) return false;

    const btVector3 centre = o + d * t;
    const btVector3 surface = radius > 0.0 ? LocalClosest(shape.kind, dims, centre) : centre;
    btVector3 normal = radius > 0.0 ? centre - surface : SurfaceNormal(shape.kind, dims, centre);
    if (normal.length2() < kParallel) normal = -d;
    result.distance = t;
    result.point = shape.pose(surface);
    result.normal = (shape.pose.getBasis() * normal).normalized();
    return true;
}

}  // namespace engine::physics_detail
