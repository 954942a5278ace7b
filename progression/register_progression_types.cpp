/*
 * Passes one registry through the registration of upgrades, rewards, ad policy, game center and
 * missions, so a single call here covers the types of the whole layer.
 */
#include "progression/register_progression_types.h"

#include "progression/ads/register_ad_policy_types.h"
#include "progression/game_center/register_game_center_types.h"
#include "progression/missions/register_missions_types.h"
#include "progression/rewards/register_rewards_types.h"
#include "progression/upgrades/register_upgrades_types.h"

void RegisterProgressionTypes(engine::TypeRegistry& registry) {
    RegisterUpgradesTypes(registry);
    RegisterRewardsTypes(registry);
    RegisterAdPolicyTypes(registry);
    RegisterGameCenterTypes(registry);
    RegisterMissionsTypes(registry);
}
