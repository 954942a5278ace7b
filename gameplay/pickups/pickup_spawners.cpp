/*
 * Turns loot draws into pooled objects and reacts to the two ends of a collectible's flight. The
 * two droppers share SpawnPickup, which draws an entry, spawns the matching template and then
 * writes the amount into its payout component. The reaction components cache their collectible in
 * Awake, subscribe in Start and unsubscribe in OnDestroy, so their listeners outlast single
 * spawns. The reticle component works the other way round: it polls a target finder and starts the
 * flight itself.
 */
#include "gameplay/pickups/pickup_spawners.h"

#include "engine/content/template.h"
#include "engine/core/random.h"
#include "engine/pool/object_pool.h"
#include "engine/scene/world.h"
#include "gameplay/pickups/payouts.h"

namespace Zorbel::Pickups {

namespace {
// Templates arrive as a plain Object, so the casts choose the matching Spawn overload. A null
// template fails both casts and ends in the null return, as does an object of another type.
engine::SceneObject* SpawnThroughPool(engine::World& world, engine::Object* templ,
                                      const engine::Vector3& position, const engine::Quaternion& rotation) {
    auto& pool = engine::ObjectPool::Get(world);
    if (auto* asset = dynamic_cast<engine::Template*>(templ)) return pool.Spawn(*asset, position, rotation);
    if (auto* object = dynamic_cast<engine::SceneObject*>(templ))
        return pool.Spawn(*object, position, rotation);
    return nullptr;
}
}  // namespace

engine::SceneObject* SpawnPickup(engine::World& world, const LootTable* table, engine::Object* energyTemplate,
                                 engine::Object* tokenTemplate, const engine::Vector3& position) {
    if (!table) return nullptr;
    const Pickup pickup = table->SelectRandomPickup();
    switch (pickup.Type()) {
        case PickupType::PRISMEX_TOKENS: {
            engine::SceneObject* spawned =
                SpawnThroughPool(world, tokenTemplate, position, engine::Identity());
            // The amount is written after Spawn has returned, which is in time because payouts
            // happen only when the collectible ends. It also replaces whatever a reused instance
            // carried from its last drop. A template without the payout component is still spawned
            // and returned, just with no amount set.
            if (auto* tokens = spawned ? spawned->GetComponent<PrismexTokens>() : nullptr)
                tokens->SetValue(pickup.NumPrismexTokens());
            return spawned;
        }
        case PickupType::PRISMEX_ENERGY: {
            engine::SceneObject* spawned =
                SpawnThroughPool(world, energyTemplate, position, engine::Identity());
            if (auto* energy = spawned ? spawned->GetComponent<PrismexEnergy>() : nullptr)
                energy->SetValue(pickup.PrismexCharge());
            return spawned;
        }
        // Reached by the NONE record of a draw that went past the last entry, and by types that
        // have no template here.
        default:
            return nullptr;
    }
}

void SpawnPickupOnDespawned::OnDespawned() {
    SpawnPickup(GetWorld(), m_table.Get(), m_prismexEnergyTemplate.Get(), m_prismexTokenTemplate.Get(),
                GetTransform().Position());
}

void SpawnPickupOnDestroy::OnDestroy() {
    // Only a defeat in play drops: a scene unload or the quit would drop into whatever comes next.
    if (m_isApplicationQuitting || GetDestroyReason() != engine::DestroyReason::Destroy) return;
    SpawnPickup(GetWorld(), m_table.Get(), m_prismexEnergyTemplate.Get(), m_prismexTokenTemplate.Get(),
                GetTransform().Position());
}

void SpawnTemplateOnCollected::Awake() {
    m_collectible.Reset(GetComponent<Collectible>());
}

// Subscribed once for the object's life, unlike the payouts, which subscribe again at each spawn.
void SpawnTemplateOnCollected::Start() {
    if (Collectible* collectible = m_collectible.Get())
        collectible->OnCollectionEnd().AddListener(this, &SpawnTemplateOnCollected::OnCollectionEnd);
}

void SpawnTemplateOnCollected::OnDestroy() {
    if (Collectible* collectible = m_collectible.Get())
        collectible->OnCollectionEnd().RemoveListener(this, &SpawnTemplateOnCollected::OnCollectionEnd);
}

void SpawnTemplateOnCollected::OnCollectionEnd(Collectible*) {
    // Without a spawn point the template appears where the collectible itself is at contact.
    const engine::Vector3 at = m_spawnPoint ? m_spawnPoint->Position() : GetTransform().Position();
    engine::SceneObject* spawned =
        SpawnThroughPool(GetWorld(), m_template.Get(), at, engine::LookRotation(GetTransform().Forward()));
    // Parenting comes after the spawn, which works with a position and rotation in world space.
    if (spawned && m_parentToObject) spawned->GetTransform().SetParent(&GetTransform(), true);
}

void PlayRandomClipOnCollected::Awake() {
    m_audioSource.Reset(GetComponent<engine::AudioSource>());
    m_collectible.Reset(GetComponent<Collectible>());
}

void PlayRandomClipOnCollected::Start() {
    if (Collectible* collectible = m_collectible.Get())
        collectible->OnCollectionStart().AddListener(this, &PlayRandomClipOnCollected::OnCollectionStart);
}

void PlayRandomClipOnCollected::OnDestroy() {
    if (Collectible* collectible = m_collectible.Get())
        collectible->OnCollectionStart().RemoveListener(this, &PlayRandomClipOnCollected::OnCollectionStart);
}

void PlayRandomClipOnCollected::OnCollectionStart(Collectible*) {
    engine::AudioSource* source = m_audioSource.Get();
    // Leaving on an empty list also keeps the random index below from being taken over no clips.
    if (m_clipsToPlay.empty() || !source) return;
    // The index is used unchecked, so the upper bound must be exclusive: three clips give 0, 1 or
    // 2.
    const int index = engine::Random::Range(0, static_cast<int>(m_clipsToPlay.size()));
    source->clip = m_clipsToPlay[static_cast<std::size_t>(index)];
    source->Play();
}

void GetCollectibleInReticle::Awake() {
    m_findEnemy.Reset(GetComponent<Gameplay::FindTargetInReticle>());
}

void GetCollectibleInReticle::Update() {
    Gameplay::FindTargetInReticle* finder = m_findEnemy.Get();
    engine::SceneObject* target = finder ? finder->Target() : nullptr;
    if (!target) return;
    // Runs in each frame the reticle stays on the target; Collect turns down a collectible that is
    // already flying, so repeated calls do not restart the flight.
    if (auto* collectible = target->GetComponent<Collectible>()) collectible->Collect(m_target.Get());
}

}  // namespace Zorbel::Pickups
