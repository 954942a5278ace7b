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
        // Whether the mission has a live condition.
        virtual bool HasCondition(const XmlMission& mission) const = 0;
        // Returns the live condition to its starting state.
        virtual void ResetCondition(XmlMission& mission) = 0;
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

    // A mission read from its JSON form (the four members above; the hooks rebuild the live
    // parts). A text that does not read gives a mission with empty texts and no condition, with a
    // warning; it never fails.
    static std::shared_ptr<XmlMission> MakeFromJson(const std::string& json);
    // The mission's JSON form, after the hooks wrote the live parts into the texts. Empty, with an
    // error logged, when the texts cannot be written (they are not UTF-8).
    std::string ToJson();

    // False when no hooks are installed.
    bool HasCondition() const;
    // Empties the three texts, clears the claimed flag and resets the condition, if there is one.
    void Reset();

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
