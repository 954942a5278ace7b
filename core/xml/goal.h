#pragma once
// `Goal`: what a feed mission asks for, as the mission feed's XML spells it: a kind and the one
// count that the kind uses (the other two stay empty), plus a reward kept with the goal.

#include <optional>

#include "core/enums.h"
#include "core/xml/reward.h"
#include "engine/io/xml_element.h"

namespace Zorbel::XML {

class Goal {
  public:
    XML::GoalType GoalType = XML::GoalType::COLLECT_PRISMEX_TOKENS;
    std::optional<int> NumEnemiesToDefeat;
    std::optional<int> NumPrismexTokensToCollect;
    std::optional<int> ComboMultiplierToReach;
    XML::Reward Reward;

    Goal() = default;
    // `value` goes to the count that `missionType` uses.
    Goal(XML::GoalType missionType, int value, XML::Reward reward);

    static Goal MakeCollectPrismexTokensGoal(int numPrismexTokensToCollect, XML::Reward reward);
    static Goal MakeDefeatEnemiesGoal(int numEnemiesToDefeat, XML::Reward reward);
    // The kind that counts enemies of that type; a value without a kind of its own (a combination
    // other than the named groups, or the swarm group itself) counts the swarm melee enemies.
    static Goal MakeDefeatEnemiesOfTypeGoal(Gameplay::EntityType entityType, int numEnemiesToDefeat,
                                            XML::Reward reward);
    // The kind that counts enemies defeated as that form; an unnamed value counts as the last form.
    static Goal MakeDefeatEnemiesAsCharacterGoal(Gameplay::AlienFormType alienFormType,
                                                 int numEnemiesToDefeat, XML::Reward reward);

    bool operator==(const Goal&) const = default;

    static void XmlForm(engine::XmlForm<Goal>& f) {
        f.Root("Goal")
            .Element("MISSION_TYPE", &Goal::GoalType)
            .Element("NUM_ENEMIES_TO_DEFEAT", &Goal::NumEnemiesToDefeat)
            .Element("NUM_PRISMEX_TOKENS_TO_COLLECT", &Goal::NumPrismexTokensToCollect)
            .Element("COMBO_MULTIPLIER_TO_REACH", &Goal::ComboMultiplierToReach)
            .Element("REWARD", &Goal::Reward);
    }
};

}  // namespace Zorbel::XML
