#include "core/save/xml_mission.h"

namespace Zorbel::Missions {

namespace {
std::shared_ptr<XmlMission::Content>& Hooks() {
    static std::shared_ptr<XmlMission::Content> hooks;
    return hooks;
}
}  // namespace

void XmlMission::SetContentHooks(std::shared_ptr<Content> hooks) { Hooks() = std::move(hooks); }

void XmlMission::OnBeforeSerialize() {
    if (auto hooks = Hooks()) hooks->BeforeSerialize(*this);
}

void XmlMission::OnAfterDeserialize() {
    if (auto hooks = Hooks()) hooks->AfterDeserialize(*this);
}

}  // namespace Zorbel::Missions
