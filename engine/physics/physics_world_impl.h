#pragma once
// Internal to engine/physics: the state behind PhysicsWorld, shared by its three source files
// (physics_world.cpp: registration, sync and the step; physics_contacts.cpp: contact pairs and
// callbacks; physics_queries.cpp: casts and overlaps). Nothing outside engine/physics includes it.
//
// Mapping to Bullet:
// - A rigid body is one btRigidBody whose shape is a compound of its solid colliders, each child
//   placed relative to the body's transform.
// - A collider without a rigid body, and every trigger, has a collision object of its own; a trigger
//   of a rigid body follows the body.
// - Each Bullet object's user pointer leads back to its slot (user index kColliderObject or
//   kBodyObject); a compound child is found by the child index Bullet reports.
// - Mobility decides which pairs Bullet looks at: two static objects never; two solids only when
//   one is dynamic; a trigger with anything that has a rigid body (kinematic included).

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                      static_cast<float>(q.z()));
}

inline constexpr int kColliderObject = 1;
inline constexpr int kBodyObject = 2;

// One level of a transform chain (the transform itself first, then its ancestors) as it was when
// the physics world last read it: the transform and its version (Transform::Version), which
// changes with every local pose change and re-parenting. Cached pointers are only compared with
// the live chain, never followed.
struct ChainLevel {
    const Transform* transform;
    std::uint32_t version;
};

// True when the transform or one of its ancestors moved, turned, scaled or was re-parented since
// `cache` was captured; `reparented` tells the last case apart.
bool ChainChanged(const Transform& transform, const std::vector<ChainLevel>& cache, bool& reparented);
void CaptureChain(const Transform& transform, std::vector<ChainLevel>& cache);

// The shape-defining values of a collider; a difference means the Bullet shape is rebuilt.
struct ShapeKey {
    Vector3 dimensions{};  // Collider::DeclaredDimensions
    Vector3 center{};
    bool trigger = false;

    bool operator==(const ShapeKey&) const = default;
};

enum class Mobility { Static, Kinematic, Dynamic };

struct BodySlot;

struct ColliderSlot {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's, kept for the per-query sync
    const SceneObject* sceneObject = nullptr;
    std::uint64_t serial = 0;  // registration order, for deterministic contact and overlap order
    std::vector<ChainLevel> chain;
    ShapeKey key;
    Vector3 scale{1.0f, 1.0f, 1.0f};  // the lossy scale the shape was built for
    btVector3 dimensions{0, 0, 0};    // the scaled dimensions the shape was built with
    std::unique_ptr<btCollisionShape> shape;
    BodySlot* body = nullptr;                   // the attached rigid body, when any
    int childIndex = -1;                        // in the body's compound, for a solid collider of a body
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers
    int layer = 0;
    std::size_t fieldCopy = 0;  // its entry in Impl::fieldCopies
    bool needsRefresh = true;   // shape or attachment must be rebuilt
    bool poseDirty = true;      // the transform moved since the Bullet pose was set

    bool Trigger() const { return key.trigger; }
    Mobility GetMobility() const;
};

// The designer fields of one registered collider (centre, trigger flag and the bytes of
// Collider::DeclaredFieldBytes) as its shape was last built, beside where they live. The copies of
// all colliders sit in one dense array, so the check before each query reads each collider once,
// without going through its slot.
// The live declared bytes are named by their offset in the collider, so that an entry takes 48
// bytes and the array fewer cache lines.
struct FieldCopy {
    const Collider* collider = nullptr;
    ColliderSlot* slot = nullptr;
    Vector3 center{};
    bool trigger = false;
    std::uint8_t declaredSize = 0;
    std::uint16_t declaredOffset = 0;  // from the collider's address
    std::array<unsigned char, 16> declaredCopy{};

    const unsigned char* Declared() const {
        return reinterpret_cast<const unsigned char*>(collider) + declaredOffset;
    }
};

// The designer fields of one rigid body as the sync last read them; NaN mass until the first read.
// Dense, as FieldCopy is.
struct BodyFieldCopy {
    const Rigidbody* rigidbody = nullptr;
    BodySlot* slot = nullptr;
    float mass = std::numeric_limits<float>::quiet_NaN();
    bool kinematic = false;
    bool gravity = true;
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    std::size_t fieldCopy = 0;  // its entry in Impl::bodyFieldCopies
    Transform* transform = nullptr;
    const SceneObject* sceneObject = nullptr;
    std::uint64_t serial = 0;
    std::vector<ChainLevel> chain;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderSlot*> solids;    // compound children, by child index
    std::vector<ColliderSlot*> triggers;  // trigger colliders that follow the body
    std::uint32_t layerBits = 0;          // layers of the solids (the body's own layer without any)
    btVector3 velocityBefore{0, 0, 0};    // at the start of the last step, for contact reports
    float mass = 1.0f;
    bool kinematic = false;
    bool gravity = true;
    bool inWorld = false;
    bool needsRebuild = true;
    bool shapeMoved = false;  // a compound child moved: local box and inertia are stale
    bool aabbDirty = false;

    Mobility GetMobility() const { return kinematic ? Mobility::Kinematic : Mobility::Dynamic; }
};

struct JointSlot {
    ConfigurableJoint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodySlot* a = nullptr;
    BodySlot* b = nullptr;  // null when held to the world
};

// A collider pair that touched in the last step; a < b by serial.
struct PairState {
    std::uint64_t serialA = 0;
    std::uint64_t serialB = 0;
    bool trigger = false;
    Ref<Collider> a;
    Ref<Collider> b;
};

enum class ContactPhase { Enter, Stay, Exit };

// One callback pair to deliver after a step.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    Ref<Collider> a;
    Ref<Collider> b;
    // The registrations the pair was seen with: a collider that went and came back within the
    // callbacks is a new registration and hears nothing more of this step.
    std::uint64_t serialA = 0;
    std::uint64_t serialB = 0;
    std::size_t firstPoint = 0;  // in Impl::eventPoints, seen from a
    std::size_t pointCount = 0;
};

// One touching manifold point, resolved to its two colliders (a < b by serial).
struct RawContact {
    ColliderSlot* a;
    ColliderSlot* b;
    btVector3 point;
    btVector3 normalOnA;  // pointing towards a
    double distance;
};

// A collider hit by a cast, before it becomes a RaycastHit.
struct CastHit {
    ColliderSlot* slot;
    double distance;  // along the cast
    btVector3 point;
    btVector3 normal;
};

class Dispatcher;
class PairFilter;

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsWorld::Impl {
    explicit Impl(World& w);
    ~Impl();

    World& world;
    PhysicsSettings settings;
    CollisionMatrix matrix{};

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<physics_detail::Dispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<physics_detail::PairFilter> pairFilter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

    std::vector<std::unique_ptr<physics_detail::ColliderSlot>> colliders;
    std::vector<physics_detail::FieldCopy> fieldCopies;  // one per collider, in no particular order
    std::vector<std::unique_ptr<physics_detail::BodySlot>> bodies;
    std::vector<physics_detail::BodyFieldCopy> bodyFieldCopies;  // one per body, in no particular order
    std::vector<std::unique_ptr<physics_detail::JointSlot>> joints;
    std::uint64_t nextSerial = 1;
    std::uint64_t poseSyncs = 0;  // bodies and colliders placed again because their transform changed
    bool topologyDirty = false;   // a collider, body or joint came or went
    // World::SceneChangeCount at the last sync; while it stays, no transform, layer or activation
    // changed, and the sync compares only the designer fields.
    std::uint64_t syncedSceneChanges = 0;
    bool synced = false;
    // Shapes replaced during a topology pass, kept until the compounds that used them are rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;

    // Contacts of the last step, sorted by (serialA, serialB).
    std::vector<physics_detail::PairState> pairs;
    // Scratch kept between steps so that a warm step does not allocate.
    std::vector<physics_detail::PairState> nextPairs;
    std::vector<physics_detail::RawContact> rawContacts;
    std::vector<physics_detail::ContactEvent> events;
    std::vector<ContactPoint> eventPoints;
    std::vector<Ref<Component>> receivers;
    Collision collision;
    bool delivering = false;

    // Query scratch.
    std::vector<const btCollisionObject*> candidates;
    std::vector<std::pair<double, const btCollisionObject*>> nearestCandidates;  // by entry distance
    std::vector<physics_detail::CastHit> castHits;
    std::vector<RaycastHit> hits;
    std::vector<physics_detail::ColliderSlot*> overlaps;

    // ---- registration and sync (physics_world.cpp) ----
    // Brings Bullet in line with the scene. A query passes false for `bodyFields`: a body's
    // mass, gravity and kinematic flag change nothing a cast or overlap finds, so they wait for
    // the next step (or SyncTransforms), and a query reads no rigid body.
    void Sync(bool bodyFields = true);
    void RefreshTopology();
    void RefreshCollider(physics_detail::ColliderSlot& slot);
    void DetachCollider(physics_detail::ColliderSlot& slot);
    void RebuildBody(physics_detail::BodySlot& body);
    void RemoveBodyFromWorld(physics_detail::BodySlot& body);
    void DropJointsOf(const physics_detail::BodySlot& body);
    void RefreshJoints();
    void PlaceColliderObject(physics_detail::ColliderSlot& slot);
    void PlaceCompoundChild(physics_detail::ColliderSlot& slot);
    void ApplyGravity(physics_detail::BodySlot& body);
    void UpdateMass(physics_detail::BodySlot& body);
    void ApplyForces(float dt);
    void WriteBack();
    std::uint32_t LayerBitsOf(const btCollisionObject& object) const;
    physics_detail::Mobility MobilityOf(const btCollisionObject& object) const;
    bool ObjectsMayTouch(const btCollisionObject& a, const btCollisionObject& b) const;
    // The collider behind a Bullet object and compound child index; null when there is none.
    physics_detail::ColliderSlot* ColliderAt(const btCollisionObject* object, int childIndex) const;

    // ---- contacts (physics_contacts.cpp) ----
    bool CollidersMayTouch(const physics_detail::ColliderSlot& a,
                           const physics_detail::ColliderSlot& b) const;
    void GatherContacts();
    void DeliverEvents();
    void DeliverSide(const physics_detail::ContactEvent& event, bool sideA);
    void ForgetPairsOf(std::uint64_t serial);

    // ---- queries (physics_queries.cpp) ----
    bool PassesQuery(const physics_detail::ColliderSlot& slot, std::uint32_t mask, bool hitTriggers) const;
    // Calls `visit` for every collider of a broad phase candidate.
    template <class F>
    void ForEachCollider(const btCollisionObject& candidate, F&& visit) const;
    bool HitTriggers(QueryTriggers triggers) const;
    // Every hit of a ray (radius 0) or sphere cast into `hits`, nearest first, one per collider.
    void Cast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
              std::uint32_t mask, bool hitTriggers, bool nearestOnly);
    void Overlap(const Vector3& position, float radius, std::uint32_t mask, bool hitTriggers);
};

}  // namespace engine

namespace engine::physics_detail {

// Narrow phase filter: Bullet asks it for every candidate pair of each step.
class Dispatcher final : public btCollisionDispatcher {
  public:
    Dispatcher(btCollisionConfiguration* configuration, const PhysicsWorld::Impl& impl)
        : btCollisionDispatcher(configuration), impl_(impl) {}

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return impl_.ObjectsMayTouch(*a, *b) && a->checkCollideWith(b) && b->checkCollideWith(a);
    }

  private:
    const PhysicsWorld::Impl& impl_;
};

// Broad phase filter: which overlapping boxes become candidate pairs at all.
class PairFilter final : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return a && b && impl_.ObjectsMayTouch(*a, *b);
    }

  private:
    const PhysicsWorld::Impl& impl_;
};

}  // namespace engine::physics_detail
