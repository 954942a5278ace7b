/*
 * Fixes the numbers behind the game's data and derives two things from them: name tables, as
 * engine::EnumNames specialisations, and compile-time value lists in EnumLists. Status and
 * EntityType values are bits that can be combined; the other enumerations count up from 0. The
 * same alien, boss or element can have different numbers in different enumerations, so going from
 * one to another takes a mapping, not a cast. Name tables and list lengths are written by hand and
 * not checked against the enumerations here, so a new value must also be added to its table and
 * its count.
 */
#pragma once
// The game's shared enumerations, with their stored values and their names, and the value lists
// that "for every X" walks use (ascending numeric order). Any layer may include this header
// without the hub or the Parts that give the values their behaviour.

#include <array>

#include "engine/core/enum_names.h"

namespace Zorbel::Levels {
enum class Chapter { ONE = 0, TWO = 1, THREE = 2, FOUR = 3, FIVE = 4 };
// BOSS and ENDLESS follow the six numbered levels, whose value is their number less one: SIX is 5.
enum class LevelTypes { ONE = 0, TWO = 1, THREE = 2, FOUR = 3, FIVE = 4, SIX = 5, BOSS = 6, ENDLESS = 7 };
enum class LevelRating { ZERO_STARS = 0, ONE_STAR = 1, TWO_STARS = 2, THREE_STARS = 3 };
}  // namespace Zorbel::Levels

namespace Zorbel::Gameplay {
// JARN has no entry in SelectedAlien, and the other aliens stand in another order there: BOULDRON
// is 4 here and 1 there. Casting 4 across would pick BRAINLET; only THORNLASH (9) and ZIPRA (10)
// agree.
enum class AlienFormType {
    JARN = 0,
    QUADFIST = 1,
    PYRANT = 2,
    REEKWING = 3,
    BOULDRON = 4,
    CRYSTAK = 5,
    BRAINLET = 6,
    HYDRAX = 7,
    VOLTAGON = 8,
    THORNLASH = 9,
    ZIPRA = 10,
};
// NONE takes 0, so a zero-initialised selection means no alien. BOULDRON to ZIPRA keep the order
// of SelfieModeHeads, one higher, and of the GoalType defeat goals, two lower: HYDRAX is 6 here, 5
// as a head and 8 as a goal.
enum class SelectedAlien {
    NONE = 0,
    BOULDRON = 1,
    CRYSTAK = 2,
    QUADFIST = 3,
    BRAINLET = 4,
    PYRANT = 5,
    HYDRAX = 6,
    VOLTAGON = 7,
    REEKWING = 8,
    THORNLASH = 9,
    ZIPRA = 10,
};
// Counts from 0, whereas AlienSelectCharacterSlot keeps 0 for NONE: SLOT_TWO is 1 here and 2
// there.
enum class CharacterSlot { SLOT_ONE = 0, SLOT_TWO = 1, SLOT_THREE = 2 };
// Plain indices, not bits, and shifting by one does not give the matching Status: ICE is 2, but 1
// << 2 is 4, POISONED, while Status::ICE is 128.
enum class Elements { BURNING = 0, ELECTRICAL = 1, ICE = 2, LASER = 3, NORMAL = 4, POISON = 5, WATER = 6 };
// One bit per status, 1 << 0 to 1 << 11, so several fit in one integer. NORMAL has a bit of its
// own, so a mask of 0 is not NORMAL. A scoped enum has no built-in | or &, so combining needs
// casts or overloaded operators.
enum class Status {
    NORMAL = 1,
    BURNED = 2,
    POISONED = 4,
    STUNNED = 8,
    DAMAGE_BOOST = 16,
    WATER = 32,
    ELECTRICAL = 64,
    ICE = 128,
    LASER = 256,
    ANALYZED = 512,
    TANGLED = 1024,
    CRYSTALLIZED = 2048,
};
// The single kinds take bits 0 to 14, five each for the clowns with GRINMAW, the bees with
// HIVE_QUEEN and the bots with KRAVOTH. The next free bit is 32768.
enum class EntityType {
    MELEE_CLOWN = 1,
    RANGED_CLOWN = 2,
    SHIELDER_CLOWN = 4,
    SWARM_MELEE_CLOWN = 8,
    GRINMAW = 16,
    MELEE_BEE = 32,
    RANGED_BEE = 64,
    SHIELDER_BEE = 128,
    SWARM_MELEE_BEE = 256,
    HIVE_QUEEN = 512,
    RANGED_BOT = 1024,
    SUMMON_BOT = 2048,
    HEAVY_RANGED_BOT = 4096,
    DAMAGE_BOOST_BOT = 8192,
    KRAVOTH = 16384,
    // A mask of MELEE_CLOWN (1) and MELEE_BEE (32). Test a kind against it with a bitwise and, not
    // with ==, since 32 & 33 is 32 but 32 is not 33. Swarm melee kinds are outside it and have
    // their own mask, 8 + 256 = 264.
    MELEE_ENEMIES = 33,
    RANGED_ENEMIES = 1088,
    SHIELDER_ENEMIES = 132,
    SWARM_MELEE_ENEMIES = 264,
};
// Indices; the same bosses in EntityType are the bits 16, 512 and 16384.
enum class BossCharacters { GRINMAW = 0, HIVE_QUEEN = 1, KRAVOTH = 2 };
}  // namespace Zorbel::Gameplay

namespace Zorbel::Pickups {
// NONE is in EnumLists::PickupTypes too, so a walk over that list meets it first.
enum class PickupType { NONE = 0, PRISMEX_ENERGY = 1, PRISMEX_TOKENS = 2 };
}

namespace Zorbel::Upgrades {
enum class BoosterType { DAMAGE = 0, DEFENSE = 1, SPEED = 2, ENERGY = 3, CURRENCY = 4 };
enum class UpgradeLevel {
    LEVEL_ZERO = 0,
    LEVEL_ONE = 1,
    LEVEL_TWO = 2,
    LEVEL_THREE = 3,
    LEVEL_FOUR = 4,
    LEVEL_FIVE = 5,
    LEVEL_SIX = 6,
};
}  // namespace Zorbel::Upgrades

namespace Zorbel::SelfieMode {
// The classic heads are not simply the normal ones plus 10. That holds up to CLASSIC_HYDRAX (5 +
// 10 = 15), but VOLTAGON has no classic head, so CLASSIC_REEKWING is 16, and REEKWING's 7 + 10 =
// 17 is CLASSIC_MECHLUX. THORNLASH and ZIPRA fit again, at 18 and 19.
enum class SelfieModeHeads {
    BOULDRON = 0,
    CRYSTAK = 1,
    QUADFIST = 2,
    BRAINLET = 3,
    PYRANT = 4,
    HYDRAX = 5,
    VOLTAGON = 6,
    REEKWING = 7,
    THORNLASH = 8,
    ZIPRA = 9,
    CLASSIC_BOULDRON = 10,
    CLASSIC_CRYSTAK = 11,
    CLASSIC_QUADFIST = 12,
    CLASSIC_BRAINLET = 13,
    CLASSIC_PYRANT = 14,
    CLASSIC_HYDRAX = 15,
    CLASSIC_REEKWING = 16,
    CLASSIC_MECHLUX = 17,
    CLASSIC_THORNLASH = 18,
    CLASSIC_ZIPRA = 19,
};
enum class SelfieModeFilters {
    FILTER_ONE = 0,
    FILTER_TWO,
    FILTER_THREE,
    FILTER_FOUR,
    FILTER_FIVE,
    FILTER_SIX,
    FILTER_SEVEN,
    FILTER_EIGHT,
    FILTER_NINE,
    FILTER_TEN,
    FILTER_ELEVEN,
    FILTER_TWELVE,
    FILTER_THIRTEEN,
    FILTER_FOURTEEN,
    FILTER_FIFTEEN,
    FILTER_SIXTEEN,
    FILTER_SEVENTEEN,
    FILTER_EIGHTEEN,
    FILTER_NINETEEN,
    FILTER_TWENTY,
    FILTER_TWENTY_ONE,
    FILTER_TWENTY_TWO,
    FILTER_TWENTY_THREE,
    FILTER_TWENTY_FOUR,
    FILTER_TWENTY_FIVE,
    FILTER_TWENTY_SIX,
    FILTER_TWENTY_SEVEN,
    FILTER_TWENTY_EIGHT,
    FILTER_TWENTY_NINE,
    // Agrees with the implicit count, as FILTER_TWENTY_NINE is 28. A filter inserted above would
    // push its later neighbours up until one shares 29 with this entry, which still compiles.
    FILTER_THIRTY = 29,
};
}  // namespace Zorbel::SelfieMode

namespace Zorbel::GameCenter {
enum class Achievement {
    PRISMEXED_OUT = 0,
    PRISM_ENHANCED = 1,
    POWERED_UP = 2,
    BOSS_BADDIE_BEATDOWN = 3,
    ENDLESS_CIRCUS = 4,
    ENDLESS_SWARM = 5,
    ENDLESS_STORM = 6,
    ENDLESS_BATTLE = 7,
    ENDLESS_VILLAINS = 8,
    MASTER_OF_THE_PRISMEX = 9,
    SAY_CHEESE = 10,
    PHOTO_FABULOUS = 11,
    WEEKLY_WARRIOR = 12,
    EVERYDAY_HERO = 13,
    JARN_100 = 14,
};
}  // namespace Zorbel::GameCenter

namespace Zorbel::XML {
// These numbers are unrelated to the EntityType bits: melee bees are 15 here and 32 there.
enum class GoalType {
    COLLECT_PRISMEX_TOKENS = 0,
    DEFEAT_NUM_DAMAGE_BOOST_BOTS = 1,
    DEFEAT_NUM_ENEMIES_AS_JARN = 2,
    DEFEAT_NUM_ENEMIES_AS_BOULDRON = 3,
    DEFEAT_NUM_ENEMIES_AS_CRYSTAK = 4,
    DEFEAT_NUM_ENEMIES_AS_QUADFIST = 5,
    DEFEAT_NUM_ENEMIES_AS_BRAINLET = 6,
    DEFEAT_NUM_ENEMIES_AS_PYRANT = 7,
    DEFEAT_NUM_ENEMIES_AS_HYDRAX = 8,
    DEFEAT_NUM_ENEMIES_AS_VOLTAGON = 9,
    DEFEAT_NUM_ENEMIES_AS_REEKWING = 10,
    DEFEAT_NUM_ENEMIES_AS_THORNLASH = 11,
    DEFEAT_NUM_ENEMIES_AS_ZIPRA = 12,
    DEFEAT_NUM_ENEMIES = 13,
    DEFEAT_NUM_HEAVY_RANGED_BOTS = 14,
    DEFEAT_NUM_MELEE_BEES = 15,
    DEFEAT_NUM_MELEE_CLOWNS = 16,
    DEFEAT_NUM_MELEE_ENEMIES = 17,
    DEFEAT_NUM_HIVE_QUEEN = 18,
    DEFEAT_NUM_RANGED_BEES = 19,
    DEFEAT_NUM_RANGED_BOTS = 20,
    DEFEAT_NUM_RANGED_CLOWNS = 21,
    DEFEAT_NUM_RANGED_ENEMIES = 22,
    DEFEAT_NUM_SHIELDER_BEES = 23,
    DEFEAT_NUM_SHIELDER_CLOWNS = 24,
    DEFEAT_NUM_SHIELDER_ENEMIES = 25,
    DEFEAT_NUM_SUMMON_BOTS = 26,
    DEFEAT_NUM_SWARM_MELEE_BEES = 27,
    DEFEAT_NUM_SWARM_MELEE_CLOWNS = 28,
    DEFEAT_NUM_SWARM_MELEE_ENEMIES = 29,
    DEFEAT_NUM_KRAVOTH = 30,
    DEFEAT_NUM_GRINMAW = 31,
    REACH_NUM_COMBO = 32,
};
}  // namespace Zorbel::XML

namespace Zorbel::Rewards {
enum class RewardType {
    CAMERA_FILTER = 0,
    NUM_BOOSTERS = 1,
    NUM_PRISMEX_TOKENS = 2,
    STAR_RATING = 3,
    SELFIE_MODE_HEAD = 4
};
}  // namespace Zorbel::Rewards

// Names for the enumerations that stored documents spell by name (the mission feed and the mission
// texts). Entries stand in declaration order.

template <>
struct engine::EnumNames<Zorbel::XML::GoalType> {
    using E = Zorbel::XML::GoalType;
    // The compiler does not compare these texts with the enumerators, so a goal added without an
    // entry builds but has no name in this table. Changing a text changes what stored documents
    // have to spell.
    static constexpr engine::EnumName<E> entries[] = {
        {E::COLLECT_PRISMEX_TOKENS, "COLLECT_PRISMEX_TOKENS"},
        {E::DEFEAT_NUM_DAMAGE_BOOST_BOTS, "DEFEAT_NUM_DAMAGE_BOOST_BOTS"},
        {E::DEFEAT_NUM_ENEMIES_AS_JARN, "DEFEAT_NUM_ENEMIES_AS_JARN"},
        {E::DEFEAT_NUM_ENEMIES_AS_BOULDRON, "DEFEAT_NUM_ENEMIES_AS_BOULDRON"},
        {E::DEFEAT_NUM_ENEMIES_AS_CRYSTAK, "DEFEAT_NUM_ENEMIES_AS_CRYSTAK"},
        {E::DEFEAT_NUM_ENEMIES_AS_QUADFIST, "DEFEAT_NUM_ENEMIES_AS_QUADFIST"},
        {E::DEFEAT_NUM_ENEMIES_AS_BRAINLET, "DEFEAT_NUM_ENEMIES_AS_BRAINLET"},
        {E::DEFEAT_NUM_ENEMIES_AS_PYRANT, "DEFEAT_NUM_ENEMIES_AS_PYRANT"},
        {E::DEFEAT_NUM_ENEMIES_AS_HYDRAX, "DEFEAT_NUM_ENEMIES_AS_HYDRAX"},
        {E::DEFEAT_NUM_ENEMIES_AS_VOLTAGON, "DEFEAT_NUM_ENEMIES_AS_VOLTAGON"},
        {E::DEFEAT_NUM_ENEMIES_AS_REEKWING, "DEFEAT_NUM_ENEMIES_AS_REEKWING"},
        {E::DEFEAT_NUM_ENEMIES_AS_THORNLASH, "DEFEAT_NUM_ENEMIES_AS_THORNLASH"},
        {E::DEFEAT_NUM_ENEMIES_AS_ZIPRA, "DEFEAT_NUM_ENEMIES_AS_ZIPRA"},
        {E::DEFEAT_NUM_ENEMIES, "DEFEAT_NUM_ENEMIES"},
        {E::DEFEAT_NUM_HEAVY_RANGED_BOTS, "DEFEAT_NUM_HEAVY_RANGED_BOTS"},
        {E::DEFEAT_NUM_MELEE_BEES, "DEFEAT_NUM_MELEE_BEES"},
        {E::DEFEAT_NUM_MELEE_CLOWNS, "DEFEAT_NUM_MELEE_CLOWNS"},
        {E::DEFEAT_NUM_MELEE_ENEMIES, "DEFEAT_NUM_MELEE_ENEMIES"},
        {E::DEFEAT_NUM_HIVE_QUEEN, "DEFEAT_NUM_HIVE_QUEEN"},
        {E::DEFEAT_NUM_RANGED_BEES, "DEFEAT_NUM_RANGED_BEES"},
        {E::DEFEAT_NUM_RANGED_BOTS, "DEFEAT_NUM_RANGED_BOTS"},
        {E::DEFEAT_NUM_RANGED_CLOWNS, "DEFEAT_NUM_RANGED_CLOWNS"},
        {E::DEFEAT_NUM_RANGED_ENEMIES, "DEFEAT_NUM_RANGED_ENEMIES"},
        {E::DEFEAT_NUM_SHIELDER_BEES, "DEFEAT_NUM_SHIELDER_BEES"},
        {E::DEFEAT_NUM_SHIELDER_CLOWNS, "DEFEAT_NUM_SHIELDER_CLOWNS"},
        {E::DEFEAT_NUM_SHIELDER_ENEMIES, "DEFEAT_NUM_SHIELDER_ENEMIES"},
        {E::DEFEAT_NUM_SUMMON_BOTS, "DEFEAT_NUM_SUMMON_BOTS"},
        {E::DEFEAT_NUM_SWARM_MELEE_BEES, "DEFEAT_NUM_SWARM_MELEE_BEES"},
        {E::DEFEAT_NUM_SWARM_MELEE_CLOWNS, "DEFEAT_NUM_SWARM_MELEE_CLOWNS"},
        {E::DEFEAT_NUM_SWARM_MELEE_ENEMIES, "DEFEAT_NUM_SWARM_MELEE_ENEMIES"},
        {E::DEFEAT_NUM_KRAVOTH, "DEFEAT_NUM_KRAVOTH"},
        {E::DEFEAT_NUM_GRINMAW, "DEFEAT_NUM_GRINMAW"},
        {E::REACH_NUM_COMBO, "REACH_NUM_COMBO"},
    };
};

template <>
struct engine::EnumNames<Zorbel::Rewards::RewardType> {
    using E = Zorbel::Rewards::RewardType;
    static constexpr engine::EnumName<E> entries[] = {
        {E::CAMERA_FILTER, "CAMERA_FILTER"},           {E::NUM_BOOSTERS, "NUM_BOOSTERS"},
        {E::NUM_PRISMEX_TOKENS, "NUM_PRISMEX_TOKENS"}, {E::STAR_RATING, "STAR_RATING"},
        {E::SELFIE_MODE_HEAD, "SELFIE_MODE_HEAD"},
    };
};

template <>
struct engine::EnumNames<Zorbel::Upgrades::BoosterType> {
    using E = Zorbel::Upgrades::BoosterType;
    static constexpr engine::EnumName<E> entries[] = {
        {E::DAMAGE, "DAMAGE"}, {E::DEFENSE, "DEFENSE"},   {E::SPEED, "SPEED"},
        {E::ENERGY, "ENERGY"}, {E::CURRENCY, "CURRENCY"},
    };
};

template <>
struct engine::EnumNames<Zorbel::Gameplay::AlienFormType> {
    using E = Zorbel::Gameplay::AlienFormType;
    // The texts stand for form numbers: QUADFIST is 1 here, not the 3 it has in SelectedAlien.
    static constexpr engine::EnumName<E> entries[] = {
        {E::JARN, "JARN"},           {E::QUADFIST, "QUADFIST"}, {E::PYRANT, "PYRANT"},
        {E::REEKWING, "REEKWING"},   {E::BOULDRON, "BOULDRON"}, {E::CRYSTAK, "CRYSTAK"},
        {E::BRAINLET, "BRAINLET"},   {E::HYDRAX, "HYDRAX"},     {E::VOLTAGON, "VOLTAGON"},
        {E::THORNLASH, "THORNLASH"}, {E::ZIPRA, "ZIPRA"},
    };
};

// A flag enumeration: the single kinds, then the four group masks.
template <>
struct engine::EnumNames<Zorbel::Gameplay::EntityType> {
    using E = Zorbel::Gameplay::EntityType;
    // Set in this table alone, because EntityType values can be combined: 33 is MELEE_ENEMIES and
    // also MELEE_CLOWN with MELEE_BEE.
    static constexpr bool isFlags = true;
    static constexpr engine::EnumName<E> entries[] = {
        {E::MELEE_CLOWN, "MELEE_CLOWN"},
        {E::RANGED_CLOWN, "RANGED_CLOWN"},
        {E::SHIELDER_CLOWN, "SHIELDER_CLOWN"},
        {E::SWARM_MELEE_CLOWN, "SWARM_MELEE_CLOWN"},
        {E::GRINMAW, "GRINMAW"},
        {E::MELEE_BEE, "MELEE_BEE"},
        {E::RANGED_BEE, "RANGED_BEE"},
        {E::SHIELDER_BEE, "SHIELDER_BEE"},
        {E::SWARM_MELEE_BEE, "SWARM_MELEE_BEE"},
        {E::HIVE_QUEEN, "HIVE_QUEEN"},
        {E::RANGED_BOT, "RANGED_BOT"},
        {E::SUMMON_BOT, "SUMMON_BOT"},
        {E::HEAVY_RANGED_BOT, "HEAVY_RANGED_BOT"},
        {E::DAMAGE_BOOST_BOT, "DAMAGE_BOOST_BOT"},
        {E::KRAVOTH, "KRAVOTH"},
        {E::MELEE_ENEMIES, "MELEE_ENEMIES"},
        {E::RANGED_ENEMIES, "RANGED_ENEMIES"},
        {E::SHIELDER_ENEMIES, "SHIELDER_ENEMIES"},
        {E::SWARM_MELEE_ENEMIES, "SWARM_MELEE_ENEMIES"},
    };
};

namespace Zorbel {

// Every value of an enumeration whose values run 0 to count - 1, in ascending order.
template <class E, std::size_t N>
constexpr std::array<E, N> Sequence() {
    std::array<E, N> out{};
    // The cast takes any int, so N is not checked: too small drops the last values, too large adds
    // values without an enumerator. Bit values cannot be listed this way, as index 3 would give a
    // Status that is NORMAL and BURNED together.
    for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<E>(i);
    return out;
}

// The value lists of the hub, ascending, as constants that need no hub.
namespace EnumLists {
// The count given to Sequence is the last enumerator's value plus one, here and in the lists
// below: JARN_100 is 14, so 15.
inline constexpr auto Achievements = Sequence<GameCenter::Achievement, 15>();
inline constexpr auto AlienFormTypes = Sequence<Gameplay::AlienFormType, 11>();
inline constexpr auto BoosterTypes = Sequence<Upgrades::BoosterType, 5>();
inline constexpr auto BossCharacters = Sequence<Gameplay::BossCharacters, 3>();
inline constexpr auto Chapters = Sequence<Levels::Chapter, 5>();
inline constexpr auto Elements = Sequence<Gameplay::Elements, 7>();
inline constexpr auto GoalTypes = Sequence<XML::GoalType, 33>();
inline constexpr auto LevelTypes = Sequence<Levels::LevelTypes, 8>();
inline constexpr auto PickupTypes = Sequence<Pickups::PickupType, 3>();
inline constexpr auto SelfieModeFilters = Sequence<SelfieMode::SelfieModeFilters, 30>();
inline constexpr auto SelfieModeHeads = Sequence<SelfieMode::SelfieModeHeads, 20>();
// Status values are powers of two, so this list shifts instead of counting: i = 0 gives 1
// (NORMAL), i = 3 gives 8 (STUNNED) and i = 11 gives 2048 (CRYSTALLIZED). A status added at 4096
// needs the size and the loop bound raised to 13.
inline constexpr std::array<Gameplay::Status, 12> Statuses = [] {
    std::array<Gameplay::Status, 12> out{};
    for (int i = 0; i < 12; ++i) out[static_cast<std::size_t>(i)] = static_cast<Gameplay::Status>(1 << i);
    return out;
}();
}  // namespace EnumLists

}  // namespace Zorbel

namespace Zorbel::UI {
// The loadout screen's slot numbering (`AlienSelect.CharacterSlot`); the screen aliases it as its
// nested `CharacterSlot`.
enum class AlienSelectCharacterSlot { NONE = 0, SLOT_ONE = 1, SLOT_TWO = 2, SLOT_THREE = 3 };
}  // namespace Zorbel::UI
