#pragma once
// `BaseTrigger`: a runtime condition that watches one thing in a level and says whether it holds,
// with a progress text and a goal text for the screens.
//
// A holder (a wave manager, a mission) follows one protocol: `OnAdded` when it starts tracking the
// condition (counting kinds subscribe to what they watch), `OnUpdated` once a frame (time-based
// kinds advance), `IsSatisfied` whenever it decides, `OnRemoved` when it stops (subscriptions go).
// `Reset` returns the progress to zero at any time and leaves subscriptions alone. A condition
// that is destroyed while subscribed drops its subscriptions itself, so a holder that forgets
// `OnRemoved` leaves nothing dangling.
//
// Counting kinds raise MISSION_GOAL_PROGRESS on the game bus, synchronously, right after a count
// or highest value rose. Every kind is also an XML data contract (see trigger_xml.h): its stored
// fields are the contract's members, everything else restarts at its default when read back.

#include <string>

#include "engine/core/lifetime.h"
#include "engine/io/xml_graph.h"

namespace Zorbel::Triggers {

inline constexpr const char* TRIGGERS_NAMESPACE = "Zorbel.Triggers";

enum class TriggerType {
    FALSE = 0,
    TRUE = 1,
    AND = 2,
    OR = 3,
    COMBO = 4,
    ENEMIES_DEFEATED = 5,
    SPECIFIC_ENEMIES_DEFEATED = 6,
    ENEMIES_DEFEATED_AS_ALIEN = 7,
    TIMED = 8,
    TIME_ATTACK = 9,
    PRISMEX_TOKEN = 10,
    DEFEAT_ENEMIES_IN_WAVE = 11,
};

class BaseTrigger : public engine::Lifetime {
  public:
    ~BaseTrigger() override = default;

    virtual TriggerType Type() const = 0;
    virtual std::string GetProgressAsString() const = 0;
    virtual std::string GetGoalAsString() const = 0;
    virtual bool IsSatisfied() const = 0;
    virtual void Reset() = 0;
    virtual void OnAdded() {}
    virtual void OnUpdated() {}
    virtual void OnRemoved() {}

    static void XmlContract(engine::XmlContract<BaseTrigger>& c) {
        c.Name("BaseTrigger", TRIGGERS_NAMESPACE);
    }
};

// Raises MISSION_GOAL_PROGRESS on the game bus.
void RaiseGoalProgress();

// "{0} / {1}".
std::string CountText(int count, int target);

// The minutes and seconds parts of a time span of `seconds`, as "{0:D2}:{1:D2}" (hours are not
// shown). Values that are not finite or exceed the longest time span are clamped first (NaN reads
// as 0), so a stored "INF" still gives a text.
std::string TimeSpanText(float seconds);

// "True" or "False".
std::string BoolText(bool value);

}  // namespace Zorbel::Triggers
