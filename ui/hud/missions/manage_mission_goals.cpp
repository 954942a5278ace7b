/*
 * Runs the goal panel's time on screen as a countdown: a progress event starts or cancels it and
 * Update ends it. Both go through SetShouldMoveOnscreen, which keeps the flag, the time and the
 * animator's bool in step.
 */
#include "ui/hud/missions/manage_mission_goals.h"

#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "engine/core/clock.h"

namespace Zorbel::UI::HUD {

using Events::GameEvents;

void ManageMissionGoals::Awake() {
    m_animator.Reset(GetComponent<engine::Animator>());
}

void ManageMissionGoals::Start() {
    Globals::EventDispatcher().AddListener(GameEvents::MISSION_GOAL_PROGRESS, this,
                                           &ManageMissionGoals::OnMissionGoalProgress);
    m_subscribed = true;
}

void ManageMissionGoals::OnDestroy() {
    // Start may never have run, in which case there is no listener to remove.
    if (!m_subscribed) return;
    Globals::EventDispatcher().RemoveListener(GameEvents::MISSION_GOAL_PROGRESS, this,
                                              &ManageMissionGoals::OnMissionGoalProgress);
    m_subscribed = false;
}

void ManageMissionGoals::SetShouldMoveOnscreen(bool value) {
    m_shouldMoveOnscreen = value;
    m_elapsedTime = m_delayBeforeMoving;
    if (engine::Animator* animator = m_animator.Get())
        animator->SetBool(SHOULD_MOVE_ONSCREEN_PARAMETER, value);
}

void ManageMissionGoals::OnMissionGoalProgress(Events::Message) {
    // Cleared first, so an empty list, or one with no unsatisfied condition, leaves the panel off.
    // Entries without a mission or condition are passed over.
    SetShouldMoveOnscreen(false);
    for (const engine::Ref<Missions::MissionSource>& ref : m_missionsToTrack) {
        Missions::MissionSource* source = ref.Get();
        Missions::IMission* mission = source ? source->Mission() : nullptr;
        const Triggers::BaseTrigger* condition = mission ? mission->Condition() : nullptr;
        if (condition && !condition->IsSatisfied()) {
            SetShouldMoveOnscreen(true);
            return;
        }
    }
}

void ManageMissionGoals::Update() {
    if (!m_shouldMoveOnscreen) return;
    m_elapsedTime -= engine::Time::deltaTime();
    // With a delay of 2 and frames of 0.5 seconds, the fourth frame reaches 0 and takes the panel
    // off.
    if (m_elapsedTime <= 0.0f) SetShouldMoveOnscreen(false);
}

}  // namespace Zorbel::UI::HUD
