#pragma once
// Components whose methods animation clips call by name when an animation reaches a point: end
// of the animation, particle control, a sound, animator bools, template spawns.

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/transform_ref.h"

namespace Zorbel::Animation {

// Returns the root of its object to the pool.
class DespawnOnAnimationComplete : public engine::Component {
  public:
    void OnAnimationComplete();
    static void Reflect(engine::TypeBuilder<DespawnOnAnimationComplete>& t) {
        t.Method("OnAnimationComplete", &DespawnOnAnimationComplete::OnAnimationComplete);
    }
};

// Destroys `m_object`.
class DestroyOnAnimationComplete : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> m_object;
    void OnAnimationComplete();
    static void Reflect(engine::TypeBuilder<DestroyOnAnimationComplete>& t) {
        t.Field("m_object", &DestroyOnAnimationComplete::m_object)
            .Method("OnAnimationComplete", &DestroyOnAnimationComplete::OnAnimationComplete);
    }
};

// Plays, stops, clears or pauses one of its particle systems by index. An index outside the list
// (or an empty entry) is logged and changes nothing.
class Particles : public engine::Component {
  public:
    std::vector<engine::Ref<engine::ParticleSystem>> m_systems;

    void OnStartParticles(int index);
    void OnStopParticles(int index);
    void OnClearParticles(int index);
    void OnPauseParticles(int index);

    static void Reflect(engine::TypeBuilder<Particles>& t) {
        t.Field("m_systems", &Particles::m_systems)
            .Method("OnStartParticles", &Particles::OnStartParticles)
            .Method("OnStopParticles", &Particles::OnStopParticles)
            .Method("OnClearParticles", &Particles::OnClearParticles)
            .Method("OnPauseParticles", &Particles::OnPauseParticles);
    }

  private:
    engine::ParticleSystem* SystemAt(int index, const char* call) const;
};

// Plays an audio clip argument on the audio source of its object at pitch 1; any other argument
// does nothing.
class PlayAudio : public engine::Component {
  public:
    void OnPlayAudio(engine::Object* clip);
    static void Reflect(engine::TypeBuilder<PlayAudio>& t) {
        t.Method("OnPlayAudio", &PlayAudio::OnPlayAudio);
    }

  protected:
    void Awake() override { m_source.Reset(GetComponent<engine::AudioSource>()); }

  private:
    engine::Ref<engine::AudioSource> m_source;
};

// Sets animator bools by name on the animator of its object.
class SetBool : public engine::Component {
  public:
    void True(std::string name);
    void False(std::string name);
    static void Reflect(engine::TypeBuilder<SetBool>& t) {
        t.Method("True", &SetBool::True).Method("False", &SetBool::False);
    }

  protected:
    void Awake() override { m_animator.Reset(GetComponent<engine::Animator>()); }

  private:
    engine::Ref<engine::Animator> m_animator;
};

// Spawns a template (or a scene object used as one) from the pool at the spawn point's position,
// unrotated and outside the pool's grouping, optionally as a child of this object, and reports
// the new object's transform. Without a spawn point it spawns at this object's position.
class SpawnTemplate : public engine::Component {
  public:
    using TemplateSpawnedEvent = engine::Event<engine::Transform*>;

    engine::TransformRef m_spawnPoint;
    bool m_parentToObject = false;

    engine::Transform* SpawnPoint() const { return m_spawnPoint.Get(); }
    void SetSpawnPoint(engine::Transform* point) { m_spawnPoint.Reset(point); }
    TemplateSpawnedEvent& OnTemplateSpawned() { return m_onTemplateSpawned; }

    void OnSpawnTemplate(engine::Object* templateObject);

    static void Reflect(engine::TypeBuilder<SpawnTemplate>& t) {
        t.Field("m_spawnPoint", &SpawnTemplate::m_spawnPoint)
            .Field("m_parentToObject", &SpawnTemplate::m_parentToObject)
            .Method("OnSpawnTemplate", &SpawnTemplate::OnSpawnTemplate);
    }

  private:
    TemplateSpawnedEvent m_onTemplateSpawned;
};

// Points the SpawnTemplate beside it at the left point while the animator bool "UseLeftPoint" is
// true (else at the right point), then spawns through it. The chosen point stays set.
class SpawnTemplateAlternating : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<SpawnTemplate>;
    static constexpr const char* USE_LEFT_POINT = "UseLeftPoint";

    engine::TransformRef m_leftPoint;
    engine::TransformRef m_rightPoint;

    void OnSpawnTemplateAlternating(engine::Object* templateObject);

    static void Reflect(engine::TypeBuilder<SpawnTemplateAlternating>& t) {
        t.Field("m_leftPoint", &SpawnTemplateAlternating::m_leftPoint)
            .Field("m_rightPoint", &SpawnTemplateAlternating::m_rightPoint)
            .Method("OnSpawnTemplateAlternating", &SpawnTemplateAlternating::OnSpawnTemplateAlternating);
    }

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<SpawnTemplate> m_spawnTemplate;
};

}  // namespace Zorbel::Animation
