/*
 * Forwards static physics calls to the physics of whichever world is current, looked up anew on
 * each call, and turns layer names into numbers and bit masks. Without a current world, queries
 * report nothing found, the gravity and trigger getters give default settings, and setters do
 * nothing. Layer names take a separate path, through the current world's content to its project
 * settings.
 */
#include "engine/physics/physics.h"

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Logs an error on each call that finds no world, so callers only have to pick a fallback value. A
// null result means just that, since PhysicsWorld::Get yields a reference.
PhysicsWorld* Physics::Current() {
    World* world = World::Current();
    if (!world) {
        LogError("Physics: there is no current world");
        return nullptr;
    }
    return &PhysicsWorld::Get(*world);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t mask,
                      QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    // The null hit stands for a caller who wants only yes or no.
    return p && p->Raycast(origin, direction, nullptr, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t mask, QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p && p->Raycast(origin, direction, &hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t mask,
                      QueryTriggers triggers) {
    // Goes through the overload above, so the world is looked up, and its absence logged, just
    // once.
    return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t mask, QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p && p->SphereCast(origin, radius, direction, &hit, maxDistance, mask, triggers);
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, std::uint32_t mask,
                                QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    // Without a world the caller's span is left untouched, and the count of 0 says that none of
    // its entries may be read.
    return p ? p->SphereCastNonAlloc(origin, radius, direction, results, maxDistance, mask, triggers) : 0;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, std::uint32_t mask,
                                               QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p ? p->SphereCastAll(origin, radius, direction, maxDistance, mask, triggers)
             : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, std::uint32_t mask,
                                              QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p ? p->OverlapSphere(position, radius, mask, triggers) : std::vector<Collider*>{};
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   std::uint32_t mask, QueryTriggers triggers) {
    PhysicsWorld* p = Current();
    return p ? p->OverlapSphereNonAlloc(position, radius, results, mask, triggers) : 0;
}

Vector3 Physics::Gravity() {
    PhysicsWorld* p = Current();
    // The fallback comes from a freshly built settings object, so it shows the built-in default
    // and not a value set earlier on some world.
    return p ? p->Gravity() : PhysicsSettings{}.gravity;
}

void Physics::SetGravity(const Vector3& gravity) {
    // The value goes to the current world alone. Without one it is dropped, not kept for a world
    // made later, so set it once the world is current.
    if (PhysicsWorld* p = Current()) p->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* p = Current();
    return p ? p->QueriesHitTriggers() : PhysicsSettings{}.queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* p = Current()) p->SetQueriesHitTriggers(hit);
}

void Physics::SetLayersCollide(int a, int b, bool collide) {
    if (PhysicsWorld* p = Current()) p->SetLayersCollide(a, b, collide);
}

bool Physics::LayersCollide(int a, int b) {
    PhysicsWorld* p = Current();
    // False has two meanings here: the layers ignore each other, or there is no current world.
    return p && p->LayersCollide(a, b);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* p = Current()) p->SyncTransforms();
}

// ---- LayerMask ---------------------------------------------------------------------------------

namespace {

// Hands out a reference, so the fallback is static in order to outlive the call. It serves when
// there is no world or the world has no Content service; unlike Physics::Current, this logs
// nothing.
const ProjectSettings& CurrentSettings() {
    static const ProjectSettings defaults;
    World* world = World::Current();
    const Content* content = world ? world->GetService<Content>() : nullptr;
    return content ? content->Settings() : defaults;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    return CurrentSettings().NameToLayer(name);
}

std::string Layers::NameOf(int layer) {
    // Builds a string of its own, so the result stays valid whatever happens to the settings
    // afterwards.
    return std::string(CurrentSettings().LayerToName(layer));
}

// Each known name sets the bit of its layer: layers 3 and 5 give 8 | 32 = 40. The test for -1 must
// come before the shift, because shifting by a negative count is undefined. A repeated name sets
// the same bit again and changes nothing.
std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names)
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

// The same folding for names held as std::string. An empty span, or one with only unknown names,
// gives 0, a mask that selects no layer.
std::uint32_t Layers::GetMask(std::span<const std::string> names) {
    std::uint32_t mask = 0;
    for (const std::string& name : names)
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return mask;
}

}  // namespace engine
