#pragma once
// `BehaviorTreeAsset`: a behaviour tree as stored JSON, checked once at load and instantiated per
// tree component.
//
//     {
//       "variables": {"IsStunned": {"type": "bool", "value": false}},
//       "root": {"task": "engine.bt.Selector", "children": [
//         {"task": "engine.bt.Sequence", "params": {"abortType": 2}, "children": [
//           {"task": "engine.bt.CompareSharedVariable",
//            "params": {"variable": {"var": "IsStunned"}, "compareTo": true}},
//           {"task": "engine.bt.Wait", "params": {"waitTime": 1.5}}]},
//         {"task": "Zorbel.TreeTasks.Actions.MoveForward", "params": {"timeToLerp": 2}}]}
//     }
//
// Loading refuses unknown tasks and parameters, type mismatches, unbound outputs, unknown members,
// children under a task that takes none and a wrong number of children, naming where in the file.

#include <memory>
#include <string>
#include <string_view>

#include "engine/bt/bt_task.h"
#include "engine/graph/common/asset_reading.h"
#include "engine/graph/common/blackboard.h"
#include "engine/graph/common/task_registry.h"

namespace engine {

using BtTaskRegistry = TaskRegistry<BtTask>;

class BehaviorTreeAsset {
  public:
    // The tree's shared variables with their initial values.
    const Blackboard& InitialVariables() const { return parsed_.variables; }
    const std::string& Name() const { return name_; }

    // A fresh task tree whose parameters bind to `variables` (a copy of InitialVariables(),
    // possibly with objects set); null with the reason when the types do not fit.
    std::unique_ptr<BtTask> Instantiate(Blackboard& variables, std::string& error) const;

    // See TryLoadBehaviorTreeAsset.
    static bool TryLoad(std::string_view name, std::string_view text,
                        std::shared_ptr<const BehaviorTreeAsset>& out, std::string& error,
                        ReferenceReader* references, const BtTaskRegistry* registry);

  private:
    std::unique_ptr<BtTask> BuildNode(const Json& node, Blackboard& variables,
                                      JsonReadContext& context) const;
    std::unique_ptr<BtTask> Build(Blackboard& variables, JsonReadContext& context) const;

    std::string name_;
    ParsedScript parsed_;
    const BtTaskRegistry* registry_ = nullptr;
};

// Parses and checks a tree (see TryLoadGraphAsset for the arguments).
bool TryLoadBehaviorTreeAsset(std::string_view name, std::string_view text,
                              std::shared_ptr<const BehaviorTreeAsset>& out, std::string& error,
                              ReferenceReader* references = nullptr,
                              const BtTaskRegistry* registry = nullptr);

// Reads the tree at `path` through the script source, then loads it.
bool TryLoadBehaviorTreeAssetAt(std::string_view path, std::shared_ptr<const BehaviorTreeAsset>& out,
                                std::string& error, ReferenceReader* references = nullptr);

}  // namespace engine
