/*
 * Chooses the sprite that stands for a mission's reward. Each public overload clears the output,
 * finds the reward type by its own route, through a guid lookup for a level goal or the live feed
 * record for a daily or weekly mission, and passes on to a helper for that type. The filter and
 * head helpers ask the save record for the next locked item, the same query that
 * RewardCompletedMissions makes when it pays a feed reward, and turn to the currency icon when
 * there is none.
 */
#include "progression/rewards/get_icon_for_reward.h"

#include "core/globals.h"
#include "core/save/save_data.h"
#include "core/xml/reward.h"
#include "engine/core/log.h"
#include "progression/missions/daily_mission.h"
#include "progression/missions/mission.h"

namespace Zorbel::Rewards {

bool GetIconForReward::GetIconFor(const Missions::Mission& mission, engine::Sprite*& icon) const {
    // Cleared before any check, so that the early false returns below leave null and not the
    // caller's previous sprite.
    icon = nullptr;
    const RewardCollection* rewards = m_allRewards.Get();
    if (!rewards) {
        engine::LogWarning(
            "GetIconForReward on \"{}\" has no reward collection; no icon for the goal's reward",
            GetSceneObject().Name());
        return false;
    }
    RewardAsset* reward = nullptr;
    if (!rewards->TryGetRewardAsset(mission.RewardAssetGuid(), reward) || !reward) {
        engine::LogWarning("No reward asset with the guid \"{}\" in \"{}\"; no icon for it",
                           mission.RewardAssetGuid(), rewards->Path());
        return false;
    }
    switch (reward->Type()) {
        case RewardType::CAMERA_FILTER:
            return FilterIcon(icon);
        case RewardType::NUM_PRISMEX_TOKENS:
            return CurrencyIcon(icon);
        case RewardType::NUM_BOOSTERS: {
            // Type() is only what the asset reports about itself, so the class is checked before
            // BoosterToAward() is called on it.
            const auto* boosters = dynamic_cast<const BoosterReward*>(reward);
            if (!boosters) {
                engine::LogWarning("The booster reward \"{}\" is not a BoosterReward; no icon for it",
                                   reward->Path());
                return false;
            }
            return BoosterIcon(boosters->BoosterToAward(), icon);
        }
        case RewardType::SELFIE_MODE_HEAD:
            return HeadIcon(icon);
        // No icon is an expected outcome here, so unlike the failures above it logs no warning.
        case RewardType::STAR_RATING:
            return false;
    }
    return false;
}

bool GetIconForReward::GetIconFor(const Missions::XmlMission& mission, engine::Sprite*& icon) const {
    icon = nullptr;
    const Missions::XmlMissionLive* live = Missions::LiveOf(mission);
    if (!live || !live->m_reward) return false;
    const XML::Reward& reward = *live->m_reward;
    switch (reward.RewardType) {
        case RewardType::CAMERA_FILTER:
            return FilterIcon(icon);
        case RewardType::NUM_PRISMEX_TOKENS:
            return CurrencyIcon(icon);
        case RewardType::NUM_BOOSTERS:
            // With no booster type in the record the lookup still runs, using CURRENCY as the key,
            // so the result depends on the booster collection having an icon for it.
            return BoosterIcon(reward.BoosterType.value_or(Upgrades::BoosterType::CURRENCY), icon);
        case RewardType::SELFIE_MODE_HEAD:
            return HeadIcon(icon);
        case RewardType::STAR_RATING:
            return false;
    }
    return false;
}

bool GetIconForReward::FilterIcon(engine::Sprite*& icon) const {
    SelfieMode::SelfieModeFilters filter{};
    // The save record is asked before the collection is checked, so the currency icon is still
    // given when no filter is locked and no filter collection is set.
    if (!Globals::SaveData().GetNextLockedFilter(filter)) return CurrencyIcon(icon);
    const SelfieMode::FilterIconCollection* filters = m_filterIconCollection.Get();
    if (!filters) {
        engine::LogWarning("GetIconForReward on \"{}\" has no filter icon collection",
                           GetSceneObject().Name());
        return false;
    }
    return filters->TryGetIcon(filter, icon);
}

// The next locked head is read afresh on each call, so the preview can change between calls, for
// instance after a CharacterUnlockPurchase has unlocked two heads.
bool GetIconForReward::HeadIcon(engine::Sprite*& icon) const {
    SelfieMode::SelfieModeHeads head{};
    if (!Globals::SaveData().GetNextLockedHead(head)) return CurrencyIcon(icon);
    const SelfieMode::HeadIconCollection* heads = m_headIconCollection.Get();
    if (!heads) {
        engine::LogWarning("GetIconForReward on \"{}\" has no head icon collection", GetSceneObject().Name());
        return false;
    }
    return heads->TryGetIcon(head, icon);
}

bool GetIconForReward::BoosterIcon(Upgrades::BoosterType type, engine::Sprite*& icon) const {
    const Upgrades::BoosterIconCollection* boosters = m_boosterIconCollection.Get();
    if (!boosters) {
        engine::LogWarning("GetIconForReward on \"{}\" has no booster icon collection",
                           GetSceneObject().Name());
        return false;
    }
    return boosters->TryGetIcon(type, icon);
}

// Returns true whatever m_currencyIcon holds, so true does not by itself promise a non-null
// sprite.
bool GetIconForReward::CurrencyIcon(engine::Sprite*& icon) const {
    icon = m_currencyIcon.Get();
    return true;
}

}  // namespace Zorbel::Rewards
