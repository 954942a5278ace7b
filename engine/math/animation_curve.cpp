/*
 * Builds keyframed curves, keeps their keys in time order and evaluates them at a given time.
 * Evaluation first maps the time into the keyed range by the wrap mode of the side it fell off,
 * then finds the surrounding pair of keys by binary search and blends them with a cubic Hermite.
 * The searches in both evaluation and insertion depend on sorted keys, which the constructor and
 * the insert methods maintain.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Loop and PingPong work on the offset from the first key and add `start` back, so curves that do
// not begin at time 0 wrap correctly.
float applyWrap(WrapMode mode, float t, float start, float span) {
    switch (mode) {
        case WrapMode::Loop:
            return start + Repeat(t - start, span);
        case WrapMode::PingPong:
            return start + PingPong(t - start, span);
        case WrapMode::Clamp:
            break;
    }
    return Clamp(t, start, start + span);
}

float hermite(const Keyframe& left, const Keyframe& right, float t) {
    const float span = right.time - left.time;
    // Written as a negated comparison so that a NaN span is caught along with zero, before the
    // division below.
    if (!(span > 0.0f)) return left.value;
    // The tangents are slopes per unit of time; on the unit interval they are scaled by the span.
    const float m0 = left.outTangent * span;
    const float m1 = right.inTangent * span;
    // An infinite slope would turn the weighted sum into NaN wherever its weight is zero, so the
    // step is handled before blending.
    if (std::isinf(m0) || std::isinf(m1)) return left.value;
    const float u = (t - left.time) / span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const float h10 = u3 - 2.0f * u2 + u;
    const float h01 = -2.0f * u3 + 3.0f * u2;
    const float h11 = u3 - u2;
    // With both tangents flat, values 0 and 10 and u = 0.25, h01 is 0.15625 and the result is
    // 1.5625, behind the 2.5 of a straight line.
    return h00 * left.value + h10 * m0 + h01 * right.value + h11 * m1;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    SortKeys();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero in the slope; the single key keeps v0 and v1 is dropped.
    // Reversed times are fine, since the constructor sorts the keys.
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v, 0.0f, 0.0f}});
    return AnimationCurve({Keyframe{t0, v, 0.0f, 0.0f}, Keyframe{t1, v, 0.0f, 0.0f}});
}

float AnimationCurve::wrapTime(float t) const {
    const float start = keys.front().time;
    const float end = keys.back().time;
    const float span = end - start;
    if (t < start) return applyWrap(preWrapMode, t, start, span);
    if (t > end) return applyWrap(postWrapMode, t, start, span);
    return t;
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    // NaN compares false with everything and would slip past the range checks below, so it takes
    // the first key's value here.
    if (keys.size() == 1 || std::isnan(t)) return keys.front().value;
    t = wrapTime(t);
    // These two checks leave t strictly between the first and last key, so the search can return
    // neither begin() nor end() and both `after - 1` and `after` are valid.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key after t: the segment is [after - 1, after].
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const Keyframe& key) { return time < key.time; });
    return hermite(*(after - 1), *after, t);
}

int AnimationCurve::AddKey(float time, float value) {
    Keyframe key{time, value, 0.0f, 0.0f};
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe* left = after != keys.begin() ? &*(after - 1) : nullptr;
    const Keyframe* right = after != keys.end() ? &*after : nullptr;
    // upper_bound skips past a key at the same time, so a duplicate can only be `left`. Leaving
    // here also keeps the divisions below from having a zero divisor.
    if (left && left->time == time) return -1;
    float slope = 0.0f;
    if (left && right) {
        // With neighbours (0, 0) and (2, 4) the slope is 2 whatever the new value is. The
        // neighbours' own tangents are not changed.
        slope = (right->value - left->value) / (right->time - left->time);
    } else if (left) {
        slope = (value - left->value) / (time - left->time);
    } else if (right) {
        slope = (right->value - value) / (right->time - time);
    }
    key.inTangent = slope;
    key.outTangent = slope;
    return AddKey(key);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time) return -1;
    // The index is taken before the insert, which may invalidate `at`. Keys behind it move up by
    // one, so indices returned earlier for them no longer match.
    const auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
}

}  // namespace engine
