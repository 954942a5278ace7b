/*
 * Tests the Rng generator and the Random facade over it. Fixed seeds make each run repeat the same
 * draws, so the statistical checks cannot fail by chance from run to run. The range tests call the
 * static mapping functions with chosen bits to reach ends that random draws would hardly hit. The
 * facade tests run a second Rng with the same seed beside Random and compare results call by call.
 */
#include "engine/core/random.h"

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Takes the generator by reference and advances it, so a second call continues the sequence
// instead of repeating it.
std::vector<uint32_t> Draws(Rng& rng, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(rng.NextUInt());
    return out;
}

TEST(RngSequence, SameSeedGivesTheSameSequenceAndSetSeedRestartsIt) {
    Rng a(42);
    Rng b(42);
    const std::vector<uint32_t> first = Draws(a, 100);
    EXPECT_EQ(first, Draws(b, 100));
    // After 100 draws the same seed must lead back to the start, with no state left over from the
    // earlier draws.
    a.SetSeed(42);
    EXPECT_EQ(Draws(a, 100), first);
    Rng other(43);
    EXPECT_NE(Draws(other, 100), first);
}

TEST(RngSequence, MatchesTheReferenceGeneratorBitForBit) {
    // Worked out independently from the published xoshiro128** and splitmix64 definitions, so a
    // change of platform or compiler that alters the sequence fails here.
    struct Case {
        uint32_t seed;
        uint32_t expected[5];
    };
    const Case cases[] = {
        {0u, {0xdec9045du, 0x9a089d75u, 0xab77d362u, 0xc3e16405u, 0x5c95a8dau}},
        {42u, {0x69e85a2au, 0xf843fad0u, 0x0105185fu, 0x8a1f1ea6u, 0xa66be2a9u}},
        {0xFFFFFFFFu, {0x13bdbe29u, 0x894d4f2du, 0xa2d85227u, 0x68a9dbc8u, 0x013843e3u}},
    };
    for (const Case& c : cases) {
        Rng rng(c.seed);
        // The five values are consecutive draws from one generator, so their order in the table
        // matters.
        for (uint32_t expected : c.expected) EXPECT_EQ(rng.NextUInt(), expected) << "seed " << c.seed;
    }
}

TEST(RngIntRange, ExcludesTheMaximumAndReachesEveryOtherValue) {
    Rng rng(7);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        const int v = rng.Range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    // The set is compared whole: 3000 draws over three values make it practically certain that
    // each one turns up.
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
}

TEST(RngIntRange, ReturnsTheMinimumWhenTheRangeIsEmptyOrReversed) {
    Rng rng(7);
    EXPECT_EQ(rng.Range(5, 5), 5);
    // A reversed int range gives its first argument and does not swap the ends, unlike the float
    // version tested below.
    EXPECT_EQ(rng.Range(5, 2), 5);
    EXPECT_EQ(rng.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RngIntRange, HandlesTheWholeIntRangeWithoutOverflow) {
    Rng rng(11);
    // The span here is 4294967295, which does not fit in an int, so a plain max - min would
    // overflow.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(rng.Range(INT_MIN, INT_MAX), INT_MAX);
    // A span of 1 at the top of the int range leaves a single possible result.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(rng.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(RngIntRange, SpanMappingSendsTheExtremeDrawsToTheEnds) {
    // The results equal bits * span / 2^32 rounded down. For 0x80000000 and span 10 that is half
    // of 10, so 5; the largest draw gives 9.99..., so 9. The span itself is never reached, which
    // keeps the maximum out of Range.
    EXPECT_EQ(Rng::ScaleToSpan(0u, 10u), 0u);
    EXPECT_EQ(Rng::ScaleToSpan(0xFFFFFFFFu, 10u), 9u);
    EXPECT_EQ(Rng::ScaleToSpan(0x80000000u, 10u), 5u);
    EXPECT_EQ(Rng::ScaleToSpan(0xFFFFFFFFu, 1u), 0u);
    EXPECT_EQ(Rng::ScaleToSpan(0xFFFFFFFFu, 0xFFFFFFFFu), 0xFFFFFFFEu);
}

TEST(RngFloatRange, BothEndsAreReachableFromTheExtremeDraws) {
    EXPECT_EQ(Rng::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(Rng::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // Only the top 24 bits count: the low byte alone is still 0.
    EXPECT_EQ(Rng::UnitFromBits(0xFFu), 0.0f);
    EXPECT_GT(Rng::UnitFromBits(0x100u), 0.0f);
    EXPECT_LT(Rng::UnitFromBits(0xFFFFFEFFu), 1.0f);
    // These neighbours differ in their top 24 bits by one step, 0x7FFFFF against 0x800000, and
    // must still map to different floats.
    EXPECT_LT(Rng::UnitFromBits(0x7FFFFFFFu), Rng::UnitFromBits(0x80000000u));

    // Ends whose difference does not round-trip in float still come out exactly.
    EXPECT_EQ(Rng::RangeFromUnit(0.1f, 0.3f, 0.0f), 0.1f);
    EXPECT_EQ(Rng::RangeFromUnit(0.1f, 0.3f, 1.0f), 0.3f);
    // The distance between these ends is 4e38, more than a float can hold, so computing max - min
    // in float would give infinity.
    EXPECT_EQ(Rng::RangeFromUnit(-1e38f, 3e38f, 1.0f), 3e38f);
    EXPECT_FLOAT_EQ(Rng::RangeFromUnit(2.0f, 4.0f, 0.25f), 2.5f);
}

TEST(RngFloatRange, DrawsStayInsideTheRangeInEitherOrder) {
    Rng rng(3);
    for (int i = 0; i < 2000; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = rng.Range(0.5f, 3.0f);
        ASSERT_GE(r, 0.5f);
        ASSERT_LE(r, 3.0f);
        // The float range accepts its ends in either order and must stay between them.
        const float reversed = rng.Range(3.0f, 0.5f);
        ASSERT_GE(reversed, 0.5f);
        ASSERT_LE(reversed, 3.0f);
    }
}

TEST(RngGeometry, DirectionsPointsAndRotationsHaveTheRightLengthAndNoBias) {
    Rng rng(99);
    constexpr int kSamples = 4000;
    Vector3 directionSum(0.0f);
    float maxSphere = 0.0f;
    float maxCircle = 0.0f;
    for (int i = 0; i < kSamples; ++i) {
        const Vector3 d = rng.OnUnitSphere();
        ASSERT_NEAR(Magnitude(d), 1.0f, 1e-5f);
        // Opposite directions cancel in the sum, so an even spread leaves a mean near zero, while
        // a bias would leave a vector pointing its way.
        directionSum += d;
        maxSphere = std::max(maxSphere, Magnitude(rng.InsideUnitSphere()));
        maxCircle = std::max(maxCircle, Magnitude(rng.InsideUnitCircle()));
        ASSERT_NEAR(glm::length(rng.RotationUniform()), 1.0f, 1e-5f);
    }
    // Uniform directions average out near the centre (the standard error here is about 0.01).
    EXPECT_LT(Magnitude(directionSum / static_cast<float>(kSamples)), 0.05f);
    EXPECT_LE(maxSphere, 1.0f + 1e-5f);
    // Points must also come close to the rim; a generator that stayed near the centre would pass
    // the upper bound but fail here.
    EXPECT_GT(maxSphere, 0.9f);
    EXPECT_LE(maxCircle, 1.0f + 1e-5f);
    EXPECT_GT(maxCircle, 0.9f);
}

// Unit length does not prove that rotations are uniform, so this turns a fixed vector by each one
// and checks that the results average out.
TEST(RngGeometry, UniformRotationsTurnForwardEvenlyToo) {
    Rng rng(5);
    Vector3 sum(0.0f);
    constexpr int kSamples = 4000;
    for (int i = 0; i < kSamples; ++i) sum += Forward(rng.RotationUniform());
    EXPECT_LT(Magnitude(sum / static_cast<float>(kSamples)), 0.05f);
}

// Puts the built-in generator back after each test.
class RandomFacade : public testing::Test {
  protected:
    // The injected generators are locals of the test bodies, so Random must not still point at one
    // when a later test runs.
    void TearDown() override { Random::SetGenerator(nullptr); }
};

TEST_F(RandomFacade, UsesAnInjectedGeneratorUntilReset) {
    Rng injected(1234);
    Rng reference(1234);
    Random::SetGenerator(&injected);
    EXPECT_EQ(&Random::Generator(), &injected);
    // Both generators must consume the same number of draws in each pair. A call added on one side
    // alone would shift the comparisons after it.
    EXPECT_EQ(Random::Value(), reference.Value());
    EXPECT_EQ(Random::Range(0, 1000), reference.Range(0, 1000));
    EXPECT_EQ(Random::Range(-2.0f, 2.0f), reference.Range(-2.0f, 2.0f));
    EXPECT_EQ(Random::OnUnitSphere(), reference.OnUnitSphere());
    EXPECT_EQ(Random::InsideUnitSphere(), reference.InsideUnitSphere());
    EXPECT_EQ(Random::InsideUnitCircle(), reference.InsideUnitCircle());
    EXPECT_EQ(Random::RotationUniform(), reference.RotationUniform());

    // InitState reseeds whichever generator is current.
    Random::InitState(77);
    Rng seeded(77);
    EXPECT_EQ(injected.NextUInt(), seeded.NextUInt());

    Random::SetGenerator(nullptr);
    EXPECT_NE(&Random::Generator(), &injected);
}

TEST_F(RandomFacade, TheBuiltInGeneratorKeepsItsPlaceWhileAnotherIsInjected) {
    Random::InitState(2024);
    Rng reference(2024);
    EXPECT_EQ(Random::Value(), reference.Value());

    Rng injected(1);
    Random::SetGenerator(&injected);
    // These two draws come from injected. Had they advanced the built-in generator, the last check
    // would compare its fourth value with the second one of reference.
    Random::Value();
    Random::Value();
    Random::SetGenerator(nullptr);

    EXPECT_EQ(Random::Value(), reference.Value());
}

}  // namespace
}  // namespace engine
