#pragma once
// Colliders: the shapes that physics queries, contacts and rigid bodies work with. A collider
// belongs to the nearest rigid body on its object or above it (its attached rigid body); without
// one it is static. Fields may change at any time: the physics world reads them before each query
// and each step (comparing their bytes with its copy), and the object's transform and layer when
// the world's scene change count says something moved or changed.

#include <span>

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderSlot;
}

enum class ColliderShape { Box = 0, Sphere = 1, Capsule = 2 };

// The base of the three collider kinds. Aligned to a cache line, so that the fields the physics
// world compares before each query (centre, trigger flag and the kind's own fields, which follow
// them) share one line with the component's base as large as it is.
class alignas(64) Collider : public Component {
  public:
    ~Collider() override;

    // Local centre of the shape, relative to the object's transform.
    Vector3 center{0.0f, 0.0f, 0.0f};
    // A trigger reports overlaps (OnTrigger...) and never pushes anything.
    bool isTrigger = false;

    virtual ColliderShape Shape() const = 0;

    // The world-space axis-aligned box around the shape as the transform places it now.
    Bounds GetBounds() const;
    // The nearest active rigid body on this object or above it.
    Rigidbody* AttachedRigidbody() const;
    // Whether a world point lies inside the shape (or on its surface).
    bool ContainsPoint(const Vector3& worldPoint) const;

    // True while the physics world knows the collider (enabled and active in the hierarchy).
    bool IsRegistered() const { return slot_ != nullptr; }

    // The world pose of the shape: its centre, the transform's rotation and lossy scale.
    struct WorldShape {
        Vector3 center;
        Quaternion rotation;
        Vector3 scale;
    };
    WorldShape GetWorldShape() const;
    // The shape's size in its own frame under a scale: box half extents; sphere (r, r, r); capsule
    // (radius, half the distance between the cap centres, axis index). Never below a small minimum.
    virtual Vector3 ScaledDimensions(const Vector3& scale) const = 0;
    // The shape's own fields as they are set: box size; sphere (radius, 0, 0); capsule (radius,
    // height, direction). The physics world compares them to notice a change.
    virtual Vector3 DeclaredDimensions() const = 0;
    // The same fields as the bytes where they live, so that the physics world can compare them
    // with its copy before each query without a call (at most 16 bytes).
    virtual std::span<const unsigned char> DeclaredFieldBytes() const = 0;

    static void Reflect(TypeBuilder<Collider>& t) {
        t.Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    physics_detail::ColliderSlot* slot_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
};

// An oriented box of `size` around the centre.
class BoxCollider final : public Collider {
  public:
    Vector3 size{1.0f, 1.0f, 1.0f};

    ColliderShape Shape() const override { return ColliderShape::Box; }
    Vector3 ScaledDimensions(const Vector3& scale) const override;
    Vector3 DeclaredDimensions() const override { return size; }
    std::span<const unsigned char> DeclaredFieldBytes() const override {
        return {reinterpret_cast<const unsigned char*>(&size), sizeof size};
    }
    static void Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size); }
};

// A sphere of `radius` around the centre; a non-uniform scale takes its largest axis.
class SphereCollider final : public Collider {
  public:
    float radius = 0.5f;

    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    Vector3 ScaledDimensions(const Vector3& scale) const override;
    Vector3 DeclaredDimensions() const override { return Vector3(radius, 0.0f, 0.0f); }
    std::span<const unsigned char> DeclaredFieldBytes() const override {
        return {reinterpret_cast<const unsigned char*>(&radius), sizeof radius};
    }
    static void Reflect(TypeBuilder<SphereCollider>& t) { t.Field("radius", &SphereCollider::radius); }
};

// A capsule along one local axis (`direction` 0 = X, 1 = Y, 2 = Z); `height` includes both caps.
class CapsuleCollider final : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    Vector3 ScaledDimensions(const Vector3& scale) const override;
    Vector3 DeclaredDimensions() const override {
        return Vector3(radius, height, static_cast<float>(direction));
    }
    // radius, height and direction, declared one after the other without padding.
    std::span<const unsigned char> DeclaredFieldBytes() const override {
        const auto* first = reinterpret_cast<const unsigned char*>(&radius);
        const auto* end = reinterpret_cast<const unsigned char*>(&direction) + sizeof direction;
        return {first, static_cast<std::size_t>(end - first)};
    }
    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }
};

}  // namespace engine
