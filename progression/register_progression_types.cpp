#include "progression/register_progression_types.h"

#include "engine/reflect/type_registry.h"
#include "progression/rewards/register_rewards_types.h"
#include "progression/upgrades/register_upgrades_types.h"

void RegisterProgressionTypes(engine::TypeRegistry& registry) {
    RegisterUpgradesTypes(registry);
    RegisterRewardsTypes(registry);
}
