#pragma once
// The live part of a daily or weekly mission. The save record keeps each of these missions as a
// core `XmlMission` (four stored members); this layer gives it its live condition, goal and reward
// through the record's content hooks, kept in the record's `live` slot, and reads it as an
// `IMission` through `XmlMissionView`.
//
// Stored texts: the condition as the condition XML (a null condition as the nil root), the goal
// and the reward as their feed XML documents (roots `Goal` and `Reward`; an absent one as an empty
// text). Before a write the hooks fill the three texts from the live parts, after a read they
// rebuild the live parts, always in the order condition, goal, reward. A text that fails to read
// leaves only its own part empty, with one warning naming the member; an empty text is read as
// empty without a word.

#include <memory>
#include <optional>
#include <string>

#include "core/save/xml_mission.h"
#include "core/xml/mission.h"
#include "gameplay/triggers/base_trigger.h"
#include "progression/missions/mission.h"

namespace Zorbel::Missions {

struct XmlMissionLive {
    std::unique_ptr<Triggers::BaseTrigger> m_condition;
    std::optional<XML::Goal> m_goal;
    std::optional<XML::Reward> m_reward;
};

// The hooks that keep `XmlMissionLive` in `XmlMission::live`.
class XmlMissionContent : public XmlMission::Content {
  public:
    // Installs these hooks for every mission record.
    static void Install();

    void BeforeSerialize(XmlMission& mission) override;
    void AfterDeserialize(XmlMission& mission) override;
    bool HasCondition(const XmlMission& mission) const override;
    void ResetCondition(XmlMission& mission) override;
};

// The live part of a record; null when it has none.
XmlMissionLive* LiveOf(const XmlMission& mission);

// A new mission from one feed entry: texts empty, nothing paid, goal and reward copied from the
// entry (each present only when the entry has it), the condition made from the goal.
std::shared_ptr<XmlMission> MakeFromXml(const XML::Mission& data);

// A daily or weekly record read as an `IMission`; it shares the record (never null), so progress
// and the claimed flag land in the record itself.
class XmlMissionView : public IMission {
  public:
    explicit XmlMissionView(std::shared_ptr<XmlMission> record) : m_record(std::move(record)) {}

    Triggers::BaseTrigger* Condition() const override;
    bool IsRewardClaimed() const override { return m_record->RewardClaimed(); }
    void GetRewardFor(RewardCompletedMissions& component) override;
    void GetIconFor(IGoalIconSetter& component) override { component.SetIconUsing(*m_record); }
    bool GetRewardIconUsing(const Rewards::GetIconForReward& component, engine::Sprite*& icon) const override;
    std::string ToJson() override { return m_record->ToJson(); }

    XmlMission& Record() const { return *m_record; }
    const std::shared_ptr<XmlMission>& RecordPtr() const { return m_record; }
    // The feed's goal and reward records; null when the mission has none.
    const XML::Goal* Goal() const;
    const XML::Reward* Reward() const;

  private:
    std::shared_ptr<XmlMission> m_record;
};

}  // namespace Zorbel::Missions
