/*
 * Checks colour conversion between HSV and RGB, channel arithmetic, comparison and interpolation.
 * One table of HSV and RGB pairs drives both directions of the conversion: the first test reads it
 * forwards, and a later one converts back and then forwards again. Colours are compared with the
 * tolerant ==, so rounding in the last digits does not fail a test. Single channels are compared
 * directly where an exact value matters.
 */
#include "engine/math/color.h"

#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

// EXPECT_TRUE on a comparison reports just true or false, so failure messages need the channels
// spelled out.
std::string Describe(const Color& c) {
    return fmt::format("({}, {}, {}, {})", c.r, c.g, c.b, c.a);
}

// Hue is a fraction of a full turn, not degrees: 1/12 is 30 degrees, halfway from red to yellow,
// so green is 0.5. The colours leave out alpha, which then defaults to 1.
struct HsvCase {
    float h, s, v;
    Color rgb;
};

const HsvCase kHsvCases[] = {
    {0.0f, 1.0f, 1.0f, {1.0f, 0.0f, 0.0f}},         {1.0f / 6.0f, 1.0f, 1.0f, {1.0f, 1.0f, 0.0f}},
    {1.0f / 3.0f, 1.0f, 1.0f, {0.0f, 1.0f, 0.0f}},  {0.5f, 1.0f, 1.0f, {0.0f, 1.0f, 1.0f}},
    {2.0f / 3.0f, 1.0f, 1.0f, {0.0f, 0.0f, 1.0f}},  {5.0f / 6.0f, 1.0f, 1.0f, {1.0f, 0.0f, 1.0f}},
    {1.0f / 12.0f, 1.0f, 1.0f, {1.0f, 0.5f, 0.0f}}, {0.0f, 0.5f, 1.0f, {1.0f, 0.5f, 0.5f}},
    {0.25f, 1.0f, 0.5f, {0.25f, 0.5f, 0.0f}},       {0.0f, 0.0f, 0.5f, {0.5f, 0.5f, 0.5f}},
    {0.0f, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
};

TEST(ColorHsv, ConvertsTheHueCircleToRgb) {
    for (const HsvCase& c : kHsvCases) {
        const Color rgb = HSVToRGB(c.h, c.s, c.v);
        EXPECT_TRUE(rgb == c.rgb) << "HSV(" << c.h << ", " << c.s << ", " << c.v << ") gave "
                                  << Describe(rgb);
        // The tolerant == above would let a slightly wrong alpha through, so this one is compared
        // exactly.
        EXPECT_EQ(rgb.a, 1.0f);
    }
}

TEST(ColorHsv, WrapsTheHueAndClampsSaturationAndValue) {
    EXPECT_TRUE(HSVToRGB(1.0f, 1.0f, 1.0f) == Color::Red());
    // A hue of 1.25 wraps to 0.25 and -0.25 wraps to 0.75. Clamping the hue would give red in both
    // cases.
    EXPECT_TRUE(HSVToRGB(1.25f, 1.0f, 1.0f) == (Color{0.5f, 1.0f, 0.0f}));
    EXPECT_TRUE(HSVToRGB(-0.25f, 1.0f, 1.0f) == (Color{0.5f, 0.0f, 1.0f}));
    EXPECT_TRUE(HSVToRGB(0.0f, 2.0f, 3.0f) == Color::Red());
}

TEST(ColorHsv, RgbToHsvInvertsTheConversion) {
    for (const HsvCase& c : kHsvCases) {
        // The outputs start at -1, outside the valid range, so a hue that is never written fails
        // the check below.
        float h = -1.0f, s = -1.0f, v = -1.0f;
        RGBToHSV(c.rgb, h, s, v);
        SCOPED_TRACE(Describe(c.rgb));
        EXPECT_TRUE(HSVToRGB(h, s, v) == c.rgb);
        EXPECT_GE(h, 0.0f);
        EXPECT_LT(h, 1.0f);
        EXPECT_NEAR(v, c.v, 1e-6f);
        // Black looks the same at any saturation, so there is no s to compare when v is 0.
        if (c.v > 0.0f) {
            EXPECT_NEAR(s, c.s, 1e-6f);
        }
    }
    // Magenta sits just below a full turn, not at a negative hue.
    float h = 0.0f, s = 0.0f, v = 0.0f;
    // Red is the largest channel and blue exceeds green, so the raw hue is (0 - 0.5) / 6 = -1/12.
    // Adding a full turn gives 11/12.
    RGBToHSV(Color{1.0f, 0.0f, 0.5f}, h, s, v);
    EXPECT_NEAR(h, 11.0f / 12.0f, 1e-6f);
    // Greys have no hue and no saturation.
    RGBToHSV(Color::Gray(), h, s, v);
    // h and s still hold 11/12 and 1 from the call before, so a grey has to write the zeros
    // itself.
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, 0.5f);
}

TEST(ColorArithmetic, WorksOnAllFourChannels) {
    const Color x{0.2f, 0.4f, 0.6f, 0.8f};
    const Color y{0.1f, 0.1f, 0.2f, 0.1f};
    EXPECT_TRUE(x + y == (Color{0.3f, 0.5f, 0.8f, 0.9f}));
    EXPECT_TRUE(x - y == (Color{0.1f, 0.3f, 0.4f, 0.7f}));
    EXPECT_TRUE(x * y == (Color{0.02f, 0.04f, 0.12f, 0.08f}));
    EXPECT_TRUE(x * 0.5f == (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    // Results above 1 are kept: arithmetic does not clamp channels.
    EXPECT_TRUE(2.0f * x == (Color{0.4f, 0.8f, 1.2f, 1.6f}));
    EXPECT_TRUE(x / 2.0f == (Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(ColorArithmetic, EqualityToleratesRoundingButNotVisibleDifferences) {
    const Color x{0.2f, 0.4f, 0.6f, 0.8f};
    EXPECT_TRUE(x == (Color{0.2f, 0.4f, 0.600001f, 0.8f}));
    EXPECT_FALSE(x == (Color{0.2f, 0.4f, 0.6f, 0.81f}));
    EXPECT_FALSE(Color::White() == Color::Clear());
    EXPECT_EQ(Color{}.a, 1.0f);
}

TEST(ColorLerp, ClampsTUnlessUnclamped) {
    const Color black = Color::Black();
    const Color white = Color::White();
    EXPECT_TRUE(Lerp(black, white, 0.25f) == (Color{0.25f, 0.25f, 0.25f, 1.0f}));
    EXPECT_TRUE(Lerp(black, white, 4.0f) == white);
    EXPECT_TRUE(Lerp(Color::Clear(), white, -1.0f) == Color::Clear());
    // Going twice the distance from black to mid grey reaches 1 in each colour channel. Alpha
    // stays at 1 because both ends have it.
    EXPECT_TRUE(LerpUnclamped(black, Color::Gray(), 2.0f) == white);
}

}  // namespace
}  // namespace engine
