#pragma once
// The reticle finders on the player object. Both sphere-cast from their object's position along
// its forward axis, up to kCastDistance, every frame (also while paused, against the transforms as
// they stand):
//
//   FindTargetInReticle   keeps the nearest object hit and raises OnTargetChanged(new, previous)
//                         only when that object changes;
//   FindObjectsInReticle  collects every hit into a buffer sized once, when it wakes.
//
// The object of a hit is the hit rigid body's object, or the collider's own object without one,
// so a hit on a child collider of an enemy reports the enemy.

#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Zorbel::Gameplay {

// Whether an object's layer is one of the mask's.
bool IsInLayerMask(const engine::SceneObject& object, std::uint32_t mask);

class FindTargetInReticle : public engine::Component {
  public:
    static constexpr float kCastDistance = 1000.0f;
    // (current target, previous target); either may be null.
    using TargetChangedEvent = engine::Event<engine::SceneObject*, engine::SceneObject*>;

    std::uint32_t m_mask = engine::kDefaultRaycastLayers;
    float m_reticleSize = 1.0f;

    TargetChangedEvent OnTargetChanged;

    engine::SceneObject* Target() const { return m_target.Get(); }
    // Stores the object; raises OnTargetChanged(new, previous) only when it differs.
    void SetTarget(engine::SceneObject* target);

    bool PerformSphereCast(engine::RaycastHit& hit) const;

    static void Reflect(engine::TypeBuilder<FindTargetInReticle>& t) {
        t.Field("m_mask", &FindTargetInReticle::m_mask)
            .Field("m_reticleSize", &FindTargetInReticle::m_reticleSize);
    }

  protected:
    void Update() override;

  private:
    engine::Ref<engine::SceneObject> m_target;
};

class FindObjectsInReticle : public engine::Component {
  public:
    std::uint32_t m_mask = engine::kDefaultRaycastLayers;
    float m_reticleSize = 1.0f;
    int m_maxNumberOfObjects = 0;

    // The number of hits of the last cast.
    int Length() const { return m_numHits; }
    // The object of hit i of the last cast; null outside [0, Length()) or when it is gone.
    engine::SceneObject* operator[](int i) const;

    static void Reflect(engine::TypeBuilder<FindObjectsInReticle>& t) {
        t.Field("m_mask", &FindObjectsInReticle::m_mask)
            .Field("m_reticleSize", &FindObjectsInReticle::m_reticleSize)
            .Field("m_maxNumberOfObjects", &FindObjectsInReticle::m_maxNumberOfObjects);
    }

  protected:
    void Awake() override;
    void Update() override;

  private:
    int m_numHits = 0;
    std::vector<engine::RaycastHit> m_results;
};

}  // namespace Zorbel::Gameplay
