#pragma once
// `Mission` and `MissionCollection`: the mission feed's document model. A feed document is one
// collection: the date the feed starts on and its missions in order, each a goal and the reward
// that the game pays for it. An entry's goal and reward are optional in the model so that a reader
// can tell an entry that lacks one (the feed rejects such a document).

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "core/xml/goal.h"
#include "core/xml/reward.h"
#include "engine/io/xml_element.h"

namespace Zorbel::XML {

class Mission {
  public:
    std::optional<XML::Goal> Goal;
    std::optional<XML::Reward> Reward;

    Mission() = default;
    Mission(XML::Goal goal, XML::Reward reward) : Goal(std::move(goal)), Reward(std::move(reward)) {}

    static Mission MakeMission(XML::Goal goal, XML::Reward reward) {
        return Mission(std::move(goal), std::move(reward));
    }

    bool operator==(const Mission&) const = default;

    static void XmlForm(engine::XmlForm<Mission>& f) {
        f.Root("Mission").Element("GOAL", &Mission::Goal).Element("REWARD", &Mission::Reward);
    }
};

class MissionCollection {
  public:
    // Written and read as an xs:date (no time of day).
    std::chrono::year_month_day StartDate{};
    std::vector<Mission> Missions;

    MissionCollection() = default;

    bool operator==(const MissionCollection&) const = default;

    static void XmlForm(engine::XmlForm<MissionCollection>& f) {
        f.Root("MISSION_COLLECTION")
            .Element("START_DATE", &MissionCollection::StartDate)
            .Array("MISSIONS", "MISSION", &MissionCollection::Missions);
    }
};

}  // namespace Zorbel::XML
