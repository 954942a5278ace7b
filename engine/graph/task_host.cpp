/*
 * Gives single tasks the blackboard, clock and context that a graph would otherwise supply, and
 * steps them by hand.
 */
#include "engine/graph/task_host.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

TaskHost::TaskHost(Component* host, SceneObject* agent) {
    // Attached tasks keep pointers to these members, so this object must outlive their use and
    // stay in place.
    context_.blackboard = &blackboard_;
    context_.agent = agent;
    context_.host = host;
    context_.clock = &clock_;
}

void TaskHost::Attach(GraphTask& task) {
    task.Attach(context_);
}

bool TaskHost::Bind(BBParamBase& param, std::string_view variable) {
    std::string error;
    if (param.Bind(blackboard_, variable, error)) return true;
    LogError("TaskHost: {}", error);
    return false;
}

ActionStatus TaskHost::Execute(ActionTask& task) {
    return task.Execute();
}

void TaskHost::Advance(float dt, float unscaledDt) {
    clock_.deltaTime = dt;
    clock_.unscaledDeltaTime = unscaledDt;
    clock_.time += dt;
    clock_.unscaledTime += unscaledDt;
    ++clock_.frameCount;
}

void TaskHost::Tick(ActionTask& task, float dt, float unscaledDt) {
    // The clock moves first, so OnUpdate() reads this tick's delta, not the previous one.
    Advance(dt, unscaledDt);
    task.Update();
}

}  // namespace engine
