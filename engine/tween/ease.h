#pragma once
// Easing curves for tweens: each maps the linear progress t in [0, 1] to the eased progress, with
// Ease(0) = 0 and Ease(1) = 1 (the back curves overshoot in between).
//
// `Default` is out-quad (fast start, gentle arrival), the curve a tween gets when none is set.

namespace engine {

enum class Ease {
    Default = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InBack = 23,
    OutBack = 24,
    InOutBack = 25,
};

// The eased progress; t is clamped to [0, 1] first.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
