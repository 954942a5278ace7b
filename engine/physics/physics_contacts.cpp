// Contact pairs after a step, and their callbacks.

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/contact_listener.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace engine {

using physics_detail::BodySlot;
using physics_detail::ColliderSlot;
using physics_detail::ContactEvent;
using physics_detail::ContactPhase;
using physics_detail::FromBt;
using physics_detail::Mobility;
using physics_detail::PairState;
using physics_detail::RawContact;

// Final say on whether two colliders form a contact pair; GatherContacts asks it for each Bullet
// point whose two colliders it could resolve. Two static colliders both have a null body, so the
// body test needs a.body to be set before it treats equal bodies as one. A pair with a trigger
// needs a rigid body on either side, kinematic included, while two solids need a dynamic one.
bool PhysicsWorld::Impl::CollidersMayTouch(const ColliderSlot& a, const ColliderSlot& b) const {
    if (a.body && a.body == b.body) return false;
    if (((matrix[a.layer] >> b.layer) & 1u) == 0) return false;
    if (a.Trigger() || b.Trigger()) return a.body || b.body;
    return a.GetMobility() == Mobility::Dynamic || b.GetMobility() == Mobility::Dynamic;
}

// Drops the remembered pairs of an unregistered collider, so the next step raises no Exit for
// them. Erasing keeps the others in order, which the merge in GatherContacts relies on.
void PhysicsWorld::Impl::ForgetPairsOf(std::uint64_t serial) {
    std::erase_if(pairs, [serial](const PairState& p) { return p.serialA == serial || p.serialB == serial; });
}

// Turns Bullet's manifolds into events by merging two lists sorted on the serials of a pair: this
// step's points and the pairs of the step before. With old pairs (1,2) and (1,5) and new ones
// (1,2) and (2,3), the walk gives Stay for (1,2), Exit for (1,5) and Enter for (2,3).
void PhysicsWorld::Impl::GatherContacts() {
    rawContacts.clear();
    const double touching = settings.defaultContactOffset;
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Bullet keeps points whose shapes are still a little apart. With an offset of 0.01, a
            // point at 0.015 is dropped and one at -0.002, which overlaps, is kept.
            if (p.getDistance() > touching) continue;
            // The point's index names the child of a compound, which is how a contact on a body
            // leads back to one of its colliders.
            ColliderSlot* s0 = ColliderAt(m->getBody0(), p.m_index0);
            ColliderSlot* s1 = ColliderAt(m->getBody1(), p.m_index1);
            if (!s0 || !s1 || s0 == s1 || !CollidersMayTouch(*s0, *s1)) continue;
            // Bullet's normal points from body 1 towards body 0.
            RawContact raw{s0, s1, (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5,
                           p.m_normalWorldOnB, p.getDistance()};
            // The lower serial becomes side a whichever order Bullet used, so a pair has one key
            // from step to step. Swapping the sides turns the normal round too, keeping it pointed
            // at a.
            if (s0->serial > s1->serial) {
                std::swap(raw.a, raw.b);
                raw.normalOnA = -raw.normalOnA;
            }
            rawContacts.push_back(raw);
        }
    }
    // Brings the points of one pair together and puts the pairs in the same order as the saved
    // list.
    std::sort(rawContacts.begin(), rawContacts.end(), [](const RawContact& x, const RawContact& y) {
        return x.a->serial != y.a->serial ? x.a->serial < y.a->serial : x.b->serial < y.b->serial;
    });

    events.clear();
    eventPoints.clear();
    nextPairs.clear();
    auto keyLess = [](std::uint64_t a1, std::uint64_t b1, std::uint64_t a2, std::uint64_t b2) {
        return a1 != a2 ? a1 < a2 : b1 < b2;
    };
    auto addEvent = [&](ContactPhase phase, bool trigger, const Ref<Collider>& a, const Ref<Collider>& b,
                        std::size_t first, std::size_t count) {
        ContactEvent e;
        e.phase = phase;
        e.trigger = trigger;
        e.a = a;
        e.b = b;
        // The serials are stored beside the references so that DeliverSide can tell this
        // registration from a later one of the same collider.
        e.serialA = a.Get() && a->slot_ ? a->slot_->serial : 0;
        e.serialB = b.Get() && b->slot_ ? b->slot_->serial : 0;
        e.firstPoint = first;
        e.pointCount = count;
        events.push_back(std::move(e));
    };

    std::size_t prev = 0;
    std::size_t raw = 0;
    while (raw < rawContacts.size() || prev < pairs.size()) {
        const bool havePrev = prev < pairs.size();
        const bool haveRaw = raw < rawContacts.size();
        // An old pair that sorts before the next new one, or is left when the new ones run out,
        // has no points in this step and so has ended.
        if (havePrev && (!haveRaw || keyLess(pairs[prev].serialA, pairs[prev].serialB,
                                             rawContacts[raw].a->serial, rawContacts[raw].b->serial))) {
            const PairState& gone = pairs[prev++];
            addEvent(ContactPhase::Exit, gone.trigger, gone.a, gone.b, 0, 0);
            continue;
        }
        // One group of points for a collider pair.
        const RawContact& head = rawContacts[raw];
        const std::size_t begin = raw;
        // Serials are unique to a slot, so after the sort equal slot pointers sit next to each
        // other and this run covers the whole pair.
        while (raw < rawContacts.size() && rawContacts[raw].a == head.a && rawContacts[raw].b == head.b)
            ++raw;
        PairState now;
        now.serialA = head.a->serial;
        now.serialB = head.b->serial;
        now.trigger = head.a->Trigger() || head.b->Trigger();
        now.a = Ref<Collider>(head.a->collider);
        now.b = Ref<Collider>(head.b->collider);
        const std::size_t first = eventPoints.size();
        // Trigger pairs carry no points; their events have a count of zero.
        if (!now.trigger) {
            for (std::size_t i = begin; i < raw; ++i) {
                ContactPoint cp;
                cp.point = FromBt(rawContacts[i].point);
                cp.normal = FromBt(rawContacts[i].normalOnA);
                cp.separation = static_cast<float>(rawContacts[i].distance);
                cp.thisCollider = now.a;
                cp.otherCollider = now.b;
                eventPoints.push_back(std::move(cp));
            }
        }
        const std::size_t count = eventPoints.size() - first;
        ContactPhase phase = ContactPhase::Enter;
        if (havePrev && pairs[prev].serialA == now.serialA && pairs[prev].serialB == now.serialB) {
            const PairState& was = pairs[prev++];
            // If a collider became a trigger or stopped being one while touching, the old kind
            // gets its Exit first and the new kind then starts with Enter.
            if (was.trigger == now.trigger)
                phase = ContactPhase::Stay;
            else
                addEvent(ContactPhase::Exit, was.trigger, was.a, was.b, 0, 0);
        }
        addEvent(phase, now.trigger, now.a, now.b, first, count);
        nextPairs.push_back(std::move(now));
    }
    // Pairs were appended in sorted order, so the list is ready for the next merge. The old
    // storage is kept for reuse.
    pairs.swap(nextPairs);
}

namespace {

// The velocity that the body of a collider had going into the step (zero for a static collider).
Vector3 VelocityOf(const ColliderSlot* slot) {
    if (!slot || !slot->body) return Vector3(0.0f);
    return FromBt(slot->body->velocityBefore);
}

}  // namespace

// Tells one side of a pair about the other. Listeners are looked for on the collider's own object
// and then on its body's object if that is a different one. Callbacks may destroy or unregister
// anything, so both registrations are checked again before each call.
void PhysicsWorld::Impl::DeliverSide(const ContactEvent& event, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? event.a : event.b;
    const Ref<Collider>& otherRef = sideA ? event.b : event.a;
    const std::uint64_t selfSerial = sideA ? event.serialA : event.serialB;
    const std::uint64_t otherSerial = sideA ? event.serialB : event.serialA;
    auto stillInPlay = [](const Ref<Collider>& collider, std::uint64_t serial) {
        const Collider* c = collider.Get();
        return c && c->slot_ && c->slot_->serial == serial;
    };
    auto inPlay = [&] { return stillInPlay(selfRef, selfSerial) && stillInPlay(otherRef, otherSerial); };
    if (!inPlay()) return;
    Collider& self = *selfRef.Get();
    Collider& other = *otherRef.Get();
    const ColliderSlot* selfSlot = self.slot_;
    const ColliderSlot* otherSlot = other.slot_;

    if (!event.trigger) {
        collision.collider = otherRef;
        collision.rigidbody = Ref<Rigidbody>(otherSlot->body ? otherSlot->body->rigidbody : nullptr);
        // Uses the velocities saved before the solver ran. A ball falling at (0,-5,0) onto a
        // static floor gets (0,-5,0), and the floor's side gets (0,5,0).
        collision.relativeVelocity = VelocityOf(selfSlot) - VelocityOf(otherSlot);
        collision.contacts.clear();
        for (std::size_t i = 0; i < event.pointCount; ++i) {
            ContactPoint cp = eventPoints[event.firstPoint + i];
            // Points are stored from side a's view; for side b the normal is reversed and the two
            // colliders trade places. The change is made on a copy, as both sides read the same
            // stored points.
            if (!sideA) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            collision.contacts.push_back(std::move(cp));
        }
    }

    Ref<SceneObject> targets[2] = {Ref<SceneObject>(&self.GetSceneObject()), {}};
    if (selfSlot->body) {
        SceneObject& bodyObject = selfSlot->body->rigidbody->GetSceneObject();
        if (&bodyObject != &self.GetSceneObject()) targets[1] = Ref<SceneObject>(&bodyObject);
    }
    for (const Ref<SceneObject>& target : targets) {
        SceneObject* object = target.Get();
        if (!object || !object->ActiveInHierarchy()) continue;
        // Components are listed before any callback runs, because a callback may add or remove
        // some and disturb the indices. One added meanwhile doesn't hear this event on this
        // object, and a destroyed one is skipped as an empty reference.
        receivers.clear();
        for (std::size_t i = 0; i < object->ComponentCount(); ++i)
            receivers.emplace_back(object->ComponentAt(i));
        for (const Ref<Component>& ref : receivers) {
            Component* component = ref.Get();
            if (!component) continue;
            auto* listener = dynamic_cast<ContactListener*>(component);
            if (!listener) continue;
            // Whatever a callback did, the next one runs only while both sides are still in play.
            if (!target.Get() || !object->ActiveInHierarchy()) break;
            // Ends the whole side, unlike the break above, which moves on to the second object:
            // once either collider is gone, no listener on this side should hear of the pair.
            if (!inPlay()) return;
            Collider& otherNow = *otherRef.Get();
            switch (event.phase) {
                case ContactPhase::Enter:
                    event.trigger ? listener->OnTriggerEnter(otherNow)
                                  : listener->OnCollisionEnter(collision);
                    break;
                case ContactPhase::Stay:
                    event.trigger ? listener->OnTriggerStay(otherNow) : listener->OnCollisionStay(collision);
                    break;
                case ContactPhase::Exit:
                    event.trigger ? listener->OnTriggerExit(otherNow) : listener->OnCollisionExit(collision);
                    break;
            }
        }
    }
}

// Runs the callbacks in the order of the events, side a before side b. While the flag is set, Step
// refuses to run, since a nested step would refill the event lists being walked here.
void PhysicsWorld::Impl::DeliverEvents() {
    delivering = true;
    for (std::size_t i = 0; i < events.size(); ++i) {
        DeliverSide(events[i], true);
        DeliverSide(events[i], false);
    }
    delivering = false;
    // These members are reused for all deliveries; emptying them leaves no references to
    // components or colliders behind between steps.
    receivers.clear();
    collision.collider.Reset();
    collision.rigidbody.Reset();
    collision.contacts.clear();
}

}  // namespace engine
