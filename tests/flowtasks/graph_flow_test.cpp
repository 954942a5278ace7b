/*
 * Boots a small JSON flow graph in a stepped world and checks which state its owner has reached.
 * Both tests drive the same graph down its failure branch, once with a save back end that finds no
 * file and once with no back end bound. The fixture supplies the registered types and the world;
 * MakeOwner adds an object that carries the graph.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/save/save_to_disk.h"
#include "engine/graph/graph_asset.h"
#include "engine/graph/graph_owner.h"
#include "tests/flowtasks/flow_task_fixture.h"

namespace {

using engine::GraphOwner;
using engine::LogLevel;

// A boot flow: load the save; on failure announce the rewards event and move on once it was heard
// by a condition enabled before the announcement.
constexpr const char* kBootFlow = R"({
  "blackboard": {"save": {"type": "object"}},
  "start": "Load",
  "states": [
    {"name": "Load",
     "actions": [{"task": "Zorbel.GraphTasks.Actions.LoadSave",
                  "params": {"saveInterfaceParameter": {"var": "save"}}}],
     "transitions": [{"to": "Loaded", "when": "success"}, {"to": "Fresh", "when": "failure"}]},
    {"name": "Fresh",
     "actions": [{"task": "Zorbel.GraphTasks.Actions.DispatchGameEvent", "params": {"gameEvent": 13}}],
     "transitions": [{"to": "Heard", "when": "finish",
                      "conditions": [{"task": "Zorbel.GraphTasks.Conditionals.HasRecievedEvent",
                                      "params": {"gameEventParameter": 13}}]}]},
    {"name": "Loaded"},
    {"name": "Heard"}
  ]
})";

class GraphFlowTest : public flowtasks_test::FlowTaskTest {
  protected:
    GraphOwner& MakeOwner(engine::Object* save) {
        std::shared_ptr<const engine::GraphAsset> asset;
        std::string error;
        EXPECT_TRUE(engine::TryLoadGraphAsset("boot", kBootFlow, asset, error)) << error;
        // Created inactive, so that the binding and the graph are both set before activation.
        engine::SceneObject& o = world.CreateObject("flow", nullptr, false);
        GraphOwner& owner = o.AddComponent<GraphOwner>();
        // The name must match the blackboard's "save" entry, which the Load action reads. A null
        // save gives an empty reference, the case without a back end.
        owner.m_bindings.push_back({"save", engine::Ref<engine::Object>(save)});
        owner.SetGraph(asset);
        o.SetActive(true);
        return owner;
    }
};

TEST_F(GraphFlowTest, AFailedLoadTakesTheFailureTransitionAndAnEventHeardByAnEarlierConditionPasses) {
    auto& backEnd = agent.AddComponent<Zorbel::Save::SaveToDisk>();  // no save file in the data folder
    GraphOwner& owner = MakeOwner(&backEnd);
    world.Step();
    // The first step runs Load and follows its failure transition; the second dispatches event 13
    // and leaves Fresh.
    EXPECT_EQ(owner.CurrentStateName(), "Fresh");
    world.Step();
    EXPECT_EQ(owner.CurrentStateName(), "Heard");
    // A missing file is an ordinary failure and logs no error, unlike a missing back end.
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), 0u);
}

TEST_F(GraphFlowTest, WithoutABackEndTheLoadFailsWithAnErrorAndTheFlowGoesOn) {
    GraphOwner& owner = MakeOwner(nullptr);
    world.StepFrames(2);
    EXPECT_EQ(owner.CurrentStateName(), "Heard");
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "LoadSave"));
}

}  // namespace
