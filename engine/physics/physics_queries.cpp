// Ray casts, sphere casts and sphere overlaps: Bullet's broad phase names the candidates, the
// closed-form shape queries (shape_queries.h) decide.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_queries.h"

namespace engine {

using physics_detail::BodySlot;
using physics_detail::CastHit;
using physics_detail::ColliderSlot;
using physics_detail::FromBt;
using physics_detail::PlacedShape;
using physics_detail::ToBt;

namespace {

// How far an "infinite" cast reaches.
constexpr double kMaxCastDistance = 1.0e6;
// Rounding room between a box's entry distance and a hit on the shape inside it.
constexpr double kEntrySlack = 1e-6;

// Collects the objects whose broad-phase boxes a ray crosses, without testing their shapes. The
// constructor fills the fields that Bullet's tree walk reads from the callback. For a ray of 10
// units along +x they are an inverse direction of (1, large, large), all signs 0 and a limit of
// 10.
struct RayCandidates final : btBroadphaseRayCallback {
    RayCandidates(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& out)
        : found(out) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to an axis has a zero here; the large number stands in for the
            // infinite inverse.
            m_rayDirectionInverse[i] = dir[i] == 0.0 ? BT_LARGE_FLOAT : 1.0 / dir[i];
            // The sign picks which of a box's two planes on this axis the ray meets first.
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    // Belongs to the caller, must outlive this callback and is appended to, not cleared.
    std::vector<const btCollisionObject*>& found;
};

// Collects the objects whose broad-phase boxes meet a given box, as the first pass of Overlap.
struct BoxCandidates final : btBroadphaseAabbCallback {
    explicit BoxCandidates(std::vector<const btCollisionObject*>& out) : found(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& found;
};

// Gives a collider's shape and pose in the world. Static colliders and triggers have their own
// Bullet object; a solid on a body is placed through its body. With an unrotated body at (5,0,0)
// and a child at (0,1,0), the result is (5,1,0). Call it after Sync, which creates the object or
// the compound child it reads.
PlacedShape PlacedOf(const ColliderSlot& slot) {
    PlacedShape placed;
    placed.kind = slot.collider->Shape();
    placed.dimensions = slot.dimensions;
    if (slot.object)
        placed.pose = slot.object->getWorldTransform();
    else
        placed.pose =
            slot.body->body->getWorldTransform() * slot.body->compound->getChildTransform(slot.childIndex);
    return placed;
}

// How far along the cast the sphere's centre enters the candidate's broad-phase box grown by the
// radius. The box holds the shape, so no part of the candidate is met before this distance.
double EntryDistance(const btCollisionObject& candidate, const btVector3& from, const btVector3& unit,
                     double r) {
    const btBroadphaseProxy* proxy = candidate.getBroadphaseHandle();
    // Without a box nothing is known about the distance, so 0 sorts the candidate to the front and
    // it gets tested.
    if (!proxy) return 0.0;
    // Starting at 0 covers a cast that begins inside the box or has it behind.
    double enter = 0.0;
    for (int i = 0; i < 3; ++i) {
        // A cast parallel to this axis gets no bound from it. The result may then be too small but
        // not too large, which is the direction the early stop in Cast can tolerate.
        if (unit[i] == 0.0) continue;
        const double t0 = (proxy->m_aabbMin[i] - r - from[i]) / unit[i];
        const double t1 = (proxy->m_aabbMax[i] + r - from[i]) / unit[i];
        // The cast is inside the box only after entering on each axis, so the largest entry
        // counts. From x=0 along +x with radius 0.5, a box from 4 to 6 gives planes at 3.5 and
        // 6.5, hence 3.5.
        enter = std::max(enter, std::min(t0, t1));
    }
    return enter;
}

// Finite, positive cast lengths; infinity reaches as far as the world does.
bool CastLength(float maxDistance, double& length) {
    if (std::isnan(maxDistance) || maxDistance <= 0.0f) return false;
    // Longer finite lengths are cut as well: 5e6 becomes 1e6.
    length = std::isinf(maxDistance) ? kMaxCastDistance : std::min<double>(maxDistance, kMaxCastDistance);
    return true;
}

}  // namespace

// Visits the colliders behind one Bullet object: a single one for a static collider or trigger,
// the solids for a body. A body's triggers have objects of their own and come up as separate
// candidates. Objects with another user index are passed over.
template <class F>
void PhysicsWorld::Impl::ForEachCollider(const btCollisionObject& candidate, F&& visit) const {
    if (candidate.getUserIndex() == physics_detail::kColliderObject) {
        visit(*static_cast<ColliderSlot*>(candidate.getUserPointer()));
    } else if (candidate.getUserIndex() == physics_detail::kBodyObject) {
        for (ColliderSlot* solid : static_cast<const BodySlot*>(candidate.getUserPointer())->solids)
            visit(*solid);
    }
}

// Hit and Ignore override the world's setting; UseSetting falls back to it.
bool PhysicsWorld::Impl::HitTriggers(QueryTriggers triggers) const {
    return triggers == QueryTriggers::UseSetting ? settings.queriesHitTriggers
                                                 : triggers == QueryTriggers::Hit;
}

// Shared by casts and overlaps, so the layer mask and the trigger rule mean the same in both.
bool PhysicsWorld::Impl::PassesQuery(const ColliderSlot& slot, std::uint32_t mask, bool hitTriggers) const {
    return ((mask >> slot.layer) & 1u) && (hitTriggers || !slot.Trigger());
}

// Does the work of the ray and sphere casts and leaves the sorted result in hits. The broad phase
// gathers candidates, SweepSphere decides on the real shapes, and the survivors are ordered by
// distance and then serial. The lists are members reused by the next cast, so callers copy what
// they need.
void PhysicsWorld::Impl::Cast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, std::uint32_t mask, bool hitTriggers, bool nearestOnly) {
    // Cleared before the input is checked, so a zero direction, a NaN or a length that isn't
    // positive ends with no hits instead of those of the cast before.
    hits.clear();
    castHits.clear();
    candidates.clear();
    const Vector3 dir = Normalized(direction);
    double length = 0.0;
    if (dir == Vector3(0.0f) || std::isnan(radius) || !CastLength(maxDistance, length)) return;
    // Brings in moves and collider edits made since the last step, so the cast meets colliders
    // where their transforms are now.
    Sync(/*bodyFields=*/false);
    // A negative radius acts as 0, a plain ray.
    const double r = std::max(0.0f, radius);
    const btVector3 from = ToBt(origin);
    const btVector3 unit = ToBt(dir).normalized();
    const btVector3 to = from + unit * length;
    RayCandidates broad(from, to, candidates);
    // The box from -r to r widens the ray test, so objects that the sphere touches only with its
    // side are found too.
    broadphase->rayTest(from, to, broad, btVector3(-r, -r, -r), btVector3(r, r, r));
    auto test = [&](const btCollisionObject& candidate) {
        ForEachCollider(candidate, [&](ColliderSlot& slot) {
            if (!PassesQuery(slot, mask, hitTriggers)) return;
            physics_detail::SweepResult result;
            if (physics_detail::SweepSphere(PlacedOf(slot), from, unit, length, r, result))
                castHits.push_back({&slot, result.distance, result.point, result.normal});
        });
    };
    if (nearestOnly) {
        // Nearest candidates first; once one enters beyond the nearest hit so far, none after it
        // can be nearer (equal distances go on, for the order by registration).
        nearestCandidates.clear();
        for (const btCollisionObject* candidate : candidates)
            nearestCandidates.emplace_back(EntryDistance(*candidate, from, unit, r), candidate);
        std::sort(nearestCandidates.begin(), nearestCandidates.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        double nearest = std::numeric_limits<double>::infinity();
        for (const auto& [enter, candidate] : nearestCandidates) {
            // With a nearest hit at 3.0, a candidate entering at 2.5 is still tested, while one
            // entering at 3.2 ends the loop because the list is sorted by entry.
            if (enter > nearest + kEntrySlack) break;
            // One candidate may add several hits, one for each solid of a body; only those new
            // ones are compared with the nearest so far.
            const std::size_t before = castHits.size();
            test(*candidate);
            for (std::size_t i = before; i < castHits.size(); ++i)
                nearest = std::min(nearest, castHits[i].distance);
        }
    } else {
        for (const btCollisionObject* candidate : candidates) test(*candidate);
    }
    // Nearest first, then by registration.
    std::sort(castHits.begin(), castHits.end(), [](const CastHit& a, const CastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.slot->serial < b.slot->serial;
    });
    // Cut after sorting, so of two hits at equal distance the collider registered first wins.
    if (nearestOnly && castHits.size() > 1) castHits.resize(1);
    for (const CastHit& h : castHits) {
        RaycastHit hit;
        hit.point = FromBt(h.point);
        hit.normal = FromBt(h.normal);
        hit.distance = static_cast<float>(h.distance);
        hit.collider = Ref<Collider>(h.slot->collider);
        hit.rigidbody = Ref<Rigidbody>(h.slot->body ? h.slot->body->rigidbody : nullptr);
        hits.push_back(std::move(hit));
    }
}

// Leaves in overlaps the colliders within radius of a point, ordered by registration. A distance
// equal to the radius counts. A NaN or negative radius gives an empty list, while zero is
// accepted.
void PhysicsWorld::Impl::Overlap(const Vector3& position, float radius, std::uint32_t mask,
                                 bool hitTriggers) {
    overlaps.clear();
    candidates.clear();
    if (std::isnan(radius) || radius < 0.0f) return;
    Sync(/*bodyFields=*/false);
    const btVector3 centre = ToBt(position);
    const btVector3 reach(radius, radius, radius);
    BoxCandidates broad(candidates);
    // The box around the sphere also lets in objects near its corners; the distance test below
    // removes them.
    broadphase->aabbTest(centre - reach, centre + reach, broad);
    for (const btCollisionObject* candidate : candidates) {
        ForEachCollider(*candidate, [&](ColliderSlot& slot) {
            if (PassesQuery(slot, mask, hitTriggers) && DistanceToShape(PlacedOf(slot), centre) <= radius)
                overlaps.push_back(&slot);
        });
    }
    std::sort(overlaps.begin(), overlaps.end(),
              [](const ColliderSlot* a, const ColliderSlot* b) { return a->serial < b->serial; });
}

// ---- PhysicsWorld queries ------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, std::uint32_t mask, QueryTriggers triggers) {
    // A ray is a sphere cast of radius 0. On a miss the caller's hit is left as it was, and a null
    // hit just asks whether anything was struck.
    Impl& m = *impl_;
    m.Cast(origin, 0.0f, direction, maxDistance, mask, m.HitTriggers(triggers), true);
    if (m.hits.empty()) return false;
    if (hit) *hit = m.hits.front();
    return true;
}

// Same contract as Raycast, with the nearest hit of a sphere swept along the direction.
bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, std::uint32_t mask, QueryTriggers triggers) {
    Impl& m = *impl_;
    m.Cast(origin, radius, direction, maxDistance, mask, m.HitTriggers(triggers), true);
    if (m.hits.empty()) return false;
    if (hit) *hit = m.hits.front();
    return true;
}

// Fills the caller's span and returns how many entries were written. As the hits are sorted, a
// span of 3 for 5 hits gets the 3 nearest; entries past the count keep their old values.
int PhysicsWorld::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                     std::span<RaycastHit> results, float maxDistance, std::uint32_t mask,
                                     QueryTriggers triggers) {
    Impl& m = *impl_;
    m.Cast(origin, radius, direction, maxDistance, mask, m.HitTriggers(triggers), false);
    const std::size_t count = std::min(results.size(), m.hits.size());
    std::copy_n(m.hits.begin(), count, results.begin());
    return static_cast<int>(count);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius,
                                                    const Vector3& direction, float maxDistance,
                                                    std::uint32_t mask, QueryTriggers triggers) {
    Impl& m = *impl_;
    m.Cast(origin, radius, direction, maxDistance, mask, m.HitTriggers(triggers), false);
    // Returns a copy, since the member list is cleared by the next cast.
    return m.hits;
}

// Returns plain pointers in registration order; they are no use once a collider is destroyed.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& position, float radius, std::uint32_t mask,
                                                   QueryTriggers triggers) {
    Impl& m = *impl_;
    m.Overlap(position, radius, mask, m.HitTriggers(triggers));
    std::vector<Collider*> out;
    out.reserve(m.overlaps.size());
    for (const ColliderSlot* slot : m.overlaps) out.push_back(slot->collider);
    return out;
}

// If the span is too small, the colliders registered first are kept, not the nearest ones.
int PhysicsWorld::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                        std::uint32_t mask, QueryTriggers triggers) {
    Impl& m = *impl_;
    m.Overlap(position, radius, mask, m.HitTriggers(triggers));
    const std::size_t count = std::min(results.size(), m.overlaps.size());
    for (std::size_t i = 0; i < count; ++i) results[i] = m.overlaps[i]->collider;
    return static_cast<int>(count);
}

}  // namespace engine
