/*
 * Sphere-casts along the object's forward axis each frame and publishes what was hit. The
 * single-target finder passes its hit, or null, through SetTarget, which filters out repeats
 * before raising the event. The multi-target finder overwrites one fixed buffer and a hit count,
 * and its index operator reads through that count.
 */
#include "gameplay/targeting/find_target_in_reticle.h"

#include <span>

#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace Zorbel::Gameplay {

bool IsInLayerMask(const engine::SceneObject& object, std::uint32_t mask) {
    const int layer = object.Layer();
    // The range test must come first, because shifting by a negative amount or by 32 and more is
    // undefined.
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

void FindTargetInReticle::SetTarget(engine::SceneObject* target) {
    engine::SceneObject* previous = m_target.Get();
    if (previous == target) return;
    // Stored before the event is raised, so a listener calling Target() already gets the new
    // object.
    m_target.Reset(target);
    OnTargetChanged.Invoke(target, previous);
}

bool FindTargetInReticle::PerformSphereCast(engine::RaycastHit& hit) const {
    const engine::Transform& transform = GetTransform();
    return engine::Physics::SphereCast(transform.Position(), m_reticleSize, transform.Forward(), hit,
                                       kCastDistance, m_mask);
}

void FindTargetInReticle::Update() {
    engine::RaycastHit hit;
    SetTarget(PerformSphereCast(hit) ? hit.GetSceneObject() : nullptr);
}

void FindObjectsInReticle::Awake() {
    if (m_maxNumberOfObjects < 0) {
        engine::LogError("FindObjectsInReticle on {}: buffer size {} is negative; no objects are collected",
                         GetSceneObject().Name(), m_maxNumberOfObjects);
        // A negative count cast to size_t would ask resize for an enormous buffer.
        m_maxNumberOfObjects = 0;
    }
    m_results.resize(static_cast<std::size_t>(m_maxNumberOfObjects));
}

void FindObjectsInReticle::Update() {
    const engine::Transform& transform = GetTransform();
    m_numHits = engine::Physics::SphereCastNonAlloc(transform.Position(), m_reticleSize, transform.Forward(),
                                                    std::span<engine::RaycastHit>(m_results),
                                                    FindTargetInReticle::kCastDistance, m_mask);
}

engine::SceneObject* FindObjectsInReticle::operator[](int i) const {
    // Slots from m_numHits up can still hold hits of an earlier cast, so the count is the limit,
    // not the buffer size.
    if (i < 0 || i >= m_numHits) return nullptr;
    return m_results[static_cast<std::size_t>(i)].GetSceneObject();
}

}  // namespace Zorbel::Gameplay
