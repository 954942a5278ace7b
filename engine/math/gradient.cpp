/*
 * Samples a colour ramp from two independent key lists, one for colour and one for alpha. Each
 * setter runs its list through normalizeKeys before storing it, and Evaluate relies on that,
 * because the binary search in evaluateKeys needs keys ordered by time. The mode is read on each
 * Evaluate, so changing it needs no new SetKeys call.
 */
#include "engine/math/gradient.h"

#include <algorithm>
#include <utility>

#include "engine/math/mathf.h"

namespace engine {

namespace {

template <class Key>
void normalizeKeys(std::vector<Key>& keys) {
    for (Key& key : keys) key.time = Clamp01(key.time);
    // Clamping has to come first because it can create ties: times 1.2 and 1.5 both become 1, and
    // the stable sort then leaves them in the order given.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.time < y.time; });
    // Dropping after the sort keeps the earliest keys, whatever order they came in.
    if (keys.size() > static_cast<size_t>(Gradient::kMaxKeys)) keys.resize(Gradient::kMaxKeys);
}

// Evaluates one channel set (colours or alphas) over its sorted keys; `value` reads a key and
// `blend` interpolates two key values.
template <class Key, class Value, class Read, class Blend>
Value evaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, Read value, Blend blend) {
    // First key strictly after t; t sits between keys[i - 1] and keys[i].
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const Key& key) { return time < key.time; });
    // The list must not be empty, as front() and back() are read without a check; Evaluate tests
    // for that. Outside the keys the end value holds, with no extrapolation.
    if (after == keys.begin()) return value(keys.front());
    if (after == keys.end()) return value(keys.back());
    // Since the search is strictly after t, keys at 0.5 and 1 sampled at exactly 0.5 already give
    // the value of the key at 1.
    if (mode == GradientMode::Fixed) return value(*after);
    const Key& left = *(after - 1);
    const Key& right = *after;
    const float span = right.time - left.time;
    // Keys at 0.2 and 0.6 with t = 0.3 give u = 0.1 / 0.4 = 0.25.
    const float u = span > 0.0f ? (t - left.time) / span : 1.0f;
    return blend(value(left), value(right), u);
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode gradientMode)
    : mode(gradientMode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetColorKeys(std::move(colorKeys));
    SetAlphaKeys(std::move(alphaKeys));
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    normalizeKeys(keys);
    colorKeys_ = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    normalizeKeys(keys);
    alphaKeys_ = std::move(keys);
}

Color Gradient::Evaluate(float t) const {
    t = Clamp01(t);
    Color result = Color::White();
    if (!colorKeys_.empty()) {
        result = evaluateKeys<GradientColorKey, Color>(
            colorKeys_, t, mode, [](const GradientColorKey& k) { return k.color; },
            [](const Color& x, const Color& y, float u) { return LerpUnclamped(x, y, u); });
    }
    // Must follow the colour step, which assigns the whole result, alpha included.
    result.a = 1.0f;
    if (!alphaKeys_.empty()) {
        result.a = evaluateKeys<GradientAlphaKey, float>(
            alphaKeys_, t, mode, [](const GradientAlphaKey& k) { return k.alpha; },
            [](float x, float y, float u) { return LerpUnclamped(x, y, u); });
    }
    return result;
}

}  // namespace engine
