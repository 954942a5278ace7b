#pragma once
// Rewards: data assets that pay into the save record (`Globals::SaveData()`), for finished missions
// and from the results flow. `RewardCollection` finds them by their asset guid.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"

namespace Zorbel::Rewards {

inline constexpr const char* RESULTS_TAG = "Results";

class RewardAsset : public engine::DataAsset {
  public:
    // The type of reward represented by this asset.
    RewardType m_type = RewardType::CAMERA_FILTER;

    RewardType Type() const { return m_type; }

    virtual void ApplyReward() const = 0;

    static void Reflect(engine::TypeBuilder<RewardAsset>& t) { t.Field("m_type", &RewardAsset::m_type); }
};

// Held boosters of `m_boosterType` += `m_numBoosters` (saturating).
class BoosterReward : public RewardAsset {
  public:
    Upgrades::BoosterType m_boosterType =
        Upgrades::BoosterType::DAMAGE;  // The type of booster that will be awarded.
    int m_numBoosters = 0;              // The number of boosters that will be awarded.

    Upgrades::BoosterType BoosterToAward() const { return m_boosterType; }
    int NumBoosters() const { return m_numBoosters; }

    void ApplyReward() const override;

    static void Reflect(engine::TypeBuilder<BoosterReward>& t) {
        t.Field("m_boosterType", &BoosterReward::m_boosterType)
            .Field("m_numBoosters", &BoosterReward::m_numBoosters);
    }
};

// Token balance += `m_numPrismexTokens` (saturating).
class PrismexTokenReward : public RewardAsset {
  public:
    int m_numPrismexTokens = 0;  // The number of Prismex tokens that will be awarded.

    void ApplyReward() const override;

    static void Reflect(engine::TypeBuilder<PrismexTokenReward>& t) {
        t.Field("m_numPrismexTokens", &PrismexTokenReward::m_numPrismexTokens);
    }
};

// One more star for the level being finished, through the "Results" object's
// IntermediateLevelRating; nothing outside the results scene.
class LevelRatingReward : public RewardAsset {
  public:
    void ApplyReward() const override;

    static void Reflect(engine::TypeBuilder<LevelRatingReward>&) {}
};

// Unlocks the next locked camera filter; with every filter unlocked, pays `m_numPrismexTokens`.
class SelfieModeFilterReward : public RewardAsset {
  public:
    int m_numPrismexTokens = 0;  // The number of Prismex tokens to award if every filter is unlocked.

    int NumPrismexTokens() const { return m_numPrismexTokens; }
    void ApplyReward() const override;

    static void Reflect(engine::TypeBuilder<SelfieModeFilterReward>& t) {
        t.Field("m_numPrismexTokens", &SelfieModeFilterReward::m_numPrismexTokens);
    }
};

// Unlocks the next locked selfie head; with every head unlocked, pays `m_numPrismexTokens`.
class SelfieModeHeadReward : public RewardAsset {
  public:
    int m_numPrismexTokens = 0;  // The number of Prismex tokens to award if every head is unlocked.

    int NumPrismexTokens() const { return m_numPrismexTokens; }
    void ApplyReward() const override;

    static void Reflect(engine::TypeBuilder<SelfieModeHeadReward>& t) {
        t.Field("m_numPrismexTokens", &SelfieModeHeadReward::m_numPrismexTokens);
    }
};

// Every reward asset by guid. The table is built from the list, in list order, on the first
// look-up and kept for the asset's life: empty entries are left out and of two assets with one guid
// the first is kept, with a warning.
class RewardCollection : public engine::DataAsset {
  public:
    // An Array of RewardAsset references.
    std::vector<engine::AssetRef<RewardAsset>> m_rewardAssets;

    // Whether a listed asset has that guid; `asset` is it, or null.
    bool TryGetRewardAsset(const std::string& guid, RewardAsset*& asset) const;

    static std::unique_ptr<RewardCollection> Make(const std::vector<RewardAsset*>& rewardAssets);

    static void Reflect(engine::TypeBuilder<RewardCollection>& t) {
        t.Field("m_rewardAssets", &RewardCollection::m_rewardAssets);
    }

  private:
    void BuildTable() const;

    mutable bool m_tableBuilt = false;
    mutable std::map<std::string, engine::AssetRef<RewardAsset>> m_guidToRewardAsset;
};

}  // namespace Zorbel::Rewards
