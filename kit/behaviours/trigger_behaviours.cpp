/*
 * Turns trigger contacts and pointer events into reactions: a designer event, a door animation, a
 * pickup with an effect, or an event passed to another object. The contact behaviours act directly
 * inside the engine's callback, and two of them filter by the other collider's tag.
 * `EventForwarding` also keeps state between callbacks: its handlers share `Forward`, which sets
 * flags that `Update` later clears.
 */
#include "kit/behaviours/trigger_behaviours.h"

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"

void TriggerEnteredAction::OnTriggerEnter(engine::Collider&) {
    onTriggerEntered.Invoke();
}

// Replaces any `_anim` set in the scene with the one found by this search.
void DoorTriggerBehavior::Start() {
    _anim = GetComponentInChildren<engine::Animator>();
}

void DoorTriggerBehavior::OnTriggerEnter(engine::Collider& other) {
    Toggle(other);
}

void DoorTriggerBehavior::OnTriggerExit(engine::Collider& other) {
    Toggle(other);
}

void DoorTriggerBehavior::Toggle(const engine::Collider& other) {
    if (!other.CompareTag("Player") && !other.CompareTag("Enemy") && !other.CompareTag("NPC")) return;
    if (!_anim) {
        // Characters may cross many times, so the missing animator is logged only at the first
        // crossing.
        if (!reported_) {
            engine::LogError("DoorTriggerBehavior on '{}': no animator on the door or below it",
                             GetSceneObject().Name());
        }
        reported_ = true;
        return;
    }
    // A crossing that comes while "Activate" is still pending is absorbed: two characters entering
    // before the animator consumes it cause one toggle, not two.
    if (!_anim->GetBool("Activate")) _anim->SetTrigger("Activate");
}

void CollectableObjectBehavior::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Destruction is deferred to the end of the frame, which is why the transform and name can
    // still be read below. Without a template the object just disappears.
    engine::Destroy(GetSceneObjectPtr());
    if (!_EffectTemplate) return;
    const engine::Transform& own = GetTransform();
    // The offset is added along world y, whatever the object's rotation: from (2, 1, 5) with 0.5
    // the effect appears at (2, 1.5, 5).
    const engine::Vector3 at = own.Position() + engine::Vector3(0.0f, _EffectHeightOffset, 0.0f);
    engine::SceneObject* effect = engine::Instantiate(_EffectTemplate, at, own.Rotation());
    if (!effect) return;
    auto* particles = effect->GetComponent<engine::ParticleSystem>();
    if (!particles) {
        engine::LogError("CollectableObjectBehavior on '{}': the effect '{}' has no particle system",
                         GetSceneObject().Name(), effect->Name());
        return;
    }
    particles->startColor = _EffectColorModifier;
}

// `guard` refers to the caller's flag for this kind of event, so kinds block only themselves.
void EventForwarding::Forward(bool& guard, engine::PointerEventKind kind, engine::PointerEventData& data) {
    if (guard) return;
    // Must be set before the event is sent, because the target may forward it straight back here
    // during the call. With A and B pointing at each other, A calls B, B calls A, and A returns at
    // the guard; set afterwards, the calls would recurse without end.
    guard = true;
    if (target) engine::ExecutePointerEvent(*target, kind, data);
    if (kind != engine::PointerEventKind::Exit) triggered = true;
}

void EventForwarding::OnPointerEnter(engine::PointerEventData& data) {
    Forward(triggeredEnter, engine::PointerEventKind::Enter, data);
}
void EventForwarding::OnPointerExit(engine::PointerEventData& data) {
    Forward(triggeredExit, engine::PointerEventKind::Exit, data);
}
void EventForwarding::OnPointerDown(engine::PointerEventData& data) {
    Forward(triggeredDown, engine::PointerEventKind::Down, data);
}
void EventForwarding::OnPointerUp(engine::PointerEventData& data) {
    Forward(triggeredUp, engine::PointerEventKind::Up, data);
}
void EventForwarding::OnPointerClick(engine::PointerEventData& data) {
    Forward(triggeredClick, engine::PointerEventKind::Click, data);
}

void EventForwarding::Update() {
    if (!triggered) return;
    triggered = triggeredEnter = triggeredExit = triggeredDown = triggeredUp = triggeredClick = false;
}
