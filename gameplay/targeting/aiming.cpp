/*
 * Works out where things aim or face and applies it to transforms and a line renderer.
 * DrawLineToTarget gets its target through the reticle finder's change event and redraws from it
 * each frame, while OrientToTarget reads its own target each frame and OrientToPlayer turns once
 * per spawn. Targets are held as scene object references and resolved at each use.
 */
#include "gameplay/targeting/aiming.h"

#include <span>

#include "engine/math/quaternion.h"
#include "engine/scene/world.h"

namespace Zorbel::Gameplay {

engine::Transform* ProjectileTarget::Target() const {
    engine::SceneObject* target = m_target.Get();
    return target ? &target->GetTransform() : nullptr;
}

engine::Transform& AimPointOf(engine::SceneObject& object) {
    // Falls back in two cases: the object has no ProjectileTarget, or it has one whose point is
    // unset or gone.
    if (const auto* aim = object.GetComponent<ProjectileTarget>())
        if (engine::Transform* point = aim->Target()) return *point;
    return object.GetTransform();
}

void DrawLineToTarget::Start() {
    FindTargetInReticle* finder = m_findTargetInReticle.Get();
    if (!finder) return;
    // The present target is copied first, since the listener hears only about later changes.
    m_target.Reset(finder->Target());
    finder->OnTargetChanged.AddListener(this, &DrawLineToTarget::OnTargetChanged);
    // Remembers the finder actually subscribed to, so OnDestroy unsubscribes from that one even if
    // the public m_findTargetInReticle was reassigned.
    m_subscribedTo.Reset(finder);
}

void DrawLineToTarget::OnDestroy() {
    if (FindTargetInReticle* finder = m_subscribedTo.Get())
        finder->OnTargetChanged.RemoveListener(this, &DrawLineToTarget::OnTargetChanged);
}

void DrawLineToTarget::OnTargetChanged(engine::SceneObject* current, engine::SceneObject*) {
    m_target.Reset(current);
}

void DrawLineToTarget::Update() {
    engine::SceneObject* start = m_startPoint.Get();
    m_linePositions[0] = (start ? start->GetTransform() : GetTransform()).Position();
    if (engine::SceneObject* target = m_target.Get())
        m_linePositions[1] = AimPointOf(*target).Position();
    else
        m_linePositions[1] = GetTransform().Forward() * kNoTargetDistance;
    if (engine::LineRenderer* line = m_lineRenderer.Get()) {
        line->SetPositionCount(2);
        line->SetPositions(std::span<const engine::Vector3>(m_linePositions));
    }
}

engine::Transform* OrientToTarget::Target() const {
    engine::SceneObject* target = m_target.Get();
    return target ? &target->GetTransform() : nullptr;
}

void OrientToTarget::SetTarget(engine::Transform* target) {
    m_target.Reset(target ? &target->GetSceneObject() : nullptr);
}

void OrientToTarget::Update() {
    if (engine::Transform* target = Target()) GetTransform().LookAt(*target);
}

void OrientToPlayer::OnSpawned() {
    engine::SceneObject* camera = GetWorld().FindWithTag("MainCamera");
    if (!camera) return;
    const engine::Quaternion look = engine::LookRotation(camera->GetTransform().Forward());
    // Keeps only the camera's yaw, so the object stays level: a camera pitched down 30 degrees and
    // heading 90 gives a rotation of (0, 90, 0).
    GetTransform().SetLocalRotation(engine::Euler(0.0f, engine::EulerAngles(look).y, 0.0f));
}

}  // namespace Zorbel::Gameplay
