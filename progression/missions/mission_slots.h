#pragma once
// The components of a mission object: a scene object of the level tagged "MissionTracker", one
// per mission slot that the level shows. `MissionGoalsInfo` names the slot, `MissionSource` gives
// the slot its mission, `MissionTracker` drives the mission's condition through the level, and
// `CleanupMissionTrackerOnQuit` lets the object end with the active scene when the player quits.
//
// Condition protocol kept by the tracker: `OnAdded` once while tracked (a game reset while added
// removes first, then adds again), `OnUpdated` each frame only while added, `OnRemoved` at game
// over (success, failure or quit) and when the tracker is destroyed while still added. So a
// condition never counts twice after a reset and stops counting once the level is over.

#include <memory>

#include "core/events/game_events.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "gameplay/level/level_data_container.h"
#include "progression/missions/mission.h"

namespace Zorbel::Missions {

inline constexpr const char* MISSION_TRACKER_TAG = "MissionTracker";

class MissionGoalsInfo : public engine::Component {
  public:
    MissionGoals m_levelGoal = MissionGoals::MISSION_ONE;

    MissionGoals LevelGoal() const { return m_levelGoal; }

    static void Reflect(engine::TypeBuilder<MissionGoalsInfo>& t) {
        t.Field("m_levelGoal", &MissionGoalsInfo::m_levelGoal);
    }
};

class MissionSource : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Levels::InstantiateOrGetLevelData, MissionGoalsInfo>;

    // The slot's mission: once there is one it is kept and returned on every read. A level goal is
    // built from the current level's goal asset of the slot (none for an empty or foreign asset);
    // the daily and weekly slots give the save record's own mission, or null while it holds none,
    // in which case nothing is kept and the next read asks the record again.
    IMission* Mission();
    // As Mission(), sharing the mission.
    std::shared_ptr<IMission> MissionPtr();

    static void Reflect(engine::TypeBuilder<MissionSource>&) {}

  protected:
    void Awake() override;

  private:
    std::shared_ptr<IMission> MakeMission() const;

    engine::Ref<Levels::InstantiateOrGetLevelData> m_levelData;
    engine::Ref<MissionGoalsInfo> m_missionGoalsInfo;
    std::shared_ptr<IMission> m_mission;
};

class MissionTracker : public engine::Component {
  public:
    // Whether the mission's condition is added (between OnAdded and OnRemoved).
    bool IsTracking() const { return m_tracked != nullptr; }

    static void Reflect(engine::TypeBuilder<MissionTracker>&) {}

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Add();
    void Remove();
    void OnGameReset(Events::Message);
    void OnGameOver(Events::Message);

    engine::Ref<MissionSource> m_missionSource;
    // The mission whose condition is added; kept alive until it is removed.
    std::shared_ptr<IMission> m_tracked;
    bool m_listening = false;
};

class CleanupMissionTrackerOnQuit : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<CleanupMissionTrackerOnQuit>&) {}

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void OnGameOverQuit(Events::Message);
    bool m_listening = false;
};

// Moves a root object into the active scene, so that it ends with that scene.
void MoveIntoActiveScene(engine::SceneObject& object);

}  // namespace Zorbel::Missions
