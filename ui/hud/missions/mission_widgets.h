#pragma once
// The HUD's mission widgets: for one mission slot (its own `MissionGoalsInfo` names which) they
// show the goal icon, the target text, the progress text and completion objects. They change no
// mission.
//
// A widget finds its mission object when it starts: the first object tagged "MissionTracker", in
// creation order, that carries both a `MissionSource` and a `MissionGoalsInfo` of the widget's
// slot. Without one the icon and target text stay as authored and the completion objects are left
// alone. The live widgets (progress text and completion objects) apply their rule when they start
// and again on every MISSION_GOAL_PROGRESS; they listen from Start until they are destroyed.

#include "core/events/game_events.h"
#include "engine/content/asset_ref.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/level/game_state.h"
#include "gameplay/level/level_data_container.h"
#include "gameplay/triggers/trigger_collection.h"
#include "progression/missions/mission.h"
#include "progression/missions/mission_slots.h"
#include "ui/hud/missions/goal_icon_collection.h"

namespace Zorbel::UI::HUD {

// Shared part of the widgets that follow a mission's progress.
class MissionProgressWidget : public engine::Component {
  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Applies the widget's rule to the current state of its mission.
    virtual void Apply() = 0;

    engine::Ref<Missions::MissionGoalsInfo> m_missionGoalsInfo;
    engine::Ref<Missions::MissionSource> m_levelMissionSource;

  private:
    void OnMissionGoalProgress(Events::Message message);
    bool m_subscribed = false;
};

// `m_objectToEnable` is active exactly when the mission's condition being satisfied equals
// `m_valueToSet`: with true it shows on completion, with false while the mission is incomplete.
// Without a mission object, mission or condition nothing changes.
class EnableObjectOnMissionComplete : public MissionProgressWidget {
  public:
    using RequiredComponents = engine::Requires<Missions::MissionGoalsInfo>;

    engine::Ref<engine::SceneObject> m_objectToEnable;
    bool m_valueToSet = false;

    static void Reflect(engine::TypeBuilder<EnableObjectOnMissionComplete>& t) {
        t.Field("m_objectToEnable", &EnableObjectOnMissionComplete::m_objectToEnable)
            .Field("m_valueToSet", &EnableObjectOnMissionComplete::m_valueToSet);
    }

  protected:
    void Apply() override;
};

// As `EnableObjectOnMissionComplete`, but a level goal of a regular or boss level counts as
// complete only once the level is won (the outcome on the object tagged "GameState"); daily and
// weekly missions, and every goal of the endless level, count as soon as their condition holds.
// The active state set is `m_valueToSet` when complete and its negation otherwise. The outcome is
// looked for when the widget starts; without it the widget does nothing.
class SetActiveOnMissionStatus : public MissionProgressWidget {
  public:
    using RequiredComponents =
        engine::Requires<Missions::MissionGoalsInfo, Levels::InstantiateOrGetLevelData>;

    bool m_valueToSet = false;
    engine::Ref<engine::SceneObject> m_objectToEnable;

    static void Reflect(engine::TypeBuilder<SetActiveOnMissionStatus>& t) {
        t.Field("m_valueToSet", &SetActiveOnMissionStatus::m_valueToSet)
            .Field("m_objectToEnable", &SetActiveOnMissionStatus::m_objectToEnable);
    }

  protected:
    void Awake() override;
    void Start() override;
    void Apply() override;

  private:
    bool IsEndlessLevel();

    engine::Ref<Levels::InstantiateOrGetLevelData> m_instantiateOrGetLevelData;
    engine::Ref<Gameplay::GameState> m_gameState;
};

// The progress text of the slot's condition (`GetProgressAsString`). When the mission object, its
// mission or the condition is missing, each attempt logs one error naming the slot and what is
// missing, and the text keeps what it showed.
class SetGoalText : public MissionProgressWidget {
  public:
    using RequiredComponents = engine::Requires<Missions::MissionGoalsInfo, engine::Text>;

    static void Reflect(engine::TypeBuilder<SetGoalText>&) {}

  protected:
    void Awake() override;
    void Apply() override;

  private:
    engine::Ref<engine::Text> m_goalText;
};

// When it starts, sets its text once to the goal text of the slot's condition (`GetGoalAsString`);
// without a mission or condition the text stays as authored.
class SetTextToTargetGoal : public engine::Component {
  public:
    using RequiredComponents = engine::Requires<Missions::MissionGoalsInfo, engine::Text>;

    static void Reflect(engine::TypeBuilder<SetTextToTargetGoal>&) {}

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::Text> m_goalText;
    engine::Ref<Missions::MissionGoalsInfo> m_missionGoalsInfo;
};

// When it starts, sets its image to the slot's goal picture, once. It takes the first mission
// object of its slot that gives a mission, and lets the mission choose through `GetIconFor`: a
// level goal shows the picture of its condition asset in `m_allTriggers`, a daily or weekly
// mission the picture of its goal kind in `m_allGoalIcons`. Without a match the image keeps its
// authored picture.
class SetGoalIcon : public engine::Component, public Missions::IGoalIconSetter {
  public:
    using RequiredComponents = engine::Requires<Missions::MissionGoalsInfo, engine::Image>;

    engine::AssetRef<Triggers::TriggerCollection> m_allTriggers;
    engine::AssetRef<GoalIconCollection> m_allGoalIcons;

    void SetIconUsing(Missions::XmlMission& mission) override;
    void SetIconUsing(Missions::Mission& mission) override;

    static void Reflect(engine::TypeBuilder<SetGoalIcon>& t) {
        t.Field("m_allTriggers", &SetGoalIcon::m_allTriggers)
            .Field("m_allGoalIcons", &SetGoalIcon::m_allGoalIcons);
    }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::Image> m_goalIcon;
    engine::Ref<Missions::MissionGoalsInfo> m_missionGoalsInfo;
};

}  // namespace Zorbel::UI::HUD
