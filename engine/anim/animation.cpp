/*
 * Plays named clips by keeping one state for each usable clip and moving its time and weight.
 * Awake builds the states from the designers' list, enabling joins the world's animation service,
 * and that service then calls Advance each frame. Play, Blend and CrossFade only set up flags,
 * weights and fade rates; Advance carries the fades out and stops what has ended.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/animation_service.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace engine {

void Animation::Awake() {
    BuildStates();
}

void Animation::BuildStates() {
    states_.clear();
    for (const AnimationClipInfo& c : clips) {
        // Lookups go by name and take the first match, so a nameless or repeated clip could not be
        // reached. The first of two equal names is kept.
        if (c.name.empty() || std::any_of(states_.begin(), states_.end(),
                                          [&](const AnimationState& s) { return s.name_ == c.name; })) {
            LogWarning("Animation on '{}': the clip '{}' has no name or is listed twice; it is left out",
                       GetSceneObject().Name(), c.name);
            continue;
        }
        AnimationState s;
        s.name_ = c.name;
        // A length that is not finite or not positive becomes 0, which NormalizedTime reads as 0
        // and Advance reads as a clip with no end.
        s.length_ = std::isfinite(c.length) && c.length > 0.0f ? c.length : 0.0f;
        s.loop_ = c.loop;
        states_.push_back(std::move(s));
    }
}

void Animation::OnEnable() {
    AnimationService::Get(GetWorld()).Add(*this);
    if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::OnDisable() {
    // Looks the service up without creating one, unlike OnEnable.
    if (auto* service = GetWorld().GetService<AnimationService>()) service->Remove(*this);
    Stop();
}

const AnimationState* Animation::GetState(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.name_ == name) return &s;
    LogWarning("Animation on '{}' has no clip named '{}'", GetSceneObject().Name(), name);
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) {
    // as_const selects the const overload; without it this call would recurse forever.
    return const_cast<AnimationState*>(std::as_const(*this).GetState(name));
}

// Leaves speed as it is, so a caller's setting outlasts a stop and the next Play.
void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.weight = 0.0f;
    s.time = 0.0f;
    s.fadeRate_ = 0.0f;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name.empty() ? std::string_view(clip) : name);
    if (!target) return false;
    for (AnimationState& s : states_)
        if (&s != target) StopState(s);
    target->enabled = true;
    target->weight = 1.0f;
    target->time = 0.0f;
    target->fadeRate_ = 0.0f;
    return true;
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* s = GetState(name);
    if (!s) return;
    // A clip that is already playing keeps its time, so only its weight changes.
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0.0f;
    }
    s->fadeTarget_ = std::clamp(targetWeight, 0.0f, 1.0f);
    if (fadeLength <= 0.0f) {
        s->weight = s->fadeTarget_;
        s->fadeRate_ = 0.0f;
        if (s->weight == 0.0f) StopState(*s);
    } else {
        // The rate is for a full swing from 0 to 1. With fadeLength 0.5 it is 2 per second, so
        // going from weight 0.5 to 1 takes 0.25 seconds.
        s->fadeRate_ = 1.0f / fadeLength;
    }
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = GetState(name);
    if (!target) return;
    for (AnimationState& s : states_)
        if (&s != target && s.enabled) Blend(s.name_, 0.0f, fadeLength);
    Blend(target->name_, 1.0f, fadeLength);
}

void Animation::Stop() {
    for (AnimationState& s : states_) StopState(s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

bool Animation::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

void Animation::Advance(float dt) {
    for (AnimationState& s : states_) {
        if (!s.enabled) continue;
        if (s.fadeRate_ > 0.0f) {
            const float step = s.fadeRate_ * dt;
            // Clamping to the target makes the weight land on it exactly, which the equality tests
            // below rely on.
            s.weight = s.weight < s.fadeTarget_ ? std::min(s.fadeTarget_, s.weight + step)
                                                : std::max(s.fadeTarget_, s.weight - step);
            if (s.weight == s.fadeTarget_) s.fadeRate_ = 0.0f;
            if (s.weight == 0.0f && s.fadeTarget_ == 0.0f) {
                StopState(s);
                continue;
            }
        }
        s.time += dt * s.speed;
        // A looping clip's time is not wrapped: at length 2 and time 5 the normalized time is 2.5.
        if (!s.loop_ && s.length_ > 0.0f && s.time >= s.length_) StopState(s);
    }
}

}  // namespace engine
