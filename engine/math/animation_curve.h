#pragma once
// Keyframed float curves that designers draw (damage falloff, scale over time, easing).

#include <vector>

namespace engine {

// One key of a curve. Tangents are slopes (value per unit of time) on either side of the key; an
// infinite tangent on either end of a segment makes that segment a step that holds the left value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// What the curve does before its first key and after its last one.
enum class WrapMode {
    Clamp = 0,     // hold the end value
    Loop = 1,      // repeat the curve
    PingPong = 2,  // repeat it forwards and backwards
};

// A float curve through keys sorted by time, cubic Hermite between neighbouring keys. No key
// evaluates to 0, one key to its value.
//
// `keys` must be sorted by time with distinct times: AddKey keeps it so; code that fills `keys`
// directly calls SortKeys afterwards.
class AnimationCurve {
  public:
    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes);

    // A straight line from (t0, v0) to (t1, v1); one key when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-shaped ease from (t0, v0) to (t1, v1) with flat ends; one key when t0 == t1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // The value v held from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);

    float Evaluate(float t) const;

    // Inserts a key at time and returns its index, or -1 when a key already sits at that time.
    // Its tangents follow its neighbours: the slope between them, the slope to the one neighbour
    // at an end, 0 for a lone key.
    int AddKey(float time, float value);
    // Inserts key as given; -1 when a key already sits at its time.
    int AddKey(const Keyframe& key);
    // Sorts keys by time (equal times keep their order).
    void SortKeys();

    int length() const { return static_cast<int>(keys.size()); }

  private:
    // t mapped into [first key time, last key time] by the wrap modes.
    float wrapTime(float t) const;
};

}  // namespace engine
