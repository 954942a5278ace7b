#pragma once
// The kit's wait objects. Awaited in a routine held by a `RoutineManager::Item` slot (which marks
// it as run by the step runner), a wait object is read at the yield (cancel, finished, cancel) and
// then at each end of frame (finished, then cancel), the first being the end of the yield frame:
// the routine goes on when `finished` reads true and ends when `cancel` does. Code after such a
// wait therefore runs in the end-of-frame phase.
//
// Awaited anywhere else the engine does not interpret it: the routine goes on after one frame, and
// the first such use logs a warning.
//
//   co_await WaitForUnscaledSeconds(0.5f);
//   co_await TaskHelpers::WaitForAnimation(door, "Open", 1.0f);

#include <string>
#include <string_view>

#include "engine/core/lifetime.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"

class RoutineReturn {
  public:
    virtual ~RoutineReturn() = default;

    virtual bool finished() { return finished_; }
    virtual void SetFinished(bool v) { finished_ = v; }
    virtual bool cancel() { return cancel_; }
    virtual void SetCancel(bool v) { cancel_ = v; }

    // How the awaiting routine waits for this object (see the header comment).
    engine::WaitChoice ChooseWait(const void* mark);

    // The mark of routines run by the step runner.
    static const void* StepRunnerMark();
    // Tests only: the next use outside a slot warns again.
    static void ResetForTests();

  private:
    bool finished_ = false;
    bool cancel_ = false;
};

// Real seconds: each read first counts down this frame's unscaled time, unless the frame reached
// the engine's maximum frame time.
class WaitForUnscaledSeconds : public RoutineReturn {
  public:
    explicit WaitForUnscaledSeconds(float seconds) : delay(seconds) {}
    bool finished() override;

    float delay;
};

// As WaitForUnscaledSeconds, but finished at once while the button "SkipAutoPause" is held.
class WaitForUnscaledSecondsSkippable : public RoutineReturn {
  public:
    explicit WaitForUnscaledSecondsSkippable(float seconds) : delay(seconds) {}
    bool finished() override;

    float delay;
};

// Waits for a legacy animation state of an object. Never finished before the frame count passes
// startFrame + 1. With a weight (not -1): finished once the state's weight has fallen to the
// target (a target below 0.5) or risen to it. Without (time mode): finished once the state is
// disabled, reaches the normalized time, or has weight 0 or speed 0. An object without an
// Animation component, or a name without a state, finishes the wait with a warning.
class WaitForAnimation : public RoutineReturn {
  public:
    static constexpr float kTimeMode = -1.0f;

    WaitForAnimation(engine::SceneObject* go, std::string name, float time, float weight);
    bool finished() override;

    const std::string& name() const { return _name; }

    int startFrame = 0;

  private:
    engine::Ref<engine::SceneObject> _go;
    std::string _name;
    float _time = 0.0f;
    float _weight = kTimeMode;
    bool warned_ = false;
};

class TaskHelpers {
  public:
    // Time mode: until the state reaches the normalized time.
    static ::WaitForAnimation WaitForAnimation(engine::SceneObject* go, std::string name, float time);
    // Weight mode, time 0.
    static ::WaitForAnimation WaitForAnimationWeight(engine::SceneObject* go, std::string name, float weight);
};
