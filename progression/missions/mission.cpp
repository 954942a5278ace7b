/*
 * Builds level goals from designer assets or from JSON, then pays and saves them. The live
 * condition is not a reflected field, so the two serialize hooks carry it through
 * m_conditionString, while the asset guids and the claimed flag are stored directly. Payment
 * happens once, guarded by that flag.
 */
#include "progression/missions/mission.h"

#include "engine/core/log.h"
#include "engine/io/json_record.h"
#include "engine/io/xml_graph.h"
#include "gameplay/triggers/trigger_xml.h"
#include "progression/missions/reward_completed_missions.h"
#include "progression/rewards/get_icon_for_reward.h"

namespace Zorbel::Missions {

std::shared_ptr<Mission> Mission::MakeFromMissionAsset(const MissionAsset& asset) {
    auto mission = std::make_shared<Mission>();
    if (const Rewards::RewardAsset* reward = asset.Reward()) mission->m_rewardAssetGuid = reward->Guid();
    if (const Triggers::BaseTriggerAsset* condition = asset.Condition()) {
        mission->m_baseTriggerAssetGuid = condition->Guid();
        mission->m_condition = condition->Make();
    }
    return mission;
}

std::shared_ptr<Mission> Mission::MakeFromJson(const std::string& json) {
    auto mission = std::make_shared<Mission>();
    std::string error;
    if (!engine::TryFromJsonInPlace(json, *mission, error)) {
        engine::LogWarning("Could not read a level goal, keeping an empty one: {}", error);
        // A fresh goal is returned because the failed in-place read may already have filled some
        // fields.
        return std::make_shared<Mission>();
    }
    return mission;
}

void Mission::GetRewardFor(RewardCompletedMissions& component) {
    if (!m_condition || !m_condition->IsSatisfied() || m_rewardClaimed) return;
    // The static type of *this selects the overload for level goals. The flag follows the call, so
    // a repeat is refused above.
    component.ClaimRewardUsing(*this);
    m_rewardClaimed = true;
}

bool Mission::GetRewardIconUsing(const Rewards::GetIconForReward& component, engine::Sprite*& icon) const {
    return component.GetIconFor(*this, icon);
}

std::string Mission::ToJson() {
    std::string text, error;
    if (!engine::TryToJson(*this, text, error)) {
        engine::LogError("Could not write a level goal as JSON: {}", error);
        return {};
    }
    return text;
}

void Mission::OnBeforeSerialize() {
    std::string xml;
    // If the write fails, the previous text stays in the field.
    if (Triggers::TriggerXml::TryWrite(m_condition.get(), xml)) m_conditionString = std::move(xml);
}

void Mission::OnAfterDeserialize() {
    // Cleared first, so reading into a goal already in use cannot keep its old condition when the
    // new text is empty.
    m_condition.reset();
    if (m_conditionString.empty()) return;
    std::string error;
    if (!engine::TryGraphRead(Triggers::TriggerXml::Graph(), m_conditionString, m_condition, error)) {
        engine::LogWarning(
            "Could not read m_conditionString of a level goal, leaving it without condition: {}", error);
        m_condition.reset();
    }
}

}  // namespace Zorbel::Missions
