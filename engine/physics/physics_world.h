#pragma once
// `PhysicsWorld`: the world's physics service, on Bullet (double precision). It owns the Bullet
// world and keeps it in line with the scene:
//
// - Before every query and every fixed step it reads the fields of the registered colliders and
//   rigid bodies, and their transforms and layers when the world's scene change count says that
//   something moved, was re-parented, re-layered, activated or enabled since the last read, so
//   that whatever game code moved is where its transform says. Only what changed is pushed into
//   Bullet.
// - In the fixed step (service phase FixedStep, after FixedUpdate) it applies the gathered forces,
//   steps Bullet once by the fixed delta, writes the poses of dynamic bodies back to their
//   transforms, then works out which collider pairs began, kept or stopped touching and delivers
//   the callbacks (see contact_listener.h) from those arrays, never from inside Bullet. Bullet finds
//   contacts before it moves the bodies, so a pair touches in the step after the one that brought
//   it together; colliders closer than the contact offset of the settings count as touching.
// - Layers filter contacts by the collision matrix, and queries by the mask they are given. The
//   push between two bodies follows the layers of all their colliders together; the callbacks
//   follow each collider's own layer.
// - Queries ask Bullet's broad phase for candidates and then test the exact shapes.
//
// Game code reaches it through the static `Physics` calls (physics.h).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/content/project_settings.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/world.h"

namespace engine {

class Collider;
class ConfigurableJoint;
class Rigidbody;

class PhysicsWorld final : public WorldService {
  public:
    static constexpr int kLayerCount = ProjectSettings::kLayerCount;
    using CollisionMatrix = std::array<std::uint32_t, kLayerCount>;

    // Takes the project settings of the world's content when it has one.
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics, added on first use.
    static PhysicsWorld& Get(World& world);

    // ---- settings ------------------------------------------------------------------------------
    // Gravity, query trigger setting and contact offset from the physics settings, the layer matrix
    // from the project's collision rows.
    void ApplyProjectSettings(const ProjectSettings& settings);
    // Takes the layer matrix and the physics settings from the world's content again.
    void OnProjectSettingsChanged() override;
    const PhysicsSettings& Settings() const;
    void SetSettings(const PhysicsSettings& settings);
    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    // Bit b of row a: layers a and b collide. Rows are kept symmetric.
    const CollisionMatrix& LayerCollisionMatrix() const;
    void SetLayerCollisionMatrix(const CollisionMatrix& matrix);
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // ---- queries -------------------------------------------------------------------------------
    // Each query sees the colliders on the layers of `mask`, triggers as `triggers` says. A cast
    // ignores the colliders it starts inside or overlapping. An infinite distance casts as far as
    // the physics world reaches.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 std::uint32_t mask, QueryTriggers triggers);
    // The nearest hit of a sphere moved from origin along direction.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, std::uint32_t mask, QueryTriggers triggers);
    // Every hit of the cast, nearest first, one per collider; at most results.size() are written
    // and their number is returned.
    int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                           std::span<RaycastHit> results, float maxDistance, std::uint32_t mask,
                           QueryTriggers triggers);
    std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                          float maxDistance, std::uint32_t mask, QueryTriggers triggers);
    // The colliders touching or inside the sphere, in the order they were registered.
    std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, std::uint32_t mask,
                                         QueryTriggers triggers);
    int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                              std::uint32_t mask, QueryTriggers triggers);

    // Pushes every transform, layer and field change into Bullet now (queries and steps do it).
    void SyncTransforms();
    // One fixed step of `dt` seconds: forces, Bullet, write-back, contacts and their callbacks.
    void Step(float dt);

    // Numbers for tests and tools.
    int ColliderCount() const;
    int BodyCount() const;
    int JointCount() const;  // joints that hold their bodies now
    // Bodies and colliders placed again in Bullet because their transform (or an ancestor's)
    // changed since the last sync; a sync with nothing moved leaves it as it is.
    std::uint64_t PoseSyncCount() const;

    void OnPhase(Phase phase) override;

    // The Bullet side, internal to engine/physics (physics_world_impl.h).
    struct Impl;

  private:
    friend class Collider;
    friend class Rigidbody;
    friend class ConfigurableJoint;

    // Registration, from the components' OnEnable and OnDisable.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddJoint(ConfigurableJoint& joint);
    void RemoveJoint(ConfigurableJoint& joint);
    // Velocity access for Rigidbody while it is simulated.
    Vector3 BodyVelocity(const Rigidbody& body, bool angular) const;
    void SetBodyVelocity(Rigidbody& body, const Vector3& velocity, bool angular);
    bool JointHolds(const ConfigurableJoint& joint) const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
