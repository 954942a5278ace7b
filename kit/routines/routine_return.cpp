/*
 * Turns the cancel and finished answers of a wait object into the engine's choice to end, go on or
 * poll at each end of frame. The subclasses here override only finished: two count down real time
 * and one watches an animation state. Reading finished can change the object, so it must be called
 * only as often as the wait needs.
 */
#include "kit/routines/routine_return.h"

#include <utility>

#include "engine/anim/animation.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"

namespace {

// Only the address matters, as a mark that no other object shares.
const char kStepRunnerMark = 0;
bool s_warnedOutsideSlot = false;

// Counts a frame's real time down from delay, unless the frame was too long to count.
bool CountDown(float& delay) {
    const float dt = engine::Time::unscaledDeltaTime();
    // Each call subtracts a whole frame: a delay of 0.5 read in frames of 0.2 goes to 0.3, 0.1 and
    // then below 0, which finishes it.
    if (dt < engine::Time::maximumDeltaTime()) delay -= dt;
    return delay <= 0.0f;
}

}  // namespace

const void* RoutineReturn::StepRunnerMark() {
    return &kStepRunnerMark;
}

void RoutineReturn::ResetForTests() {
    s_warnedOutsideSlot = false;
}

engine::WaitChoice RoutineReturn::ChooseWait(const void* mark) {
    using Kind = engine::WaitChoice::Kind;
    if (mark != StepRunnerMark()) {
        if (!s_warnedOutsideSlot) {
            s_warnedOutsideSlot = true;
            engine::LogWarning(
                "A kit wait object was awaited outside a routine slot; the routine goes on after one frame");
        }
        return {Kind::NextFrame, {}};
    }
    if (cancel()) return {Kind::End, {}};
    if (finished()) return {Kind::Now, {}};
    // finished() is virtual and may itself cancel the wait, so cancel is read again before polling
    // is set up.
    if (cancel()) return {Kind::End, {}};
    // The callback captures this, so the wait object must live until the polling ends.
    return {Kind::EndOfFramePoll, [this] {
                if (finished()) return engine::EndOfFrameAnswer::Resume;
                if (cancel()) return engine::EndOfFrameAnswer::End;
                return engine::EndOfFrameAnswer::KeepWaiting;
            }};
}

bool WaitForUnscaledSeconds::finished() {
    return CountDown(delay);
}

bool WaitForUnscaledSecondsSkippable::finished() {
    if (engine::Input::GetButton("SkipAutoPause")) return true;
    return CountDown(delay);
}

WaitForAnimation::WaitForAnimation(engine::SceneObject* go, std::string name, float time, float weight)
    : startFrame(static_cast<int>(engine::Time::frameCount())),
      _go(go),
      _name(std::move(name)),
      _time(engine::Clamp01(time)),
      _weight(weight) {}

bool WaitForAnimation::finished() {
    // A wait made in frame 100 first looks at the animation in frame 102.
    if (engine::Time::frameCount() <= startFrame + 1) return false;
    engine::SceneObject* go = _go.Get();
    engine::Animation* animation = go ? go->GetComponent<engine::Animation>() : nullptr;
    engine::AnimationState* state = animation ? animation->GetState(_name) : nullptr;
    if (!state) {
        // Keeps repeated reads from logging again.
        if (!warned_) {
            warned_ = true;
            engine::LogWarning("WaitForAnimation: {} has no animation state '{}'; the wait is over",
                               go ? "'" + go->Name() + "'" : std::string("a missing object"), _name);
        }
        return true;
    }
    if (_weight != kTimeMode) {
        const float target = engine::Clamp01(_weight);
        // A weight of 0.3 waits for a fall to 0.3 or less, and 0.8 for a rise to 0.8 or more.
        return _weight < 0.5f ? state->weight <= target : state->weight >= target;
    }
    // A disabled, weightless or stopped state might never reach the time, so each of these ends
    // the wait too.
    return !state->enabled || state->NormalizedTime() >= _time || state->weight == 0.0f ||
           state->speed == 0.0f;
}

::WaitForAnimation TaskHelpers::WaitForAnimation(engine::SceneObject* go, std::string name, float time) {
    return ::WaitForAnimation(go, std::move(name), time, ::WaitForAnimation::kTimeMode);
}

::WaitForAnimation TaskHelpers::WaitForAnimationWeight(engine::SceneObject* go, std::string name,
                                                       float weight) {
    // The time is not read in weight mode. A weight of exactly -1 would select time mode instead.
    return ::WaitForAnimation(go, std::move(name), 0.0f, weight);
}
