#pragma once
// `BaseTriggerFactory`: the condition of a mission goal from the mission feed.

#include <memory>

#include "gameplay/triggers/base_trigger.h"

namespace Zorbel::XML {
class Goal;
}

namespace Zorbel::Triggers {

class BaseTriggerFactory {
  public:
    // A new condition with zero progress: tokens, enemies, combo, enemies as one form, or enemies
    // of the goal's kinds; a goal kind outside the known ones counts damage-boost bots. An absent
    // count is 0. A null goal gives a null condition.
    static std::unique_ptr<BaseTrigger> MakeFromXml(const XML::Goal* goal);
};

}  // namespace Zorbel::Triggers
