#pragma once
// Internal to engine/physics: closed-form queries on the three collider shapes, used by the casts
// and overlaps once Bullet's broad phase has named the candidates. Exact for spheres, capsules
// and boxes, in double precision, and much cheaper than a general convex sweep.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/physics/collider.h"

namespace engine::physics_detail {

// A collider's shape as it stands in the Bullet world: centre and rotation, and its scaled
// dimensions (see Collider::ScaledDimensions).
struct PlacedShape {
    ColliderShape kind = ColliderShape::Sphere;
    btTransform pose;
    btVector3 dimensions;
};

// Where a sphere of `radius` moving from `origin` along the unit `direction` first touches the
// shape within `maxDistance` (radius 0 casts a ray). A cast that starts touching or inside the
// shape finds nothing.
struct SweepResult {
    double distance = 0.0;  // travelled by the sphere's centre
    btVector3 point;        // on the shape's surface
    btVector3 normal;       // of the surface, towards the cast
};
bool SweepSphere(const PlacedShape& shape, const btVector3& origin, const btVector3& direction,
                 double maxDistance, double radius, SweepResult& result);

// The distance from a point to the shape (0 inside it).
double DistanceToShape(const PlacedShape& shape, const btVector3& point);

}  // namespace engine::physics_detail
