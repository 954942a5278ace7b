/*
 * Exercises the kit's random helpers: shuffles and picks over vectors, a dictionary with random
 * picks, a list whose elements come up by weight, the AI module's random source and random enum
 * values. Where a function takes the draw as an argument the tests check exact results; elsewhere
 * they repeat many draws and check ranges, counts or proportions. Picking from an empty collection
 * is expected to log an error and give a default.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "kit/ai/ai_core.h"
#include "kit/ai/weighted_list.h"
#include "kit/enums/enum_utilities.h"
#include "kit/extensions/collection_extensions.h"
#include "kit/extensions/random_extensions.h"
#include "kit/utility/translate_dictionary.h"
#include "tests/kit/kit_test_world.h"

// The gaps between 0, 3 and 7 expose a picker that draws any number in the range instead of a
// defined value.
enum class Gem { Ruby = 0, Opal = 3, Jade = 7 };
// Stands outside the unnamed namespace because a template of engine can be specialized only in a
// scope that encloses engine, and before the first use of Gem's names.
template <>
struct engine::EnumNames<Gem> {
    static constexpr engine::EnumName<Gem> entries[] = {
        {Gem::Ruby, "Ruby"}, {Gem::Opal, "Opal"}, {Gem::Jade, "Jade"}};
};

namespace {

using engine::LogLevel;
using kit_testing::KitTest;

class RandomHelpersTest : public KitTest {};

TEST_F(RandomHelpersTest, InPlaceShuffleMovesTheLastElementToo) {
    // Two elements can change places only if the last one moves; over 200 shuffles both orders
    // must turn up.
    int swapped = 0;
    for (int i = 0; i < 200; ++i) {
        std::vector<int> two = {1, 2};
        Extensions::Shuffle(two);
        if (two == std::vector<int>{2, 1}) ++swapped;
    }
    EXPECT_GT(swapped, 0);
    EXPECT_LT(swapped, 200);
}

TEST_F(RandomHelpersTest, ShuffledCopyAndPicksKeepTheElements) {
    const std::vector<int> source = {1, 2, 3, 4, 5};
    // The const source takes the form that returns a copy; sorting that copy must give the source
    // back.
    std::vector<int> copy = Extensions::Shuffle(source);
    std::sort(copy.begin(), copy.end());
    EXPECT_EQ(copy, source);
    const std::vector<int> three = Extensions::PickRandom(source, 3);
    EXPECT_EQ(three.size(), 3u);
    EXPECT_TRUE(Extensions::IsSubsetOf(three, source));
    EXPECT_EQ(Extensions::PickRandom(source, 9).size(), 5u);

    std::map<int, int> seen;
    for (int i = 0; i < 200; ++i) ++seen[Extensions::PickRandom(source)];
    EXPECT_EQ(seen.size(), 5u) << "every element can come";
}

TEST_F(RandomHelpersTest, EmptyPicksLogAndGiveADefault) {
    const std::vector<std::string> none;
    std::vector<std::string> list;
    EXPECT_EQ(Extensions::PickRandom(none), "");
    EXPECT_EQ(Extensions::PopRandom(list), "");
    EXPECT_EQ(Extensions::PopAt(list, 2), "");
    WeightedList<std::string> weighted;
    EXPECT_EQ(weighted.RandomElement(), "");
    EXPECT_EQ(weighted.GetDynamicElement(1, 0), "");
    Utility::TranslateDictionary<std::string, int> dictionary;
    EXPECT_EQ(dictionary.RandomElement(), nullptr);
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), 6u);
}

TEST_F(RandomHelpersTest, PopRemovesWhatItReturns) {
    std::vector<int> list = {4, 5, 6};
    EXPECT_EQ(Extensions::PopAt(list, 1), 5);
    EXPECT_EQ(list, (std::vector<int>{4, 6}));
    const int popped = Extensions::PopRandom(list);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_NE(list[0], popped);
}

TEST_F(RandomHelpersTest, TranslateDictionaryMakesMissingEntriesUnlessInitialized) {
    Utility::TranslateDictionary<std::string, std::vector<int>> d;
    // Get makes the missing entry and returns a pointer to the stored value, so the push is seen
    // by the next Get.
    d.Get("a")->push_back(1);
    EXPECT_EQ(*d.Get("a"), (std::vector<int>{1}));
    d.Set("b", {2, 3});
    EXPECT_EQ(d.Dictionary.size(), 2u);
    d.SetInitialized(true);
    // Once initialized, a missing key gives null and adds nothing: the size stays 2.
    EXPECT_EQ(d.Get("c"), nullptr);
    EXPECT_EQ(d.Dictionary.size(), 2u);
    EXPECT_NE(d.RandomElement(), nullptr);
}

TEST_F(RandomHelpersTest, WeightedPickTakesTheFirstRunningSumReachingTheDraw) {
    WeightedList<char> list;
    list.Add('a', 0);
    // Add also takes the weight first; the types int and char tell the two forms apart.
    list.Add(2, 'b');
    list.Add('c', 2);  // running sums 0, 2, 4
    struct Case {
        float v;
        int index;
    };
    // The draw is v times the total of 4: 0.5 gives 2, which the second running sum just reaches,
    // while 0.51 gives 2.04 and goes on to the third. A draw of 0 is reached at once by the first
    // element, though its weight is 0.
    const std::vector<Case> cases = {{0.0f, 0}, {0.25f, 1}, {0.5f, 1}, {0.51f, 2}, {1.0f, 2}};
    for (const Case& c : cases) EXPECT_EQ(list.PickIndex(c.v), c.index) << "v = " << c.v;

    WeightedList<char> zeros;
    zeros.Add(std::vector<char>{'x', 'y', 'z'}, 0);
    EXPECT_EQ(zeros.PickIndex(0.7f), 0) << "a total of 0 picks the first";
    // The picked element gets the second argument, 0, as its weight, while the others go from 0 to
    // 1, the first argument.
    const char picked = zeros.GetDynamicElement(1, 0);
    int reset = 0;
    for (std::size_t i = 0; i < zeros.weights.size(); ++i) {
        if (zeros.elements[i] == picked) {
            EXPECT_EQ(zeros.weights[i], 0);
        } else {
            EXPECT_EQ(zeros.weights[i], 1);
        }
        reset += zeros.weights[i] == 0;
    }
    EXPECT_EQ(reset, 1);
}

TEST_F(RandomHelpersTest, WeightedListRemovesElementsWithTheirWeights) {
    WeightedList<int> list;
    list.Add(10, 1);
    list.Add(20, 3);
    list.Add(30, 5);
    // An absent element and an index past the end leave the list as it is.
    list.Remove(99);
    list.RemoveAt(7);
    EXPECT_EQ(list.Count(), 3);
    list.Remove(20);
    EXPECT_EQ(list.elements, (std::vector<int>{10, 30}));
    EXPECT_EQ(list.weights, (std::vector<int>{1, 5}));
    EXPECT_EQ(list.Length(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(RandomHelpersTest, WeightedListPicksInProportion) {
    WeightedList<int> list;
    list.Add(0, 1);
    list.Add(1, 3);
    int first = 0;
    for (int i = 0; i < 4000; ++i) first += list.RandomElement() == 0;
    // Weight 1 of 4 means a quarter; over 4000 draws the share typically strays by about 0.007, so
    // 0.05 leaves wide room.
    EXPECT_NEAR(first / 4000.0, 0.25, 0.05);
}

TEST_F(RandomHelpersTest, AICoreRandomSourceRanges) {
    AICore::SetSeed(7);
    bool always = true;
    bool never = false;
    for (int i = 0; i < 2000; ++i) {
        const float f = AICore::RandomFloat(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LT(f, 3.0f);
        const int n = AICore::RandomInteger(-2, 2);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 2);
        // One wrong draw out of 2000 changes the flag for good.
        always = always && AICore::RandomProbability(1.0f);
        never = never || AICore::RandomProbability(0.0f);
    }
    EXPECT_TRUE(always) << "a probability of 1 always holds";
    EXPECT_FALSE(never);
}

TEST_F(RandomHelpersTest, RandomDistributionNormalisesACopy) {
    const std::vector<float> dist = {0.5f, 0.5f, 0.5f};  // sums to 1.5: thirds
    struct Case {
        float r;
        int index;
    };
    // Divided by the sum of 1.5, the running sums are 0.333, 0.667 and 1, so 0.34 already falls to
    // the second entry.
    for (const Case& c : std::vector<Case>{{0.0f, 0}, {0.3f, 0}, {0.34f, 1}, {0.9f, 2}})
        EXPECT_EQ(AICore::RandomDistribution(dist, c.r), c.index) << "r = " << c.r;
    EXPECT_EQ(dist, (std::vector<float>{0.5f, 0.5f, 0.5f})) << "the caller's list is not changed";
    // A sum of 0.5 is not scaled up to 1, so 0.6 lies past the last entry.
    EXPECT_EQ(AICore::RandomDistribution({0.2f, 0.3f}, 0.6f), -1) << "beyond the sum";
    EXPECT_EQ(AICore::RandomDistribution({}), -1);
}

TEST_F(RandomHelpersTest, EnumUtilitiesGivesEveryDefinedValueOnly) {
    EnumUtilities<Gem>::SetSeed(3);
    std::map<Gem, int> seen;
    // An undefined value would become a fourth key in the map, so a size of 3 rules it out and
    // also shows that each defined value came up.
    for (int i = 0; i < 300; ++i) ++seen[EnumUtilities<Gem>::Random()];
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen.count(Gem::Opal));
    EnumUtilities<Gem>::ResetForTests();
}

}  // namespace
