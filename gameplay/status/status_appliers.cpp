/*
 * Decides when objects gain and lose status effects. A one-shot applier acts on contact, while
 * three continuous ones detect presence in their own way, by trigger, by cast or by target event,
 * and pass the result to the shared AddEffects and RemoveEffects. The active set says who is
 * affected now and guards against entering twice; the lifetime set remembers who has entered
 * before. Watchers placed on affected objects call back into the applier when their object is
 * disabled.
 */
#include "gameplay/status/status_appliers.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/world.h"
#include "gameplay/status/status_effects.h"

namespace Zorbel::Gameplay {
namespace {

// The object a collider stands for: its rigid body's object, or its own.
engine::SceneObject& ObjectOf(engine::Collider& collider) {
    // Colliders belonging to one body all map to that body's object, so the sets hold it once.
    engine::Rigidbody* body = collider.AttachedRigidbody();
    return body ? body->GetSceneObject() : collider.GetSceneObject();
}

}  // namespace

bool ObjectSet::Contains(const engine::SceneObject* object) const {
    // A handle whose object is gone also yields null, so without this check a null argument would
    // match a dead entry.
    if (!object) return false;
    return std::any_of(m_objects.begin(), m_objects.end(),
                       [&](const engine::Ref<engine::SceneObject>& r) { return r.Get() == object; });
}

void ObjectSet::Add(engine::SceneObject* object) {
    if (!object || Contains(object)) return;
    // Drop the handles of objects that are gone, so the set does not grow with dead entries.
    std::erase_if(m_objects, [](const engine::Ref<engine::SceneObject>& r) { return !r.Get(); });
    m_objects.emplace_back(object);
}

void ObjectSet::Remove(const engine::SceneObject* object) {
    std::erase_if(m_objects, [&](const engine::Ref<engine::SceneObject>& r) { return r.Get() == object; });
}

// Returns a separate list, so callers may change the set while they walk through the result.
std::vector<engine::SceneObject*> ObjectSet::Members() const {
    std::vector<engine::SceneObject*> out;
    for (const auto& r : m_objects)
        if (engine::SceneObject* o = r.Get()) out.push_back(o);
    return out;
}

// ---- contact applier ---------------------------------------------------------------------------

void ApplyStatusEffectOnCollision::OnCollisionEnter(const engine::Collision& collision) {
    Apply(collision.GetSceneObject());
}

void ApplyStatusEffectOnCollision::OnTriggerEnter(engine::Collider& other) {
    Apply(&other.GetSceneObject());
}

void ApplyStatusEffectOnCollision::Apply(engine::SceneObject* other) {
    if (!other) return;
    StatusEffects* effects = other->GetComponent<StatusEffects>();
    if (!effects) return;
    for (const auto& asset : m_effectsToApply) effects->AddEffect(asset.Get());
}

// ---- shared rules ------------------------------------------------------------------------------

void ContinuousStatusApplier::AddEffects(engine::SceneObject& object) {
    if (StatusEffects* effects = object.GetComponent<StatusEffects>()) {
        // Has to be read before the object joins the lifetime set below. An effect without
        // IsAppliedOnReentry is added on the first visit and skipped on the second.
        const bool firstEntry = !m_lifetimeObjects.Contains(&object);
        for (const EffectStruct& e : m_effects)
            if (firstEntry || e.IsAppliedOnReentry) effects->AddEffect(e.Effect.Get());
    }
    EnsureWatcher(object);
    m_activeObjects.Add(&object);
    m_lifetimeObjects.Add(&object);
}

void ContinuousStatusApplier::RemoveEffects(engine::SceneObject& object) {
    if (StatusEffects* effects = object.GetComponent<StatusEffects>()) {
        for (const EffectStruct& e : m_effects)
            if (e.IsRemovedOnExit) effects->RemoveEffect(e.Effect.Get());
    }
    m_activeObjects.Remove(&object);
}

void ContinuousStatusApplier::RemoveFromAllActive() {
    // RemoveEffects erases from the active set, so the loop runs over the copy from Members().
    // Clear() then drops the dead handles that Members() left out.
    for (engine::SceneObject* o : m_activeObjects.Members()) RemoveEffects(*o);
    m_activeObjects.Clear();
}

void ContinuousStatusApplier::OnWatchedObjectDisabled(engine::SceneObject& object) {
    // The watcher can outlast the object's stay, so an object that has already left must not go
    // through removal again.
    if (!m_activeObjects.Contains(&object)) return;
    RemoveEffects(object);
}

template <class Watcher, class Owner>
static void EnsureWatcherOf(Owner& owner, engine::SceneObject& object) {
    // An object may carry watchers of several appliers of the same type, so the owner is compared.
    // A finished watcher does not count, as it is about to be destroyed.
    for (Watcher* w : object.GetComponents<Watcher>())
        if (w->m_owner.Get() == &owner && !w->IsDone()) return;
    object.AddComponent<Watcher>().m_owner.Reset(&owner);
}

template <class Owner>
void StatusEffectWatcher<Owner>::OnDisable() {
    if (m_done) return;
    if (Owner* owner = m_owner.Get()) owner->OnWatchedObjectDisabled(GetSceneObject());
    if constexpr (Owner::RemoveStatusEffects::kDestroysItself) {
        // Set before Destroy so that a further OnDisable does nothing and EnsureWatcherOf adds a
        // fresh watcher if the object enters again.
        m_done = true;
        GetSceneObject().GetWorld().Destroy(this);
    }
}

// The OnDisable template is defined in this file, so it is instantiated here for each owner, for
// use by other files.
template class StatusEffectWatcher<StatusEffectArea>;
template class StatusEffectWatcher<ApplyStatusEffectsToObjects>;
template class StatusEffectWatcher<ApplyStatusEffectsToTarget>;

// ---- area --------------------------------------------------------------------------------------

void StatusEffectArea::OnTriggerStay(engine::Collider& other) {
    // Without this check, a stay message reaching a disabled area would refill the set that
    // OnDisable emptied.
    if (!IsActiveAndEnabled()) return;
    engine::SceneObject& object = ObjectOf(other);
    if (!m_activeObjects.Contains(&object)) AddEffects(object);
}

void StatusEffectArea::OnTriggerExit(engine::Collider& other) {
    engine::SceneObject& object = ObjectOf(other);
    if (m_activeObjects.Contains(&object)) RemoveEffects(object);
}

void StatusEffectArea::OnDisable() {
    RemoveFromAllActive();
    // Forgetting past visitors makes the next entry after re-enabling a first entry again. The
    // other two continuous appliers keep their lifetime set.
    m_lifetimeObjects.Clear();
}

void StatusEffectArea::EnsureWatcher(engine::SceneObject& object) {
    EnsureWatcherOf<RemoveStatusEffects>(*this, object);
}

// ---- beam --------------------------------------------------------------------------------------

void ApplyStatusEffectsToObjects::Update() {
    FindObjectsInReticle* finder = m_findObjectsInReticle.Get();
    m_candidatesForRemoval.clear();
    for (engine::SceneObject* o : m_activeObjects.Members()) m_candidatesForRemoval.emplace_back(o);
    if (finder) {
        for (int i = 0; i < finder->Length(); ++i) {
            engine::SceneObject* hit = (*finder)[i];
            if (!hit) continue;
            if (m_activeObjects.Contains(hit)) {
                std::erase_if(m_candidatesForRemoval,
                              [&](const engine::Ref<engine::SceneObject>& r) { return r.Get() == hit; });
            } else {
                AddEffects(*hit);
            }
        }
    }
    for (const auto& r : m_candidatesForRemoval)
        if (engine::SceneObject* o = r.Get(); o && m_activeObjects.Contains(o)) RemoveEffects(*o);
    m_candidatesForRemoval.clear();
}

void ApplyStatusEffectsToObjects::OnDisable() {
    RemoveFromAllActive();
}

void ApplyStatusEffectsToObjects::EnsureWatcher(engine::SceneObject& object) {
    EnsureWatcherOf<RemoveStatusEffects>(*this, object);
}

// ---- target ------------------------------------------------------------------------------------

void ApplyStatusEffectsToTarget::OnEnable() {
    FindTargetInReticle* finder = m_findTargetInReticle.Get();
    if (!finder) {
        engine::LogWarning(
            "ApplyStatusEffectsToTarget on '{}' has no FindTargetInReticle; it applies nothing",
            GetSceneObject().Name());
        return;
    }
    engine::SceneObject* current = finder->Target();
    // The event reports changes only, so the present target is entered by hand before subscribing.
    OnTargetChanged(current, current);
    finder->OnTargetChanged.AddListener(this, &ApplyStatusEffectsToTarget::OnTargetChanged);
    m_subscribedTo.Reset(finder);
}

void ApplyStatusEffectsToTarget::OnDisable() {
    // Unsubscribing comes before the removal, so that no target change can add effects once the
    // active set has been emptied.
    if (FindTargetInReticle* finder = m_subscribedTo.Get())
        finder->OnTargetChanged.RemoveListener(this, &ApplyStatusEffectsToTarget::OnTargetChanged);
    m_subscribedTo.Reset();
    RemoveFromAllActive();
}

void ApplyStatusEffectsToTarget::OnTargetChanged(engine::SceneObject* current,
                                                 engine::SceneObject* previous) {
    // The old target leaves before the new one enters; if both are the same active object, its
    // effects are removed and then applied as a re-entry.
    if (previous && m_activeObjects.Contains(previous)) RemoveEffects(*previous);
    if (current && !m_activeObjects.Contains(current)) AddEffects(*current);
}

void ApplyStatusEffectsToTarget::EnsureWatcher(engine::SceneObject& object) {
    EnsureWatcherOf<RemoveStatusEffects>(*this, object);
}

}  // namespace Zorbel::Gameplay
