/*
 * Checks gradients that hold colour keys and alpha keys in two separate lists, each with its own
 * times. Evaluate looks up the two lists independently and joins the results into one colour.
 * Blend mode interpolates between neighbouring keys and Fixed mode picks a single key. The last
 * tests cover empty lists and the way the setters clamp, sort and shorten what they are given.
 */
#include "engine/math/gradient.h"

#include <span>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Red at 0.25, green at 0.5, blue at 0.75; alpha 1 at 0 falling to 0 at 1.
Gradient ThreeStops(GradientMode mode) {
    return Gradient({{Color::Red(), 0.25f}, {Color::Green(), 0.5f}, {Color::Blue(), 0.75f}},
                    {{1.0f, 0.0f}, {0.0f, 1.0f}}, mode);
}

struct GradientCase {
    float t;
    Color expected;
};

// Taking a span lets the Blend and Fixed tests pass tables of their own length. The message
// carries t and the four channels, since EXPECT_TRUE shows neither.
void ExpectEvaluations(const Gradient& g, std::span<const GradientCase> cases) {
    for (const GradientCase& c : cases) {
        const Color actual = g.Evaluate(c.t);
        EXPECT_TRUE(actual == c.expected)
            << "t " << c.t << ": " << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a;
    }
}

TEST(GradientBlend, InterpolatesBetweenNeighbouringKeysAndHoldsTheEnds) {
    const Gradient g = ThreeStops(GradientMode::Blend);
    const GradientCase cases[] = {
        {-1.0f, {1.0f, 0.0f, 0.0f, 1.0f}},  {0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {0.25f, {1.0f, 0.0f, 0.0f, 0.75f}}, {0.375f, {0.5f, 0.5f, 0.0f, 0.625f}},
        {0.5f, {0.0f, 1.0f, 0.0f, 0.5f}},   {0.625f, {0.0f, 0.5f, 0.5f, 0.375f}},
        {0.9f, {0.0f, 0.0f, 1.0f, 0.1f}},   {2.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
    };
    // At 0.375 the colour is halfway from red to green, while alpha, on its own pair of keys, is 1
    // - 0.375 = 0.625. Past 0.75 the colour holds at blue but alpha keeps falling until 1.
    ExpectEvaluations(g, cases);
}

TEST(GradientFixed, TakesTheFirstKeyAfterT) {
    const Gradient g = ThreeStops(GradientMode::Fixed);
    const GradientCase cases[] = {
        {0.0f, {1.0f, 0.0f, 0.0f, 0.0f}},  {0.2f, {1.0f, 0.0f, 0.0f, 0.0f}},
        {0.25f, {0.0f, 1.0f, 0.0f, 0.0f}}, {0.4f, {0.0f, 1.0f, 0.0f, 0.0f}},
        {0.5f, {0.0f, 0.0f, 1.0f, 0.0f}},  {0.74f, {0.0f, 0.0f, 1.0f, 0.0f}},
        {0.75f, {0.0f, 0.0f, 1.0f, 0.0f}}, {1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
    };
    // A key's colour applies up to its own time, not from it, so exactly 0.25 is already green.
    // Alpha is 0 even at t = 0, because the first alpha key after 0 is the one at 1. Once no later
    // key is left, the last one holds.
    ExpectEvaluations(g, cases);
}

TEST(GradientKeys, MissingKeysGiveWhiteAndOpaque) {
    EXPECT_TRUE(Gradient().Evaluate(0.3f) == Color::White());
    // An empty colour list falls back to white without touching the alpha keys, which still blend.
    const Gradient alphaOnly({}, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    EXPECT_TRUE(alphaOnly.Evaluate(0.5f) == (Color{1.0f, 1.0f, 1.0f, 0.5f}));
    // A colour key's own alpha is not used; alpha comes from the alpha keys only.
    const Gradient colourOnly({{Color{0.0f, 0.0f, 1.0f, 0.2f}, 0.0f}}, {});
    EXPECT_TRUE(colourOnly.Evaluate(0.5f) == Color::Blue());
}

TEST(GradientKeys, SortsClampsAndKeepsTheEarliestEight) {
    Gradient g;
    g.SetColorKeys({{Color::Blue(), 0.9f}, {Color::Red(), -0.5f}, {Color::Green(), 0.5f}});
    ASSERT_EQ(g.ColorKeys().size(), 3u);
    EXPECT_EQ(g.ColorKeys()[0].time, 0.0f);
    EXPECT_EQ(g.ColorKeys()[2].time, 0.9f);
    // Red's time of -0.5 is clamped to 0, so 0.25 lies halfway between red and green at 0.5. Left
    // at -0.5, red would have a weight of only a quarter here.
    EXPECT_TRUE(g.Evaluate(0.25f) == (Color{0.5f, 0.5f, 0.0f, 1.0f}));

    std::vector<GradientAlphaKey> many;
    // Ten keys are added latest first, with alpha equal to time. Sorting has to come before the
    // cut to eight: cutting first would keep 0.9 down to 0.2 instead of 0 to 0.7.
    for (int i = 9; i >= 0; --i) {
        const float tenth = static_cast<float>(i) / 10.0f;
        many.push_back({tenth, tenth});
    }
    g.SetAlphaKeys(many);
    ASSERT_EQ(g.AlphaKeys().size(), static_cast<size_t>(Gradient::kMaxKeys));
    EXPECT_FLOAT_EQ(g.AlphaKeys().front().time, 0.0f);
    EXPECT_FLOAT_EQ(g.AlphaKeys().back().time, 0.7f);
    // Past the last kept key the alpha holds at 0.7.
    EXPECT_FLOAT_EQ(g.Evaluate(0.95f).a, 0.7f);
}

}  // namespace
}  // namespace engine
