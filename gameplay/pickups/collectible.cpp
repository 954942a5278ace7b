/*
 * Runs a pickup from spawn to collection and lets a tracker pull in all stored ones together.
 * Collect() gives a collectible its target and switches its homing on; the first contact ends it
 * and sends it back to the pool. RegisterWithCollectibleTracker keeps the tracker's table in step
 * with spawning and despawning, CollectAll() starts and counts the flights, and
 * ALL_COLLECTIBLES_RETRIEVED goes out once none are left. CollectAfterSeconds starts the same
 * flight on a timer, outside that count.
 */
#include "gameplay/pickups/collectible.h"

#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/pool/object_pool.h"
#include "engine/scene/world.h"

namespace Zorbel::Pickups {

using Events::GameEvents;

// ---- Collectible ------------------------------------------------------------------------------

void Collectible::Awake() {
    m_homing.Reset(GetComponent<Gameplay::Homing>());
    m_rigidbody.Reset(GetComponent<engine::Rigidbody>());
}

// There is no separate flag for flight: the homing component being enabled is the state itself.
bool Collectible::IsFlying() const {
    Gameplay::Homing* homing = m_homing.Get();
    return homing && homing->Enabled();
}

void Collectible::SetLayerByName(const char* name) {
    const int layer = engine::Layers::NameToLayer(name);
    // A negative index means the name is unknown; the object then keeps the layer it had.
    if (layer < 0) {
        engine::LogWarning("Collectible '{}': the project has no layer named '{}'", GetSceneObject().Name(),
                           name);
        return;
    }
    GetSceneObject().SetLayer(layer);
}

// A pooled object comes back with the state of its last use, so homing, the collected flag, both
// velocities and the layer are all put back here.
void Collectible::OnSpawned() {
    if (Gameplay::Homing* homing = m_homing.Get()) homing->SetEnabled(false);
    m_isCollected = false;
    if (engine::Rigidbody* body = m_rigidbody.Get()) {
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetAngularVelocity(engine::Vector3(0.0f));
    }
    SetLayerByName(INACTIVE_COLLECTIBLES);
}

// Returns true only when this call started the flight. CollectAll() relies on that to leave out
// pickups already under way.
bool Collectible::Collect(engine::Transform* target) {
    Gameplay::Homing* homing = m_homing.Get();
    if (!homing || homing->Enabled()) return false;
    // The target is set before homing is enabled, so homing does not start with the target of an
    // earlier use.
    homing->SetTarget(target);
    homing->SetEnabled(true);
    SetLayerByName(ACTIVE_COLLECTIBLES);
    m_onCollectionStart.Invoke(this);
    return true;
}

void Collectible::OnCollisionEnter(const engine::Collision&) {
    OnContact();
}

void Collectible::OnTriggerEnter(engine::Collider&) {
    OnContact();
}

void Collectible::OnContact() {
    // Collisions and triggers both end up here and several can arrive for one pickup; the flag
    // lets only the first count.
    if (m_isCollected) return;
    m_isCollected = true;
    // Raised before the despawn and after the flag is set, so the OnDisable() that follows does
    // not report the same pickup as lost.
    m_onCollectionEnd.Invoke(this);
    // A listener of the event above may already have deactivated the object.
    if (GetSceneObject().ActiveInHierarchy()) engine::ObjectPool::Get(GetWorld()).Despawn(GetSceneObject());
}

void Collectible::OnDisable() {
    // Reports a flight cut short without contact, so a tracker waiting for it can still finish its
    // count.
    if (!m_isCollected && IsFlying()) m_onLeftPlayInFlight.Invoke(this);
}

// ---- CollectibleTracker -------------------------------------------------------------------------

void CollectibleTracker::Add(Collectible* collectible) {
    if (!collectible) return;
    // emplace keeps an existing entry, so adding the same object twice leaves one.
    m_instanceIdToCollectible.emplace(collectible->GetSceneObject().GetInstanceID(),
                                      engine::Ref<Collectible>(collectible));
}

void CollectibleTracker::Remove(Collectible* collectible) {
    if (!collectible) return;
    m_instanceIdToCollectible.erase(collectible->GetSceneObject().GetInstanceID());
}

bool CollectibleTracker::Contains(const Collectible& collectible) const {
    return m_instanceIdToCollectible.count(collectible.GetSceneObject().GetInstanceID()) != 0;
}

void CollectibleTracker::OnEnable() {
    m_numCollectibles = 0;
    Globals::EventDispatcher().AddListener(GameEvents::GAME_RESET, this, &CollectibleTracker::OnGameReset);
    m_listening = true;
}

void CollectibleTracker::OnDisable() {
    if (!m_listening) return;
    Globals::EventDispatcher().RemoveListener(GameEvents::GAME_RESET, this, &CollectibleTracker::OnGameReset);
    m_listening = false;
}

void CollectibleTracker::OnGameReset(Events::Message) {
    m_numCollectibles = 0;
}

// With three stored pickups of which one is already flying, two flights start and the count rises
// by 2. The event then goes out when the second of them lands or leaves play.
void CollectibleTracker::CollectAll() {
    if (engine::SceneObject* player = GetWorld().FindWithTag(PLAYER_TAG)) {
        // Collect raises OnCollectionStart, whose listeners may change the table: walk a copy.
        const auto stored = m_instanceIdToCollectible;
        for (const auto& [id, handle] : stored) {
            Collectible* collectible = handle.Get();
            if (!collectible || !collectible->Collect(&player->GetTransform())) continue;
            ++m_numCollectibles;
            // A flight ends either by contact or by leaving play, so both events are needed to
            // count it off.
            collectible->OnCollectionEnd().AddListener(this, &CollectibleTracker::OnCollectionEnd);
            collectible->OnLeftPlayInFlight().AddListener(this, &CollectibleTracker::CountOff);
        }
    }
    // Emptied even when there is no player to fly to.
    m_instanceIdToCollectible.clear();
    // With no flight to wait for, CountOff() would not be called, so the event is sent from here.
    if (m_numCollectibles <= 0)
        Globals::EventDispatcher().DispatchEvent(Events::Message(GameEvents::ALL_COLLECTIBLES_RETRIEVED));
}

void CollectibleTracker::OnCollectionEnd(Collectible* collectible) {
    CountOff(collectible);
}

void CollectibleTracker::CountOff(Collectible* collectible) {
    // Both listeners go, whichever event fired: the object is pooled, and a leftover one would
    // count its next use a second time.
    collectible->OnCollectionEnd().RemoveListener(this, &CollectibleTracker::OnCollectionEnd);
    collectible->OnLeftPlayInFlight().RemoveListener(this, &CollectibleTracker::CountOff);
    --m_numCollectibles;
    if (m_numCollectibles <= 0)
        Globals::EventDispatcher().DispatchEvent(Events::Message(GameEvents::ALL_COLLECTIBLES_RETRIEVED));
}

// ---- RegisterWithCollectibleTracker ------------------------------------------------------------

CollectibleTracker* RegisterWithCollectibleTracker::FindTracker() const {
    engine::SceneObject* object = GetWorld().FindWithTag(COLLECTIBLE_TRACKER_TAG);
    return object ? object->GetComponent<CollectibleTracker>() : nullptr;
}

void RegisterWithCollectibleTracker::OnSpawned() {
    if (CollectibleTracker* tracker = FindTracker()) tracker->Add(GetComponent<Collectible>());
}

// Takes the entry out on despawn, so CollectAll() does not start a pickup that is back in the
// pool.
void RegisterWithCollectibleTracker::OnDespawned() {
    if (CollectibleTracker* tracker = FindTracker()) tracker->Remove(GetComponent<Collectible>());
}

// ---- CollectAfterSeconds ----------------------------------------------------------------------

void CollectAfterSeconds::Awake() {
    m_collectible.Reset(GetComponent<Collectible>());
}

void CollectAfterSeconds::OnSpawned() {
    // Update() switches the component off after its one attempt, so each spawn has to switch it on
    // again.
    SetEnabled(true);
    m_elapsedTime = 0.0f;
}

void CollectAfterSeconds::Update() {
    // Tested before this frame's time is added: with a limit of 2 and frames of 0.5 seconds, four
    // updates bring the sum to 2.0 and the fifth collects.
    if (m_timeBeforeAutoCollect <= m_elapsedTime) {
        engine::SceneObject* player = GetWorld().FindWithTag(PLAYER_TAG);
        if (player)
            if (Collectible* collectible = m_collectible.Get()) collectible->Collect(&player->GetTransform());
        // Reached with or without a player, so there is one attempt per spawn and no retry.
        SetEnabled(false);
    }
    m_elapsedTime += engine::Time::deltaTime();
}

}  // namespace Zorbel::Pickups
