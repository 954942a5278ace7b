/*
 * Enters the reward and purchase asset types and two components into the type registry, each under
 * a dotted string name and with its base type. The assets form two families below
 * engine::DataAsset, one through RewardAsset and one through PurchaseAsset, and each family's base
 * is registered before the types that name it.
 */
#include "progression/rewards/register_rewards_types.h"

#include "engine/reflect/type_registry.h"
#include "progression/rewards/get_icon_for_reward.h"
#include "progression/rewards/purchases.h"
#include "progression/rewards/rewards.h"

void RegisterRewardsTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::Rewards;
    // RewardAsset leaves ApplyReward pure virtual, so it can't be instantiated; it is registered
    // as the base that the five rewards below name.
    registry.Register<RewardAsset, engine::DataAsset>("Zorbel.Rewards.RewardAsset");
    registry.Register<BoosterReward, RewardAsset>("Zorbel.Rewards.BoosterReward");
    registry.Register<PrismexTokenReward, RewardAsset>("Zorbel.Rewards.PrismexTokenReward");
    registry.Register<LevelRatingReward, RewardAsset>("Zorbel.Rewards.LevelRatingReward");
    registry.Register<SelfieModeFilterReward, RewardAsset>("Zorbel.Rewards.SelfieModeFilterReward");
    registry.Register<SelfieModeHeadReward, RewardAsset>("Zorbel.Rewards.SelfieModeHeadReward");
    registry.Register<RewardCollection, engine::DataAsset>("Zorbel.Rewards.RewardCollection");
    registry.Register<PurchaseAsset, engine::DataAsset>("Zorbel.Rewards.PurchaseAsset");
    registry.Register<BoosterPurchase, PurchaseAsset>("Zorbel.Rewards.BoosterPurchase");
    registry.Register<UpgradePurchase, PurchaseAsset>("Zorbel.Rewards.UpgradePurchase");
    registry.Register<CharacterUnlockPurchase, PurchaseAsset>("Zorbel.Rewards.CharacterUnlockPurchase");
    registry.Register<PurchaseAssetInfo, engine::Component>("Zorbel.Rewards.PurchaseAssetInfo");
    registry.Register<GetIconForReward, engine::Component>("Zorbel.Rewards.GetIconForReward");
}
