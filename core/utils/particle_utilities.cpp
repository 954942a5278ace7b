/*
 * Polls the particle system in every Update and removes the object once it is no longer alive, by
 * pool or by destruction; without a particle system, the object stays.
 */
#include "core/utils/particle_utilities.h"

#include "engine/pool/object_pool.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Zorbel::Utils {

void DespawnParticles::Update() {
    engine::ParticleSystem* ps = m_particleSystem.Get();
    if (ps && !ps->IsAlive()) engine::ObjectPool::Get(GetWorld()).Despawn(GetSceneObject());
}

void DestroyParticles::Update() {
    engine::ParticleSystem* ps = m_particles.Get();
    if (ps && !ps->IsAlive()) engine::Destroy(&GetSceneObject());
}

}  // namespace Zorbel::Utils
