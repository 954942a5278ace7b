/*
 * Declares name tables for one plain and one flag enumeration, then converts between values and
 * names in both directions. Plain names must match one entry exactly, while flag values are split
 * into a list of names separated by spaces and combined back from one. The order of entries in a
 * table matters, because flag values are split in that order.
 */
#include "engine/core/enum_names.h"

#include <gtest/gtest.h>

#include <string>

namespace test_enums {

enum class Booster { DAMAGE = 0, DEFENSE = 1, SPEED = 2 };

// Single kinds first, group masks last, as the stored forms need.
enum class Entity : int {
    MELEE_CLOWN = 1,
    RANGED_CLOWN = 2,
    SHIELDER_CLOWN = 4,
    MELEE_BEE = 32,
    SHIELDER_BEE = 128,
    // Group masks are the sums of their members: 33 is 1 + 32, and 132 below is 4 + 128.
    MELEE_ENEMIES = 33,
    SHIELDER_ENEMIES = 132,
};

}  // namespace test_enums

template <>
struct engine::EnumNames<test_enums::Booster> {
    static constexpr engine::EnumName<test_enums::Booster> entries[] = {
        {test_enums::Booster::DAMAGE, "DAMAGE"},
        {test_enums::Booster::DEFENSE, "DEFENSE"},
        {test_enums::Booster::SPEED, "SPEED"},
    };
};

template <>
struct engine::EnumNames<test_enums::Entity> {
    // Marks the enumeration as a set of flags. The table for Booster leaves this out, so IsFlags
    // is false for it.
    static constexpr bool isFlags = true;
    static constexpr engine::EnumName<test_enums::Entity> entries[] = {
        {test_enums::Entity::MELEE_CLOWN, "MELEE_CLOWN"},
        {test_enums::Entity::RANGED_CLOWN, "RANGED_CLOWN"},
        {test_enums::Entity::SHIELDER_CLOWN, "SHIELDER_CLOWN"},
        {test_enums::Entity::MELEE_BEE, "MELEE_BEE"},
        {test_enums::Entity::SHIELDER_BEE, "SHIELDER_BEE"},
        {test_enums::Entity::MELEE_ENEMIES, "MELEE_ENEMIES"},
        {test_enums::Entity::SHIELDER_ENEMIES, "SHIELDER_ENEMIES"},
    };
};

namespace {

using test_enums::Booster;
using test_enums::Entity;

TEST(EnumNames, NamesMatchExactly) {
    EXPECT_EQ(engine::EnumFromName<Booster>("SPEED"), Booster::SPEED);
    EXPECT_EQ(engine::EnumFromName<Booster>("speed"), std::nullopt);
    EXPECT_EQ(engine::EnumFromName<Booster>(" SPEED"), std::nullopt);
    EXPECT_EQ(engine::EnumFromName<Booster>(""), std::nullopt);
    EXPECT_EQ(engine::EnumToName(Booster::DEFENSE), "DEFENSE");
    // A value without an entry gives an empty name, while an unknown name gives nullopt.
    EXPECT_EQ(engine::EnumToName(static_cast<Booster>(7)), "");
}

TEST(EnumNames, FlagsAreDeclaredPerEnumeration) {
    EXPECT_TRUE(engine::IsFlags<Entity>);
    EXPECT_FALSE(engine::IsFlags<Booster>);
}

TEST(EnumNames, FlagValuesDecomposeInDeclarationOrder) {
    struct Case {
        int value;
        const char* names;
    };
    // A value equal to one entry takes that name; otherwise the entries are tried from the top.
    // For 35, that is 1 + 2 + 32, the single kinds use up all the bits before MELEE_ENEMIES is
    // reached, so the mask is not listed.
    const Case cases[] = {
        {1, "MELEE_CLOWN"},
        {33, "MELEE_ENEMIES"},  // a mask that equals the whole value keeps its own name
        {3, "MELEE_CLOWN RANGED_CLOWN"},
        {35, "MELEE_CLOWN RANGED_CLOWN MELEE_BEE"},
        {132 | 1, "MELEE_CLOWN SHIELDER_CLOWN SHIELDER_BEE"},
        {0, ""},
        {1 | 1024, "MELEE_CLOWN"},  // bits without a name are dropped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::FlagsToNames(static_cast<Entity>(c.value)), c.names) << c.value;
    }
}

TEST(EnumNames, FlagNamesCombineBack) {
    EXPECT_EQ(engine::FlagsFromNames<Entity>("MELEE_CLOWN RANGED_CLOWN"), static_cast<Entity>(3));
    // Tabs, newlines and repeated spaces all separate names. The values are combined: 33 | 2 = 35.
    EXPECT_EQ(engine::FlagsFromNames<Entity>("  MELEE_ENEMIES\tRANGED_CLOWN\n"), static_cast<Entity>(35));
    EXPECT_EQ(engine::FlagsFromNames<Entity>(""), static_cast<Entity>(0));
    // One unknown name fails the whole text; the known part is not returned alone.
    EXPECT_EQ(engine::FlagsFromNames<Entity>("MELEE_CLOWN GHOST"), std::nullopt);
}

}  // namespace
