/*
 * Converts missions to JSON and back and passes calls on to the one set of hooks that all missions
 * share. Without hooks the texts are still stored and read, but no live part is touched.
 */
#include "core/save/xml_mission.h"

#include "engine/core/log.h"
#include "engine/io/json_record.h"

namespace Zorbel::Missions {

namespace {
// A function-local static is built on first use, so hooks can be installed during startup in any
// order.
std::shared_ptr<XmlMission::Content>& Hooks() {
    static std::shared_ptr<XmlMission::Content> hooks;
    return hooks;
}
}  // namespace

void XmlMission::SetContentHooks(std::shared_ptr<Content> hooks) {
    Hooks() = std::move(hooks);
}

void XmlMission::OnBeforeSerialize() {
    // The local copy keeps the hooks alive through the call, even if they are replaced meanwhile.
    if (auto hooks = Hooks()) hooks->BeforeSerialize(*this);
}

void XmlMission::OnAfterDeserialize() {
    if (auto hooks = Hooks()) hooks->AfterDeserialize(*this);
}

std::shared_ptr<XmlMission> XmlMission::MakeFromJson(const std::string& json) {
    auto mission = std::make_shared<XmlMission>();
    std::string error;
    if (!engine::TryFromJson(json, *mission, error)) {
        engine::LogWarning("Could not read a stored mission, keeping an empty one: {}", error);
        // A fresh mission, because the failed read may have filled some members already.
        return std::make_shared<XmlMission>();
    }
    return mission;
}

std::string XmlMission::ToJson() {
    std::string text, error;
    if (!engine::TryToJson(*this, text, error)) {
        engine::LogError("Could not write a mission as JSON: {}", error);
        return {};
    }
    return text;
}

bool XmlMission::HasCondition() const {
    auto hooks = Hooks();
    return hooks && hooks->HasCondition(*this);
}

void XmlMission::Reset() {
    m_conditionXmlString.clear();
    m_goalXmlString.clear();
    m_rewardXmlString.clear();
    m_rewardClaimed = false;
    if (auto hooks = Hooks(); hooks && hooks->HasCondition(*this)) hooks->ResetCondition(*this);
}

}  // namespace Zorbel::Missions
