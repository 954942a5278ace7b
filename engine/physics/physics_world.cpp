/*
 * Mirrors colliders, rigid bodies and joints of a scene into a Bullet world and steps it.
 * Registering a component creates a slot and marks the topology dirty; Sync later builds or
 * repairs the Bullet objects from fields and transforms. A step syncs, turns gathered forces into
 * velocities, lets Bullet solve, writes poses back to the transforms, and then gathers contacts
 * and runs their callbacks. Saved chains of transform versions let Sync tell moves by game code
 * from those that WriteBack made, and copies of public fields reveal edits to them.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

using physics_detail::BodySlot;
using physics_detail::ChainLevel;
using physics_detail::ColliderSlot;
using physics_detail::FromBt;
using physics_detail::JointSlot;
using physics_detail::Mobility;
using physics_detail::ShapeKey;
using physics_detail::ToBt;

namespace physics_detail {

namespace {
// Masses of zero or less are raised to this. It keeps the division by mass in ApplyForces finite,
// and keeps Bullet from taking a dynamic body for a static one, which is what mass 0 means to it.
constexpr float kMinMass = 1e-7f;
// For positions a distance; for rotations how far the absolute quaternion dot product may be from
// 1.
constexpr double kPoseTolerance = 1e-7;
}  // namespace

// Without a body a collider is static; with one it moves the way the body does.
Mobility ColliderSlot::GetMobility() const {
    return body ? body->GetMobility() : Mobility::Static;
}

// Compares a transform and its ancestors with a saved chain. A different ancestor or depth sets
// reparented; a differing version alone returns true with reparented false. If the chain was saved
// as hand, arm and the arm has since been put under a torso, the third level has no saved entry
// and counts as reparented. An empty cache reports the same, so a new slot is seen as changed.
bool ChainChanged(const Transform& transform, const std::vector<ChainLevel>& cache, bool& reparented) {
    reparented = false;
    bool changed = false;
    std::size_t i = 0;
    for (const Transform* level = &transform; level; level = level->Parent(), ++i) {
        if (i >= cache.size() || cache[i].transform != level) {
            reparented = true;
            // Past the first mismatch the saved versions belong to other transforms. Saved
            // pointers are compared but not followed.
            return true;
        }
        if (cache[i].version != level->Version()) changed = true;
    }
    // The live chain ended early, so an ancestor was taken away.
    if (i != cache.size()) reparented = true;
    return changed || reparented;
}

// Save the chain after reading a pose into Bullet or writing one out; otherwise the next Sync
// takes that same pose for a new move.
void CaptureChain(const Transform& transform, std::vector<ChainLevel>& cache) {
    cache.clear();
    for (const Transform* level = &transform; level; level = level->Parent())
        cache.push_back({level, level->Version()});
}

namespace {

ShapeKey KeyOf(const Collider& c) {
    ShapeKey key;
    key.dimensions = c.DeclaredDimensions();
    key.center = c.center;
    key.trigger = c.isTrigger;
    return key;
}

// Builds the Bullet shape from scaled dimensions. A box takes d as half extents and a sphere its
// radius from d.x. For a capsule d.x is the radius, d.y half the straight part and d.z the axis:
// (0.5, 0.5, 1) gives a straight part of 1 along y and a full length of 2.
std::unique_ptr<btCollisionShape> MakeShape(ColliderShape kind, const Vector3& d) {
    switch (kind) {
        case ColliderShape::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(d));
            // Bullet keeps the margin inside the box; a thin box needs a thinner one.
            const double smallest = std::min({d.x, d.y, d.z});
            // Half extents of (1, 0.02, 1) get a margin of 0.005; from a smallest half extent of
            // 0.16 upwards the margin is 0.04.
            box->setMargin(std::min(0.04, 0.25 * smallest));
            return box;
        }
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(d.x);
        case ColliderShape::Capsule: {
            const double radius = d.x;
            const double height = 2.0 * d.y;
            switch (static_cast<int>(d.z)) {
                case 0:
                    return std::make_unique<btCapsuleShapeX>(radius, height);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(radius, height);
                default:
                    return std::make_unique<btCapsuleShape>(radius, height);
            }
        }
    }
    // Reached just for a kind that the switch doesn't list.
    return std::make_unique<btSphereShape>(0.5);
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

btTransform ShapePoseOf(const Collider& c) {
    const Collider::WorldShape ws = c.GetWorldShape();
    return btTransform(ToBt(ws.rotation), ToBt(ws.center));
}

// The sizes the collider kinds have are compared with a fixed-size compare the compiler inlines.
bool DeclaredFieldsChanged(const FieldCopy& f) {
    // Compares bytes, not values. A NaN equals its own copy, so it doesn't cause a refresh on
    // every sync, while a change from 0 to -0 does count.
    const unsigned char* live = f.Declared();
    const unsigned char* copy = f.declaredCopy.data();
    switch (f.declaredSize) {
        case 4:
            return std::memcmp(live, copy, 4) != 0;
        case 12:
            return std::memcmp(live, copy, 12) != 0;
        default:
            return std::memcmp(live, copy, f.declaredSize) != 0;
    }
}

// Tells a real change of pose from rounding. The tolerance is squared because the distance is, and
// the dot product is taken absolute because q and -q are the same rotation.
bool NearlySame(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) return false;
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0) < kPoseTolerance;
}

}  // namespace

}  // namespace physics_detail

using physics_detail::CaptureChain;
using physics_detail::ChainChanged;

// ---- Impl: construction ------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(World& w) : world(w) {
    // All layers collide with each other until project settings or game code say otherwise.
    matrix.fill(0xFFFFFFFFu);
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<physics_detail::Dispatcher>(configuration.get(), *this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    pairFilter = std::make_unique<physics_detail::PairFilter>(*this);
    // The pair cache keeps a plain pointer to the filter, so the filter has to live as long as the
    // broad phase uses it.
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get());
    dynamics->setGravity(ToBt(settings.gravity));
    // Static objects and triggers are moved (and their boxes updated) here, only when they move.
    dynamics->setForceUpdateAllAabbs(false);
}

// Takes apart what Bullet holds by plain pointer: constraints first, as they refer to bodies, then
// collider objects and bodies. The components' back pointers are cleared because components may
// outlive the physics world.
PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints) {
        if (j->constraint) dynamics->removeConstraint(j->constraint.get());
        j->joint->slot_ = nullptr;
        j->joint->physics_ = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object) dynamics->removeCollisionObject(c->object.get());
        c->collider->slot_ = nullptr;
        c->collider->physics_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) dynamics->removeRigidBody(b->body.get());
        b->rigidbody->slot_ = nullptr;
        b->rigidbody->physics_ = nullptr;
    }
    joints.clear();
    colliders.clear();
    bodies.clear();
    // Destroyed here, while the dispatcher, broad phase and solver it points to still exist as
    // members.
    dynamics.reset();
}

// ---- Impl: classification ----------------------------------------------------------------------

ColliderSlot* PhysicsWorld::Impl::ColliderAt(const btCollisionObject* object, int childIndex) const {
    // Finds the collider behind a Bullet object and child index. The index counts only for bodies,
    // where it is the position in solids that RebuildBody gave the child.
    if (!object) return nullptr;
    if (object->getUserIndex() == physics_detail::kColliderObject)
        return static_cast<ColliderSlot*>(object->getUserPointer());
    if (object->getUserIndex() == physics_detail::kBodyObject) {
        const auto* body = static_cast<const BodySlot*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(body->solids.size()))
            return body->solids[childIndex];
        // With one solid there is no doubt whose contact it is, even if the index is out of range.
        // With several, the result is null and GatherContacts skips the point.
        if (body->solids.size() == 1) return body->solids.front();
    }
    return nullptr;
}

// A body answers for all its solids at once: solids on layers 0 and 3 give bits 1 + 8 = 9.
std::uint32_t PhysicsWorld::Impl::LayerBitsOf(const btCollisionObject& object) const {
    if (object.getUserIndex() == physics_detail::kColliderObject)
        return 1u << static_cast<const ColliderSlot*>(object.getUserPointer())->layer;
    if (object.getUserIndex() == physics_detail::kBodyObject)
        return static_cast<const BodySlot*>(object.getUserPointer())->layerBits;
    return 0;
}

Mobility PhysicsWorld::Impl::MobilityOf(const btCollisionObject& object) const {
    if (object.getUserIndex() == physics_detail::kColliderObject)
        return static_cast<const ColliderSlot*>(object.getUserPointer())->GetMobility();
    if (object.getUserIndex() == physics_detail::kBodyObject)
        return static_cast<const BodySlot*>(object.getUserPointer())->GetMobility();
    return Mobility::Static;
}

// Coarse filter on whole Bullet objects. A body passes if any of its layers may meet the other
// side, so single colliders of an accepted pair can still be ruled out by CollidersMayTouch.
bool PhysicsWorld::Impl::ObjectsMayTouch(const btCollisionObject& a, const btCollisionObject& b) const {
    if (&a == &b) return false;
    auto bodyOf = [](const btCollisionObject& o) -> const BodySlot* {
        if (o.getUserIndex() == physics_detail::kBodyObject)
            return static_cast<const BodySlot*>(o.getUserPointer());
        if (o.getUserIndex() == physics_detail::kColliderObject)
            return static_cast<const ColliderSlot*>(o.getUserPointer())->body;
        return nullptr;
    };
    auto isTrigger = [](const btCollisionObject& o) {
        return o.getUserIndex() == physics_detail::kColliderObject &&
               static_cast<const ColliderSlot*>(o.getUserPointer())->Trigger();
    };
    if (a.getUserIndex() == 0 || b.getUserIndex() == 0) return false;
    const BodySlot* ba = bodyOf(a);
    if (ba && ba == bodyOf(b)) return false;
    const Mobility ma = MobilityOf(a);
    const Mobility mb = MobilityOf(b);
    // A trigger needs one side that isn't static, so a kinematic body can set it off; two solids
    // need a dynamic side.
    if (isTrigger(a) || isTrigger(b)) {
        if (ma == Mobility::Static && mb == Mobility::Static) return false;
    } else if (ma != Mobility::Dynamic && mb != Mobility::Dynamic) {
        return false;
    }
    const std::uint32_t bitsA = LayerBitsOf(a);
    const std::uint32_t bitsB = LayerBitsOf(b);
    // If a has bits 9 and b is on layer 2, the pair passes when row 0 or row 3 of the matrix has
    // bit 2.
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (((bitsA >> layer) & 1u) && (matrix[layer] & bitsB)) return true;
    return false;
}

// ---- Impl: topology ----------------------------------------------------------------------------

void PhysicsWorld::Impl::DetachCollider(ColliderSlot& slot) {
    // Undoes a collider's tie to the simulation without dropping its slot. Its own object leaves
    // the world before it is freed, since Bullet holds a plain pointer.
    if (slot.object) {
        dynamics->removeCollisionObject(slot.object.get());
        slot.object.reset();
    }
    if (BodySlot* body = slot.body) {
        if (auto it = std::find(body->solids.begin(), body->solids.end(), &slot); it != body->solids.end()) {
            body->solids.erase(it);
            // The compound still refers to the shape of the solid that left, so the body has to be
            // rebuilt before that shape is freed.
            body->needsRebuild = true;
        }
        std::erase(body->triggers, &slot);
    }
    slot.body = nullptr;
    // A value of -1 means the collider is no child of a compound; RemoveCollider tests for it.
    slot.childIndex = -1;
}

// Reads fields, scale and layer afresh and builds a new shape. Updating the field copy along with
// it is what stops Sync from reporting the same edit again.
void PhysicsWorld::Impl::RefreshCollider(ColliderSlot& slot) {
    const Collider& c = *slot.collider;
    slot.key = physics_detail::KeyOf(c);
    physics_detail::FieldCopy& copy = fieldCopies[slot.fieldCopy];
    std::memcpy(copy.declaredCopy.data(), copy.Declared(), copy.declaredSize);
    copy.center = c.center;
    copy.trigger = c.isTrigger;
    slot.scale = c.GetTransform().LossyScale();
    // A compound may still point at the old shape until its body is rebuilt in this same pass.
    if (slot.shape) retiredShapes.push_back(std::move(slot.shape));
    const Vector3 dimensions = c.ScaledDimensions(slot.scale);
    slot.dimensions = ToBt(dimensions);
    slot.shape = physics_detail::MakeShape(c.Shape(), dimensions);
    slot.layer = c.GetSceneObject().Layer();
}

// Brings Bullet's objects in line with the hierarchy. Colliders are assigned first and bodies
// rebuilt afterwards, so a body that gains or loses several colliders is rebuilt once.
void PhysicsWorld::Impl::RefreshTopology() {
    for (auto& owned : colliders) {
        ColliderSlot& slot = *owned;
        BodySlot* want = nullptr;
        // The search starts at the collider's own object and climbs to the nearest registered
        // body. An unregistered body is passed over and the search goes on above it.
        for (const Transform* t = &slot.collider->GetTransform(); t && !want; t = t->Parent())
            if (auto* rb = t->GetSceneObject().GetComponent<Rigidbody>(); rb && rb->slot_) want = rb->slot_;
        if (want == slot.body && !slot.needsRefresh) continue;
        // Detaching works on the old body, so it has to come before slot.body is replaced.
        DetachCollider(slot);
        RefreshCollider(slot);
        slot.body = want;
        // Solids become children of their body's compound. Triggers and colliders without a body
        // get an object of their own, static to Bullet; WriteBack carries a body's triggers along.
        if (want && !slot.Trigger()) {
            want->solids.push_back(&slot);
            want->needsRebuild = true;
        } else {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(slot.shape.get());
            object->setUserIndex(physics_detail::kColliderObject);
            object->setUserPointer(&slot);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (slot.Trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            object->setCollisionFlags(flags);
            object->setWorldTransform(physics_detail::ShapePoseOf(*slot.collider));
            // Moved by the sync, never by the step's box update.
            object->setActivationState(ISLAND_SLEEPING);
            slot.object = std::move(object);
            // The open group and mask leave the choice of pairs to the pair filter.
            dynamics->addCollisionObject(slot.object.get(), -1, -1);
            if (want) want->triggers.push_back(&slot);
        }
        slot.needsRefresh = false;
        // Makes Sync place the object and save its chain. For solids RebuildBody has done both and
        // clears the mark.
        slot.poseDirty = true;
    }
    for (auto& body : bodies)
        if (body->needsRebuild) RebuildBody(*body);
    // By now the rebuilt compounds use the new shapes, so nothing points at these any more.
    retiredShapes.clear();
    topologyDirty = false;
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodySlot& body) {
    if (body.inWorld) {
        dynamics->removeRigidBody(body.body.get());
        body.inWorld = false;
    }
}

void PhysicsWorld::Impl::ApplyGravity(BodySlot& body) {
    if (!body.body) return;
    // Without this flag Bullet would overwrite the body's gravity with the world's, both when the
    // body is added and when the world's gravity changes.
    body.body->setFlags(body.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const bool pulled = body.gravity && !body.kinematic;
    body.body->setGravity(pulled ? ToBt(settings.gravity) : btVector3(0, 0, 0));
}

// Sets mass, inertia and the kinematic flag from the slot. The body and its compound must exist.
// Bullet takes a zero mass as immovable, which is what a kinematic body needs.
void PhysicsWorld::Impl::UpdateMass(BodySlot& body) {
    btRigidBody& rb = *body.body;
    if (body.kinematic) {
        rb.setMassProps(0.0, btVector3(0, 0, 0));
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        if (body.solids.empty()) {
            // No shape to measure: a solid ball of radius 0.5.
            const double i = 0.4 * body.mass * 0.25;
            inertia.setValue(i, i, i);
        } else {
            body.compound->calculateLocalInertia(body.mass, inertia);
        }
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(body.mass, inertia);
    }
    // ApplyForces reads the world-space inverse inertia, which would otherwise still hold the old
    // values.
    rb.updateInertiaTensor();
}

// Takes the body out, builds a new compound and adds the body again. The btRigidBody itself is
// kept after the first build, so its velocity carries over and constraints that point to it stay
// valid.
void PhysicsWorld::Impl::RebuildBody(BodySlot& body) {
    RemoveBodyFromWorld(body);
    // Sorting by serial makes the child indices follow registration, whatever order the solids
    // were attached in.
    std::sort(body.solids.begin(), body.solids.end(),
              [](const ColliderSlot* a, const ColliderSlot* b) { return a->serial < b->serial; });
    const Transform& transform = body.rigidbody->GetTransform();
    const btTransform pose = physics_detail::PoseOf(transform);
    const btTransform inverse = pose.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.solids.size()));
    body.layerBits = 0;
    for (std::size_t i = 0; i < body.solids.size(); ++i) {
        ColliderSlot& solid = *body.solids[i];
        solid.childIndex = static_cast<int>(i);
        // Children are stored relative to the body: for an unrotated body at (5,0,0), a collider
        // at (5,1,0) becomes a child at (0,1,0).
        compound->addChildShape(inverse * physics_detail::ShapePoseOf(*solid.collider), solid.shape.get());
        body.layerBits |= 1u << solid.layer;
        CaptureChain(solid.collider->GetTransform(), solid.chain);
        solid.poseDirty = false;
    }
    // A body without solids takes its object's layer, and Sync compares against this to notice a
    // layer change.
    if (body.solids.empty()) body.layerBits = 1u << body.rigidbody->GetSceneObject().Layer();

    if (!body.body) {
        btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, compound.get());
        body.body = std::make_unique<btRigidBody>(info);
        body.body->setUserIndex(physics_detail::kBodyObject);
        body.body->setUserPointer(&body);
        // Velocities set before the Bullet body existed were kept on the component and take effect
        // here.
        body.body->setLinearVelocity(ToBt(body.rigidbody->velocity_));
        body.body->setAngularVelocity(ToBt(body.rigidbody->angularVelocity_));
    } else {
        body.body->setCollisionShape(compound.get());
    }
    // The old compound is freed by this assignment, so the body must have been given the new one
    // before it.
    body.compound = std::move(compound);
    body.body->setWorldTransform(pose);
    body.body->setInterpolationWorldTransform(pose);
    // Damping is off because ApplyForces applies the drag itself.
    body.body->setDamping(0.0, 0.0);
    // Mass comes before gravity because Bullet turns gravity into a force using the mass. Both
    // come before adding, when Bullet sorts bodies into static and moving ones by these flags.
    UpdateMass(body);
    ApplyGravity(body);
    dynamics->addRigidBody(body.body.get(), -1, -1);
    // Set after adding, because Bullet puts a massless body to sleep when it is added, and a
    // sleeping kinematic body would pass on no velocity.
    body.body->forceActivationState(DISABLE_DEACTIVATION);
    body.inWorld = true;
    CaptureChain(transform, body.chain);
    body.needsRebuild = false;
    body.aabbDirty = false;
}

// ---- Impl: joints ------------------------------------------------------------------------------

void PhysicsWorld::Impl::DropJointsOf(const BodySlot& body) {
    // Bullet's constraints point to the body, so they have to go before it does. The joints stay
    // registered, and RefreshJoints may build them again.
    for (auto& j : joints) {
        if (j->constraint && (j->a == &body || j->b == &body)) {
            dynamics->removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->a = j->b = nullptr;
        }
    }
}

// Makes constraints match the joints: it drops those whose bodies changed or left and builds those
// that are missing. The offset between the bodies is taken from their poses when the constraint is
// built, and a constraint that still fits is left alone.
void PhysicsWorld::Impl::RefreshJoints() {
    for (auto& j : joints) {
        ConfigurableJoint& joint = *j->joint;
        Rigidbody* own = joint.GetComponent<Rigidbody>();
        BodySlot* a = own ? own->slot_ : nullptr;
        Rigidbody* other = joint.connectedBody.Get();
        BodySlot* b = other ? other->slot_ : nullptr;
        // A connected body that was set and has gone (or left the simulation) holds nothing.
        const bool wantsOther = joint.connectedBody.Unchecked() != nullptr;
        // The joint needs its own body in the world, a connected body that is present if one was
        // named, and two different bodies. With none named, b is null and the joint holds to the
        // world.
        const bool valid = a && a->inWorld && (!wantsOther || (b && b->inWorld)) && a != b;
        if (j->constraint && (!valid || j->a != a || j->b != b)) {
            dynamics->removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->a = j->b = nullptr;
        }
        if (!valid || j->constraint) continue;
        const btTransform poseA = a->body->getWorldTransform();
        btTransform frameA;
        frameA.setIdentity();
        if (b) {
            // Places a's origin in b's frame, so both frames coincide now. With unrotated bodies,
            // a at (3,0,0) and b at (1,0,0), it is (2,0,0).
            const btTransform frameB = b->body->getWorldTransform().inverse() * poseA;
            j->constraint = std::make_unique<btFixedConstraint>(*a->body, *b->body, frameA, frameB);
        } else {
            // Bullet's fixed body sits at the origin, so a's world pose serves directly as the
            // frame on that side.
            j->constraint = std::make_unique<btFixedConstraint>(*a->body, btTypedConstraint::getFixedBody(),
                                                                frameA, poseA);
        }
        // The flag turns off collisions between the two joined bodies.
        dynamics->addConstraint(j->constraint.get(), true);
        j->a = a;
        j->b = b;
    }
}

// ---- Impl: sync --------------------------------------------------------------------------------

void PhysicsWorld::Impl::PlaceColliderObject(ColliderSlot& slot) {
    // These objects sleep and the step doesn't update their boxes, so the box has to follow the
    // pose here for contacts and queries to find them.
    slot.object->setWorldTransform(physics_detail::ShapePoseOf(*slot.collider));
    dynamics->updateSingleAabb(slot.object.get());
}

void PhysicsWorld::Impl::PlaceCompoundChild(ColliderSlot& slot) {
    BodySlot& body = *slot.body;
    // Relative to the body's Bullet pose, so Sync must have moved the bodies first.
    const btTransform local =
        body.body->getWorldTransform().inverse() * physics_detail::ShapePoseOf(*slot.collider);
    // When the body moves as a whole its children stay where they are relative to it, apart from
    // rounding, and there is no need to measure the inertia again.
    if (physics_detail::NearlySame(local, body.compound->getChildTransform(slot.childIndex))) return;
    // The compound's bounds are left stale here; Sync recalculates them once per body after all
    // children have moved.
    body.compound->updateChildTransform(slot.childIndex, local, false);
    body.shapeMoved = true;
}

// Carries changes made by game code into Bullet. The order matters: fields and scene changes mark
// what is stale, the topology is rebuilt, bodies move, then colliders relative to them, then
// boxes, and joints last because they read the final poses.
void PhysicsWorld::Impl::Sync(bool bodyFields) {
    // Transforms, layers and activation are looked at only when something changed one of them
    // since the last sync, or something was registered; the public fields of colliders always,
    // those of bodies on every sync but a query's.
    const std::uint64_t sceneChanges = world.SceneChangeCount();
    const bool sceneChanged = !synced || topologyDirty || sceneChanges != syncedSceneChanges;
    syncedSceneChanges = sceneChanges;
    synced = true;

    // Fields of the bodies: each read once from the dense copies, and looked at closely on a change.
    for (physics_detail::BodyFieldCopy& f : bodyFieldCopies) {
        if (!bodyFields) break;  // a query: see Sync's declaration
        const Rigidbody& rb = *f.rigidbody;
        // Compares with the raw values last seen, not the clamped mass in the slot. A mass of -1
        // is thus handled once, as 1e-7, and then left alone.
        if (rb.isKinematic == f.kinematic && rb.mass == f.mass && rb.useGravity == f.gravity) continue;
        f.kinematic = rb.isKinematic;
        f.mass = rb.mass;
        f.gravity = rb.useGravity;
        BodySlot& body = *f.slot;
        if (rb.isKinematic != body.kinematic) {
            body.kinematic = rb.isKinematic;
            // Bullet sorts static and moving bodies when they are added, so a switch needs the
            // body taken out and added again.
            body.needsRebuild = true;
            topologyDirty = true;
        }
        const float mass = std::max(rb.mass, physics_detail::kMinMass);
        if (mass != body.mass) {
            body.mass = mass;
            // A pending rebuild sets the mass anyway.
            if (body.body && !body.needsRebuild) UpdateMass(body);
        }
        if (rb.useGravity != body.gravity) {
            body.gravity = rb.useGravity;
            ApplyGravity(body);
        }
    }
    if (sceneChanged) {
        for (auto& owned : bodies) {
            BodySlot& body = *owned;
            if (body.solids.empty() && body.body && body.layerBits != (1u << body.sceneObject->Layer())) {
                body.needsRebuild = true;
                topologyDirty = true;
            }
        }
    }
    // Transforms and layers of the colliders, after a scene change; their fields always.
    if (sceneChanged) {
        for (auto& owned : colliders) {
            ColliderSlot& slot = *owned;
            bool reparented = false;
            if (ChainChanged(*slot.transform, slot.chain, reparented)) {
                slot.poseDirty = true;
                // A plain move needs just a new pose. A new scale changes the shape's dimensions
                // and a new ancestor may mean another body, so both need a refresh.
                if (reparented || slot.transform->LossyScale() != slot.scale) slot.needsRefresh = true;
            }
            if (slot.sceneObject->Layer() != slot.layer) slot.needsRefresh = true;
            if (slot.needsRefresh) topologyDirty = true;
        }
    }
    for (const physics_detail::FieldCopy& f : fieldCopies) {
        if (f.collider->center != f.center || f.collider->isTrigger != f.trigger ||
            physics_detail::DeclaredFieldsChanged(f)) {
            f.slot->needsRefresh = true;
            topologyDirty = true;
        }
    }
    // Kept aside because RefreshTopology clears the flag.
    const bool refreshed = topologyDirty;
    if (topologyDirty) RefreshTopology();
    // Only a scene change or a refresh marks poses, shapes or boxes to update.
    if (!sceneChanged && !refreshed) {
        // A joint's connected body can be replaced without any scene change, so joints are checked
        // even on this short path.
        if (!joints.empty()) RefreshJoints();
        return;
    }

    // Bodies that game code moved jump to where their transforms are.
    for (auto& owned : bodies) {
        BodySlot& body = *owned;
        if (!body.inWorld || !sceneChanged) continue;
        bool reparented = false;
        const Transform& t = *body.transform;
        // WriteBack saved the chain after its own changes, so a difference here comes from
        // elsewhere.
        if (!ChainChanged(t, body.chain, reparented)) continue;
        const btTransform pose = physics_detail::PoseOf(t);
        body.body->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose: Bullet derives its velocity from the
        // distance between the two, which lets it push other bodies. A dynamic body jumps and
        // gains no velocity from it.
        if (!body.kinematic) body.body->setInterpolationWorldTransform(pose);
        CaptureChain(t, body.chain);
        body.aabbDirty = true;
        ++poseSyncs;
    }
    for (auto& owned : colliders) {
        ColliderSlot& slot = *owned;
        if (!slot.poseDirty) continue;
        if (slot.object)
            PlaceColliderObject(slot);
        else if (slot.body && slot.body->inWorld)
            PlaceCompoundChild(slot);
        CaptureChain(slot.collider->GetTransform(), slot.chain);
        slot.poseDirty = false;
        ++poseSyncs;
    }
    for (auto& owned : bodies) {
        BodySlot& body = *owned;
        if (!body.inWorld) continue;
        if (body.shapeMoved) {
            body.compound->recalculateLocalAabb();
            // Moving a child changes the compound's inertia.
            UpdateMass(body);
            body.shapeMoved = false;
            body.aabbDirty = true;
        }
        if (body.aabbDirty) {
            dynamics->updateSingleAabb(body.body.get());
            body.aabbDirty = false;
        }
    }
    if (!joints.empty()) RefreshJoints();
}

// ---- Impl: the step ----------------------------------------------------------------------------

void PhysicsWorld::Impl::ApplyForces(float dt) {
    // Turns what the component gathered since the last step into velocity before Bullet runs;
    // gravity is left to Bullet.
    for (auto& owned : bodies) {
        BodySlot& body = *owned;
        Rigidbody& rb = *body.rigidbody;
        // Forces on a kinematic or absent body are thrown away, so they don't burst out when it
        // becomes dynamic.
        if (!body.inWorld || body.kinematic) {
            rb.forces_ = {};
            rb.torques_ = {};
            continue;
        }
        btRigidBody& b = *body.body;
        const double invMass = 1.0 / body.mass;
        btVector3 v = b.getLinearVelocity();
        if (rb.forces_.Any()) {
            const auto& f = rb.forces_;
            // Forces and accelerations are spread over dt; impulses and velocity changes act at
            // once. With mass 2 and dt 0.02, a force of 10 adds 0.1 and an impulse of 4 adds 2.
            v += (ToBt(f.force) * invMass + ToBt(f.acceleration)) * dt + ToBt(f.impulse) * invMass +
                 ToBt(f.velocityChange);
            rb.forces_ = {};
        }
        // Dividing keeps drag stable: it slows the body but cannot reverse it, however large drag
        // times dt gets. A drag of 2 with dt 0.02 divides by 1.04.
        v /= 1.0 + std::max(0.0f, rb.drag) * dt;
        b.setLinearVelocity(v);

        btVector3 w = b.getAngularVelocity();
        if (rb.torques_.Any()) {
            const auto& t = rb.torques_;
            const btMatrix3x3& invInertia = b.getInvInertiaTensorWorld();
            // The world-space inverse inertia plays the part that 1/mass plays above;
            // accelerations and velocity changes bypass it.
            w += invInertia * (ToBt(t.force) * dt + ToBt(t.impulse)) + ToBt(t.acceleration) * dt +
                 ToBt(t.velocityChange);
            rb.torques_ = {};
        }
        w /= 1.0 + std::max(0.0f, rb.angularDrag) * dt;
        b.setAngularVelocity(w);
    }
}

// Copies solved poses to the transforms of dynamic bodies. Kinematic ones are skipped, as their
// transforms drive Bullet and not the other way round.
void PhysicsWorld::Impl::WriteBack() {
    for (auto& owned : bodies) {
        BodySlot& body = *owned;
        if (!body.inWorld || body.kinematic) continue;
        const btTransform& pose = body.body->getWorldTransform();
        Transform& t = body.rigidbody->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Saved after the transform is set, so the next Sync doesn't see the step's own result as
        // a move by game code.
        CaptureChain(t, body.chain);
        // Bullet boxes the bodies before it moves them; queries until the next step need the box
        // where the body is now.
        dynamics->updateSingleAabb(body.body.get());
        // The body's transform may be part of these chains, so they changed with it although the
        // solids kept their place in the compound.
        for (ColliderSlot* solid : body.solids) CaptureChain(solid->collider->GetTransform(), solid->chain);
        for (ColliderSlot* trigger : body.triggers) {
            // Triggers aren't in the compound, so the solver didn't move them; they are placed
            // from the transforms just written.
            PlaceColliderObject(*trigger);
            CaptureChain(trigger->collider->GetTransform(), trigger->chain);
        }
    }
}

// ---- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
    if (auto* content = world.GetService<Content>()) ApplyProjectSettings(content->Settings());
}

PhysicsWorld::~PhysicsWorld() = default;

// Returns the world's physics service and creates it on the first call.
PhysicsWorld& PhysicsWorld::Get(World& world) {
    if (auto* existing = world.GetService<PhysicsWorld>()) return *existing;
    return world.AddService<PhysicsWorld>(world);
}

void PhysicsWorld::OnProjectSettingsChanged() {
    if (auto* content = impl_->world.GetService<Content>()) ApplyProjectSettings(content->Settings());
}

void PhysicsWorld::ApplyProjectSettings(const ProjectSettings& settings) {
    SetSettings(settings.physics);
    CollisionMatrix matrix{};
    for (int i = 0; i < kLayerCount; ++i) matrix[i] = settings.collisions[i];
    SetLayerCollisionMatrix(matrix);
}

const PhysicsSettings& PhysicsWorld::Settings() const {
    return impl_->settings;
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    impl_->settings = settings;
    // Goes through SetGravity so that the existing bodies get the new value too.
    SetGravity(settings.gravity);
}

Vector3 PhysicsWorld::Gravity() const {
    return impl_->settings.gravity;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl_->settings.gravity = gravity;
    impl_->dynamics->setGravity(ToBt(gravity));
    // Bodies ignore the world's gravity, so each has to be given the change.
    for (auto& body : impl_->bodies) impl_->ApplyGravity(*body);
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return impl_->settings.queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    impl_->settings.queriesHitTriggers = hit;
}

const PhysicsWorld::CollisionMatrix& PhysicsWorld::LayerCollisionMatrix() const {
    return impl_->matrix;
}

void PhysicsWorld::SetLayerCollisionMatrix(const CollisionMatrix& matrix) {
    // Kept symmetric: a pair collides only when both rows say so.
    for (int a = 0; a < kLayerCount; ++a)
        for (int b = 0; b < kLayerCount; ++b) {
            // If row 2 names layer 5 but row 5 doesn't name layer 2, neither direction collides.
            const bool collide = ((matrix[a] >> b) & 1u) && ((matrix[b] >> a) & 1u);
            if (collide)
                impl_->matrix[a] |= 1u << b;
            else
                impl_->matrix[a] &= ~(1u << b);
        }
}

// Writes both rows to keep the matrix symmetric. With a equal to b it sets whether a layer
// collides with itself.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        LogError("SetLayersCollide: layers must be 0 to 31, got {} and {}", a, b);
        return;
    }
    if (collide) {
        impl_->matrix[a] |= 1u << b;
        impl_->matrix[b] |= 1u << a;
    } else {
        impl_->matrix[a] &= ~(1u << b);
        impl_->matrix[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return ((impl_->matrix[a] >> b) & 1u) != 0;
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

std::uint64_t PhysicsWorld::PoseSyncCount() const {
    return impl_->poseSyncs;
}

// Runs one step of dt. WriteBack comes before the callbacks, so they find the transforms already
// at their new poses.
void PhysicsWorld::Step(float dt) {
    Impl& m = *impl_;
    if (m.delivering) {
        LogError("A physics step cannot run inside a contact callback");
        return;
    }
    m.Sync();
    m.ApplyForces(dt);
    // Taken after the forces and before the solver, as the speed of impact for relativeVelocity;
    // afterwards the solver has already changed it by the collision.
    for (auto& body : m.bodies)
        if (body->body) body->velocityBefore = body->body->getLinearVelocity();
    // With 0 substeps Bullet advances once by exactly dt instead of splitting time into its own
    // fixed steps.
    m.dynamics->stepSimulation(dt, 0);
    m.WriteBack();
    m.GatherContacts();
    m.DeliverEvents();
}

void PhysicsWorld::OnPhase(Phase phase) {
    if (phase == Phase::FixedStep) Step(impl_->world.GetClock().fixedDeltaTime);
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
// Counts the joints that hold at present; a registered joint without a valid body isn't included.
int PhysicsWorld::JointCount() const {
    return static_cast<int>(std::count_if(impl_->joints.begin(), impl_->joints.end(),
                                          [](const auto& j) { return j->constraint != nullptr; }));
}

// ---- registration ------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    // Registering twice does nothing. Here just the slot and the field copy are made; the shape
    // and Bullet object follow at the next sync.
    if (collider.slot_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    slot->transform = &collider.GetTransform();
    slot->sceneObject = &collider.GetSceneObject();
    physics_detail::FieldCopy copy;
    copy.collider = &collider;
    copy.slot = slot.get();
    const std::span<const unsigned char> declared = collider.DeclaredFieldBytes();
    // The offset of the declared fields within the collider, so they can be compared in place with
    // the saved bytes.
    copy.declaredOffset =
        static_cast<std::uint16_t>(declared.data() - reinterpret_cast<const unsigned char*>(&collider));
    copy.declaredSize = static_cast<std::uint8_t>(std::min(declared.size(), copy.declaredCopy.size()));
    slot->fieldCopy = impl_->fieldCopies.size();
    impl_->fieldCopies.push_back(copy);
    // The serial is drawn from a counter shared with bodies and fixes the order of pairs, children
    // and query results.
    slot->serial = impl_->nextSerial++;
    collider.slot_ = slot.get();
    collider.physics_ = this;
    // Slots are owned through pointers, so a slot's address stays valid when this vector grows.
    impl_->colliders.push_back(std::move(slot));
    impl_->topologyDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderSlot* slot = collider.slot_;
    if (!slot) return;
    Impl& m = *impl_;
    // No Exit is raised for what the collider was touching.
    m.ForgetPairsOf(slot->serial);
    BodySlot* body = slot->body;
    // Read before DetachCollider, which resets the child index.
    const bool wasSolid = body && slot->childIndex >= 0;
    m.DetachCollider(*slot);
    // The body's compound refers to this collider's shape: rebuild it before the shape goes.
    if (wasSolid) m.RebuildBody(*body);
    collider.slot_ = nullptr;
    collider.physics_ = nullptr;
    const std::size_t copy = slot->fieldCopy;
    // Fills the gap with the last copy and corrects the index its slot holds. Removing copy 1 of 4
    // moves copy 3 to place 1, and that slot now records 1.
    if (copy + 1 != m.fieldCopies.size()) {
        m.fieldCopies[copy] = m.fieldCopies.back();
        m.fieldCopies[copy].slot->fieldCopy = copy;
    }
    m.fieldCopies.pop_back();
    // Last, because it frees the slot and the shape it owns.
    std::erase_if(m.colliders, [slot](const auto& s) { return s.get() == slot; });
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.slot_) return;
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = &rb;
    physics_detail::BodyFieldCopy copy;
    copy.rigidbody = &rb;
    copy.slot = slot.get();
    slot->fieldCopy = impl_->bodyFieldCopies.size();
    impl_->bodyFieldCopies.push_back(copy);
    slot->transform = &rb.GetTransform();
    slot->sceneObject = &rb.GetSceneObject();
    slot->serial = impl_->nextSerial++;
    slot->mass = std::max(rb.mass, physics_detail::kMinMass);
    slot->kinematic = rb.isKinematic;
    slot->gravity = rb.useGravity;
    rb.slot_ = slot.get();
    rb.physics_ = this;
    impl_->bodies.push_back(std::move(slot));
    impl_->topologyDirty = true;
}

// Takes a body out in the order its users allow: joints, the Bullet world, its colliders, then the
// slot. Those colliders keep their own slots and are sorted anew by the next sync.
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodySlot* slot = rb.slot_;
    if (!slot) return;
    Impl& m = *impl_;
    m.DropJointsOf(*slot);
    m.RemoveBodyFromWorld(*slot);
    if (slot->body) {
        // Saved on the component, so the velocity can still be read and is restored if the body is
        // registered again.
        rb.velocity_ = FromBt(slot->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(slot->body->getAngularVelocity());
    }
    // Its colliders become static (or join another body) at the next sync; the triggers keep their
    // own objects until then, the solids lose theirs with the compound.
    for (ColliderSlot* c : slot->solids) {
        c->body = nullptr;
        c->childIndex = -1;
        c->needsRefresh = true;
    }
    for (ColliderSlot* c : slot->triggers) {
        c->body = nullptr;
        c->needsRefresh = true;
    }
    rb.slot_ = nullptr;
    rb.physics_ = nullptr;
    const std::size_t copy = slot->fieldCopy;
    // Same move of the last copy into the gap as in RemoveCollider, with the index corrected.
    if (copy + 1 != m.bodyFieldCopies.size()) {
        m.bodyFieldCopies[copy] = m.bodyFieldCopies.back();
        m.bodyFieldCopies[copy].slot->fieldCopy = copy;
    }
    m.bodyFieldCopies.pop_back();
    std::erase_if(m.bodies, [slot](const auto& s) { return s.get() == slot; });
    m.topologyDirty = true;
}

void PhysicsWorld::AddJoint(ConfigurableJoint& joint) {
    if (joint.slot_) return;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = &joint;
    joint.slot_ = slot.get();
    joint.physics_ = this;
    impl_->joints.push_back(std::move(slot));
    // The constraint is built at the next sync, when both bodies are in the world.
    impl_->topologyDirty = true;
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint& joint) {
    JointSlot* slot = joint.slot_;
    if (!slot) return;
    // Bullet holds a plain pointer to the constraint, so it is taken out before erasing the slot
    // frees it.
    if (slot->constraint) impl_->dynamics->removeConstraint(slot->constraint.get());
    joint.slot_ = nullptr;
    joint.physics_ = nullptr;
    std::erase_if(impl_->joints, [slot](const auto& s) { return s.get() == slot; });
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) const {
    const BodySlot* slot = rb.slot_;
    // Before the first sync and after removal there is no Bullet body, so the values kept on the
    // component answer.
    if (!slot || !slot->body) return angular ? rb.angularVelocity_ : rb.velocity_;
    return FromBt(angular ? slot->body->getAngularVelocity() : slot->body->getLinearVelocity());
}

// Writes both places: the component's copy serves a body yet to be built, and the Bullet body, if
// there is one, takes effect at once.
void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vector3& velocity, bool angular) {
    (angular ? rb.angularVelocity_ : rb.velocity_) = velocity;
    BodySlot* slot = rb.slot_;
    if (!slot || !slot->body) return;
    if (angular)
        slot->body->setAngularVelocity(ToBt(velocity));
    else
        slot->body->setLinearVelocity(ToBt(velocity));
}

bool PhysicsWorld::JointHolds(const ConfigurableJoint& joint) const {
    return joint.slot_ && joint.slot_->constraint != nullptr;
}

}  // namespace engine
