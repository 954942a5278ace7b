/*
 * Turns a mission goal into the condition that tracks it. The goal's kind is tried in stages:
 * first the kinds with a condition of their own, then the kinds tied to an alien form, and last
 * the enemy kinds, which take whatever is left. The caller owns the result and has to call
 * `OnAdded` before an enemy-counting condition hears of any defeat.
 */
#include "gameplay/triggers/base_trigger_factory.h"

#include "core/xml/goal.h"
#include "gameplay/triggers/enemy_triggers.h"
#include "gameplay/triggers/progress_triggers.h"

namespace Zorbel::Triggers {

namespace {

using Gameplay::AlienFormType;
using Gameplay::EntityType;
using XML::GoalType;

// Answers two questions at once: whether the goal is tied to a form, and which one. On false,
// `alien` keeps the value the caller gave it, so it means something only after a true result.
bool AlienOf(GoalType type, AlienFormType& alien) {
    switch (type) {
        case GoalType::DEFEAT_NUM_ENEMIES_AS_JARN:
            alien = AlienFormType::JARN;
            return true;
        case GoalType::DEFEAT_NUM_ENEMIES_AS_BOULDRON:
            alien = AlienFormType::BOULDRON;
            return true;
        case GoalType::DEFEAT_NUM_ENEMIES_AS_CRYSTAK:
            alien = AlienFormType::CRYSTAK;
            return true;
        case GoalType::DEFEAT_NUM_ENEMIES_AS_QUADFIST:
            alien = AlienFormType::QUADFIST;
            return true;
        case GoalType::DEFEAT_NUM_ENEMIES_AS_BRAINLET:
            alien = AlienFormType::BRAINLET;
            return true;
        case GoalType::DEFEAT_NUM_ENEMIES_AS_PYRANT:
            alien = AlienFormType::PYRANT;
            return true;
        case GoalType::DEFEAT_NUM_ENEMIES_AS_HYDRAX:
            alien = AlienFormType::HYDRAX;
            return true;
        case GoalType::DEFEAT_NUM_ENEMIES_AS_VOLTAGON:
            alien = AlienFormType::VOLTAGON;
            return true;
        case GoalType::DEFEAT_NUM_ENEMIES_AS_REEKWING:
            alien = AlienFormType::REEKWING;
            return true;
        case GoalType::DEFEAT_NUM_ENEMIES_AS_THORNLASH:
            alien = AlienFormType::THORNLASH;
            return true;
        case GoalType::DEFEAT_NUM_ENEMIES_AS_ZIPRA:
            alien = AlienFormType::ZIPRA;
            return true;
        default:
            return false;
    }
}

// Gives the value that `SpecificEnemiesDefeatedTrigger` later tests bit by bit against each
// removed enemy's kind.
EntityType EnemyTypesOf(GoalType type) {
    switch (type) {
        case GoalType::DEFEAT_NUM_DAMAGE_BOOST_BOTS:
            return EntityType::DAMAGE_BOOST_BOT;
        case GoalType::DEFEAT_NUM_HEAVY_RANGED_BOTS:
            return EntityType::HEAVY_RANGED_BOT;
        case GoalType::DEFEAT_NUM_MELEE_BEES:
            return EntityType::MELEE_BEE;
        case GoalType::DEFEAT_NUM_MELEE_CLOWNS:
            return EntityType::MELEE_CLOWN;
        case GoalType::DEFEAT_NUM_MELEE_ENEMIES:
            return EntityType::MELEE_ENEMIES;
        case GoalType::DEFEAT_NUM_HIVE_QUEEN:
            return EntityType::HIVE_QUEEN;
        case GoalType::DEFEAT_NUM_RANGED_BEES:
            return EntityType::RANGED_BEE;
        case GoalType::DEFEAT_NUM_RANGED_BOTS:
            return EntityType::RANGED_BOT;
        case GoalType::DEFEAT_NUM_RANGED_CLOWNS:
            return EntityType::RANGED_CLOWN;
        case GoalType::DEFEAT_NUM_RANGED_ENEMIES:
            return EntityType::RANGED_ENEMIES;
        case GoalType::DEFEAT_NUM_SHIELDER_BEES:
            return EntityType::SHIELDER_BEE;
        case GoalType::DEFEAT_NUM_SHIELDER_CLOWNS:
            return EntityType::SHIELDER_CLOWN;
        case GoalType::DEFEAT_NUM_SHIELDER_ENEMIES:
            return EntityType::SHIELDER_ENEMIES;
        case GoalType::DEFEAT_NUM_SUMMON_BOTS:
            return EntityType::SUMMON_BOT;
        case GoalType::DEFEAT_NUM_SWARM_MELEE_BEES:
            return EntityType::SWARM_MELEE_BEE;
        case GoalType::DEFEAT_NUM_SWARM_MELEE_CLOWNS:
            return EntityType::SWARM_MELEE_CLOWN;
        case GoalType::DEFEAT_NUM_SWARM_MELEE_ENEMIES:
            return EntityType::SWARM_MELEE_ENEMIES;
        case GoalType::DEFEAT_NUM_KRAVOTH:
            return EntityType::KRAVOTH;
        case GoalType::DEFEAT_NUM_GRINMAW:
            return EntityType::GRINMAW;
        // The fallback equals the first case, so an unmapped goal kind cannot be told apart from a
        // damage-boost goal by the result. A new enemy goal needs its own case here, or it
        // silently counts those bots.
        default:
            return EntityType::DAMAGE_BOOST_BOT;
    }
}

}  // namespace

std::unique_ptr<BaseTrigger> BaseTriggerFactory::MakeFromXml(const XML::Goal* goal) {
    if (!goal) return nullptr;
    // Read once for all the enemy-counting kinds. With an absent count the target is 0, and such a
    // condition holds from the start, since 0 defeated >= 0 needed.
    const int enemies = goal->NumEnemiesToDefeat.value_or(0);
    switch (goal->GoalType) {
        case GoalType::COLLECT_PRISMEX_TOKENS:
            return std::make_unique<PrismexTokenTrigger>(goal->NumPrismexTokensToCollect.value_or(0));
        case GoalType::DEFEAT_NUM_ENEMIES:
            return std::make_unique<EnemiesDefeatedTrigger>(enemies);
        case GoalType::REACH_NUM_COMBO:
            return std::make_unique<ComboTrigger>(goal->ComboMultiplierToReach.value_or(0));
        // Not an error: the form and enemy kinds are resolved by the two lookups after the switch.
        default:
            break;
    }
    // The starting value is never used as a result, because `AlienOf` overwrites it whenever it
    // returns true.
    AlienFormType alien = AlienFormType::JARN;
    // This has to come before the enemy lookup, which would answer a form goal with its fallback.
    // A goal of 5 enemies as PYRANT passes the switch, gets PYRANT here and becomes a form
    // condition with target 5.
    if (AlienOf(goal->GoalType, alien))
        return std::make_unique<EnemiesDefeatedAsAlienTrigger>(enemies, alien);
    return std::make_unique<SpecificEnemiesDefeatedTrigger>(enemies, EnemyTypesOf(goal->GoalType));
}

}  // namespace Zorbel::Triggers
