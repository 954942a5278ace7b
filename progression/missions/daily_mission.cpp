/*
 * Moves a mission between its stored texts and its live objects, and pays its reward. The hooks
 * write the texts from XmlMissionLive before a save and build a fresh one after a load, while
 * MakeFromXml starts from a feed entry and leaves the texts for the next write. All of them meet
 * in the record's live slot, which may be null, so readers go through LiveOf and test its result.
 */
#include "progression/missions/daily_mission.h"

#include "engine/core/log.h"
#include "engine/io/xml_element.h"
#include "engine/io/xml_graph.h"
#include "gameplay/triggers/base_trigger_factory.h"
#include "gameplay/triggers/trigger_xml.h"
#include "progression/missions/reward_completed_missions.h"
#include "progression/rewards/get_icon_for_reward.h"

namespace Zorbel::Missions {

namespace {

template <class Record>
std::string WriteDocument(const std::optional<Record>& record, const char* member) {
    // An absent record and a failed write both give an empty text, which ReadDocument later turns
    // back into an absent record.
    if (!record.has_value()) return {};
    std::string xml, error;
    if (!engine::TryXmlWrite(*record, xml, error)) {
        engine::LogWarning("Could not write {} of a mission, writing it empty: {}", member, error);
        return {};
    }
    return xml;
}

template <class Record>
std::optional<Record> ReadDocument(const std::string& xml, const char* member) {
    if (xml.empty()) return std::nullopt;
    Record record{};
    std::string error;
    if (!engine::TryXmlRead(xml, record, error)) {
        engine::LogWarning("Could not read {} of a mission, leaving it empty: {}", member, error);
        return std::nullopt;
    }
    return record;
}

}  // namespace

void XmlMissionContent::Install() {
    XmlMission::SetContentHooks(std::make_shared<XmlMissionContent>());
}

XmlMissionLive* LiveOf(const XmlMission& mission) {
    // The cast is unchecked, so nothing but an XmlMissionLive may be put in the live slot. A const
    // mission still gives a changeable live part.
    return static_cast<XmlMissionLive*>(mission.live.get());
}

void XmlMissionContent::BeforeSerialize(XmlMission& mission) {
    const XmlMissionLive* live = LiveOf(mission);
    std::string condition;
    // A failed write leaves the record's earlier condition text in place, whereas a goal or reward
    // that fails below is overwritten with an empty text.
    if (Triggers::TriggerXml::TryWrite(live ? live->m_condition.get() : nullptr, condition))
        mission.SetConditionXmlString(std::move(condition));
    mission.SetGoalXmlString(live ? WriteDocument(live->m_goal, "m_goalXmlString") : std::string());
    mission.SetRewardXmlString(live ? WriteDocument(live->m_reward, "m_rewardXmlString") : std::string());
}

void XmlMissionContent::AfterDeserialize(XmlMission& mission) {
    auto live = std::make_shared<XmlMissionLive>();
    if (const std::string& xml = mission.ConditionXmlString(); !xml.empty()) {
        std::string error;
        if (!engine::TryGraphRead(Triggers::TriggerXml::Graph(), xml, live->m_condition, error)) {
            engine::LogWarning(
                "Could not read m_conditionXmlString of a mission, leaving it without condition: {}", error);
            // Drops whatever a failed read may have built, so HasCondition answers false.
            live->m_condition.reset();
        }
    }
    live->m_goal = ReadDocument<XML::Goal>(mission.GoalXmlString(), "m_goalXmlString");
    live->m_reward = ReadDocument<XML::Reward>(mission.RewardXmlString(), "m_rewardXmlString");
    mission.live = std::move(live);
}

bool XmlMissionContent::HasCondition(const XmlMission& mission) const {
    const XmlMissionLive* live = LiveOf(mission);
    return live && live->m_condition;
}

void XmlMissionContent::ResetCondition(XmlMission& mission) {
    if (XmlMissionLive* live = LiveOf(mission); live && live->m_condition) live->m_condition->Reset();
}

std::shared_ptr<XmlMission> MakeFromXml(const XML::Mission& data) {
    auto mission = std::make_shared<XmlMission>();
    auto live = std::make_shared<XmlMissionLive>();
    live->m_goal = data.Goal;
    live->m_reward = data.Reward;
    // The goal is passed as a pointer into the live copy, which stays with the mission, not into
    // the caller's data. Without a goal the factory gets null.
    live->m_condition = Triggers::BaseTriggerFactory::MakeFromXml(live->m_goal ? &*live->m_goal : nullptr);
    mission->live = std::move(live);
    return mission;
}

Triggers::BaseTrigger* XmlMissionView::Condition() const {
    const XmlMissionLive* live = LiveOf(*m_record);
    return live ? live->m_condition.get() : nullptr;
}

const XML::Goal* XmlMissionView::Goal() const {
    const XmlMissionLive* live = LiveOf(*m_record);
    return live && live->m_goal ? &*live->m_goal : nullptr;
}

const XML::Reward* XmlMissionView::Reward() const {
    const XmlMissionLive* live = LiveOf(*m_record);
    return live && live->m_reward ? &*live->m_reward : nullptr;
}

bool XmlMissionView::GetRewardIconUsing(const Rewards::GetIconForReward& component,
                                        engine::Sprite*& icon) const {
    return component.GetIconFor(*m_record, icon);
}

void XmlMissionView::GetRewardFor(RewardCompletedMissions& component) {
    const Triggers::BaseTrigger* condition = Condition();
    if (!condition || !condition->IsSatisfied() || m_record->RewardClaimed()) return;
    // The flag is set after this call returns, so during the call the record still reads as
    // unclaimed. Afterwards the test above stops a second payment.
    component.ClaimRewardUsing(*m_record);
    m_record->SetRewardClaimed(true);
}

}  // namespace Zorbel::Missions
