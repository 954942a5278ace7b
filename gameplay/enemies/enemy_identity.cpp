/*
 * Maps enemy kinds to boss indices and keeps a live count of one spawner's enemies. The count
 * rises in OnTemplateSpawned and falls when the DecrementOnDespawn attached there receives
 * OnDespawned.
 */
#include "gameplay/enemies/enemy_identity.h"

#include "engine/scene/world.h"
#include "gameplay/animation/animation_event_receivers.h"

namespace Zorbel::Gameplay {

bool BossCharactersUtils::FromEntityType(EntityType type, BossCharacters& boss) {
    switch (type) {
        case EntityType::GRINMAW:
            boss = BossCharacters::GRINMAW;
            return true;
        case EntityType::HIVE_QUEEN:
            boss = BossCharacters::HIVE_QUEEN;
            return true;
        case EntityType::KRAVOTH:
            boss = BossCharacters::KRAVOTH;
            return true;
        default:
            break;
    }
    // The output is written on failure as well, so a value the caller put there beforehand is
    // lost.
    boss = static_cast<BossCharacters>(0);
    return false;
}

void TrackEnemiesSpawned::Awake() {
    m_spawner.Reset(GetComponent<Animation::SpawnTemplate>());
}

void TrackEnemiesSpawned::Start() {
    if (Animation::SpawnTemplate* spawner = m_spawner.Get())
        spawner->OnTemplateSpawned().AddListener(this, &TrackEnemiesSpawned::OnTemplateSpawned);
}

void TrackEnemiesSpawned::OnDestroy() {
    if (Animation::SpawnTemplate* spawner = m_spawner.Get())
        spawner->OnTemplateSpawned().RemoveListener(this, &TrackEnemiesSpawned::OnTemplateSpawned);
}

void TrackEnemiesSpawned::OnTemplateSpawned(engine::Transform* spawned) {
    if (!spawned) return;
    engine::SceneObject& enemy = spawned->GetSceneObject();
    if (!enemy.CompareTag(ENEMY_TAG)) return;
    ++m_numEnemiesSpawned;
    // The new component needs this handle back to the tracker; without it the despawn could not
    // lower the count.
    enemy.AddComponent<DecrementOnDespawn>().m_tracker.Reset(this);
}

void TrackEnemiesSpawned::DecrementOnDespawn::OnDespawned() {
    if (m_done) return;
    m_done = true;
    // The tracker may be gone before its enemies; then there is no count left to lower.
    if (TrackEnemiesSpawned* tracker = m_tracker.Get())
        tracker->SetNumEnemiesSpawned(tracker->NumEnemiesSpawned() - 1);
    GetWorld().Destroy(this);
}

}  // namespace Zorbel::Gameplay
