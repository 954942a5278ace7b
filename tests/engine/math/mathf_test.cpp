/*
 * Checks the scalar maths helpers: rounding, clamping, interpolation, approximate comparison,
 * wrapping and angles. Rounding, clamping and wrapping run through tables of inputs and expected
 * results, and the rest are checked call by call. Much of the weight is on edges: ties, crossed or
 * empty ranges, values too large for an int, negative zero and half turns. EXPECT_EQ marks results
 * that must be exact, while EXPECT_FLOAT_EQ allows a few units in the last place.
 */
#include "engine/math/mathf.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct RoundCase {
    float input;
    int expected;
};

TEST(MathfRounding, RoundsHalvesToTheEvenNeighbour) {
    const RoundCase cases[] = {
        {0.5f, 0},   {1.5f, 2},   {2.5f, 2}, {3.5f, 4}, {-0.5f, 0},  {-1.5f, -2},
        {-2.5f, -2}, {-3.5f, -4}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {1e7f + 1.0f, 10000001},
    };
    // The last row catches rounding done by adding 0.5 and flooring. Floats of this size are 1
    // apart, so 10000001.5 cannot be stored and becomes 10000002.
    for (const RoundCase& c : cases) {
        EXPECT_EQ(RoundToInt(c.input), c.expected) << "input " << c.input;
        // Rounding -0.5 may give negative zero, which compares equal to the 0 expected here.
        EXPECT_EQ(Round(c.input), static_cast<float>(c.expected)) << "input " << c.input;
    }
}

TEST(MathfRounding, FloorAndCeilGoTowardsTheirInfinities) {
    EXPECT_EQ(FloorToInt(2.7f), 2);
    // Converting to int by truncation would give -2, since it drops the fraction towards zero.
    EXPECT_EQ(FloorToInt(-2.2f), -3);
    EXPECT_EQ(CeilToInt(2.2f), 3);
    EXPECT_EQ(CeilToInt(-2.7f), -2);
}

TEST(MathfRounding, SaturatesOutOfRangeValuesAndMapsNanToZero) {
    // Converting a float outside the int range, or NaN, is undefined behaviour in C++, so such
    // values have to be sorted out before the cast. The largest int is not itself a float: the
    // nearest one is 2^31, already out of range.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(RoundToInt(1e20f), kMax);
    EXPECT_EQ(RoundToInt(-1e20f), kMin);
    EXPECT_EQ(FloorToInt(std::numeric_limits<float>::infinity()), kMax);
    EXPECT_EQ(CeilToInt(-std::numeric_limits<float>::infinity()), kMin);
    EXPECT_EQ(RoundToInt(std::nanf("")), 0);
    // -2^31 itself is representable and must not saturate to the wrong end.
    EXPECT_EQ(FloorToInt(-2147483648.0f), kMin);
}

struct ClampCase {
    float v, min, max, expected;
};

TEST(MathfClamp, TestsTheLowerBoundFirstEvenWhenTheBoundsCross) {
    const ClampCase cases[] = {
        // Ordinary bounds.
        {5.0f, 0.0f, 10.0f, 5.0f},
        {-1.0f, 0.0f, 10.0f, 0.0f},
        {11.0f, 0.0f, 10.0f, 10.0f},
        // Crossed bounds (min 10, max 0): below min gives min, else above max gives max.
        {5.0f, 10.0f, 0.0f, 10.0f},
        {-5.0f, 10.0f, 0.0f, 10.0f},
        {11.0f, 10.0f, 0.0f, 0.0f},
        {10.0f, 10.0f, 0.0f, 0.0f},
    };
    // With bounds 10 and 0, an input of 5 is below min and returns 10 without being compared with
    // max. An input of exactly 10 is not below min, so it goes on to the second test and gives 0.
    for (const ClampCase& c : cases) {
        EXPECT_EQ(Clamp(c.v, c.min, c.max), c.expected) << c.v << " in [" << c.min << ", " << c.max << "]";
        // The table holds whole numbers, so the casts lose nothing and the int overload must give
        // the same answers.
        EXPECT_EQ(Clamp(static_cast<int>(c.v), static_cast<int>(c.min), static_cast<int>(c.max)),
                  static_cast<int>(c.expected))
            << "int " << c.v << " in [" << c.min << ", " << c.max << "]";
    }
    EXPECT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Clamp01(-0.5f), 0.0f);
}

TEST(MathfInterpolation, LerpClampsTAndLerpUnclampedExtrapolates) {
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    // Two full steps of 4 - 2 from the start: 2 + 2 * 2 = 6.
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, -1.0f), 0.0f);
}

TEST(MathfInterpolation, InverseLerpClampsWorksReversedAndIsZeroForAnEmptyWindow) {
    EXPECT_FLOAT_EQ(InverseLerp(0.0f, 10.0f, 2.5f), 0.25f);
    // With the ends reversed both differences are negative: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
    EXPECT_FLOAT_EQ(InverseLerp(0.0f, 10.0f, 20.0f), 1.0f);
    EXPECT_FLOAT_EQ(InverseLerp(0.0f, 10.0f, -5.0f), 0.0f);
    // Equal ends would divide by zero. The answer is 0 for any value, even 7, which lies above the
    // window.
    EXPECT_EQ(InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_EQ(InverseLerp(3.0f, 3.0f, 7.0f), 0.0f);
}

TEST(MathfInterpolation, MoveTowardsStopsAtTheTarget) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
    // A step longer than the remaining distance lands exactly on the target, so callers can
    // compare with ==.
    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_EQ(MoveTowards(5.0f, 5.0f, 1.0f), 5.0f);
}

TEST(MathfInterpolation, SmoothStepEasesAndClamps) {
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The eased fraction is 3 * 0.0625 - 2 * 0.015625 = 0.15625, which is then scaled by the range
    // of 10.
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(SmoothStep(4.0f, 2.0f, 0.5f), 3.0f);
}

TEST(MathfApproximately, UsesARelativeToleranceWithATinyAbsoluteFloor) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.00001f));
    // The tolerance grows with the values: a gap of 0.5 passes at a million, while a gap of
    // 0.00001 fails at 1.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    EXPECT_TRUE(Approximately(0.0f, kEpsilon));
    // Near zero only denormal differences count as equal.
    EXPECT_FALSE(Approximately(0.0f, 1e-40f));
    EXPECT_FALSE(Approximately(0.0f, 1e-7f));
}

struct WrapCase {
    float t, length, repeat, pingPong;
};

TEST(MathfWrapping, RepeatAndPingPongFoldTIntoTheLength) {
    const WrapCase cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f},  {1.0f, 3.0f, 1.0f, 1.0f},  {3.0f, 3.0f, 0.0f, 3.0f},
        {4.0f, 3.0f, 1.0f, 2.0f},  {6.0f, 3.0f, 0.0f, 0.0f},  {7.0f, 3.0f, 1.0f, 1.0f},
        {-1.0f, 3.0f, 2.0f, 1.0f}, {-4.0f, 3.0f, 2.0f, 2.0f}, {5.0f, 0.0f, 0.0f, 0.0f},
    };
    // Repeat has a period of the length and PingPong of twice the length. At t = 4 with length 3,
    // Repeat gives 4 - 3 = 1 and PingPong turns back at 3 to give 2. At t = 3 Repeat has already
    // restarted at 0 while PingPong is at its peak. A length of 0 gives 0 from both instead of
    // dividing by it.
    for (const WrapCase& c : cases) {
        EXPECT_FLOAT_EQ(Repeat(c.t, c.length), c.repeat) << "Repeat(" << c.t << ", " << c.length << ")";
        EXPECT_FLOAT_EQ(PingPong(c.t, c.length), c.pingPong) << "PingPong(" << c.t << ", " << c.length << ")";
    }
}

TEST(MathfWrapping, RepeatNeverReturnsTheLengthItself) {
    // -1e-9 + 360 rounds to 360 in float; the result must still be inside [0, 360).
    const float r = Repeat(-1e-9f, 360.0f);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
}

TEST(MathfAngles, DeltaAngleTakesTheShortWayRound) {
    // The result lies above -180 and up to 180 inclusive: 350 - 10 = 340 becomes -20, and an exact
    // half turn is reported as 180 whichever way it was asked for.
    EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(0.0f, -180.0f), 180.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(0.0f, 540.0f), 180.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(720.0f, -30.0f), -30.0f);
}

TEST(MathfAngles, LerpAngleCrossesZeroInsteadOfGoingTheLongWay) {
    // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
    EXPECT_FLOAT_EQ(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(LerpAngle(0.0f, 90.0f, 2.0f), 90.0f);
}

TEST(MathfSign, ZeroCountsAsPositive) {
    EXPECT_EQ(Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive too.
    EXPECT_EQ(Sign(-0.0f), 1.0f);
    EXPECT_EQ(Sign(3.0f), 1.0f);
    EXPECT_EQ(Sign(-2.0f), -1.0f);
}

}  // namespace
}  // namespace engine
