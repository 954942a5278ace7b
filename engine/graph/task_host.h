#pragma once
// `TaskHost`: runs single graph tasks outside a graph, for tests of task libraries. It owns a
// blackboard and a clock of its own; each Tick advances that clock by the given scaled and unscaled
// deltas and updates the action once.
//
//     engine::TaskHost host;
//     host.GetBlackboard().Add("amount", engine::Variable::Int(0));
//     CountUp task;
//     host.Attach(task);
//     ASSERT_TRUE(host.Bind(task.amount, "amount"));
//     host.Execute(task);
//     host.Tick(task, 0.5f);

#include <string_view>

#include "engine/core/clock.h"
#include "engine/graph/common/bb_param.h"
#include "engine/graph/common/blackboard.h"
#include "engine/graph/graph_task.h"

namespace engine {

class TaskHost {
  public:
    // `host` runs the routines tasks start; `agent` is the tasks' own object (both optional).
    explicit TaskHost(Component* host = nullptr, SceneObject* agent = nullptr);

    Blackboard& GetBlackboard() { return blackboard_; }
    Clock& GetClock() { return clock_; }

    void Attach(GraphTask& task);
    // Binds a parameter to a blackboard variable; false (with the reason logged as an error) on a
    // missing variable or a type mismatch.
    bool Bind(BBParamBase& param, std::string_view variable);

    ActionStatus Execute(ActionTask& task);
    // Advances the clock, then updates the action once.
    void Tick(ActionTask& task, float dt, float unscaledDt);
    void Tick(ActionTask& task, float dt) { Tick(task, dt, dt); }
    // Advances the clock only (conditions read it when checked).
    void Advance(float dt, float unscaledDt);

  private:
    Blackboard blackboard_;
    Clock clock_;
    TaskContext context_;
};

}  // namespace engine
