/*
 * Pays rewards out and finds them by guid. Most rewards read, change and write back the shared
 * save record, while the level rating reward acts on a component in the current world. The two
 * selfie rewards fall back to tokens through the same helper that the plain token reward uses.
 * RewardCollection fills its guid table from its asset list on the first look-up.
 */
#include "progression/rewards/rewards.h"

#include "core/globals.h"
#include "core/save/save_data.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "gameplay/level/level_results.h"

namespace Zorbel::Rewards {

namespace {

// The sum saturates, so a large payment on a nearly full balance can't wrap round to a negative
// one.
void PayTokens(int amount) {
    Save::SaveData& save = Globals::SaveData();
    save.SetNumPrismexTokens(Save::SaturatingAdd(save.NumPrismexTokens(), amount));
}

}  // namespace

void BoosterReward::ApplyReward() const {
    Save::SaveData& save = Globals::SaveData();
    save.SetNumPurchasedBoostersOfType(
        m_boosterType, Save::SaturatingAdd(save.GetNumPurchasedBoostersOfType(m_boosterType), m_numBoosters));
}

void PrismexTokenReward::ApplyReward() const {
    PayTokens(m_numPrismexTokens);
}

void LevelRatingReward::ApplyReward() const {
    engine::World* world = engine::World::Current();
    // No current world, no tagged object or no rating component each end the chain in null, and
    // the reward then does nothing, without a log message.
    engine::SceneObject* results = world ? world->FindWithTag(RESULTS_TAG) : nullptr;
    auto* rating = results ? results->GetComponent<Levels::IntermediateLevelRating>() : nullptr;
    if (rating) rating->IncrementRating();
}

void SelfieModeFilterReward::ApplyReward() const {
    Save::SaveData& save = Globals::SaveData();
    SelfieMode::SelfieModeFilters filter{};
    // `filter` is an out-parameter and is used only when the call reports a locked filter.
    if (save.GetNextLockedFilter(filter))
        save.SetIsFilterUnlocked(filter, true);
    else
        PayTokens(m_numPrismexTokens);
}

void SelfieModeHeadReward::ApplyReward() const {
    Save::SaveData& save = Globals::SaveData();
    SelfieMode::SelfieModeHeads head{};
    if (save.GetNextLockedHead(head))
        save.SetIsHeadUnlocked(head, true);
    else
        PayTokens(m_numPrismexTokens);
}

bool RewardCollection::TryGetRewardAsset(const std::string& guid, RewardAsset*& asset) const {
    if (!m_tableBuilt) BuildTable();
    asset = nullptr;
    auto it = m_guidToRewardAsset.find(guid);
    if (it == m_guidToRewardAsset.end()) return false;
    asset = it->second.Get();
    // True comes only with a non-null asset, so callers can use `asset` without a second check.
    return asset != nullptr;
}

std::unique_ptr<RewardCollection> RewardCollection::Make(const std::vector<RewardAsset*>& rewardAssets) {
    auto collection = std::make_unique<RewardCollection>();
    for (RewardAsset* reward : rewardAssets) collection->m_rewardAssets.emplace_back(reward);
    return collection;
}

void RewardCollection::BuildTable() const {
    // Once this flag is set the list isn't read again by look-ups, so entries added to
    // `m_rewardAssets` after the first one aren't found.
    m_tableBuilt = true;
    m_guidToRewardAsset.clear();
    for (const engine::AssetRef<RewardAsset>& entry : m_rewardAssets) {
        RewardAsset* asset = entry.Get();
        if (!asset) continue;
        // `emplace` leaves an existing key alone: if A and B share a guid and A is listed first,
        // B's insert fails, A stays and the warning is logged.
        if (!m_guidToRewardAsset.emplace(asset->Guid(), asset).second) {
            engine::LogWarning(
                "The reward collection \"{}\" lists two reward assets with the guid \"{}\"; the first is "
                "used",
                Path(), asset->Guid());
        }
    }
}

}  // namespace Zorbel::Rewards
