#pragma once
// `RewardCompletedMissions`: the results flow's payer. `ClaimRewards` pays every satisfied level
// goal of the mission objects once (the daily and weekly slots are paid by their own graph task);
// `CleanupMissions` moves the mission objects into the active scene so that they end with it. Both
// are bound to the results flow's scene events.

#include "core/save/xml_mission.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "progression/rewards/rewards.h"

namespace Zorbel::Missions {

class Mission;

class RewardCompletedMissions : public engine::Component {
  public:
    // Reference to RewardCollection of all rewards
    engine::AssetRef<Rewards::RewardCollection> m_allRewards;
    // The number of Prismex tokens awarded if all filters/heads are unlocked
    int m_numPrismexTokens = 0;

    void ClaimRewards();
    void CleanupMissions();

    // A level goal: applies the reward asset of its guid from `m_allRewards`; nothing when the
    // collection has none.
    void ClaimRewardUsing(Mission& mission);
    // A daily or weekly mission: pays its reward record into the save record by kind; nothing for a
    // missing record or a missing count or booster type, nothing for a star rating.
    void ClaimRewardUsing(XmlMission& mission);

    static void Reflect(engine::TypeBuilder<RewardCompletedMissions>& t) {
        t.Field("m_allRewards", &RewardCompletedMissions::m_allRewards)
            .Field("m_numPrismexTokens", &RewardCompletedMissions::m_numPrismexTokens)
            .Method("ClaimRewards", &RewardCompletedMissions::ClaimRewards)
            .Method("CleanupMissions", &RewardCompletedMissions::CleanupMissions);
    }
};

}  // namespace Zorbel::Missions
