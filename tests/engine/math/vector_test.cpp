/*
 * Checks the free vector functions on hand-worked values, with the degenerate inputs that would
 * otherwise divide by zero. Results that must come back untouched or exactly zero are compared
 * with exact equality, and rounded ones through Near or the float macros. The angle tests also tie
 * the sign convention to the quaternion functions, so a change of handedness in one place shows up
 * here.
 */
#include "engine/math/vector.h"

#include <gtest/gtest.h>
#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace engine {
namespace {

// Compares vectors component by component with a readable failure message.
testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    // A NaN component compares false and so fails the check instead of slipping through.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vector3(tolerance)))) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

TEST(VectorNormalized, ZeroAndTinyVectorsGiveZeroNeverNan) {
    EXPECT_EQ(Normalized(Vector3(0.0f)), Vector3(0.0f));
    // A length of 1e-6 counts as zero while 2e-5 below does not, so the cut-off must stay between
    // the two.
    EXPECT_EQ(Normalized(Vector3(1e-6f, 0.0f, 0.0f)), Vector3(0.0f));
    EXPECT_EQ(Normalized(Vector2(0.0f)), Vector2(0.0f));
    EXPECT_TRUE(Near(Normalized(Vector3(3.0f, 4.0f, 0.0f)), Vector3(0.6f, 0.8f, 0.0f)));
    EXPECT_FLOAT_EQ(Magnitude(Normalized(Vector2(-2.0f, 5.0f))), 1.0f);
    // Just above the threshold still normalises.
    EXPECT_FLOAT_EQ(Magnitude(Normalized(Vector3(0.0f, 2e-5f, 0.0f))), 1.0f);
}

TEST(VectorMeasures, MagnitudeDistanceAndDot) {
    // 4 + 9 + 36 = 49, whose root is 7; the distance check below uses the same differences 2, 3
    // and 6.
    EXPECT_FLOAT_EQ(Magnitude(Vector3(2.0f, 3.0f, 6.0f)), 7.0f);
    EXPECT_FLOAT_EQ(SqrMagnitude(Vector3(2.0f, 3.0f, 6.0f)), 49.0f);
    EXPECT_FLOAT_EQ(Distance(Vector3(1.0f, 1.0f, 1.0f), Vector3(3.0f, 4.0f, 7.0f)), 7.0f);
    EXPECT_FLOAT_EQ(Distance(Vector2(1.0f, 1.0f), Vector2(4.0f, 5.0f)), 5.0f);
    EXPECT_FLOAT_EQ(Dot(Vector2(1.0f, 2.0f), Vector2(3.0f, 4.0f)), 11.0f);
    // Right-handed cross product: right x up = forward.
    EXPECT_EQ(Cross(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f)), Vector3(0.0f, 0.0f, 1.0f));
}

TEST(VectorAngle, IsInDegreesZeroForZeroVectorsAndPreciseForTinyAngles) {
    const Vector3 x(1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Angle(x, Vector3(0.0f, 0.0f, 5.0f)), 90.0f);
    EXPECT_FLOAT_EQ(Angle(x, Vector3(-2.0f, 0.0f, 0.0f)), 180.0f);
    EXPECT_EQ(Angle(x, x), 0.0f);
    // A zero vector has no direction, so the angle is defined as 0 on either side rather than NaN.
    EXPECT_EQ(Angle(Vector3(0.0f), x), 0.0f);
    EXPECT_EQ(Angle(x, Vector3(0.0f)), 0.0f);
    // acos(dot) would round this to 0 in float.
    EXPECT_NEAR(Angle(x, Vector3(1.0f, 1e-4f, 0.0f)), 1e-4f * kRad2Deg, 1e-7f);
}

TEST(VectorAngle, SignedAngleFollowsTheRightHandRuleLikeAngleAxis) {
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const Vector3 forward(0.0f, 0.0f, 1.0f);
    const Vector3 right(1.0f, 0.0f, 0.0f);
    // forward x right points along up, which makes the turn positive; swapping the vectors or
    // flipping the axis turns the sign round.
    EXPECT_FLOAT_EQ(SignedAngle(forward, right, up), 90.0f);
    EXPECT_FLOAT_EQ(SignedAngle(right, forward, up), -90.0f);
    EXPECT_FLOAT_EQ(SignedAngle(forward, right, -up), -90.0f);
    // Turning `from` by the signed angle about the axis reaches `to`.
    const Vector3 from(0.3f, 0.0f, 1.0f);
    // Both vectors lie in the plane perpendicular to up, so a turn about up alone can carry one
    // direction onto the other. Their lengths differ, hence the normalising before the comparison.
    const Vector3 to(-0.8f, 0.0f, -0.2f);
    const float angle = SignedAngle(from, to, up);
    EXPECT_TRUE(Near(Normalized(Rotate(AngleAxis(angle, up), from)), Normalized(to), 1e-5f));
}

TEST(VectorInterpolation, LerpClampsAndMoveTowardsNeverOvershoots) {
    const Vector3 a(0.0f, 0.0f, 0.0f);
    const Vector3 b(10.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Near(Lerp(a, b, 0.3f), Vector3(3.0f, 0.0f, 0.0f)));
    // A factor of 1.5 is clamped to 1 and gives b, whereas the unclamped form runs on to 15.
    EXPECT_TRUE(Near(Lerp(a, b, 1.5f), b));
    EXPECT_TRUE(Near(LerpUnclamped(a, b, 1.5f), Vector3(15.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Lerp(Vector2(0.0f), Vector2(2.0f, 4.0f), -1.0f), Vector2(0.0f));
    EXPECT_EQ(LerpUnclamped(Vector2(0.0f), Vector2(2.0f, 4.0f), 0.5f), Vector2(1.0f, 2.0f));

    // The target is 5 away, so a step of 2.5 covers half of the way.
    EXPECT_TRUE(Near(MoveTowards(a, Vector3(3.0f, 4.0f, 0.0f), 2.5f), Vector3(1.5f, 2.0f, 0.0f)));
    // A step longer than the remaining 10 must land on the target itself, with no rounding left
    // over.
    EXPECT_EQ(MoveTowards(a, b, 20.0f), b);
    // With no distance left there is no direction to move in; dividing by the zero length would
    // give NaN.
    EXPECT_EQ(MoveTowards(b, b, 1.0f), b);
    EXPECT_EQ(MoveTowards(Vector2(0.0f), Vector2(0.0f, 3.0f), 1.0f), Vector2(0.0f, 1.0f));
}

TEST(VectorProjection, ProjectsOntoLinesAndPlanesAndIgnoresZeroNormals) {
    const Vector3 v(2.0f, 3.0f, 4.0f);
    // The normal has length 5 on purpose: the result must not depend on it, as 3 * 5 / 25 * 5 is 3
    // again.
    EXPECT_TRUE(Near(Project(v, Vector3(0.0f, 5.0f, 0.0f)), Vector3(0.0f, 3.0f, 0.0f)));
    EXPECT_TRUE(Near(ProjectOnPlane(v, Vector3(0.0f, 5.0f, 0.0f)), Vector3(2.0f, 0.0f, 4.0f)));
    // For a zero normal the two results still add up to v: nothing along the line, everything in
    // the plane.
    EXPECT_EQ(Project(v, Vector3(0.0f)), Vector3(0.0f));
    EXPECT_EQ(ProjectOnPlane(v, Vector3(0.0f)), v);
}

TEST(VectorScaleAndClamp, ScaleIsComponentWiseAndClampMagnitudeOnlyShortens) {
    EXPECT_EQ(Scale(Vector3(1.0f, 2.0f, 3.0f), Vector3(4.0f, 5.0f, 6.0f)), Vector3(4.0f, 10.0f, 18.0f));
    // The length is 10 and the limit 5, so each component is halved.
    EXPECT_TRUE(Near(ClampMagnitude(Vector3(0.0f, 6.0f, 8.0f), 5.0f), Vector3(0.0f, 3.0f, 4.0f)));
    EXPECT_EQ(ClampMagnitude(Vector3(0.0f, 0.6f, 0.8f), 5.0f), Vector3(0.0f, 0.6f, 0.8f));
}

TEST(VectorApproximately, HoldsBelowADistanceOfOneHundredThousandth) {
    const Vector3 v(1.0f, 2.0f, 3.0f);
    // The float spacing near 2 is about 2.4e-7, fine enough to keep both offsets on their own side
    // of 1e-5.
    EXPECT_TRUE(Approximately(v, v + Vector3(0.0f, 9e-6f, 0.0f)));
    EXPECT_FALSE(Approximately(v, v + Vector3(0.0f, 1.2e-5f, 0.0f)));
    EXPECT_TRUE(Approximately(Vector2(1.0f, 1.0f), Vector2(1.0f, 1.000005f)));
    EXPECT_FALSE(Approximately(Vector2(1.0f, 1.0f), Vector2(1.0f, 1.0001f)));
}

}  // namespace
}  // namespace engine
