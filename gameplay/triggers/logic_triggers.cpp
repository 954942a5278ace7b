/*
 * Combines child conditions with a logical AND or OR. Each combined condition owns its children,
 * passes every lifecycle call on to them and works out its answer and texts from them on demand,
 * so it keeps no progress of its own. Empty child slots are skipped throughout.
 */
#include "gameplay/triggers/logic_triggers.h"

#include <algorithm>

#include "gameplay/triggers/trigger_assets.h"

namespace Zorbel::Triggers {

namespace {

using Children = std::vector<std::unique_ptr<BaseTrigger>>;

// The member pointer selects the progress or goal text, and the call through it is virtual. Two
// counting children under AND give, for example, "2 / 5 && 0 / 3".
std::string Join(const Children& children, const char* separator, std::string (BaseTrigger::*text)() const) {
    std::string out;
    bool first = true;
    for (const auto& child : children) {
        if (!child) continue;
        // A flag, not a test for empty output, marks the first child, so a child with an empty
        // text still gets its separator.
        if (!first) out += separator;
        out += ((*child).*text)();
        first = false;
    }
    return out;
}

template <class Call>
void ForEach(const Children& children, Call call) {
    for (const auto& child : children)
        if (child) call(*child);
}

}  // namespace

AndTrigger::AndTrigger(const AndAsset& asset) : m_triggers(asset.MakeChildren()) {}

std::string AndTrigger::GetProgressAsString() const {
    return Join(m_triggers, " && ", &BaseTrigger::GetProgressAsString);
}
std::string AndTrigger::GetGoalAsString() const {
    return Join(m_triggers, " && ", &BaseTrigger::GetGoalAsString);
}
// A null child counts as met, and with no children the answer is true.
bool AndTrigger::IsSatisfied() const {
    return std::all_of(m_triggers.begin(), m_triggers.end(),
                       [](const auto& child) { return !child || child->IsSatisfied(); });
}
void AndTrigger::Reset() {
    ForEach(m_triggers, [](BaseTrigger& t) { t.Reset(); });
}
void AndTrigger::OnAdded() {
    ForEach(m_triggers, [](BaseTrigger& t) { t.OnAdded(); });
}
// Children that already hold are updated too; none is left out.
void AndTrigger::OnUpdated() {
    ForEach(m_triggers, [](BaseTrigger& t) { t.OnUpdated(); });
}
void AndTrigger::OnRemoved() {
    ForEach(m_triggers, [](BaseTrigger& t) { t.OnRemoved(); });
}

OrTrigger::OrTrigger(const OrAsset& asset) : m_triggers(asset.MakeChildren()) {}

std::string OrTrigger::GetProgressAsString() const {
    return Join(m_triggers, " || ", &BaseTrigger::GetProgressAsString);
}
std::string OrTrigger::GetGoalAsString() const {
    return Join(m_triggers, " || ", &BaseTrigger::GetGoalAsString);
}
// A null child counts as unmet here, so with no children the answer is false, the opposite of AND.
bool OrTrigger::IsSatisfied() const {
    return std::any_of(m_triggers.begin(), m_triggers.end(),
                       [](const auto& child) { return child && child->IsSatisfied(); });
}
void OrTrigger::Reset() {
    ForEach(m_triggers, [](BaseTrigger& t) { t.Reset(); });
}
void OrTrigger::OnAdded() {
    ForEach(m_triggers, [](BaseTrigger& t) { t.OnAdded(); });
}
void OrTrigger::OnUpdated() {
    ForEach(m_triggers, [](BaseTrigger& t) { t.OnUpdated(); });
}
// Reaches every child, whichever of them satisfied the condition, so that each can drop its own
// subscriptions.
void OrTrigger::OnRemoved() {
    ForEach(m_triggers, [](BaseTrigger& t) { t.OnRemoved(); });
}

}  // namespace Zorbel::Triggers
