/*
 * Checks animation curves by building small sets of keys and comparing sampled values with results
 * worked out by hand. A key holds a time, a value, an in-tangent and an out-tangent, and Evaluate
 * joins neighbouring keys with a cubic Hermite segment. The first tests cover sampling between
 * keys, the next ones sampling beyond the first and last key, and the last ones how curves are
 * built and how AddKey changes the key list. Evaluate relies on keys being sorted by time, so the
 * construction tests check order as well as values.
 */
#include "engine/math/animation_curve.h"

#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(AnimationCurveEvaluate, EmptyIsZeroAndOneKeyIsConstant) {
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    // With one key there is no segment to shape, so the slopes of 5 must have no effect on either
    // side of time 2.
    const AnimationCurve single({Keyframe{2.0f, 7.0f, 5.0f, 5.0f}});
    EXPECT_EQ(single.Evaluate(-10.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(2.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(10.0f), 7.0f);
}

TEST(AnimationCurveEvaluate, LinearKeyPairIsAStraightLine) {
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    ASSERT_EQ(line.length(), 2);
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f, 1.7f, 2.0f}) EXPECT_NEAR(line.Evaluate(t), 5.0f * t, 1e-5f) << t;
    // Equal start and end times would make a segment of length zero, so Linear returns a single
    // key here instead of two at time 1.
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 3.0f, 1.0f, 9.0f).length(), 1);
}

TEST(AnimationCurveEvaluate, HermiteTangentsAreScaledByTheSegmentLength) {
    // Flat ends: the classic smooth step.
    const AnimationCurve flat({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);

    // Over a segment of length 2 a slope of 2 is a unit-interval tangent of 4, and the midpoint
    // weight of the start tangent is 1/8: 4 / 8 = 0.5 (0.25 if the length were left out).
    const AnimationCurve bump({Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{2.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(bump.Evaluate(1.0f), 0.5f, 1e-6f);

    // The left key's out-tangent and the right key's in-tangent are the ones used.
    const AnimationCurve sides({Keyframe{0.0f, 0.0f, 100.0f, 0.0f}, Keyframe{1.0f, 0.0f, 4.0f, -100.0f}});
    // At the midpoint the end tangent has weight -1/8, so the in-tangent of 4 gives -0.5. Reading
    // either of the unused slopes of 100 would shift the result by 12.5.
    EXPECT_NEAR(sides.Evaluate(0.5f), -0.5f, 1e-6f);
}

TEST(AnimationCurveEvaluate, FindsTheRightSegmentAmongSeveralKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    curve.AddKey(Keyframe{3.0f, -1.0f, -1.0f, -1.0f});
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(3.0f), -1.0f);
    // This point is three quarters through the segment from 1 to 3. The key values give 0.15625 *
    // 1 - 0.84375 * 1 = -0.6875 and the end slope of -1 adds 0.28125. A start slope of 1 adds
    // 0.09375 more, giving -0.3125, still below zero.
    EXPECT_LT(curve.Evaluate(2.5f), 0.0f);
}

TEST(AnimationCurveEvaluate, InfiniteTangentMakesAStep) {
    // An infinite slope cannot go through the Hermite formula, where infinity times a zero weight
    // is NaN. The segment holds the left value instead and jumps exactly at the right key.
    const AnimationCurve stepOut({Keyframe{0.0f, 1.0f, 0.0f, kInfinity}, Keyframe{1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(stepOut.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(stepOut.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(stepOut.Evaluate(0.999f), 1.0f);
    EXPECT_EQ(stepOut.Evaluate(1.0f), 5.0f);

    // The right key's in-tangent alone is enough to make the step, and negative infinity counts as
    // well as positive.
    const AnimationCurve stepIn({Keyframe{0.0f, 1.0f, 0.0f, 0.0f}, Keyframe{1.0f, 5.0f, -kInfinity, 0.0f}});
    EXPECT_EQ(stepIn.Evaluate(0.5f), 1.0f);
}

struct WrapCase {
    WrapMode mode;
    float t;
    float expected;
};

TEST(AnimationCurveWrap, ClampLoopAndPingPongOutsideTheKeys) {
    // A ramp from 0 at t = 1 to 1 at t = 3, so that wrapping has to respect the first key's time.
    const WrapCase cases[] = {
        {WrapMode::Clamp, 0.0f, 0.0f},      {WrapMode::Clamp, 5.0f, 1.0f},
        {WrapMode::Loop, 3.5f, 0.25f},      {WrapMode::Loop, 6.0f, 0.5f},
        {WrapMode::Loop, 0.5f, 0.75f},      {WrapMode::PingPong, 3.5f, 0.75f},
        {WrapMode::PingPong, 5.5f, 0.25f},  {WrapMode::PingPong, 0.5f, 0.25f},
        {WrapMode::PingPong, -1.5f, 0.75f},
    };
    // Inside the keys the ramp is (t - 1) / 2. Loop at 3.5 is 2.5 past the first key, which wraps
    // to 0.5 and gives 0.25. PingPong at the same time reflects 2.5 to 1.5 and gives 0.75.
    for (const WrapCase& c : cases) {
        AnimationCurve ramp = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 1.0f);
        // Both sides get the same mode, so a row can lie before the first key or after the last
        // without saying which.
        ramp.preWrapMode = c.mode;
        ramp.postWrapMode = c.mode;
        EXPECT_NEAR(ramp.Evaluate(c.t), c.expected, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.t;
    }
}

TEST(AnimationCurveWrap, PreAndPostModesAreIndependent) {
    AnimationCurve ramp = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    ramp.preWrapMode = WrapMode::Clamp;
    ramp.postWrapMode = WrapMode::Loop;
    // Swapped modes would show at once: looping gives 0.75 here, and clamping gives 1 at 1.25.
    EXPECT_NEAR(ramp.Evaluate(-0.25f), 0.0f, 1e-6f);
    EXPECT_NEAR(ramp.Evaluate(1.25f), 0.25f, 1e-6f);
}

TEST(AnimationCurveShapes, EaseInOutHasFlatEndsAndConstantHolds) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 2.0f, 4.0f, 6.0f);
    // Halfway in time is halfway in value, (2 + 6) / 2 = 4, because the two flat ends make the
    // curve symmetric.
    EXPECT_NEAR(ease.Evaluate(2.0f), 4.0f, 1e-5f);
    // Flat ends: barely moved a little way in, compared with a straight line's 0.1.
    EXPECT_LT(ease.Evaluate(0.1f) - 2.0f, 0.02f);
    EXPECT_GT(6.0f - ease.Evaluate(3.9f), 0.0f);
    EXPECT_LT(6.0f - ease.Evaluate(3.9f), 0.02f);

    const AnimationCurve constant = AnimationCurve::Constant(0.0f, 1.0f, 3.5f);
    for (float t : {-1.0f, 0.0f, 0.4f, 1.0f, 9.0f}) EXPECT_EQ(constant.Evaluate(t), 3.5f);
}

TEST(AnimationCurveKeys, AddKeyKeepsTimeOrderAndRefusesADuplicateTime) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed, not the number of keys. The key at time 2
    // goes in at index 1 and pushes the one at time 3 to index 2.
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 1);
    EXPECT_EQ(curve.AddKey(2.0f, 0.0f), 1);
    EXPECT_EQ(curve.AddKey(0.0f, 5.0f), 0);
    EXPECT_EQ(curve.AddKey(2.0f, 99.0f), -1);
    ASSERT_EQ(curve.length(), 4);
    const float times[] = {0.0f, 1.0f, 2.0f, 3.0f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(curve.keys[i].time, times[i]);
    // The refused key must leave the old one alone: the value is still 0, not 99.
    EXPECT_EQ(curve.Evaluate(2.0f), 0.0f);
}

TEST(AnimationCurveKeys, AddKeyGivesTangentsFromTheNeighbours) {
    AnimationCurve curve;
    curve.AddKey(0.0f, 0.0f);
    // A lone key has no neighbour to slope towards, so its tangent is 0.
    EXPECT_EQ(curve.keys[0].outTangent, 0.0f);
    curve.AddKey(2.0f, 4.0f);
    // An end key slopes towards its one neighbour.
    EXPECT_FLOAT_EQ(curve.keys[1].inTangent, 2.0f);
    // The new key's own value plays no part in its slope: (4 - 0) / (2 - 0) = 2, although 10 lies
    // far above both neighbours.
    curve.AddKey(1.0f, 10.0f);
    // A middle key takes the slope between its neighbours.
    EXPECT_FLOAT_EQ(curve.keys[1].inTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.keys[1].outTangent, 2.0f);
}

TEST(AnimationCurveKeys, TheKeyListConstructorSortsByTime) {
    // The keys are given latest first. Without sorting, the segment search would work on a list
    // running backwards in time.
    const AnimationCurve curve({Keyframe{2.0f, 1.0f, 0.0f, 0.0f}, Keyframe{0.0f, 0.0f, 0.0f, 0.0f}});
    EXPECT_EQ(curve.keys.front().time, 0.0f);
    EXPECT_NEAR(curve.Evaluate(1.0f), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace engine
