#pragma once
// `ParticleSystem`: the timing model of a particle effect (there is no rendering): it emits for
// `duration` seconds (for ever when it loops), and each particle lives `startLifetime` seconds, so
// the system is alive while it emits or while particles remain. Stop ends the emission and lets
// the particles die out; Clear removes the particles; Pause freezes it. A system that plays on
// awake starts each time it is enabled; disabling it stops and clears it. The calls act on the
// system's active child systems too unless `withChildren` is false.

#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace engine {

class ParticleSystem final : public Component {
  public:
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    Color startColor = Color::White();
    bool useUnscaledTime = false;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    bool IsAlive(bool withChildren = true) const;

    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    // Seconds since the system started playing.
    float Time() const { return static_cast<float>(time_); }

    void Advance(float dt);

    static void Reflect(TypeBuilder<ParticleSystem>& t) {
        t.Field("duration", &ParticleSystem::duration)
            .Field("loop", &ParticleSystem::loop)
            .Field("playOnAwake", &ParticleSystem::playOnAwake)
            .Field("startLifetime", &ParticleSystem::startLifetime)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    template <class F>
    void ForSystems(bool withChildren, F&& apply);
    bool SelfAlive() const;

    bool playing_ = false;  // started and not yet dead or stopped with its particles gone
    bool paused_ = false;
    bool emitting_ = false;
    double time_ = 0.0;
    double particlesLeft_ = 0.0;  // how long the longest-lived particle still lives
};

}  // namespace engine
