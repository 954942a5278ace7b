/*
 * Pays mission rewards into the save record. ClaimRewards walks the tagged mission objects and
 * hands this component to the mission of each level goal, while the two ClaimRewardUsing overloads
 * do the paying: one applies a reward asset found by guid, the other reads a feed record and
 * changes tokens, boosters, filters or heads itself.
 */
#include "progression/missions/reward_completed_missions.h"

#include "core/globals.h"
#include "core/save/save_data.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "progression/missions/daily_mission.h"
#include "progression/missions/mission.h"
#include "progression/missions/mission_slots.h"

namespace Zorbel::Missions {

namespace {

// Goes through SaturatingAdd because a plain int sum that overflows is undefined behaviour in C++.
void PayTokens(int amount) {
    Save::SaveData& save = Globals::SaveData();
    save.SetNumPrismexTokens(Save::SaturatingAdd(save.NumPrismexTokens(), amount));
}

}  // namespace

void RewardCompletedMissions::ClaimRewards() {
    for (engine::SceneObject* object : GetWorld().FindGameObjectsWithTag(MISSION_TRACKER_TAG)) {
        // An object without MissionGoalsInfo passes this check but still pays nothing, since
        // MissionSource::MakeMission() returns null without that component.
        if (const auto* info = object->GetComponent<MissionGoalsInfo>()) {
            if (info->LevelGoal() == MissionGoals::DAILY || info->LevelGoal() == MissionGoals::WEEKLY)
                continue;
        }
        auto* source = object->GetComponent<MissionSource>();
        if (!source) continue;
        // This loop tests neither whether the goal is met nor whether it was paid before, so both
        // have to be settled within GetRewardFor.
        if (std::shared_ptr<IMission> mission = source->MissionPtr()) mission->GetRewardFor(*this);
    }
}

void RewardCompletedMissions::CleanupMissions() {
    for (engine::SceneObject* object : GetWorld().FindGameObjectsWithTag(MISSION_TRACKER_TAG))
        MoveIntoActiveScene(*object);
}

void RewardCompletedMissions::ClaimRewardUsing(Mission& mission) {
    const Rewards::RewardCollection* rewards = m_allRewards.Get();
    Rewards::RewardAsset* reward = nullptr;
    // The pointer is tested as well as the result, so an entry that is found but holds a null
    // asset pays nothing.
    if (rewards && rewards->TryGetRewardAsset(mission.RewardAssetGuid(), reward) && reward)
        reward->ApplyReward();
}

void RewardCompletedMissions::ClaimRewardUsing(XmlMission& mission) {
    const XmlMissionLive* live = LiveOf(mission);
    if (!live || !live->m_reward) return;
    const XML::Reward& reward = *live->m_reward;
    Save::SaveData& save = Globals::SaveData();
    switch (reward.RewardType) {
        case Rewards::RewardType::CAMERA_FILTER: {
            SelfieMode::SelfieModeFilters filter{};
            // The record does not say which filter to give; the next locked one is looked up at
            // the moment of paying. When none is left, tokens are paid instead: with
            // m_numPrismexTokens at 50, a balance of 120 becomes 170.
            if (save.GetNextLockedFilter(filter))
                save.SetIsFilterUnlocked(filter, true);
            else
                PayTokens(m_numPrismexTokens);
            break;
        }
        case Rewards::RewardType::NUM_BOOSTERS:
            // Both values are optional in the record and both are needed. Holding 3 boosters of
            // the type with NumBoosters at 2 stores 5.
            if (reward.BoosterType && reward.NumBoosters) {
                const Upgrades::BoosterType type = *reward.BoosterType;
                save.SetNumPurchasedBoostersOfType(
                    type, Save::SaturatingAdd(save.GetNumPurchasedBoostersOfType(type), *reward.NumBoosters));
            }
            break;
        case Rewards::RewardType::NUM_PRISMEX_TOKENS:
            if (reward.NumPrismexTokens) PayTokens(*reward.NumPrismexTokens);
            break;
        case Rewards::RewardType::STAR_RATING:
            break;
        case Rewards::RewardType::SELFIE_MODE_HEAD: {
            SelfieMode::SelfieModeHeads head{};
            // Same rule as for filters, with the same token amount once no head is locked.
            if (save.GetNextLockedHead(head))
                save.SetIsHeadUnlocked(head, true);
            else
                PayTokens(m_numPrismexTokens);
            break;
        }
    }
}

}  // namespace Zorbel::Missions
