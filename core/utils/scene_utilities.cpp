/*
 * Runs small components from frame updates, creation, destruction and pool messages: timers, a
 * persistence mark, a random turn and spawners. The spawners share one helper that gives the spawn
 * point's position, or their own object's when no point is set. They take copies from the pool,
 * except the one that runs on destruction, which instantiates its copy.
 */
#include "core/utils/scene_utilities.h"

#include "engine/content/instantiate.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/pool/object_pool.h"
#include "engine/reflect/reference_codec.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Zorbel::Utils {

namespace {
engine::Vector3 PointOf(const engine::TransformRef& t, const engine::Transform& fallback) {
    return t ? t->Position() : fallback.Position();
}
}  // namespace

void DespawnAfterSeconds::Update() {
    // Counts up and leaves the limit untouched, so OnSpawned can restart the timer for a reused
    // object. With a limit of 1 and frames of 0.4, the sum reaches 1.2 and despawns on the third.
    m_elapsedTime += engine::Time::deltaTime();
    if (m_elapsedTime >= m_timeInSeconds) engine::ObjectPool::Get(GetWorld()).Despawn(GetSceneObject());
}

void DestroyAfterSeconds::Update() {
    m_timeInSeconds -= engine::Time::deltaTime();
    // With 0.1 left and a frame of 0.25, the field stops at 0 instead of -0.15, and the object is
    // destroyed.
    if (m_timeInSeconds < 0.0f) m_timeInSeconds = 0.0f;
    if (m_timeInSeconds <= 0.0f) engine::Destroy(&GetSceneObject());
}

void MakeObjectPersistent::Awake() {
    engine::DontDestroyOnLoad(&GetSceneObject());
}

void SpawnAtRandomZAngle::OnSpawned() {
    // Turns the object from its present rotation instead of setting an absolute angle.
    GetTransform().Rotate(engine::Vector3(0, 0, 1), engine::Random::Range(0.0f, 360.0f), engine::Space::Self);
}

void SpawnTemplate::Reflect(engine::TypeBuilder<SpawnTemplate>& t) {
    t.Field("m_spawnPoint", &SpawnTemplate::m_spawnPoint)
        .Field("m_parentToObject", &SpawnTemplate::m_parentToObject)
        .Method("Spawn", &SpawnTemplate::Spawn);
}

void SpawnTemplate::Spawn(engine::Object* templateObject) {
    auto& pool = engine::ObjectPool::Get(GetWorld());
    const engine::Vector3 at = PointOf(m_spawnPoint, GetTransform());
    engine::SceneObject* spawned = nullptr;
    // Accepts a template or a scene object; null or another type spawns nothing.
    if (auto* templ = dynamic_cast<engine::Template*>(templateObject))
        spawned = pool.Spawn(*templ, at, engine::Identity());
    else if (auto* obj = dynamic_cast<engine::SceneObject*>(templateObject))
        spawned = pool.Spawn(*obj, at, engine::Identity());
    if (spawned && m_parentToObject) spawned->GetTransform().SetParent(&GetTransform(), true);
}

void SpawnTemplateOnDespawn::OnDespawned() {
    if (engine::Template* templ = m_templateToSpawn.Get())
        engine::ObjectPool::Get(GetWorld())
            .Spawn(*templ, PointOf(m_spawnPoint, GetTransform()), engine::Identity());
}

void SpawnTemplateOnSpawn::OnSpawned() {
    engine::Template* templ = m_templateToSpawn.Get();
    if (!templ) return;
    // The copy also takes the rotation of the spawn point or of this object, where the other
    // spawners here use identity.
    const engine::Quaternion rot = m_spawnPoint ? m_spawnPoint->Rotation() : GetTransform().Rotation();
    engine::ObjectPool::Get(GetWorld()).Spawn(*templ, PointOf(m_spawnPoint, GetTransform()), rot);
}

void SpawnTemplateOnDestroy::OnDestroy() {
    // Both tests must pass: the quit flag is still clear and the reason is an explicit destroy.
    if (m_isApplicationQuitting || GetDestroyReason() != engine::DestroyReason::Destroy) return;
    if (m_templateToSpawn)
        engine::Instantiate(m_templateToSpawn, PointOf(m_spawnPoint, GetTransform()), engine::Identity());
}

}  // namespace Zorbel::Utils
