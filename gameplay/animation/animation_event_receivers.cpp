/*
 * Carries out what animation clips ask for by method name: despawning, destroying, driving
 * particles, playing a clip, setting an animator bool or spawning a template. The receivers that
 * need a sibling component look it up once in Awake and check the reference on each call, so a
 * missing component turns the call into a no-op. SpawnTemplateAlternating does no spawning itself;
 * it sets the spawn point on its SpawnTemplate and then calls it.
 */
#include "gameplay/animation/animation_event_receivers.h"

#include "engine/audio/audio_clip.h"
#include "engine/content/template.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/pool/object_pool.h"
#include "engine/scene/world.h"

namespace Zorbel::Animation {

void DespawnOnAnimationComplete::OnAnimationComplete() {
    // The whole hierarchy goes back to the pool, not just the object holding this component, so it
    // can sit on a child of the spawned object.
    engine::ObjectPool::Get(GetWorld()).Despawn(GetTransform().Root().GetSceneObject());
}

void DestroyOnAnimationComplete::OnAnimationComplete() {
    if (engine::SceneObject* target = m_object.Get()) GetWorld().Destroy(target);
}

engine::ParticleSystem* Particles::SystemAt(int index, const char* call) const {
    // With three systems, indices 0 to 2 pass, while -1 and 3 are logged and give null. The test
    // must precede operator[], which does no bounds check of its own.
    if (index < 0 || static_cast<std::size_t>(index) >= m_systems.size()) {
        engine::LogError("Particles on '{}': {}({}) is outside its {} particle systems",
                         GetSceneObject().Name(), call, index, m_systems.size());
        return nullptr;
    }
    engine::ParticleSystem* system = m_systems[static_cast<std::size_t>(index)].Get();
    if (!system)
        engine::LogError("Particles on '{}': {}({}) names an empty particle system entry",
                         GetSceneObject().Name(), call, index);
    return system;
}

void Particles::OnStartParticles(int index) {
    if (auto* system = SystemAt(index, "OnStartParticles")) system->Play();
}

void Particles::OnStopParticles(int index) {
    if (auto* system = SystemAt(index, "OnStopParticles")) system->Stop();
}

void Particles::OnClearParticles(int index) {
    if (auto* system = SystemAt(index, "OnClearParticles")) system->Clear();
}

void Particles::OnPauseParticles(int index) {
    if (auto* system = SystemAt(index, "OnPauseParticles")) system->Pause();
}

void PlayAudio::OnPlayAudio(engine::Object* clip) {
    auto* audioClip = dynamic_cast<engine::AudioClip*>(clip);
    engine::AudioSource* source = m_source.Get();
    // A null argument ends here as well, because dynamic_cast of a null pointer yields null.
    if (!audioClip || !source) return;
    source->clip.Reset(audioClip);
    source->pitch = 1.0f;
    source->Play();
}

void SetBool::True(std::string name) {
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool(name, true);
}

void SetBool::False(std::string name) {
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool(name, false);
}

void SpawnTemplate::OnSpawnTemplate(engine::Object* templateObject) {
    auto& pool = engine::ObjectPool::Get(GetWorld());
    const engine::Vector3 at = m_spawnPoint ? m_spawnPoint->Position() : GetTransform().Position();
    engine::SceneObject* spawned = nullptr;
    // The argument arrives as a plain engine::Object, so its real type picks the Spawn overload.
    // Anything else, null included, leaves `spawned` null and raises no event.
    if (auto* templ = dynamic_cast<engine::Template*>(templateObject))
        spawned = pool.Spawn(*templ, at, engine::Identity());
    else if (auto* object = dynamic_cast<engine::SceneObject*>(templateObject))
        spawned = pool.Spawn(*object, at, engine::Identity());
    if (!spawned) return;
    // Parenting comes before the event, so listeners already see the transform under this object.
    if (m_parentToObject) spawned->GetTransform().SetParent(&GetTransform(), true);
    m_onTemplateSpawned.Invoke(&spawned->GetTransform());
}

void SpawnTemplateAlternating::Awake() {
    m_animator.Reset(GetComponent<engine::Animator>());
    m_spawnTemplate.Reset(GetComponent<SpawnTemplate>());
}

void SpawnTemplateAlternating::OnSpawnTemplateAlternating(engine::Object* templateObject) {
    SpawnTemplate* spawner = m_spawnTemplate.Get();
    if (!spawner) return;
    engine::Animator* animator = m_animator.Get();
    // Without an animator this is false, so the right point is used.
    const bool useLeft = animator && animator->GetBool(USE_LEFT_POINT);
    // The point must be set before the spawn, which reads it. An unset left or right point clears
    // it, and the spawner falls back to its own position.
    spawner->SetSpawnPoint(useLeft ? m_leftPoint.Get() : m_rightPoint.Get());
    spawner->OnSpawnTemplate(templateObject);
}

}  // namespace Zorbel::Animation
