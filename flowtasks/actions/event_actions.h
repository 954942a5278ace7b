#pragma once
// Graph actions on the game event bus and on unscaled time.

#include "core/events/game_events.h"
#include "engine/graph/common/task_registry.h"
#include "engine/graph/graph_task.h"
#include "flowtasks/flow_task_enums.h"

namespace Zorbel::GraphTasks::Actions {

class DispatchGameEvent : public engine::ActionTask {
  public:
    engine::BBParam<Events::GameEvents> gameEvent;
    static void Parameters(engine::TaskParams<DispatchGameEvent>& p);

  protected:
    void OnExecute() override;
};

// Ends with success on the first arrival of the event after the node executed.
class WaitForGameEvent : public engine::ActionTask {
  public:
    engine::BBParam<Events::GameEvents> gameEvent;
    static void Parameters(engine::TaskParams<WaitForGameEvent>& p);
    ~WaitForGameEvent() override;

  protected:
    void OnExecute() override;
    void OnStop() override;

  private:
    void OnGameEvent(Events::Message message);
    void Unsubscribe();

    bool m_subscribed = false;
    Events::GameEvents m_subscribedTo = Events::GameEvents::SPECIAL_ABILITY_BUTTON_DOWN;
};

// Ends once the unscaled frame time since it executed reaches the wait (also while paused).
class WaitForSecondsUnscaled : public engine::ActionTask {
  public:
    engine::BBParam<float> waitTimeParameter{1.0f};
    static void Parameters(engine::TaskParams<WaitForSecondsUnscaled>& p);

  protected:
    void OnExecute() override;
    void OnUpdate() override;

  private:
    double m_elapsed = 0.0;
};

}  // namespace Zorbel::GraphTasks::Actions
