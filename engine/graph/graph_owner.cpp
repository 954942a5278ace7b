/*
 * Turns a graph asset into a running state machine and keeps that machine tied to the life of one
 * component. Starting builds a fresh blackboard, applies the bindings, instantiates the machine
 * from both and attaches its tasks before the first state is entered. Events and trigger contacts
 * are passed straight to the machine and are dropped, not queued, while there is none. Stopping
 * during a tick parks the machine in retired_ until the tick has returned.
 */
#include "engine/graph/graph_owner.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/graph/builtin_tasks.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

void GraphOwner::Reflect(TypeBuilder<GraphOwner>& t) {
    t.Field("m_graph", &GraphOwner::m_graph)
        .Field("m_bindings", &GraphOwner::m_bindings)
        .Method("SendEvent", &GraphOwner::SendEvent);
}

void GraphOwner::SetGraph(std::shared_ptr<const GraphAsset> graph) {
    // Read before StopGraph(), which empties machine_ and so makes IsRunning() false.
    const bool restart = IsRunning();
    StopGraph();
    asset_ = std::move(graph);
    // Once Start has run, a new graph starts even if the earlier one failed to load. A null graph
    // just leaves the owner stopped, since StartGraph() returns without an asset.
    if (restart || HasStarted()) StartGraph();
}

void GraphOwner::SendEvent(std::string name) {
    if (machine_) machine_->SendEvent(name);
}

void GraphOwner::NotifyTriggerEnter(SceneObject& other) {
    if (machine_) machine_->NotifyTriggerEnter(other);
}

void GraphOwner::NotifyTriggerExit(SceneObject& other) {
    if (machine_) machine_->NotifyTriggerExit(other);
}

void GraphOwner::OnTriggerEnter(Collider& other) {
    NotifyTriggerEnter(other.GetSceneObject());
}

void GraphOwner::OnTriggerExit(Collider& other) {
    NotifyTriggerExit(other.GetSceneObject());
}

std::string_view GraphOwner::CurrentStateName() const {
    return machine_ ? machine_->CurrentStateName() : std::string_view();
}

void GraphOwner::Start() {
    // A graph given through SetGraph() wins over the path. With neither, StartGraph() returns
    // quietly and no error is logged.
    if (!asset_ && !m_graph.empty()) {
        std::string error;
        if (!TryLoadGraphAssetAt(m_graph, asset_, error)) {
            LogError("Graph owner '{}': {}", GetSceneObject().Name(), error);
            return;
        }
    }
    StartGraph();
}

void GraphOwner::StartGraph() {
    if (!asset_) return;
    // Each start replaces the blackboard, so values written by an earlier run are not carried
    // over.
    blackboard_ = asset_->InitialBlackboard();
    std::string error;
    if (!ApplyBindings(blackboard_, m_bindings, error)) {
        LogError("Graph owner '{}': graph '{}': {}", GetSceneObject().Name(), asset_->Name(), error);
        return;
    }
    machine_ = asset_->Instantiate(blackboard_, error);
    if (!machine_) {
        LogError("Graph owner '{}': {}", GetSceneObject().Name(), error);
        return;
    }
    TaskContext context;
    context.blackboard = &blackboard_;
    context.agent = &GetSceneObject();
    context.host = this;
    context.clock = &GetWorld().GetClock();
    // Must come before Start(), which already enables conditions and executes actions that use
    // this context.
    machine_->Attach(context);
    machine_->Start();
}

void GraphOwner::StopGraph() {
    if (!machine_) return;
    machine_->Stop();
    // A task of the machine may be what asked (SetGraph from a called method): keep the machine
    // until its tick returns.
    if (ticking_) {
        // The move hands over ownership without moving the machine itself, so the running Tick()
        // keeps a valid object while machine_ is free for a successor.
        retired_ = std::move(machine_);
    } else {
        machine_.reset();
    }
}

void GraphOwner::Update() {
    if (!machine_) return;
    ticking_ = true;
    // Tick through a local pointer: the machine may be retired while it ticks.
    StateMachine* machine = machine_.get();
    machine->Tick();
    ticking_ = false;
    retired_.reset();
}

void GraphOwner::OnDestroy() {
    StopGraph();
}

void RegisterGraphTypes(TypeRegistry& registry) {
    // The component goes into the registry passed in, the builtin tasks into the global task
    // registry.
    registry.Register<GraphOwner, Component>("engine.GraphOwner");
    RegisterBuiltinGraphTasks(GraphTaskRegistry::Global());
}

}  // namespace engine
