#pragma once
// The mission model: the five mission slots of a level, the `IMission` interface that the slot
// components, the results flow and the screens read missions through, the designer-made
// `MissionAsset` and the level goal `Mission` built from one.
//
// A mission is a condition, a reward and a flag saying whether the reward was paid. Paying goes
// through double dispatch: `GetRewardFor` hands the mission's own class to the paying component.
// The goal icon works the same way: `GetIconFor` hands the mission to an `IGoalIconSetter`, which
// the HUD implements, so that each mission kind picks where its picture comes from.

#include <memory>
#include <string>

#include "core/enums.h"
#include "engine/content/asset_ref.h"
#include "engine/content/data_asset.h"
#include "engine/reflect/type_builder.h"
#include "gameplay/triggers/base_trigger.h"
#include "gameplay/triggers/trigger_assets.h"
#include "progression/rewards/rewards.h"

namespace engine {
class Sprite;
}

namespace Zorbel::Rewards {
class GetIconForReward;
}

namespace Zorbel::Missions {

class Mission;
class RewardCompletedMissions;
class XmlMission;

// The mission slots of a level: three level goals, then the daily and the weekly mission.
enum class MissionGoals { MISSION_ONE = 0, MISSION_TWO = 1, MISSION_THREE = 2, DAILY = 3, WEEKLY = 4 };

// What a goal icon widget offers the missions; this layer cannot see the widget itself.
class IGoalIconSetter {
  public:
    virtual ~IGoalIconSetter() = default;

    // A daily or weekly mission: the picture follows the kind of its feed goal.
    virtual void SetIconUsing(XmlMission& mission) = 0;
    // A level goal: the picture of its condition asset.
    virtual void SetIconUsing(Mission& mission) = 0;
};

class IMission {
  public:
    virtual ~IMission() = default;

    // The condition that decides completion; may be null.
    virtual Triggers::BaseTrigger* Condition() const = 0;
    virtual bool IsRewardClaimed() const = 0;
    // Pays the reward through `component` when the condition holds and it was not paid yet.
    virtual void GetRewardFor(RewardCompletedMissions& component) = 0;
    // Calls the overload of `component` that takes this mission's own kind.
    virtual void GetIconFor(IGoalIconSetter& component) = 0;
    // The icon of the reward as `component` picks it for this mission's class; false with a null
    // icon when there is none.
    virtual bool GetRewardIconUsing(const Rewards::GetIconForReward& component,
                                    engine::Sprite*& icon) const = 0;
    // The mission in the engine's JSON form.
    virtual std::string ToJson() = 0;
};

// One level goal as designers set it: what it pays and what completes it.
class MissionAsset : public engine::DataAsset {
  public:
    // The reward for completing this mission
    engine::AssetRef<Rewards::RewardAsset> m_reward;
    // The condition for completing this mission
    engine::AssetRef<Triggers::BaseTriggerAsset> m_condition;

    Rewards::RewardAsset* Reward() const { return m_reward.Get(); }
    Triggers::BaseTriggerAsset* Condition() const { return m_condition.Get(); }

    static void Reflect(engine::TypeBuilder<MissionAsset>& t) {
        t.Field("m_reward", &MissionAsset::m_reward).Field("m_condition", &MissionAsset::m_condition);
    }
};

// A level goal at run time. It knows its reward and condition assets by guid and keeps its live
// condition; its JSON form carries the condition as XML, written before every write and rebuilt
// after every read.
class Mission : public IMission {
  public:
    Mission() = default;

    // A new goal: condition made by the condition asset, guids of both assets, nothing paid. A
    // missing asset gives an empty guid (and, for the condition, no condition).
    static std::shared_ptr<Mission> MakeFromMissionAsset(const MissionAsset& asset);
    // A goal read from its JSON form. A text that does not read gives a goal without condition,
    // with a warning.
    static std::shared_ptr<Mission> MakeFromJson(const std::string& json);

    Triggers::BaseTrigger* Condition() const override { return m_condition.get(); }
    bool IsRewardClaimed() const override { return m_rewardClaimed; }
    void GetRewardFor(RewardCompletedMissions& component) override;
    void GetIconFor(IGoalIconSetter& component) override { component.SetIconUsing(*this); }
    bool GetRewardIconUsing(const Rewards::GetIconForReward& component, engine::Sprite*& icon) const override;
    std::string ToJson() override;

    const std::string& RewardAssetGuid() const { return m_rewardAssetGuid; }
    const std::string& BaseTriggerAssetGuid() const { return m_baseTriggerAssetGuid; }
    const std::string& ConditionString() const { return m_conditionString; }

    void OnBeforeSerialize();
    void OnAfterDeserialize();

    static void Reflect(engine::TypeBuilder<Mission>& t) {
        t.Field("m_conditionString", &Mission::m_conditionString)
            .Field("m_rewardClaimed", &Mission::m_rewardClaimed)
            .Field("m_rewardAssetGuid", &Mission::m_rewardAssetGuid)
            .Field("m_baseTriggerAssetGuid", &Mission::m_baseTriggerAssetGuid);
    }

  private:
    std::string m_conditionString;
    bool m_rewardClaimed = false;
    std::string m_rewardAssetGuid;
    std::string m_baseTriggerAssetGuid;
    std::unique_ptr<Triggers::BaseTrigger> m_condition;
};

}  // namespace Zorbel::Missions
