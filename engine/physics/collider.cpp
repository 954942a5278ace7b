/*
 * Places collider shapes in the world and answers bounds and point tests for them. Each kind packs
 * its scaled size into a vector whose meaning depends on the shape, and the shared code combines
 * it with the centre, rotation and scale, read afresh from the transform on each call. Enabling
 * adds the collider to its world's physics; disabling or destroying it removes it through the
 * stored physics pointer, when that is set.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

// Keeps a shape with zero size or scale from losing its thickness: a box of height 0 gets a half
// extent of 0.0001.
constexpr float kMinExtent = 1e-4f;

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// The axis-aligned half size of a box of half extents `half` turned by `rotation`.
Vector3 RotatedExtents(const Quaternion& rotation, const Vector3& half) {
    // glm stores columns first, so r[c] is the box's turned axis c. Adding the absolute shares of
    // the three axes gives the farthest corner: half extents (1, 1, 1) turned 45 degrees about Z
    // reach about 1.414 along X and Y.
    const glm::mat3 r = glm::mat3_cast(rotation);
    Vector3 out{};
    for (int row = 0; row < 3; ++row)
        out[row] =
            std::fabs(r[0][row]) * half.x + std::fabs(r[1][row]) * half.y + std::fabs(r[2][row]) * half.z;
    return out;
}

Vector3 Axis(int index) {
    Vector3 a(0.0f);
    a[std::clamp(index, 0, 2)] = 1.0f;
    return a;
}

}  // namespace

Collider::~Collider() {
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get(GetWorld()).AddCollider(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->RemoveCollider(*this);
}

Collider::WorldShape Collider::GetWorldShape() const {
    const Transform& t = GetTransform();
    return WorldShape{t.TransformPoint(center), t.Rotation(), t.LossyScale()};
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->GetSceneObject();
        // An inactive object or a disabled body does not end the walk; a body further up can still
        // be the one.
        if (!o.ActiveInHierarchy()) continue;
        if (auto* rb = o.GetComponent<Rigidbody>(); rb && rb->Enabled()) return rb;
    }
    return nullptr;
}

Bounds Collider::GetBounds() const {
    const WorldShape ws = GetWorldShape();
    const Vector3 d = ScaledDimensions(ws.scale);
    Bounds b;
    b.center = ws.center;
    switch (Shape()) {
        case ColliderShape::Box:
            b.extents = RotatedExtents(ws.rotation, d);
            break;
        case ColliderShape::Sphere:
            b.extents = Vector3(d.x);
            break;
        case ColliderShape::Capsule: {
            // The offset from the centre to one cap centre. The other is its mirror image, so
            // absolute values plus the radius cover both: an upright capsule with radius 0.5 and
            // half length 0.5 gets extents (0.5, 1, 0.5).
            const Vector3 tip = ws.rotation * (Axis(static_cast<int>(d.z)) * d.y);
            b.extents = Vector3(std::fabs(tip.x), std::fabs(tip.y), std::fabs(tip.z)) + Vector3(d.x);
            break;
        }
    }
    return b;
}

bool Collider::ContainsPoint(const Vector3& worldPoint) const {
    const WorldShape ws = GetWorldShape();
    const Vector3 d = ScaledDimensions(ws.scale);
    // Only position and rotation are undone here, because the dimensions already include the
    // scale.
    const Vector3 local = Inverse(ws.rotation) * (worldPoint - ws.center);
    constexpr float slack = 1e-5f;
    switch (Shape()) {
        case ColliderShape::Box:
            return std::fabs(local.x) <= d.x + slack && std::fabs(local.y) <= d.y + slack &&
                   std::fabs(local.z) <= d.z + slack;
        case ColliderShape::Sphere:
            return Magnitude(local) <= d.x + slack;
        case ColliderShape::Capsule: {
            const int axis = static_cast<int>(d.z);
            Vector3 nearest(0.0f);
            // The closest point on the segment between the cap centres. std::clamp needs -d.y <=
            // d.y, which holds because the half length is never negative.
            nearest[axis] = std::clamp(local[axis], -d.y, d.y);
            return Distance(local, nearest) <= d.x + slack;
        }
    }
    return false;
}

Vector3 BoxCollider::ScaledDimensions(const Vector3& scale) const {
    const Vector3 half = size * scale * 0.5f;
    return Vector3(std::max(std::fabs(half.x), kMinExtent), std::max(std::fabs(half.y), kMinExtent),
                   std::max(std::fabs(half.z), kMinExtent));
}

Vector3 SphereCollider::ScaledDimensions(const Vector3& scale) const {
    // Absolute values make a mirrored (negative) scale give the same radius as a positive one.
    const float r = std::fabs(radius) * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
    const float clamped = std::max(r, kMinExtent);
    return Vector3(clamped, clamped, clamped);
}

Vector3 CapsuleCollider::ScaledDimensions(const Vector3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    // The radius follows the larger of the two scales across the axis; the scale along it affects
    // only the length.
    const float across = axis == 0   ? MaxAbs(scale.y, scale.z)
                         : axis == 1 ? MaxAbs(scale.x, scale.z)
                                     : MaxAbs(scale.x, scale.y);
    const float r = std::max(std::fabs(radius) * across, kMinExtent);
    // The height includes the caps, so the radius comes off: radius 0.5 and height 2 leave 1 - 0.5
    // = 0.5. A height below the diameter gives 0, which is a sphere.
    const float halfLength = std::max(std::fabs(height * scale[axis]) * 0.5f - r, 0.0f);
    return Vector3(r, halfLength, static_cast<float>(axis));
}

}  // namespace engine
