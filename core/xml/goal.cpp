/*
 * Builds a goal from a kind and one number so that the count that gets filled matches the kind.
 * The factories pick the kind, directly or through one of two lookup switches, and hand the number
 * and the reward to the constructor, which alone decides where the number goes. The lookups have
 * no failure path: a value without a case of its own gets the kind in the default branch.
 */
#include "core/xml/goal.h"

#include <utility>

namespace Zorbel::XML {

using Gameplay::AlienFormType;
using Gameplay::EntityType;

// The reward is taken by value and moved into the goal. Exactly one of the three counts is set,
// for example REACH_NUM_COMBO with 5 leaves ComboMultiplierToReach at 5 and the other two empty.
Goal::Goal(XML::GoalType missionType, int value, XML::Reward reward)
    : GoalType(missionType), Reward(std::move(reward)) {
    switch (missionType) {
        case XML::GoalType::REACH_NUM_COMBO:
            ComboMultiplierToReach = value;
            break;
        case XML::GoalType::COLLECT_PRISMEX_TOKENS:
            NumPrismexTokensToCollect = value;
            break;
        // All remaining kinds store into the enemy count, so a kind added later lands here too
        // unless it gets its own case.
        default:
            NumEnemiesToDefeat = value;
            break;
    }
}

Goal Goal::MakeCollectPrismexTokensGoal(int numPrismexTokensToCollect, XML::Reward reward) {
    return Goal(XML::GoalType::COLLECT_PRISMEX_TOKENS, numPrismexTokensToCollect, std::move(reward));
}

Goal Goal::MakeDefeatEnemiesGoal(int numEnemiesToDefeat, XML::Reward reward) {
    return Goal(XML::GoalType::DEFEAT_NUM_ENEMIES, numEnemiesToDefeat, std::move(reward));
}

namespace {

// Maps an entity type to the kind that counts it. Single types and group values such as
// MELEE_ENEMIES are matched as whole values, not bit by bit, so a group needs its own case.
XML::GoalType GoalTypeForEnemies(EntityType entityType) {
    using G = XML::GoalType;
    switch (entityType) {
        case EntityType::MELEE_CLOWN:
            return G::DEFEAT_NUM_MELEE_CLOWNS;
        case EntityType::RANGED_CLOWN:
            return G::DEFEAT_NUM_RANGED_CLOWNS;
        case EntityType::SHIELDER_CLOWN:
            return G::DEFEAT_NUM_SHIELDER_CLOWNS;
        case EntityType::SWARM_MELEE_CLOWN:
            return G::DEFEAT_NUM_SWARM_MELEE_CLOWNS;
        case EntityType::GRINMAW:
            return G::DEFEAT_NUM_GRINMAW;
        case EntityType::MELEE_BEE:
            return G::DEFEAT_NUM_MELEE_BEES;
        case EntityType::MELEE_ENEMIES:
            return G::DEFEAT_NUM_MELEE_ENEMIES;
        case EntityType::RANGED_BEE:
            return G::DEFEAT_NUM_RANGED_BEES;
        case EntityType::SHIELDER_BEE:
            return G::DEFEAT_NUM_SHIELDER_BEES;
        case EntityType::SHIELDER_ENEMIES:
            return G::DEFEAT_NUM_SHIELDER_ENEMIES;
        case EntityType::SWARM_MELEE_BEE:
            return G::DEFEAT_NUM_SWARM_MELEE_BEES;
        case EntityType::HIVE_QUEEN:
            return G::DEFEAT_NUM_HIVE_QUEEN;
        case EntityType::RANGED_BOT:
            return G::DEFEAT_NUM_RANGED_BOTS;
        case EntityType::RANGED_ENEMIES:
            return G::DEFEAT_NUM_RANGED_ENEMIES;
        case EntityType::SUMMON_BOT:
            return G::DEFEAT_NUM_SUMMON_BOTS;
        case EntityType::HEAVY_RANGED_BOT:
            return G::DEFEAT_NUM_HEAVY_RANGED_BOTS;
        case EntityType::DAMAGE_BOOST_BOT:
            return G::DEFEAT_NUM_DAMAGE_BOOST_BOTS;
        case EntityType::KRAVOTH:
            return G::DEFEAT_NUM_KRAVOTH;
        // SWARM_MELEE_ENEMIES has no case because this branch already gives its kind.
        default:
            return G::DEFEAT_NUM_SWARM_MELEE_ENEMIES;
    }
}

// Maps a form to the kind that counts enemies defeated as that form.
XML::GoalType GoalTypeForForm(AlienFormType form) {
    using G = XML::GoalType;
    switch (form) {
        case AlienFormType::JARN:
            return G::DEFEAT_NUM_ENEMIES_AS_JARN;
        case AlienFormType::BOULDRON:
            return G::DEFEAT_NUM_ENEMIES_AS_BOULDRON;
        case AlienFormType::CRYSTAK:
            return G::DEFEAT_NUM_ENEMIES_AS_CRYSTAK;
        case AlienFormType::QUADFIST:
            return G::DEFEAT_NUM_ENEMIES_AS_QUADFIST;
        case AlienFormType::BRAINLET:
            return G::DEFEAT_NUM_ENEMIES_AS_BRAINLET;
        case AlienFormType::PYRANT:
            return G::DEFEAT_NUM_ENEMIES_AS_PYRANT;
        case AlienFormType::HYDRAX:
            return G::DEFEAT_NUM_ENEMIES_AS_HYDRAX;
        case AlienFormType::VOLTAGON:
            return G::DEFEAT_NUM_ENEMIES_AS_VOLTAGON;
        case AlienFormType::REEKWING:
            return G::DEFEAT_NUM_ENEMIES_AS_REEKWING;
        case AlienFormType::THORNLASH:
            return G::DEFEAT_NUM_ENEMIES_AS_THORNLASH;
        // ZIPRA is reached only through this branch, so a new form without a case would be counted
        // as ZIPRA.
        default:
            return G::DEFEAT_NUM_ENEMIES_AS_ZIPRA;
    }
}

}  // namespace

// The lookup yields only DEFEAT_ kinds, so the constructor puts the number in NumEnemiesToDefeat.
Goal Goal::MakeDefeatEnemiesOfTypeGoal(EntityType entityType, int numEnemiesToDefeat, XML::Reward reward) {
    return Goal(GoalTypeForEnemies(entityType), numEnemiesToDefeat, std::move(reward));
}

Goal Goal::MakeDefeatEnemiesAsCharacterGoal(AlienFormType alienFormType, int numEnemiesToDefeat,
                                            XML::Reward reward) {
    return Goal(GoalTypeForForm(alienFormType), numEnemiesToDefeat, std::move(reward));
}

}  // namespace Zorbel::XML
