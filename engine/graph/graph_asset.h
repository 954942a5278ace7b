#pragma once
// `GraphAsset`: a state-machine graph as stored JSON, checked once at load and instantiated per
// owner (each owner gets its own tasks, bound to its own blackboard).
//
//     {
//       "blackboard": {"levelData": {"type": "object", "typeName": "Zorbel.LevelData"}},
//       "start": "Boot",                                  // optional: the first state
//       "states": [
//         {"name": "Boot", "mode": "sequential",          // or "parallel"; optional
//          "actions": [{"task": "engine.graph.Wait", "params": {"waitTime": 0.5}}],
//          "transitions": [
//            {"to": "Menu", "when": "finish",             // "tick" (default), "success", "failure", "finish"
//             "match": "all",                             // or "any"; optional
//             "conditions": [{"task": "engine.graph.CheckEvent", "invert": false,
//                             "params": {"eventName": "GO"}}]}]}
//       ]
//     }
//
// Loading refuses unknown tasks, unknown parameters, type mismatches between a parameter and its
// variable, unbound outputs, unknown members and unknown state names, naming where in the file.

#include <memory>
#include <string>
#include <string_view>

#include "engine/graph/common/asset_reading.h"
#include "engine/graph/common/blackboard.h"
#include "engine/graph/common/task_registry.h"
#include "engine/graph/graph_task.h"
#include "engine/graph/state_machine.h"

namespace engine {

using GraphTaskRegistry = TaskRegistry<GraphTask>;

class GraphAsset {
  public:
    // The variables the graph declares, with their initial values.
    const Blackboard& InitialBlackboard() const { return parsed_.variables; }
    // The name the asset was loaded under, for messages.
    const std::string& Name() const { return name_; }

    // A fresh machine whose parameters bind to `blackboard`, which must declare the asset's
    // variables with the same types (a copy of InitialBlackboard(), possibly with objects set).
    // Null with the reason when it does not.
    std::unique_ptr<StateMachine> Instantiate(Blackboard& blackboard, std::string& error) const;

    // See TryLoadGraphAsset.
    static bool TryLoad(std::string_view name, std::string_view text, std::shared_ptr<const GraphAsset>& out,
                        std::string& error, ReferenceReader* references, const GraphTaskRegistry* registry);

  private:
    bool Build(Blackboard& blackboard, StateMachine& machine, JsonReadContext& context) const;

    std::string name_;
    ParsedScript parsed_;
    const GraphTaskRegistry* registry_ = nullptr;
};

// Parses and checks a graph. `name` is used in messages; `references` resolves asset references
// in constants and initial values (without one, only null objects can be stored); the registry
// defaults to the global one. On failure `out` is unchanged and `error` says where and why.
bool TryLoadGraphAsset(std::string_view name, std::string_view text, std::shared_ptr<const GraphAsset>& out,
                       std::string& error, ReferenceReader* references = nullptr,
                       const GraphTaskRegistry* registry = nullptr);

// Reads the graph at `path` through the script source (see script_source.h), then loads it.
bool TryLoadGraphAssetAt(std::string_view path, std::shared_ptr<const GraphAsset>& out, std::string& error,
                         ReferenceReader* references = nullptr);

}  // namespace engine
