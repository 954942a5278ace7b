#include "kit/routines/execute_for_seconds.h"

#include <utility>

#include "engine/core/clock.h"
#include "engine/math/mathf.h"

ExecuteForSeconds::ExecuteForSeconds(float duration, std::function<void(float)> apply)
    : _apply(std::move(apply)), _duration(duration) {}

bool ExecuteForSeconds::keepWaiting() {
    // A duration of 0 or less is complete at once (and never divides by zero).
    const float progress = _duration > 0.0f ? engine::Clamp01(_timer / _duration) : 1.0f;
    if (_apply) _apply(progress);
    const bool wasBelow = _timer < _duration;
    _timer += engine::Time::deltaTime();
    return wasBelow;
}
