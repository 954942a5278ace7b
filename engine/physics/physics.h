#pragma once
// `Physics`: the static calls that game code makes on the current world's physics (see
// physics_world.h for what they do). Without a current world they find nothing.
//
//     engine::RaycastHit hit;
//     if (engine::Physics::SphereCast(origin, 1.0f, forward, hit, 1000.0f, mask)) target =
//     hit.GetTransform();

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Collider;
class PhysicsWorld;

class Physics {
  public:
    Physics() = delete;

    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kInfiniteDistance, std::uint32_t mask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::UseSetting);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfiniteDistance, std::uint32_t mask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::UseSetting);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfiniteDistance,
                        std::uint32_t mask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::UseSetting);

    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfiniteDistance, std::uint32_t mask = kDefaultRaycastLayers,
                           QueryTriggers triggers = QueryTriggers::UseSetting);
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = kInfiniteDistance,
                                  std::uint32_t mask = kDefaultRaycastLayers,
                                  QueryTriggers triggers = QueryTriggers::UseSetting);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius,
                                                 const Vector3& direction,
                                                 float maxDistance = kInfiniteDistance,
                                                 std::uint32_t mask = kDefaultRaycastLayers,
                                                 QueryTriggers triggers = QueryTriggers::UseSetting);

    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius,
                                                std::uint32_t mask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::UseSetting);
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     std::uint32_t mask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::UseSetting);

    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void SetLayersCollide(int a, int b, bool collide);
    static bool LayersCollide(int a, int b);
    static void SyncTransforms();

  private:
    static PhysicsWorld* Current();
};

// Layer names and masks from the project settings of the current world's content.
class Layers {
  public:
    Layers() = delete;

    // The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer ("" when unnamed or out of range).
    static std::string NameOf(int layer);
    // The mask of the named layers; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static std::uint32_t GetMask(std::span<const std::string> names);
};

}  // namespace engine
