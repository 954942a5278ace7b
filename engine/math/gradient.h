#pragma once
// A colour ramp over t in [0, 1] made of colour keys and alpha keys, as designers author for
// health bars, reticles and particle tints.

#include <vector>

#include "engine/math/color.h"

namespace engine {

// A colour at a time of the ramp (its alpha is not used: alpha comes from the alpha keys).
struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

// An alpha at a time of the ramp.
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode {
    Blend = 0,  // linear blend between the keys on either side of t
    Fixed = 1,  // the value of the first key whose time is after t (the last key past the end)
};

// Evaluates colour and alpha separately from their own keys. Keys are kept sorted by time (equal
// times keep their given order), with times clamped to [0, 1], and at most kMaxKeys of each kind
// (extra keys are dropped). No colour keys give white, no alpha keys an alpha of 1.
class Gradient {
  public:
    static constexpr int kMaxKeys = 8;

    GradientMode mode = GradientMode::Blend;

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    void SetColorKeys(std::vector<GradientColorKey> keys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

    // The colour at t, with t clamped to [0, 1].
    Color Evaluate(float t) const;

  private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
