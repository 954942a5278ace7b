#pragma once
// `Reward`: what a feed mission pays, as the mission feed's XML spells it. A camera-filter or
// selfie-head reward carries no further data; which one is granted is decided when it is paid.

#include <optional>

#include "core/enums.h"
#include "engine/io/xml_element.h"

namespace Zorbel::XML {

class Reward {
  public:
    Rewards::RewardType RewardType = Rewards::RewardType::CAMERA_FILTER;
    std::optional<Upgrades::BoosterType> BoosterType;
    std::optional<int> NumBoosters;
    std::optional<int> NumPrismexTokens;

    Reward() = default;
    // A token reward of that amount.
    explicit Reward(int numPrismexTokens)
        : RewardType(Rewards::RewardType::NUM_PRISMEX_TOKENS), NumPrismexTokens(numPrismexTokens) {}
    // A booster reward of that type and count.
    Reward(Upgrades::BoosterType boosterType, int numBoosters)
        : RewardType(Rewards::RewardType::NUM_BOOSTERS), BoosterType(boosterType), NumBoosters(numBoosters) {}
    // The kind only.
    explicit Reward(Rewards::RewardType type) : RewardType(type) {}

    static XML::Reward MakePrismexTokenReward(int numPrismexTokens) { return XML::Reward(numPrismexTokens); }
    static XML::Reward MakeBoosterReward(Upgrades::BoosterType boosterType, int numBoosters) {
        return XML::Reward(boosterType, numBoosters);
    }
    // The argument is not kept: the filter or head is chosen when the reward is paid.
    static XML::Reward MakeCameraFilterReward(SelfieMode::SelfieModeFilters) {
        return XML::Reward(Rewards::RewardType::CAMERA_FILTER);
    }
    static XML::Reward MakeSelfieModeHeadReward(SelfieMode::SelfieModeHeads) {
        return XML::Reward(Rewards::RewardType::SELFIE_MODE_HEAD);
    }

    bool operator==(const XML::Reward&) const = default;

    static void XmlForm(engine::XmlForm<XML::Reward>& f) {
        f.Root("Reward")
            .Element("REWARD_TYPE", &Reward::RewardType)
            .Element("BOOSTER_TYPE", &Reward::BoosterType)
            .Element("NUM_BOOSTERS", &Reward::NumBoosters)
            .Element("NUM_PRISMEX_TOKENS", &Reward::NumPrismexTokens);
    }
};

}  // namespace Zorbel::XML
