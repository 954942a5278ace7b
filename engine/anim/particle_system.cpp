/*
 * Runs a particle effect as three flags and two clocks, without storing any particles. Enabling a
 * system adds it to the world's AnimationService and disabling removes it; Advance moves it from
 * emitting, through the dying out of the last particles, to not playing. Play, Stop, Clear and
 * Pause only change the flags and clocks, on one system or across the hierarchy.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>

#include "engine/anim/animation_service.h"
#include "engine/scene/scene_object.h"

namespace engine {

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& apply) {
    if (!withChildren) {
        apply(*this);
        return;
    }
    for (ParticleSystem* s : GetComponentsInChildren<ParticleSystem>()) apply(*s);
}

void ParticleSystem::OnEnable() {
    AnimationService::Get(GetWorld()).Add(*this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (auto* service = GetWorld().GetService<AnimationService>()) service->Remove(*this);
    playing_ = paused_ = emitting_ = false;
    time_ = 0.0;
    particlesLeft_ = 0.0;
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        // A paused system only resumes: time_ and the remaining lifetime go on from where they
        // froze.
        if (s.paused_) {
            s.paused_ = false;
            return;
        }
        // A system that no longer emits but still has particles gets past this check and starts
        // again from time zero.
        if (s.playing_ && s.emitting_) return;
        s.playing_ = true;
        s.emitting_ = true;
        s.time_ = 0.0;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        s.emitting_ = false;
        s.paused_ = false;
        // With particles left, playing_ stays true so that Advance can count them down and then
        // clear it.
        if (s.particlesLeft_ <= 0.0) s.playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        s.particlesLeft_ = 0.0;
        if (!s.emitting_) s.playing_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        if (s.playing_) s.paused_ = true;
    });
}

bool ParticleSystem::SelfAlive() const {
    return playing_ && (emitting_ || particlesLeft_ > 0.0);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren) return SelfAlive();
    const auto systems = GetComponentsInChildren<ParticleSystem>();
    return std::any_of(systems.begin(), systems.end(),
                       [](const ParticleSystem* s) { return s->SelfAlive(); });
}

void ParticleSystem::Advance(float dt) {
    if (!playing_ || paused_ || dt <= 0.0f) return;
    if (emitting_) {
        time_ += dt;
        // Particles are born until the emission ends; the last ones live a full lifetime after it.
        particlesLeft_ = std::max(0.0f, startLifetime);
        // With a duration of 5 and steps of 2, time_ reaches 6 on the third step and emission ends
        // there; a startLifetime of 3 then counts down to 1 and -1, so the system dies two steps
        // later.
        if (!loop && time_ >= duration) emitting_ = false;
        return;
    }
    particlesLeft_ -= dt;
    if (particlesLeft_ <= 0.0) {
        particlesLeft_ = 0.0;
        playing_ = false;
    }
}

}  // namespace engine
