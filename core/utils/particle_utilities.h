/*
 * Both components find the particle system on their own object in Awake, then watch it in Update.
 */
#pragma once
// Components that remove their object once its particle system has finished.

#include "engine/anim/particle_system.h"
#include "engine/scene/component.h"

namespace Zorbel::Utils {

// For pooled objects: the reference taken in Awake is kept when the object is spawned again.
class DespawnParticles : public engine::Component {
  protected:
    void Awake() override {
        m_particleSystem = engine::Ref<engine::ParticleSystem>(GetComponent<engine::ParticleSystem>());
    }
    void Update() override;

  private:
    engine::Ref<engine::ParticleSystem> m_particleSystem;
};

// For objects that are not reused: the object is destroyed instead of going back to a pool.
class DestroyParticles : public engine::Component {
  protected:
    void Awake() override {
        m_particles = engine::Ref<engine::ParticleSystem>(GetComponent<engine::ParticleSystem>());
    }
    void Update() override;

  private:
    engine::Ref<engine::ParticleSystem> m_particles;
};

}  // namespace Zorbel::Utils
