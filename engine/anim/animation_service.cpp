/*
 * Steps the animation components of one world once a frame. Components sit in three lists of weak
 * references, and each list is walked in the order of joining during the animation phase. Since a
 * step can call back into code that adds or removes components, removal only empties an entry, and
 * the sweep after the walk erases it.
 */
#include "engine/anim/animation_service.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"

namespace engine {

namespace {

// Erasing here would shift the entries that AdvanceAll may be walking by index, and one would be
// skipped.
template <class T>
void Drop(std::vector<Ref<T>>& list, T& item) {
    for (Ref<T>& r : list)
        if (r.Unchecked() == &item) r.Reset();
}

// Advances a list by index: entries added meanwhile wait for the next frame, removed ones read
// empty and are swept afterwards.
template <class T, class F>
void AdvanceAll(std::vector<Ref<T>>& list, F&& advance) {
    const std::size_t count = list.size();
    // Indexing still works when a callback makes the vector grow and reallocate. With A, B, C
    // listed, if A disables B and enables D, this pass steps A and C and the list ends as A, C, D.
    for (std::size_t i = 0; i < count && i < list.size(); ++i)
        if (T* item = list[i].Get()) advance(*item);
    std::erase_if(list, [](const Ref<T>& r) { return !r.IsAlive(); });
}

}  // namespace

AnimationService& AnimationService::Get(World& world) {
    if (auto* existing = world.GetService<AnimationService>()) return *existing;
    return world.AddService<AnimationService>(world);
}

void AnimationService::Add(Animator& animator) {
    animators_.emplace_back(&animator);
}
void AnimationService::Add(Animation& animation) {
    animations_.emplace_back(&animation);
}
void AnimationService::Add(ParticleSystem& system) {
    particles_.emplace_back(&system);
}

void AnimationService::Remove(Animator& animator) {
    Drop(animators_, animator);
}
void AnimationService::Remove(Animation& animation) {
    Drop(animations_, animation);
}
void AnimationService::Remove(ParticleSystem& system) {
    Drop(particles_, system);
}

void AnimationService::OnPhase(Phase phase) {
    if (phase != Phase::Animation) return;
    const Clock& clock = world_.GetClock();
    const float scaled = clock.deltaTime;
    const float unscaled = clock.unscaledDeltaTime;
    // At time scale 0 scaled animators are frozen: no time, no transitions, no callbacks.
    const bool paused = clock.timeScale <= 0.0f;
    // A step of 0 would still test transitions and call OnStateUpdate, so a paused animator is not
    // called at all.
    AdvanceAll(animators_, [&](Animator& a) {
        if (a.updateMode == AnimatorUpdateMode::UnscaledTime)
            a.Advance(unscaled);
        else if (!paused)
            a.Advance(scaled);
    });
    AdvanceAll(animations_, [&](Animation& a) { a.Advance(scaled); });
    AdvanceAll(particles_, [&](ParticleSystem& p) { p.Advance(p.useUnscaledTime ? unscaled : scaled); });
}

}  // namespace engine
