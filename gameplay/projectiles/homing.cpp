/*
 * Steers rigidbodies towards a target and decides which target and which steering to use. Homing
 * turns the offset to its target into a wanted velocity and pushes the body towards it in each
 * physics step. FindHomingTarget feeds a Homing by searching a sphere around itself whenever that
 * Homing has no active target. ReekwingMissile holds two Homing components and chooses between
 * them by distance.
 */
#include "gameplay/projectiles/homing.h"

#include <limits>
#include <span>

#include "core/utils/wait_for_frames.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "gameplay/targeting/aiming.h"

namespace Zorbel::Gameplay {

engine::Transform* Homing::Target() const {
    engine::SceneObject* target = m_target.Get();
    return target ? &target->GetTransform() : nullptr;
}

void Homing::SetTarget(engine::Transform* target) {
    m_target.Reset(target ? &target->GetSceneObject() : nullptr);
}

void Homing::Awake() {
    m_rigidBody.Reset(GetComponent<engine::Rigidbody>());
}

engine::Vector3 Homing::DesiredVelocity(const engine::Vector3& to) const {
    const float distance = engine::Magnitude(to);
    engine::Vector3 desired = engine::Normalized(to) * m_maxSpeed;
    // Slows the approach in proportion inside the radius: with top speed 10 and radius 4, a
    // distance of 1 gives 2.5. The test for a positive radius prevents a division by zero.
    if (distance <= m_targetRadius && m_targetRadius > 0.0f) desired = desired * (distance / m_targetRadius);
    return desired;
}

void Homing::FixedUpdate() {
    engine::Transform* target = Target();
    engine::Rigidbody* body = m_rigidBody.Get();
    if (!target || !body) return;
    const engine::Vector3 to = target->Position() - GetTransform().Position();
    // The force follows the velocity error, so it cancels sideways drift, brakes a body that is
    // too fast and fades to zero once the wanted velocity is reached.
    body->AddForce(DesiredVelocity(to) - body->Velocity(), m_forceMode);
}

void FindHomingTarget::Awake() {
    if (m_bufferSize < 0) {
        engine::LogError("FindHomingTarget on {}: buffer size {} is negative; it finds nothing",
                         GetSceneObject().Name(), m_bufferSize);
        // A negative count cast to size_t would become a huge allocation, so it is set to zero
        // first.
        m_bufferSize = 0;
    }
    m_results.assign(static_cast<std::size_t>(m_bufferSize), nullptr);
}

void FindHomingTarget::Update() {
    // Set before the routine starts and cleared at its end, so only one search is pending at a
    // time.
    if (m_searching) return;
    m_searching = true;
    m_searchRoutine = StartRoutine(Search());
}

engine::SceneObject* FindHomingTarget::Nearest(const engine::Vector3& position,
                                               const std::vector<engine::Collider*>& hits, int count) {
    engine::SceneObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count && i < static_cast<int>(hits.size()); ++i) {
        engine::Collider* collider = hits[static_cast<std::size_t>(i)];
        if (!collider) continue;
        engine::SceneObject& object = collider->GetSceneObject();
        // Squared distances sort in the same order as real ones and need no square root. On a tie
        // the earlier hit stays, since the test below is strict.
        const float distance = engine::SqrMagnitude(object.GetTransform().Position() - position);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &object;
        }
    }
    return nearest;
}

engine::Routine FindHomingTarget::Search() {
    Utils::WaitForFrames wait(m_updateRate);
    co_await wait;
    Homing* homing = m_homing.Get();
    engine::Transform* current = homing ? homing->Target() : nullptr;
    // An active target is kept even when another object has come nearer.
    if (homing && (!current || !current->GetSceneObject().ActiveInHierarchy())) {
        const engine::Vector3 position = GetTransform().Position();
        const int count = engine::Physics::OverlapSphereNonAlloc(
            position, m_radius, std::span<engine::Collider*>(m_results), m_mask);
        // With no hit the old target stays in place, and a later search tries again.
        if (engine::SceneObject* nearest = Nearest(position, m_results, count))
            homing->SetTarget(&AimPointOf(*nearest));
    }
    m_searching = false;
}

void ReekwingMissile::OnSpawned() {
    // Both start disabled, even on a reused missile; Update enables one once the far-range Homing
    // has a target.
    if (Homing* far = m_farRange.Get()) far->SetEnabled(false);
    if (Homing* close = m_closeRange.Get()) close->SetEnabled(false);
    m_current = m_farRange;
}

void ReekwingMissile::Update() {
    Homing* current = m_current.Get();
    engine::Transform* target = current ? current->Target() : nullptr;
    if (!target) return;
    const float distance = engine::Magnitude(target->Position() - GetTransform().Position());
    // A distance equal to the radius already counts as close range.
    m_current = distance <= m_targetRadius ? m_closeRange : m_farRange;
    if (Homing* next = m_current.Get()) next->SetEnabled(true);
}

}  // namespace Zorbel::Gameplay
