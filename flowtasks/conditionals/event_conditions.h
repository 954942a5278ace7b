#pragma once
// Graph conditions fed by events: game events, changes of the save record and trigger contacts of
// the agent. Each subscribes when enabled and unsubscribes when disabled.

#include <memory>

#include "core/events/game_events.h"
#include "core/save/save_data.h"
#include "engine/graph/common/task_registry.h"
#include "engine/graph/graph_task.h"
#include "engine/graph/trigger_check_type.h"
#include "flowtasks/flow_task_enums.h"

namespace Zorbel::GraphTasks::Conditionals {

// True once the event arrived since the condition was last enabled.
class HasRecievedEvent : public engine::ConditionTask {
  public:
    engine::BBParam<Events::GameEvents> gameEventParameter;
    static void Parameters(engine::TaskParams<HasRecievedEvent>& p);
    ~HasRecievedEvent() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    bool OnCheck() override { return m_received; }

  private:
    void OnGameEvent(Events::Message message);

    bool m_received = false;
    bool m_subscribed = false;
    Events::GameEvents m_subscribedTo = Events::GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
};

// Listens to the change event of the save record that was current when it was enabled.
class SaveWatchingCondition : public engine::ConditionTask {
  public:
    ~SaveWatchingCondition() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnSaveDataModified(Save::SaveData& data) = 0;

  private:
    void Forward(Save::SaveData& data) { OnSaveDataModified(data); }
    void Unsubscribe();

    std::shared_ptr<Save::SaveData> m_watched;
};

// True once the save record changed since the condition was last enabled.
class WasSaveModified : public SaveWatchingCondition {
  protected:
    void OnEnable() override;
    bool OnCheck() override { return m_modified; }
    void OnSaveDataModified(Save::SaveData&) override { m_modified = true; }

  private:
    bool m_modified = false;
};

// Event style only: every change of the save record while enabled raises the positive result.
class OnSaveModified : public SaveWatchingCondition {
  protected:
    void OnSaveDataModified(Save::SaveData&) override { RaiseTrue(); }
};

// Trigger contacts of the agent's collider: enter and exit of `target` raise the positive result
// for those kinds; `Stay` answers true while the last contact seen was an enter (of any collider).
class CheckTriggerTarget : public engine::ConditionTask {
  public:
    engine::BBParam<engine::SceneObject*> target;
    engine::BBParam<engine::TriggerCheckType> checkType;
    static void Parameters(engine::TaskParams<CheckTriggerTarget>& p);

  protected:
    bool OnCheck() override;
    void OnTriggerEnter(engine::SceneObject& other) override;
    void OnTriggerExit(engine::SceneObject& other) override;

  private:
    bool m_stay = false;
};

}  // namespace Zorbel::GraphTasks::Conditionals
