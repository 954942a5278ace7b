#pragma once
// What physics hands out: rays and query options, the hits of casts, and the contacts that
// collision callbacks receive.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/math/vector.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// Layer masks: bit n stands for layer n.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Every layer but layer 2, the layer that queries skip unless a mask names it.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Whether a query reports trigger colliders; UseSetting follows the physics settings.
enum class QueryTriggers { UseSetting = 0, Ignore = 1, Hit = 2 };

// A half-line from an origin along a direction (kept unit length; a zero direction stays zero).
struct Ray {
    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(Normalized(direction)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    Vector3 origin{};
    Vector3 direction{0.0f, 0.0f, 1.0f};
};

// One hit of a query. The hit object is the collider's rigid body's object, or the collider's own
// object when it has none.
struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;  // along the cast, from its origin
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's rigid body at the time of the hit, if any

    Collider* GetCollider() const { return collider.Get(); }
    Rigidbody* GetRigidbody() const { return rigidbody.Get(); }
    // Empty when the hit collider has since been destroyed.
    Transform* GetTransform() const;
    SceneObject* GetSceneObject() const;
};

// One point where two colliders touch.
struct ContactPoint {
    Vector3 point{};
    Vector3 normal{};         // points away from the other collider, towards this one
    float separation = 0.0f;  // negative while the colliders interpenetrate
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// A collision as seen from one side: every field describes the other side of the contact.
class Collision {
  public:
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    // This side's velocity minus the other side's, at the time of the step.
    Vector3 relativeVelocity{};
    // Empty on exit.
    std::vector<ContactPoint> contacts;

    Collider* GetCollider() const { return collider.Get(); }
    Rigidbody* GetRigidbody() const { return rigidbody.Get(); }
    // The other side's rigid body's object, or its collider's object when it has no rigid body.
    SceneObject* GetSceneObject() const;
    Transform* GetTransform() const;
    int ContactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
