#pragma once
// `GraphOwner`: the component that runs a state-machine graph on its object.
//
// - Start loads the graph (the asset at `m_graph`, through the script source, unless one was given
//   with SetGraph), copies its blackboard, sets the object variables named in `m_bindings`, and
//   starts the machine. Any failure logs an error naming the owner and the cause, and the owner
//   then does nothing.
// - Update ticks the machine every frame, also at time scale 0; a disabled owner is paused (its
//   state and running actions stay as they are); OnDestroy stops the machine.
// - SendEvent(name) reaches the enabled conditions of the current state (CheckEvent).
// - Trigger contacts of the object (as a contact listener, or through NotifyTriggerEnter/Exit)
//   reach those conditions too.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/graph/common/blackboard.h"
#include "engine/graph/graph_asset.h"
#include "engine/graph/state_machine.h"
#include "engine/physics/contact_listener.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

class GraphOwner : public Component, public ContactListener {
  public:
    std::string m_graph;                      // asset path of the graph
    std::vector<VariableBinding> m_bindings;  // object variables set at start

    static void Reflect(TypeBuilder<GraphOwner>& t);

    // Uses this graph instead of `m_graph`. A running graph is stopped and the new one starts at
    // once (before Start, it starts at Start).
    void SetGraph(std::shared_ptr<const GraphAsset> graph);
    const std::shared_ptr<const GraphAsset>& Graph() const { return asset_; }

    void SendEvent(std::string name);
    void NotifyTriggerEnter(SceneObject& other);
    void NotifyTriggerExit(SceneObject& other);
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    Blackboard& GetBlackboard() { return blackboard_; }
    // The running machine's current state name; empty when not running.
    std::string_view CurrentStateName() const;
    bool IsRunning() const { return machine_ && machine_->IsRunning(); }
    StateMachine* Machine() const { return machine_.get(); }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void StartGraph();
    void StopGraph();

    std::shared_ptr<const GraphAsset> asset_;
    Blackboard blackboard_;
    std::unique_ptr<StateMachine> machine_;
    std::unique_ptr<StateMachine> retired_;
    bool ticking_ = false;
};

// Registers the graph owner ("engine.GraphOwner") and its binding record.
void RegisterGraphTypes(TypeRegistry& registry);

}  // namespace engine
