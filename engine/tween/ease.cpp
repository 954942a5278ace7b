/*
 * Computes the eased progress with one switch over the curves. The power curves share three
 * helpers and the others are written out in place. An out curve is its in curve mirrored, 1 - in(1
 * - t), and an in-out curve joins a half-size in part to a half-size out part at t = 0.5.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// The in-curve of a power, and its out and in-out mirrors.
float InPow(float t, int n) {
    return std::pow(t, static_cast<float>(n));
}
// With n = 2, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375, where the in-curve gives 0.0625.
float OutPow(float t, int n) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(n));
}
// With n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the halves meet at 0.5.
float InOutPow(float t, int n) {
    return t < 0.5f ? 0.5f * std::pow(2.0f * t, static_cast<float>(n))
                    : 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, static_cast<float>(n));
}

constexpr float kBack = 1.70158f;
// Each half of the in-out curve is scaled by 0.5, overshoot included. The larger factor makes up
// for it, so both forms dip to about -0.1.
constexpr float kBackInOut = kBack * 1.525f;

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // The circular curves rely on this too: outside [0, 1] their square roots could get a negative
    // argument.
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::Default:
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            // The power is about 0.001 at t = 0, not 0, so the end is set by hand; OutExpo and
            // InOutExpo do likewise.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, 10.0f - 20.0f * t);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f);
        case Ease::InBack:
            // Below zero at first: t = 0.5 gives about -0.088.
            return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f);
        }
    }
    // Reached by a value that is no named curve, which then acts as linear.
    return t;
}

}  // namespace engine
