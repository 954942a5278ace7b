#include "progression/register_progression_types.h"

#include "progression/ads/register_ad_policy_types.h"
#include "progression/game_center/register_game_center_types.h"

void RegisterProgressionTypes(engine::TypeRegistry& registry) {
    RegisterAdPolicyTypes(registry);
    RegisterGameCenterTypes(registry);
}
