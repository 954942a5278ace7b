/*
 * Checks rotations held as quaternions: making them from Euler angles, an axis and angle, a look
 * direction or a pair of directions, reading angles back, interpolating, measuring and inverting.
 * Since q and -q are the same rotation, results are mostly compared by what they do to vectors,
 * through SameDirection and SameRotation, and not by their four numbers. Euler triples are
 * compared modulo 360 through SameAngles. Several tests use one function to check another, so a
 * fault in Euler can show up as failures well beyond its own tests. Unit length is checked
 * separately where a function promises it.
 */
#include "engine/math/quaternion.h"

#include <cmath>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/math/mathf.h"

namespace engine {
namespace {

// Right, up and forward are +X, +Y and +Z, and the expected directions below are built from these
// three.
const Vector3 kRight(1.0f, 0.0f, 0.0f);
const Vector3 kUp(0.0f, 1.0f, 0.0f);
const Vector3 kForward(0.0f, 0.0f, 1.0f);

std::string Describe(const Vector3& v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

testing::AssertionResult SameDirection(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-5f) {
    // Compares the end points of the vectors without normalising them, so a wrong length fails as
    // well as a wrong direction.
    if (Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << Describe(actual) << " is not " << Describe(expected);
}

// Two quaternions are the same rotation when they move the basis vectors alike (q and -q agree).
testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                      float tolerance = 1e-5f) {
    // Three basis vectors are enough: a rotation is linear, so agreeing on them means agreeing on
    // every vector.
    for (const Vector3& axis : {kRight, kUp, kForward}) {
        if (Distance(actual * axis, expected * axis) > tolerance) {
            return testing::AssertionFailure()
                   << "turns " << Describe(axis) << " into " << Describe(actual * axis) << ", expected "
                   << Describe(expected * axis);
        }
    }
    return testing::AssertionSuccess();
}

// Each angle equal modulo 360 (EulerAngles may give 359.9999 for 0).
testing::AssertionResult SameAngles(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        // A plain difference would call 359.9999 and 0 almost a full turn apart; DeltaAngle gives
        // 0.0001.
        if (std::fabs(DeltaAngle(actual[i], expected[i])) > tolerance) {
            return testing::AssertionFailure() << Describe(actual) << " is not " << Describe(expected);
        }
    }
    return testing::AssertionSuccess();
}

// Forward and up are enough to state a rotation, as the third axis follows from them.
struct EulerCase {
    Vector3 degrees;
    Vector3 forward;
    Vector3 up;
};

TEST(QuaternionEuler, RotatesForwardAndUpAsTheAxisConventionSays) {
    // Sine and cosine of 45 degrees. In the last row, a pitch of 30 tips forward to (0, -0.5,
    // 0.866), and the yaw of 45 then splits 0.866 evenly between x and z.
    const float c45 = std::sqrt(0.5f);
    const EulerCase cases[] = {
        {{0, 0, 0}, kForward, kUp},
        {{0, 90, 0}, kRight, kUp},
        {{0, -90, 0}, -kRight, kUp},
        {{0, 180, 0}, -kForward, kUp},
        {{90, 0, 0}, -kUp, kForward},
        {{-90, 0, 0}, kUp, -kForward},
        {{0, 0, 90}, kForward, -kRight},
        // Order Z, then X, then Y (fixed axes): each pair tells the order apart.
        {{90, 90, 0}, -kUp, kRight},
        {{0, 90, 90}, kRight, kForward},
        {{90, 0, 90}, -kUp, -kRight},
        {{30, 45, 0},
         {0.5f * std::sqrt(3.0f) * c45, -0.5f, 0.5f * std::sqrt(3.0f) * c45},
         {0.5f * c45, 0.5f * std::sqrt(3.0f), 0.5f * c45}},
    };
    // The row with pitch and yaw both 90 shows how the order is told apart. Pitching first sends
    // forward to -up, which the yaw leaves alone. Yawing first would send it to right, where the
    // pitch could not move it.
    for (const EulerCase& c : cases) {
        SCOPED_TRACE("Euler" + Describe(c.degrees));
        const Quaternion q = Euler(c.degrees);
        EXPECT_TRUE(SameDirection(Forward(q), c.forward));
        EXPECT_TRUE(SameDirection(Up(q), c.up));
        // Up cross forward gives right in these axes (Y x Z = X), so the table does not need a
        // third direction.
        EXPECT_TRUE(SameDirection(Right(q), Cross(c.up, c.forward)));
        EXPECT_TRUE(SameRotation(Euler(c.degrees.x, c.degrees.y, c.degrees.z), q));
    }
}

TEST(QuaternionEuler, ComposesSingleAxisTurnsYawPitchRoll) {
    const Quaternion q = Euler(25.0f, -70.0f, 130.0f);
    const Quaternion composed =
        AngleAxis(-70.0f, kUp) * AngleAxis(25.0f, kRight) * AngleAxis(130.0f, kForward);
    EXPECT_TRUE(SameRotation(q, composed));
}

// Expected is stored apart from the input because many triples describe one rotation, and
// EulerAngles has to settle on one of them.
struct RoundTripCase {
    Vector3 input;
    Vector3 expected;
};

TEST(QuaternionEulerAngles, InvertsEulerWithEveryAngleInZeroTo360) {
    const RoundTripCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 400, -10}, {45, 40, 350}},
        {{-720, 1080, 361}, {0, 0, 1}},
        {{89, 10, 20}, {89, 10, 20}},
        {{-89, 170, -170}, {271, 170, 190}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, 0, 180}, {0, 0, 180}},
        // A pitch past 90 is read back as the equivalent triple with the pitch in range.
        {{120, 0, 0}, {60, 180, 180}},
        // At the poles the roll is folded into the yaw and reported as 0.
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 30, 0}, {270, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    // At a pitch of 90, yaw and roll turn about the same line, so just their combination survives:
    // yaw 30 and roll 20 read back as 30 - 20 = 10. At -90 they add up instead, giving 50.
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE("Euler" + Describe(c.input));
        const Vector3 angles = EulerAngles(Euler(c.input));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f);
            // SameAngles would accept 360 in place of 0, so the half-open range needs a check of
            // its own.
            EXPECT_LT(angles[i], 360.0f);
        }
        EXPECT_TRUE(SameAngles(angles, c.expected));
        EXPECT_TRUE(SameRotation(Euler(angles), Euler(c.input), 1e-4f));
    }
}

TEST(QuaternionEulerAngles, StaysAccurateJustOffThePoles) {
    for (float pitch : {89.9f, 89.999f, 89.9999f, 90.0f, -89.9f, -89.999f, -89.9999f, -90.0f}) {
        SCOPED_TRACE(fmt::format("pitch {}", pitch));
        const Quaternion q = Euler(pitch, 37.0f, -52.0f);
        // Near a pole a tiny change in the rotation can move yaw and roll a long way in step.
        // Comparing the rebuilt rotation with the original avoids failing on triples that differ
        // but mean the same.
        EXPECT_LT(Angle(Euler(EulerAngles(q)), q), 0.002f);
    }
}

TEST(QuaternionEulerAngles, ReadsBackGeneralRotationsMadeOtherwise) {
    const Quaternion rotations[] = {
        AngleAxis(73.0f, Vector3(1.0f, 2.0f, 3.0f)),
        AngleAxis(-160.0f, Vector3(-0.3f, 0.1f, 0.9f)),
        FromToRotation(Vector3(0.2f, -1.0f, 0.4f), Vector3(0.9f, 0.3f, -0.5f)),
    };
    // These rotations do not start from Euler angles, so there is no input triple to compare with,
    // and the rebuilt rotation is checked instead.
    for (const Quaternion& q : rotations) EXPECT_TRUE(SameRotation(Euler(EulerAngles(q)), q, 1e-4f));
}

// The name labels a failing row, since LookRotation is given just the forward vector and up is the
// expected result.
struct LookCase {
    const char* name;
    Vector3 forward;
    Vector3 up;
};

TEST(QuaternionLookRotation, FacesEachAxisAndTheDiagonalWithTheExpectedUp) {
    const Vector3 diagonal = Normalized(Vector3(1.0f, 1.0f, 1.0f));
    // For the diagonal, up is world up with its part along the look direction removed: (0, 1, 0) -
    // (1, 1, 1) / 3 is parallel to (-0.5, 1, -0.5).
    const LookCase cases[] = {
        {"+Z", kForward, kUp},
        {"-Z", -kForward, kUp},
        {"+X", kRight, kUp},
        {"-X", -kRight, kUp},
        // Looking straight up or down the world up cannot give the roll; the rotation then is
        // the shortest turn from forward, which tips up away from the look direction.
        {"+Y", kUp, -kForward},
        {"-Y", -kUp, kForward},
        {"diagonal", diagonal, Normalized(Vector3(-0.5f, 1.0f, -0.5f))},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Quaternion q = LookRotation(c.forward);
        EXPECT_TRUE(SameDirection(Forward(q), c.forward));
        EXPECT_TRUE(SameDirection(Up(q), c.up));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
    }
    EXPECT_TRUE(SameRotation(LookRotation(kRight), Euler(0.0f, 90.0f, 0.0f)));
    EXPECT_TRUE(SameRotation(LookRotation(-kForward), Euler(0.0f, 180.0f, 0.0f)));
    // The look direction rises by asin(1 / sqrt(3)) = 35.2644 degrees. Looking up is a negative
    // pitch, so it reads back as 360 - 35.2644 = 324.7356.
    EXPECT_TRUE(SameAngles(EulerAngles(LookRotation(diagonal)), Vector3(324.7356f, 45.0f, 0.0f)));
}

TEST(QuaternionLookRotation, UsesTheGivenUpAndHandlesDegenerateInput) {
    // A roll of +90 takes up to -right, as the Euler table shows, so bringing up to +right takes
    // -90.
    EXPECT_TRUE(SameRotation(LookRotation(kForward, kRight), Euler(0.0f, 0.0f, -90.0f)));
    // Up need not be perpendicular or unit length: only its lean matters.
    const Quaternion leaning = LookRotation(Vector3(0.0f, 0.0f, 3.0f), Vector3(0.0f, 5.0f, 5.0f));
    // Removing the part of up along forward turns (0, 5, 5) into (0, 5, 0), which is plain up.
    EXPECT_TRUE(SameRotation(leaning, Identity()));

    // A zero vector gives no direction to face, so the answer is no rotation at all.
    EXPECT_TRUE(SameRotation(LookRotation(Vector3(0.0f)), Identity()));
    // Forward parallel to a custom up, and a zero up: still a rotation facing forward.
    EXPECT_TRUE(SameDirection(Forward(LookRotation(kRight, kRight)), kRight));
    // Just forward is checked here, because the input leaves the roll open.
    EXPECT_TRUE(SameDirection(Forward(LookRotation(kRight, Vector3(0.0f))), kRight));
    EXPECT_TRUE(SameDirection(Forward(LookRotation(Vector3(0.0f, -2.0f, 0.0f), kUp)), -kUp));
}

TEST(QuaternionLookRotation, RebuildsARotationFromItsForwardAndUp) {
    const Quaternion q = Euler(-33.0f, 140.0f, 71.0f);
    EXPECT_TRUE(SameRotation(LookRotation(Forward(q), Up(q)), q));
}

TEST(QuaternionSlerp, InterpolatesAlongTheShortestArcAndClampsT) {
    const Quaternion quarter = Euler(0.0f, 90.0f, 0.0f);
    EXPECT_TRUE(SameRotation(Slerp(Identity(), quarter, 0.5f), Euler(0.0f, 45.0f, 0.0f)));
    // The midpoint alone would not tell Slerp from a normalised Lerp, which agrees with it there.
    // At a quarter of the way the latter gives about 21.6 degrees instead of 22.5.
    EXPECT_TRUE(SameRotation(Slerp(Identity(), quarter, 0.25f), Euler(0.0f, 22.5f, 0.0f)));
    EXPECT_TRUE(SameRotation(Slerp(Identity(), quarter, 2.0f), quarter));
    EXPECT_TRUE(SameRotation(Slerp(Identity(), quarter, -1.0f), Identity()));
    // Twice a quarter turn carries on to a half turn, and t = -1 runs the same arc backwards.
    EXPECT_TRUE(SameRotation(SlerpUnclamped(Identity(), quarter, 2.0f), Euler(0.0f, 180.0f, 0.0f)));
    EXPECT_TRUE(SameRotation(SlerpUnclamped(Identity(), quarter, -1.0f), Euler(0.0f, -90.0f, 0.0f)));
    // -quarter is the same rotation; the long way round would pass through 135 degrees.
    EXPECT_TRUE(SameRotation(Slerp(Identity(), -quarter, 0.5f), Euler(0.0f, 45.0f, 0.0f)));
    const Quaternion r = Euler(10.0f, 20.0f, 30.0f);
    // Equal ends have an angle of 0 between them, where the usual slerp weights become 0 / 0.
    EXPECT_TRUE(SameRotation(Slerp(r, r, 0.7f), r));
    EXPECT_NEAR(glm::length(Slerp(r, quarter, 0.3f)), 1.0f, 1e-6f);
}

TEST(QuaternionSlerp, IgnoresAnAllZeroEnd) {
    const Quaternion zero(0.0f, 0.0f, 0.0f, 0.0f);
    const Quaternion r = Euler(10.0f, 20.0f, 30.0f);
    // An all-zero quaternion has no direction to blend with, so the result is the other end scaled
    // to unit length, whatever t is. The length of 2 shows that the scaling does happen.
    const Quaternion twice = r * 2.0f;
    EXPECT_TRUE(SameRotation(Slerp(twice, zero, 0.5f), r));
    EXPECT_NEAR(glm::length(Slerp(twice, zero, 0.5f)), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(Slerp(zero, r, 0.1f), r));
    // With nothing usable at either end, the result falls back to the identity.
    EXPECT_TRUE(SameRotation(Slerp(zero, zero, 0.5f), Identity()));
}

TEST(QuaternionLerp, NormalisesAndTakesTheShortWay) {
    const Quaternion quarter = Euler(0.0f, 90.0f, 0.0f);
    EXPECT_TRUE(SameRotation(Lerp(Identity(), quarter, 0.5f), Euler(0.0f, 45.0f, 0.0f)));
    EXPECT_TRUE(SameRotation(Lerp(Identity(), -quarter, 0.5f), Euler(0.0f, 45.0f, 0.0f)));
    EXPECT_TRUE(SameRotation(Lerp(Identity(), quarter, 3.0f), quarter));
    // A straight blend between unit quaternions cuts inside the sphere: at 0.3 its length is about
    // 0.94 before normalising.
    EXPECT_NEAR(glm::length(Lerp(Identity(), quarter, 0.3f)), 1.0f, 1e-6f);
}

TEST(QuaternionRotateTowards, StepsByAtMostTheGivenAngle) {
    const Quaternion target = Euler(0.0f, 90.0f, 0.0f);
    EXPECT_TRUE(SameRotation(RotateTowards(Identity(), target, 30.0f), Euler(0.0f, 30.0f, 0.0f)));
    // A limit larger than the 90 degrees left stops at the target instead of passing it.
    EXPECT_TRUE(SameRotation(RotateTowards(Identity(), target, 200.0f), target));
    EXPECT_TRUE(SameRotation(RotateTowards(target, target, 5.0f), target));
    // A negative limit steps away from the target.
    EXPECT_TRUE(SameRotation(RotateTowards(Identity(), target, -30.0f), Euler(0.0f, -30.0f, 0.0f)));
    // Towards a half turn, the step still has the requested size.
    const Quaternion half = Euler(0.0f, 180.0f, 0.0f);
    // A half turn is equally short in both directions, so the size of the step is checked but not
    // which way it goes.
    EXPECT_NEAR(Angle(Identity(), RotateTowards(Identity(), half, 45.0f)), 45.0f, 1e-3f);
}

TEST(QuaternionFromToRotation, TurnsOneDirectionIntoAnother) {
    EXPECT_TRUE(SameRotation(FromToRotation(kForward, kRight), Euler(0.0f, 90.0f, 0.0f)));
    const Vector3 from(0.3f, -2.0f, 1.1f);
    const Vector3 to(-4.0f, 0.5f, 0.2f);
    // A rotation keeps lengths, so both vectors are normalised before comparing where they point.
    EXPECT_TRUE(SameDirection(FromToRotation(from, to) * Normalized(from), Normalized(to)));
    // Many rotations take one direction to another. An angle equal to the one between the vectors
    // means the shortest was chosen, with no extra twist about the target.
    EXPECT_NEAR(Angle(Identity(), FromToRotation(from, to)), Angle(from, to), 1e-3f);
    EXPECT_TRUE(SameRotation(FromToRotation(from, from * 3.0f), Identity()));
    // If either vector is zero there is no direction to turn from or to, and the result is the
    // identity.
    EXPECT_TRUE(SameRotation(FromToRotation(Vector3(0.0f), to), Identity()));
    EXPECT_TRUE(SameRotation(FromToRotation(from, Vector3(0.0f)), Identity()));
}

TEST(QuaternionFromToRotation, GivesAHalfTurnForOppositeDirections) {
    // The first two exercise both choices of the perpendicular axis.
    for (const Vector3& from : {kRight, kForward, kUp, Normalized(Vector3(1.0f, -2.0f, 0.5f))}) {
        SCOPED_TRACE(Describe(from));
        // Opposite vectors have a zero cross product, so it cannot supply the axis. Any
        // perpendicular axis will do, which is why the checks look at the end direction, the angle
        // and the length, but not the axis. Doubling the target shows that lengths do not matter.
        const Quaternion q = FromToRotation(from, -from * 2.0f);
        EXPECT_TRUE(SameDirection(q * from, -from));
        EXPECT_NEAR(Angle(Identity(), q), 180.0f, 1e-3f);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
    }
}

TEST(QuaternionAngle, MeasuresTheRotationBetweenInDegrees) {
    EXPECT_NEAR(Angle(Identity(), Euler(0.0f, 90.0f, 0.0f)), 90.0f, 1e-4f);
    EXPECT_NEAR(Angle(Euler(10.0f, 0.0f, 0.0f), Euler(-20.0f, 0.0f, 0.0f)), 30.0f, 1e-4f);
    EXPECT_NEAR(Angle(Identity(), Euler(0.0f, 180.0f, 0.0f)), 180.0f, 1e-4f);
    const Quaternion r = Euler(10.0f, 20.0f, 30.0f);
    // Exactly 0, not just close to it, for identical input.
    EXPECT_EQ(Angle(r, r), 0.0f);
    EXPECT_NEAR(Angle(r, -r), 0.0f, 1e-4f);
    // Small angles are not lost to acos rounding.
    EXPECT_NEAR(Angle(Identity(), AngleAxis(0.01f, kUp)), 0.01f, 1e-4f);
}

TEST(QuaternionApproximately, TreatsNegatedQuaternionsAsTheSameRotation) {
    const Quaternion r = Euler(10.0f, 20.0f, 30.0f);
    EXPECT_TRUE(Approximately(r, -r));
    // Length is ignored as well as sign: three times r is still the same rotation.
    EXPECT_TRUE(Approximately(r, r * 3.0f));
    EXPECT_FALSE(Approximately(r, Euler(10.0f, 20.5f, 30.0f)));
}

TEST(QuaternionInverse, UndoesTheRotationAlsoForNonUnitInput) {
    const Quaternion r = Euler(10.0f, -120.0f, 45.0f);
    EXPECT_TRUE(SameRotation(r * Inverse(r), Identity()));
    const Quaternion scaled = r * 2.0f;
    // The conjugate alone would be enough for unit input, but here it would give w = 4, the
    // squared length. Inverse has to divide by that for the product to be the identity.
    const Quaternion product = scaled * Inverse(scaled);
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
    EXPECT_NEAR(glm::length(Vector3(product.x, product.y, product.z)), 0.0f, 1e-6f);
    const Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(SameDirection(Rotate(Inverse(r), Rotate(r, v)), v));
    EXPECT_NEAR(Dot(r, r), 1.0f, 1e-6f);
}

TEST(QuaternionAngleAxis, FollowsTheRightHandRuleAndIgnoresAZeroAxis) {
    EXPECT_TRUE(SameDirection(Rotate(AngleAxis(90.0f, kUp), kForward), kRight));
    // The axis is five units long and still turns by exactly 90 degrees, so it is normalised
    // first.
    EXPECT_TRUE(SameDirection(Rotate(AngleAxis(90.0f, kRight * 5.0f), kForward), -kUp));
    // A zero axis cannot be normalised, and the result is no rotation instead of NaN.
    EXPECT_TRUE(SameRotation(AngleAxis(90.0f, Vector3(0.0f)), Identity()));
}

}  // namespace
}  // namespace engine
