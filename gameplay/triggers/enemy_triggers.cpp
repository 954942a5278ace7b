/*
 * Connects the enemy conditions to the trackers on the wave manager. `OnAdded` finds the tracker
 * and subscribes; each reported enemy then goes through the virtual `OnEnemyDefeated`, where a
 * subclass may filter it, and on to `CountDefeat`, which raises the progress event. The wave
 * condition has a subscription of its own and only sets a flag.
 */
#include "gameplay/triggers/enemy_triggers.h"

#include "engine/scene/world.h"
#include "gameplay/device/prismex.h"
#include "gameplay/enemies/enemy_identity.h"
#include "gameplay/enemies/enemy_trackers.h"
#include "gameplay/triggers/trigger_assets.h"

namespace Zorbel::Triggers {

namespace {

// Gives null when the world, the tagged object or the component is missing; the callers then stay
// unsubscribed until they are added again.
template <class Tracker>
Tracker* FindOnWaveManager() {
    engine::World* world = engine::World::Current();
    engine::SceneObject* manager = world ? world->FindWithTag(Waves::WAVE_MANAGER_TAG) : nullptr;
    return manager ? manager->GetComponent<Tracker>() : nullptr;
}

}  // namespace

EnemiesDefeatedTrigger::EnemiesDefeatedTrigger(const EnemiesDefeatedAsset& asset)
    : m_numEnemiesToDefeat(asset.NumEnemiesToDefeat()) {}

// The tracker's listener refers to this object, so it has to go before the object does.
EnemiesDefeatedTrigger::~EnemiesDefeatedTrigger() {
    Unbind();
}

void EnemiesDefeatedTrigger::OnAdded() {
    Unbind();
    Waves::EnemyTracker* tracker = FindOnWaveManager<Waves::EnemyTracker>();
    if (!tracker) return;
    // The member pointer names a virtual method, so the call reaches a subclass's override;
    // subclasses need no subscription of their own.
    tracker->OnEnemyRemoved().AddListener(this, &EnemiesDefeatedTrigger::OnEnemyDefeated);
    m_tracker.Reset(tracker);
}

void EnemiesDefeatedTrigger::Unbind() {
    // The listener is removed from the tracker that was remembered when subscribing, without a new
    // lookup, and nothing is done when none is held.
    if (Waves::EnemyTracker* tracker = m_tracker.Get())
        tracker->OnEnemyRemoved().RemoveListener(this, &EnemiesDefeatedTrigger::OnEnemyDefeated);
    m_tracker.Reset();
}

void EnemiesDefeatedTrigger::OnEnemyDefeated(engine::SceneObject*) {
    CountDefeat();
}

void EnemiesDefeatedTrigger::CountDefeat() {
    // The count rises before the event, so a handler that runs synchronously reads the new value.
    ++m_numEnemiesDefeated;
    RaiseGoalProgress();
}

SpecificEnemiesDefeatedTrigger::SpecificEnemiesDefeatedTrigger(const SpecificEnemiesDefeatedAsset& asset)
    : EnemiesDefeatedTrigger(asset.NumEnemiesToDefeat()), m_enemyTypes(asset.EnemyTypes()) {}

void SpecificEnemiesDefeatedTrigger::OnEnemyDefeated(engine::SceneObject* enemy) {
    const auto* info = enemy ? enemy->GetComponent<Gameplay::EntityInfo>() : nullptr;
    if (!info) return;
    // One shared bit is enough: a mask of 6 (binary 110) accepts kind 4 (100) but not kind 1
    // (001). A mask of 0 counts nothing.
    if ((static_cast<unsigned>(m_enemyTypes) & static_cast<unsigned>(info->Type())) != 0) CountDefeat();
}

EnemiesDefeatedAsAlienTrigger::EnemiesDefeatedAsAlienTrigger(const EnemiesDefeatedAsAlienAsset& asset)
    : EnemiesDefeatedTrigger(asset.NumEnemiesToDefeat()), m_alien(asset.Alien()) {}

void EnemiesDefeatedAsAlienTrigger::OnAdded() {
    EnemiesDefeatedTrigger::OnAdded();
    engine::World* world = engine::World::Current();
    engine::SceneObject* player = world ? world->FindWithTag("MainCamera") : nullptr;
    m_prismex.Reset(player ? player->GetComponent<Gameplay::Prismex>() : nullptr);
}

// The form is compared when the removal is reported, so a change of form between two defeats
// affects only the later one. Without a device nothing counts.
void EnemiesDefeatedAsAlienTrigger::OnEnemyDefeated(engine::SceneObject*) {
    const Gameplay::Prismex* prismex = m_prismex.Get();
    if (prismex && prismex->CurrentAlienType() == m_alien) CountDefeat();
}

DefeatEnemiesInWaveTrigger::~DefeatEnemiesInWaveTrigger() {
    Unbind();
}

void DefeatEnemiesInWaveTrigger::OnAdded() {
    Unbind();
    Waves::EnemiesInWaveTracker* tracker = FindOnWaveManager<Waves::EnemiesInWaveTracker>();
    if (!tracker) return;
    tracker->OnWaveDefeated().AddListener(this, &DefeatEnemiesInWaveTrigger::OnWaveDefeated);
    m_tracker.Reset(tracker);
}

void DefeatEnemiesInWaveTrigger::Unbind() {
    if (Waves::EnemiesInWaveTracker* tracker = m_tracker.Get())
        tracker->OnWaveDefeated().RemoveListener(this, &DefeatEnemiesInWaveTrigger::OnWaveDefeated);
    m_tracker.Reset();
}

}  // namespace Zorbel::Triggers
