#pragma once
// `XmlMission`: a daily or weekly mission as the save record keeps it. The record stores the four
// members below; the live condition, goal and reward they encode belong to the mission layer,
// which installs a `Content` hook pair to fill the texts before a write and rebuild after a read.

#include <memory>
#include <string>

#include "engine/reflect/type_builder.h"

namespace Zorbel::Missions {

class XmlMission {
public:
    // The live part of a mission (condition, goal, reward), provided by the mission layer.
    class Content {
    public:
        virtual ~Content() = default;
        // Writes the live parts into the mission's texts.
        virtual void BeforeSerialize(XmlMission& mission) = 0;
        // Rebuilds the live parts from the mission's texts.
        virtual void AfterDeserialize(XmlMission& mission) = 0;
    };
    // The hooks that every mission runs around the JSON serializer; none until the mission layer
    // installs them.
    static void SetContentHooks(std::shared_ptr<Content> hooks);

    const std::string& ConditionXmlString() const { return m_conditionXmlString; }
    const std::string& GoalXmlString() const { return m_goalXmlString; }
    const std::string& RewardXmlString() const { return m_rewardXmlString; }
    void SetConditionXmlString(std::string s) { m_conditionXmlString = std::move(s); }
    void SetGoalXmlString(std::string s) { m_goalXmlString = std::move(s); }
    void SetRewardXmlString(std::string s) { m_rewardXmlString = std::move(s); }
    bool RewardClaimed() const { return m_rewardClaimed; }
    void SetRewardClaimed(bool v) { m_rewardClaimed = v; }

    // State of the live part, owned by the mission layer.
    std::shared_ptr<void> live;

    void OnBeforeSerialize();
    void OnAfterDeserialize();

    static void Reflect(engine::TypeBuilder<XmlMission>& t) {
        t.Field("m_conditionXmlString", &XmlMission::m_conditionXmlString)
            .Field("m_goalXmlString", &XmlMission::m_goalXmlString)
            .Field("m_rewardXmlString", &XmlMission::m_rewardXmlString)
            .Field("m_rewardClaimed", &XmlMission::m_rewardClaimed);
    }

private:
    std::string m_conditionXmlString;
    std::string m_goalXmlString;
    std::string m_rewardXmlString;
    bool m_rewardClaimed = false;
};

}  // namespace Zorbel::Missions
