/*
 * Runs the condition of one mission slot over the course of a level. The tracker asks the source
 * on the same object for its mission, and the source builds it on first demand from the level's
 * goal asset or the save record, then caches it, so later readers such as the reward payer get the
 * same instance. From then on dispatcher events drive the tracker: a reset adds the condition
 * afresh and a game over removes it. References are filled in Awake, which has to come before the
 * first add in Start.
 */
#include "progression/missions/mission_slots.h"

#include "core/events/event_dispatcher.h"
#include "core/globals.h"
#include "engine/content/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "progression/missions/daily_mission.h"

namespace Zorbel::Missions {

using Events::GameEvents;

// ---- MissionSource ------------------------------------------------------------------------------

void MissionSource::Awake() {
    m_levelData.Reset(GetComponent<Levels::InstantiateOrGetLevelData>());
    m_missionGoalsInfo.Reset(GetComponent<MissionGoalsInfo>());
}

// The pointer is borrowed: m_mission keeps the object alive, so code that may outlast this
// component needs MissionPtr() instead.
IMission* MissionSource::Mission() {
    return MissionPtr().get();
}

std::shared_ptr<IMission> MissionSource::MissionPtr() {
    // Only a non-null result is remembered, so a level goal read before its level data can be
    // reached also gets another attempt on the next read.
    if (!m_mission) m_mission = MakeMission();
    return m_mission;
}

std::shared_ptr<IMission> MissionSource::MakeMission() const {
    const MissionGoalsInfo* info = m_missionGoalsInfo.Get();
    if (!info) return nullptr;
    switch (info->LevelGoal()) {
        case MissionGoals::MISSION_ONE:
        case MissionGoals::MISSION_TWO:
        case MissionGoals::MISSION_THREE: {
            Levels::InstantiateOrGetLevelData* holder = m_levelData.Get();
            Levels::LevelDataContainer* container = holder ? holder->LevelData() : nullptr;
            const Levels::LevelData* level = container ? container->Data() : nullptr;
            if (!level) return nullptr;
            // The enclosing cases admit three goals only, so whatever is neither MISSION_ONE nor
            // MISSION_TWO here is MISSION_THREE.
            engine::DataAsset* goal = info->LevelGoal() == MissionGoals::MISSION_ONE   ? level->GoalOne()
                                      : info->LevelGoal() == MissionGoals::MISSION_TWO ? level->GoalTwo()
                                                                                       : level->GoalThree();
            // A dynamic_cast of a null pointer gives null, so the one check below covers both an
            // empty goal and an asset of another class.
            const auto* asset = dynamic_cast<const MissionAsset*>(goal);
            if (!asset) return nullptr;
            return Mission::MakeFromMissionAsset(*asset);
        }
        case MissionGoals::DAILY:
        case MissionGoals::WEEKLY: {
            const Save::SaveData& save = Globals::SaveData();
            const std::shared_ptr<XmlMission>& record =
                info->LevelGoal() == MissionGoals::DAILY ? save.DailyMission() : save.WeeklyMission();
            if (!record) return nullptr;
            // MissionPtr() caches this view, so the source keeps handing it out even if the save
            // record is given another mission later.
            return std::make_shared<XmlMissionView>(record);
        }
    }
    // Reached by a goal value that no case names.
    return nullptr;
}

// ---- MissionTracker -----------------------------------------------------------------------------

void MissionTracker::Awake() {
    m_missionSource.Reset(GetComponent<MissionSource>());
}

// The three game over events share one handler because success, failure and quit end tracking in
// the same way. Each listener added here needs its matching removal in OnDisable.
void MissionTracker::OnEnable() {
    Events::EventDispatcher& bus = Globals::EventDispatcher();
    bus.AddListener(GameEvents::GAME_RESET, this, &MissionTracker::OnGameReset);
    bus.AddListener(GameEvents::GAME_OVER_SUCCESS, this, &MissionTracker::OnGameOver);
    bus.AddListener(GameEvents::GAME_OVER_FAILURE, this, &MissionTracker::OnGameOver);
    bus.AddListener(GameEvents::GAME_OVER_QUIT, this, &MissionTracker::OnGameOver);
    m_listening = true;
}

// Only the listeners go here. m_tracked is kept, so the condition stays added until Remove() runs.
void MissionTracker::OnDisable() {
    if (!m_listening) return;
    Events::EventDispatcher& bus = Globals::EventDispatcher();
    bus.RemoveListener(GameEvents::GAME_RESET, this, &MissionTracker::OnGameReset);
    bus.RemoveListener(GameEvents::GAME_OVER_SUCCESS, this, &MissionTracker::OnGameOver);
    bus.RemoveListener(GameEvents::GAME_OVER_FAILURE, this, &MissionTracker::OnGameOver);
    bus.RemoveListener(GameEvents::GAME_OVER_QUIT, this, &MissionTracker::OnGameOver);
    m_listening = false;
}

// Add() depends on references that Awake fills in, both here and in MissionSource, so it cannot be
// called earlier than that.
void MissionTracker::Start() {
    Add();
}

void MissionTracker::Update() {
    if (!m_tracked) return;
    if (Triggers::BaseTrigger* condition = m_tracked->Condition()) condition->OnUpdated();
}

void MissionTracker::OnDestroy() {
    Remove();
}

void MissionTracker::Add() {
    // Keeps OnAdded and OnRemoved in pairs: Start followed by GAME_RESET gives OnAdded, OnRemoved,
    // OnAdded, not two adds in a row.
    Remove();
    MissionSource* source = m_missionSource.Get();
    std::shared_ptr<IMission> mission = source ? source->MissionPtr() : nullptr;
    // With no mission or no condition m_tracked stays null, which turns Update() and Remove() into
    // no-ops.
    if (!mission || !mission->Condition()) return;
    m_tracked = std::move(mission);
    // m_tracked is set before this call, so a Remove() triggered from inside OnAdded would find
    // the mission and take it off again.
    m_tracked->Condition()->OnAdded();
}

// Can be called repeatedly: after a game over has removed the mission, the call from OnDestroy
// stops at the first check and OnRemoved is not sent twice. The local pointer keeps the mission
// alive until OnRemoved has returned.
void MissionTracker::Remove() {
    if (!m_tracked) return;
    // Cleared first: a condition that raises events while it is removed must not see it tracked.
    std::shared_ptr<IMission> tracked = std::move(m_tracked);
    m_tracked.reset();
    if (Triggers::BaseTrigger* condition = tracked->Condition()) condition->OnRemoved();
}

void MissionTracker::OnGameReset(Events::Message) {
    Add();
}

void MissionTracker::OnGameOver(Events::Message) {
    Remove();
}

// ---- CleanupMissionTrackerOnQuit ----------------------------------------------------------------

void MoveIntoActiveScene(engine::SceneObject& object) {
    engine::SceneManager& scenes = engine::SceneManager::Get(object.GetWorld());
    scenes.MoveObjectToScene(object, scenes.GetActiveScene());
}

// This listener lasts from Start to OnDestroy, so unlike the tracker's listeners it is not dropped
// in OnDisable.
void CleanupMissionTrackerOnQuit::Start() {
    Globals::EventDispatcher().AddListener(GameEvents::GAME_OVER_QUIT, this,
                                           &CleanupMissionTrackerOnQuit::OnGameOverQuit);
    m_listening = true;
}

void CleanupMissionTrackerOnQuit::OnDestroy() {
    // False when the object is destroyed before Start ran, in which case there is no listener to
    // take off.
    if (!m_listening) return;
    Globals::EventDispatcher().RemoveListener(GameEvents::GAME_OVER_QUIT, this,
                                              &CleanupMissionTrackerOnQuit::OnGameOverQuit);
    m_listening = false;
}

void CleanupMissionTrackerOnQuit::OnGameOverQuit(Events::Message) {
    MoveIntoActiveScene(GetSceneObject());
}

}  // namespace Zorbel::Missions
