/*
 * Ties HUD objects to the mission of their slot. Awake collects sibling components, Start searches
 * the world for the mission object, and the search result is then read through null-tolerant links
 * from source to mission to condition. The live widgets share MissionProgressWidget, whose Start
 * and event handler both call the derived Apply; an Apply reads the current state afresh and keeps
 * no progress of its own. The goal text and the icon are set from Start alone and do not listen
 * for events.
 */
#include "ui/hud/missions/mission_widgets.h"

#include <string>

#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "progression/missions/daily_mission.h"

namespace Zorbel::UI::HUD {

using Events::GameEvents;
using Missions::IMission;
using Missions::MissionGoals;
using Missions::MissionGoalsInfo;
using Missions::MissionSource;

namespace {

const char* SlotName(MissionGoals slot) {
    switch (slot) {
        case MissionGoals::MISSION_ONE:
            return "MISSION_ONE";
        case MissionGoals::MISSION_TWO:
            return "MISSION_TWO";
        case MissionGoals::MISSION_THREE:
            return "MISSION_THREE";
        case MissionGoals::DAILY:
            return "DAILY";
        case MissionGoals::WEEKLY:
            return "WEEKLY";
    }
    // Reached only by a value outside the cases above; the result goes into a log message, so it
    // is never null.
    return "an unknown slot";
}

// The first mission object of `slot` in creation order; with `withMission`, the first one whose
// source also gives a mission.
MissionSource* FindMissionSource(engine::World& world, MissionGoals slot, bool withMission) {
    for (engine::SceneObject* object : world.FindGameObjectsWithTag(Missions::MISSION_TRACKER_TAG)) {
        auto* source = object->GetComponent<MissionSource>();
        auto* info = object->GetComponent<MissionGoalsInfo>();
        if (!source || !info || info->LevelGoal() != slot) continue;
        // Passing over a source that has no mission yet lets a later object of the same slot
        // supply one; the plain search stops at the first object even if its mission is null.
        if (withMission && !source->Mission()) continue;
        return source;
    }
    return nullptr;
}

// The condition of the source's mission; null when any link is missing.
Triggers::BaseTrigger* ConditionOf(MissionSource* source) {
    // Accepts a null source, so callers can pass the result of a failed search straight in.
    IMission* mission = source ? source->Mission() : nullptr;
    return mission ? mission->Condition() : nullptr;
}

}  // namespace

// ---- MissionProgressWidget ----------------------------------------------------------------------

void MissionProgressWidget::Awake() {
    m_missionGoalsInfo.Reset(GetComponent<MissionGoalsInfo>());
}

void MissionProgressWidget::Start() {
    // The search runs once and its result is kept. The source is accepted even without a mission,
    // because ConditionOf asks it for the mission again at every Apply, so one that appears later
    // is picked up at the next progress event.
    if (const MissionGoalsInfo* info = m_missionGoalsInfo.Get())
        m_levelMissionSource.Reset(FindMissionSource(GetWorld(), info->LevelGoal(), false));
    // Brings the widget up to date before the first event. This is a virtual call, so whatever a
    // derived Apply reads must be set before this Start runs.
    Apply();
    Globals::EventDispatcher().AddListener(GameEvents::MISSION_GOAL_PROGRESS, this,
                                           &MissionProgressWidget::OnMissionGoalProgress);
    m_subscribed = true;
}

void MissionProgressWidget::OnDestroy() {
    // Guards against removing a listener that was never added, when the object is destroyed before
    // its Start.
    if (!m_subscribed) return;
    Globals::EventDispatcher().RemoveListener(GameEvents::MISSION_GOAL_PROGRESS, this,
                                              &MissionProgressWidget::OnMissionGoalProgress);
    m_subscribed = false;
}

// The message is ignored: progress on any mission makes the widget re-read its own.
void MissionProgressWidget::OnMissionGoalProgress(Events::Message) {
    Apply();
}

// ---- EnableObjectOnMissionComplete --------------------------------------------------------------

void EnableObjectOnMissionComplete::Apply() {
    const Triggers::BaseTrigger* condition = ConditionOf(m_levelMissionSource.Get());
    engine::SceneObject* target = m_objectToEnable.Get();
    if (!condition || !target) return;
    // Comparing the two flags covers both uses: with m_valueToSet false, an unsatisfied condition
    // gives false == false and activates the target, and a satisfied one deactivates it.
    target->SetActive(condition->IsSatisfied() == m_valueToSet);
}

// ---- SetActiveOnMissionStatus -------------------------------------------------------------------

void SetActiveOnMissionStatus::Awake() {
    // The override replaces the base Awake, so it has to be called here; without it the slot is
    // unknown and the base Start finds no mission.
    MissionProgressWidget::Awake();
    m_instantiateOrGetLevelData.Reset(GetComponent<Levels::InstantiateOrGetLevelData>());
}

void SetActiveOnMissionStatus::Start() {
    // Must come before the base Start, which calls Apply at once; with m_gameState still null that
    // first Apply would return without setting the target.
    if (engine::SceneObject* holder = GetWorld().FindWithTag(Gameplay::GAME_STATE_TAG))
        m_gameState.Reset(holder->GetComponent<Gameplay::GameState>());
    MissionProgressWidget::Start();
}

// A missing holder, container or level reads as not endless, so a level goal then still needs the
// SUCCESS state.
bool SetActiveOnMissionStatus::IsEndlessLevel() {
    Levels::InstantiateOrGetLevelData* holder = m_instantiateOrGetLevelData.Get();
    Levels::LevelDataContainer* container = holder ? holder->LevelData() : nullptr;
    const Levels::LevelData* level = container ? container->Data() : nullptr;
    return level && level->LevelType() == Levels::LevelTypes::ENDLESS;
}

void SetActiveOnMissionStatus::Apply() {
    const Gameplay::GameState* state = m_gameState.Get();
    const Triggers::BaseTrigger* condition = ConditionOf(m_levelMissionSource.Get());
    const MissionGoalsInfo* info = m_missionGoalsInfo.Get();
    engine::SceneObject* target = m_objectToEnable.Get();
    if (!state || !condition || !info || !target) return;

    const MissionGoals slot = info->LevelGoal();
    // A level goal on a regular or boss level is only won with the level.
    const bool complete =
        condition->IsSatisfied() && (slot == MissionGoals::DAILY || slot == MissionGoals::WEEKLY ||
                                     IsEndlessLevel() || state->State() == Gameplay::GameStates::SUCCESS);
    // For example, MISSION_ONE satisfied on a level that is not endless, with a state other than
    // SUCCESS, is not complete: with m_valueToSet true the target is switched off. DAILY in the
    // same situation is complete and switches it on.
    target->SetActive(complete ? m_valueToSet : !m_valueToSet);
}

// ---- SetGoalText --------------------------------------------------------------------------------

void SetGoalText::Awake() {
    MissionProgressWidget::Awake();
    m_goalText.Reset(GetComponent<engine::Text>());
}

void SetGoalText::Apply() {
    const MissionGoalsInfo* info = m_missionGoalsInfo.Get();
    MissionSource* source = m_levelMissionSource.Get();
    IMission* mission = source ? source->Mission() : nullptr;
    const Triggers::BaseTrigger* condition = mission ? mission->Condition() : nullptr;
    engine::Text* text = m_goalText.Get();
    // Tested in the order in which the links depend on each other, so the message names the first
    // broken one: without a source, mission and condition are null too, but only the source is
    // reported.
    const char* missing = !info        ? "it has no MissionGoalsInfo"
                          : !source    ? "there is no mission object of that slot"
                          : !mission   ? "its mission source has no mission"
                          : !condition ? "its mission has no condition"
                          : !text      ? "it has no text"
                                       : nullptr;
    if (missing) {
        // info itself may be the missing part, so the slot name is read only when it is there.
        engine::LogError("SetGoalText on '{}' shows no progress for slot {}: {}", GetSceneObject().Name(),
                         info ? SlotName(info->LevelGoal()) : "(none)", missing);
        return;
    }
    text->SetText(condition->GetProgressAsString());
}

// ---- SetTextToTargetGoal ------------------------------------------------------------------------

void SetTextToTargetGoal::Awake() {
    m_goalText.Reset(GetComponent<engine::Text>());
    m_missionGoalsInfo.Reset(GetComponent<MissionGoalsInfo>());
}

void SetTextToTargetGoal::Start() {
    const MissionGoalsInfo* info = m_missionGoalsInfo.Get();
    engine::Text* text = m_goalText.Get();
    if (!info || !text) return;
    // Any missing link comes back as a null condition, and the text is then left untouched.
    if (const Triggers::BaseTrigger* condition =
            ConditionOf(FindMissionSource(GetWorld(), info->LevelGoal(), false)))
        text->SetText(condition->GetGoalAsString());
}

// ---- SetGoalIcon --------------------------------------------------------------------------------

void SetGoalIcon::Awake() {
    m_goalIcon.Reset(GetComponent<engine::Image>());
    m_missionGoalsInfo.Reset(GetComponent<MissionGoalsInfo>());
}

void SetGoalIcon::Start() {
    const MissionGoalsInfo* info = m_missionGoalsInfo.Get();
    if (!info) return;
    // The search was told to require a mission, so Mission() is used here without a null test.
    // GetIconFor receives this widget as the setter, and the mission's kind decides which
    // SetIconUsing overload applies.
    if (MissionSource* source = FindMissionSource(GetWorld(), info->LevelGoal(), true))
        source->Mission()->GetIconFor(*this);
}

void SetGoalIcon::SetIconUsing(Missions::XmlMission& mission) {
    const Missions::XmlMissionLive* live = Missions::LiveOf(mission);
    const GoalIconCollection* icons = m_allGoalIcons.Get();
    engine::Image* image = m_goalIcon.Get();
    // m_goal is tested before its GoalType is read below; an unassigned icon collection also ends
    // here.
    if (!live || !live->m_goal || !icons || !image) return;
    engine::Sprite* sprite = nullptr;
    // TryGetIcon nulls the sprite when it fails, so the image is written only on success;
    // otherwise the picture would be cleared.
    if (icons->TryGetIcon(live->m_goal->GoalType, sprite)) image->sprite.Reset(sprite);
}

void SetGoalIcon::SetIconUsing(Missions::Mission& mission) {
    const Triggers::TriggerCollection* triggers = m_allTriggers.Get();
    engine::Image* image = m_goalIcon.Get();
    if (!triggers || !image) return;
    Triggers::BaseTriggerAsset* asset = nullptr;
    // Both the result and the pointer are checked, since the asset is dereferenced for its icon.
    if (triggers->TryGetBaseTriggerAsset(mission.BaseTriggerAssetGuid(), asset) && asset)
        image->sprite.Reset(asset->GoalIcon());
}

}  // namespace Zorbel::UI::HUD
