#pragma once
// Set-up of the HUD mission widget tests: a level held in the level container whose goals have
// stub conditions the test switches by hand, mission objects for any slot, daily and weekly
// missions with stub conditions, the level outcome, and widget objects for a slot.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events/event_dispatcher.h"
#include "core/levels/level_data.h"
#include "core/xml/mission.h"
#include "engine/scene/scene_object.h"
#include "gameplay/level/game_state.h"
#include "gameplay/level/level_data_container.h"
#include "gameplay/triggers/base_trigger.h"
#include "gameplay/triggers/trigger_assets.h"
#include "progression/missions/daily_mission.h"
#include "progression/missions/mission.h"
#include "progression/missions/mission_slots.h"
#include "tests/ui/widgets/screen_test.h"

namespace hud_missions_test {

using Zorbel::Missions::MissionGoals;

// What a stub condition answers; the test changes it between events.
struct StubState {
    bool satisfied = false;
    std::string progress = "0 / 3";
    std::string goal = "Defeat 3 enemies";
};

class StubTrigger : public Zorbel::Triggers::BaseTrigger {
  public:
    explicit StubTrigger(const StubState* state) : m_state(state) {}
    Zorbel::Triggers::TriggerType Type() const override {
        return Zorbel::Triggers::TriggerType::ENEMIES_DEFEATED;
    }
    std::string GetProgressAsString() const override { return m_state->progress; }
    std::string GetGoalAsString() const override { return m_state->goal; }
    bool IsSatisfied() const override { return m_state->satisfied; }
    void Reset() override {}

  private:
    const StubState* m_state;
};

class StubConditionAsset : public Zorbel::Triggers::BaseTriggerAsset {
  public:
    const StubState* state = nullptr;
    std::unique_ptr<Zorbel::Triggers::BaseTrigger> Make() const override {
        return std::make_unique<StubTrigger>(state);
    }
};

// How far the level's run went.
enum class LevelRun { RUNNING, LOST, WON };

inline void Dispatch(Zorbel::Events::GameEvents type) {
    Globals::EventDispatcher().DispatchEvent(Zorbel::Events::Message(type));
}

inline void Progress() {
    Dispatch(Zorbel::Events::GameEvents::MISSION_GOAL_PROGRESS);
}

class HudMissionsTest : public ui_screen_test::ScreenTest {
  protected:
    HudMissionsTest() {
        level = static_cast<Zorbel::Levels::LevelData*>(
            &Files().AddAsset("Levels/Level", std::make_unique<Zorbel::Levels::LevelData>(), "level"));
        Zorbel::Levels::LevelDataContainer::UpdatePersistentObject(level);
    }

    // Gives the level goal of `slot` (one of the three) a stub condition reading `state`, under
    // the condition asset identifier `guid`.
    StubConditionAsset& LevelGoal(MissionGoals slot, const StubState& state, const std::string& guid) {
        auto& condition = static_cast<StubConditionAsset&>(
            Files().AddAsset("Conditions/" + guid, std::make_unique<StubConditionAsset>(), guid));
        condition.state = &state;
        auto& goal = static_cast<Zorbel::Missions::MissionAsset&>(Files().AddAsset(
            "Missions/" + guid, std::make_unique<Zorbel::Missions::MissionAsset>(), "mission-" + guid));
        goal.m_condition.Reset(&condition);
        GoalRef(slot).Reset(&goal);
        return condition;
    }

    engine::AssetRef<engine::DataAsset>& GoalRef(MissionGoals slot) {
        return slot == MissionGoals::MISSION_ONE   ? level->m_goalOne
               : slot == MissionGoals::MISSION_TWO ? level->m_goalTwo
                                                   : level->m_goalThree;
    }

    // The daily (or weekly) mission of the save: a feed goal of `type` whose condition reads `state`.
    std::shared_ptr<Zorbel::Missions::XmlMission> XmlMissionOf(MissionGoals slot, const StubState& state,
                                                               Zorbel::XML::GoalType type) {
        auto record = Zorbel::Missions::MakeFromXml(
            Zorbel::XML::Mission(Zorbel::XML::Goal(type, 3, Zorbel::XML::Reward()), Zorbel::XML::Reward()));
        Zorbel::Missions::LiveOf(*record)->m_condition = std::make_unique<StubTrigger>(&state);
        if (slot == MissionGoals::DAILY)
            Save().SetDailyMission(record);
        else
            Save().SetWeeklyMission(record);
        return record;
    }

    // A mission object of the level for `slot`; untagged ones are not mission objects.
    Zorbel::Missions::MissionSource& Tracker(MissionGoals slot, bool tagged = true) {
        engine::SceneObject& object = world.CreateObject("Mission " + std::to_string(static_cast<int>(slot)));
        if (tagged) object.SetTag(Zorbel::Missions::MISSION_TRACKER_TAG);
        object.AddComponent<Zorbel::Levels::InstantiateOrGetLevelData>().m_defaultLevelData.Reset(level);
        object.AddComponent<Zorbel::Missions::MissionGoalsInfo>().m_levelGoal = slot;
        return object.AddComponent<Zorbel::Missions::MissionSource>();
    }

    // The level outcome object, for a level still running, lost or won.
    Zorbel::Gameplay::GameState& Outcome(LevelRun run) {
        engine::SceneObject& object = world.CreateObject("Game State");
        object.SetTag(Zorbel::Gameplay::GAME_STATE_TAG);
        auto& state = object.AddComponent<Zorbel::Gameplay::GameState>();
        state.Reset();
        world.Step();  // Start: it listens for the end of the level
        if (run != LevelRun::RUNNING)
            Dispatch(run == LevelRun::WON ? Zorbel::Events::GameEvents::GAME_OVER_SUCCESS
                                          : Zorbel::Events::GameEvents::GAME_OVER_FAILURE);
        return state;
    }

    // A widget of type T for `slot` on a new HUD element; it starts on the next step.
    template <class T>
    T& Widget(MissionGoals slot, const std::string& name = "Widget") {
        engine::SceneObject& object = MakeElement(name, {100, 100});
        auto& widget = object.AddComponent<T>();
        object.GetComponent<Zorbel::Missions::MissionGoalsInfo>()->m_levelGoal = slot;
        return widget;
    }

    // An object for a widget to switch, active as authored.
    engine::SceneObject& Target(bool active) {
        engine::SceneObject& object = world.CreateObject("Target");
        object.SetActive(active);
        return object;
    }

    Zorbel::Levels::LevelData* level = nullptr;
};

}  // namespace hud_missions_test
