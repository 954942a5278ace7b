/*
 * Checks state graphs from their JSON text to a running owner. TryLoadGraphAsset turns text into a
 * shared, read-only GraphAsset or refuses it with an error that says what is wrong; a GraphOwner,
 * or a direct call of Instantiate, then makes a machine that works on a blackboard of its own. The
 * world's frames drive the owner's machine, while events and trigger contacts reach the conditions
 * of its current state. Task names are resolved through a global registry, so tasks are registered
 * before a graph is loaded. A frame of the test world lasts 0.02 s, on which the frame counts
 * rely.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/content/data_asset.h"
#include "engine/graph/builtin_tasks.h"
#include "engine/graph/common/script_source.h"
#include "engine/graph/graph_asset.h"
#include "engine/graph/graph_owner.h"
#include "engine/reflect/reference_codec.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/messages.h"
#include "engine/scene/world.h"
#include "engine/testing/test_world.h"
#include "tests/engine/graph/trigger_contact.h"

namespace {

using engine::GraphAsset;
using engine::GraphOwner;
using engine::LogLevel;
using engine::testing::TestWorld;

// Counts its updates and stops; never ends by itself.
class CountingAction : public engine::ActionTask {
  public:
    // Static because the graph creates its task objects itself and a test holds no pointer to
    // them. The counters are shared by all instances and outlive a test, so SetUp has to reset
    // them.
    static inline int updates = 0;
    static inline int stops = 0;

  protected:
    void OnUpdate() override { ++updates; }
    void OnStop() override { ++stops; }
};

// Holds once something entered the owner's trigger while it was enabled.
class EnteredCondition : public engine::ConditionTask {
  protected:
    // A contact is a moment between two checks, not a state that Check could look up later, so it
    // is raised as a signal when it happens.
    void OnTriggerEnter(engine::SceneObject&) override { RaiseTrue(); }
};

// Fills the global registry and has to run before a graph is loaded, since loading refuses unknown
// task names. Several tests call it in turn, so registering the same names again has to be
// accepted.
void RegisterTasks() {
    engine::RegisterBuiltinGraphTasks(engine::GraphTaskRegistry::Global());
    engine::GraphTaskRegistry::Global().Register<CountingAction>("test.graph.Counting");
    engine::GraphTaskRegistry::Global().Register<EnteredCondition>("test.graph.Entered");
}

// Uses EXPECT_TRUE because the fatal ASSERT macros need a function that returns void. After a
// refused load the result is a null pointer, so a test that dereferences it should assert on it
// first.
std::shared_ptr<const GraphAsset> Load(const std::string& json) {
    std::shared_ptr<const GraphAsset> asset;
    std::string error;
    EXPECT_TRUE(engine::TryLoadGraphAsset("test", json, asset, error)) << error;
    return asset;
}

class GraphOwnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTasks();
        CountingAction::updates = 0;
        CountingAction::stops = 0;
    }
    // The source is shared beyond one test, and one test installs a lambda that refers to a local
    // map. Clearing it keeps later look-ups from reaching a map that no longer exists.
    void TearDown() override { engine::SetScriptSource({}); }

    // The object is created inactive so that the graph is set before activation lets the owner
    // start. The returned reference belongs to the world and ends with it or with the object.
    GraphOwner& MakeOwner(std::shared_ptr<const GraphAsset> graph) {
        engine::SceneObject& o = world.CreateObject("flow", nullptr, false);
        GraphOwner& owner = o.AddComponent<GraphOwner>();
        owner.SetGraph(std::move(graph));
        o.SetActive(true);
        return owner;
    }

    TestWorld world;
};

// Boot succeeds as soon as its variable is set. Menu needs both the end of its wait and the event
// GO, and Play marks its arrival in "done", which has no value of its own and so starts as false.
constexpr const char* kThreeStates = R"({
  "blackboard": {"visits": {"type": "int", "value": 0}, "done": {"type": "bool"}},
  "start": "Boot",
  "states": [
    {"name": "Boot",
     "actions": [{"task": "engine.graph.SetVariable", "params": {"variable": {"var": "visits"}, "value": 1}}],
     "transitions": [{"to": "Menu", "when": "success"}]},
    {"name": "Menu",
     "actions": [{"task": "engine.graph.Wait", "params": {"waitTime": 0.1}}],
     "transitions": [{"to": "Play", "when": "finish",
                      "conditions": [{"task": "engine.graph.CheckEvent", "params": {"eventName": "GO"}}]}]},
    {"name": "Play",
     "actions": [{"task": "engine.graph.SetVariable",
                  "params": {"variable": {"var": "done"}, "value": true}}]}
  ]
})";

TEST_F(GraphOwnerTest, GraphLoadedFromJsonWalksThreeStates) {
    GraphOwner& owner = MakeOwner(Load(kThreeStates));
    world.Step();  // Start enters Boot; the same frame's Update takes its success transition
    EXPECT_EQ(owner.CurrentStateName(), "Menu");
    EXPECT_EQ(owner.GetBlackboard().Find("visits")->GetInt(), 1);

    owner.SendEvent("GO");  // latched by the enabled CheckEvent until the wait finishes
    // Four frames give 4 * 0.02 = 0.08 s, as the frame that entered Menu does not count towards
    // the wait. The fifth reaches 0.1 s, and because GO is already held the same frame moves on to
    // Play.
    world.StepFrames(4);
    EXPECT_EQ(owner.CurrentStateName(), "Menu") << "the wait of 0.1 s has had 0.08 s";
    world.Step();
    EXPECT_EQ(owner.CurrentStateName(), "Play");
    EXPECT_TRUE(owner.GetBlackboard().Find("done")->GetBool());
    EXPECT_EQ(world.Logs().Count(LogLevel::Error), 0u);
}

TEST_F(GraphOwnerTest, FinishedStateWaitsForItsEventBeforeMoving) {
    GraphOwner& owner = MakeOwner(Load(kThreeStates));
    // Twenty frames are 0.4 s, well past the wait of 0.1 s, so from here on only the event is
    // missing.
    world.StepFrames(20);
    EXPECT_EQ(owner.CurrentStateName(), "Menu");
    owner.SendEvent("OTHER");
    world.Step();
    EXPECT_EQ(owner.CurrentStateName(), "Menu");
    // Menu stays finished once its wait has ended, so GO takes effect in the next frame and no new
    // wait begins.
    owner.SendEvent("GO");
    world.Step();
    EXPECT_EQ(owner.CurrentStateName(), "Play");
}

TEST_F(GraphOwnerTest, EachOwnerRunsItsOwnInstanceWithItsOwnBlackboard) {
    auto asset = Load(kThreeStates);
    GraphOwner& first = MakeOwner(asset);
    GraphOwner& second = MakeOwner(asset);
    // Ten frames are 0.2 s, enough for both owners to finish the wait, so the event sent to the
    // first one is the only difference between them.
    world.StepFrames(10);
    first.SendEvent("GO");
    world.Step();
    EXPECT_EQ(first.CurrentStateName(), "Play");
    EXPECT_EQ(second.CurrentStateName(), "Menu");
    // Play has set "done" for the first owner. Were the variables shared between the owners or
    // with the asset, one of these checks would read true.
    EXPECT_FALSE(second.GetBlackboard().Find("done")->GetBool());
    EXPECT_FALSE(asset->InitialBlackboard().Find("done")->GetBool());
}

// No "start" is named, and the machine begins in the only state there is. That state has no
// transition, so the action runs until the owner ends.
constexpr const char* kCounting =
    R"({"states": [{"name": "Only", "actions": [{"task": "test.graph.Counting"}]}]})";

TEST_F(GraphOwnerTest, TicksAtTimeScaleZeroPausesWhileDisabledAndStopsOnDestroy) {
    GraphOwner& owner = MakeOwner(Load(kCounting));
    world.Step();
    EXPECT_EQ(CountingAction::updates, 1);

    world.GetClock().timeScale = 0.0f;
    // A time scale of 0 stops scaled time but not the frames, so the graph still gets its updates:
    // 1 + 2 = 3.
    world.StepFrames(2);
    EXPECT_EQ(CountingAction::updates, 3);

    owner.SetEnabled(false);
    world.StepFrames(3);
    EXPECT_EQ(CountingAction::updates, 3);
    EXPECT_EQ(CountingAction::stops, 0) << "a disabled owner is paused, not stopped";
    // Enabling the owner again continues the action that was running, which gives 3 + 1 = 4
    // updates.
    owner.SetEnabled(true);
    world.Step();
    EXPECT_EQ(CountingAction::updates, 4);

    // The frame that follows lets the removal take effect. Ending at exactly 1 also shows that
    // neither the pause nor the return from it was counted as a stop.
    world.Destroy(&owner.GetSceneObject());
    world.Step();
    EXPECT_EQ(CountingAction::stops, 1);
}

TEST_F(GraphOwnerTest, UnknownTaskInTheAssetLogsAnErrorAndTheOwnerDoesNothing) {
    const std::map<std::string, std::string> files = {
        {"flow/menu", R"({"states": [{"name": "A", "actions": [{"task": "engine.graph.Missing"}]}]})"}};
    // A source answers true with the text filled in, or false with a reason in error. It holds
    // files by reference, so it must not be called after the body of this test has ended.
    engine::SetScriptSource([&files](std::string_view path, std::string& text, std::string& error) {
        const auto it = files.find(std::string(path));
        if (it == files.end()) {
            error = "no file";
            return false;
        }
        text = it->second;
        return true;
    });
    engine::SceneObject& o = world.CreateObject("flow");
    GraphOwner& owner = o.AddComponent<GraphOwner>();
    // With a path instead of an asset the owner fetches and loads the text itself. There is no
    // caller to hand an error to, so a bad graph shows up in the log and as an owner without a
    // machine.
    owner.m_graph = "flow/menu";
    world.StepFrames(2);
    EXPECT_FALSE(owner.IsRunning());
    EXPECT_EQ(owner.Machine(), nullptr);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "unknown task 'engine.graph.Missing'"));
    // The path has to be in the log as well, because the task name alone does not tell which graph
    // to mend.
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "flow/menu"));
}

TEST_F(GraphOwnerTest, BindingsSetObjectVariablesAndAMissingVariableIsAnError) {
    constexpr const char* kHide = R"({
      "blackboard": {"door": {"type": "object"}},
      "states": [{"name": "A", "actions": [
        {"task": "engine.graph.SetActive", "params": {"target": {"var": "door"}, "active": false}}]}]})";
    engine::SceneObject& door = world.CreateObject("door");
    engine::SceneObject& o = world.CreateObject("flow", nullptr, false);
    GraphOwner& owner = o.AddComponent<GraphOwner>();
    // Bindings fill object variables of the blackboard by name. An asset cannot refer to scene
    // objects itself, so this is how the graph gets hold of the door; it is done before activation
    // so that the first action already finds it.
    owner.m_bindings.push_back({"door", engine::Ref<engine::Object>(&door)});
    owner.SetGraph(Load(kHide));
    o.SetActive(true);
    world.Step();
    EXPECT_FALSE(door.ActiveSelf());

    engine::SceneObject& o2 = world.CreateObject("flow2", nullptr, false);
    GraphOwner& broken = o2.AddComponent<GraphOwner>();
    // The graph declares "door" but no "window". A binding without a matching variable keeps the
    // owner from running at all, even though the bound object exists.
    broken.m_bindings.push_back({"window", engine::Ref<engine::Object>(&door)});
    broken.SetGraph(Load(kHide));
    o2.SetActive(true);
    world.Step();
    EXPECT_FALSE(broken.IsRunning());
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "no object variable 'window'"));
}

TEST_F(GraphOwnerTest, OwnerIsRegisteredForContentAndTakesEventsByName) {
    engine::TypeRegistry& types = engine::TypeRegistry::Global();
    engine::RegisterGraphTypes(types);
    const engine::RegisteredType* type = types.Find("engine.GraphOwner");
    ASSERT_NE(type, nullptr);
    engine::SceneObject& o = world.CreateObject("flow", nullptr, false);
    GraphOwner& owner = o.AddComponent<GraphOwner>();
    engine::JsonReadContext context;
    // Uses the member names as they are stored in content and a null reference, which has to be
    // readable too. Nothing is loaded from the path here, as the object is still inactive.
    const engine::Json fields = engine::Json::parse(R"({"m_graph": "flow/menu",
        "m_bindings": [{"m_name": "door", "m_value": null}]})");
    ASSERT_TRUE(types.ReadFields(*type, fields, &owner, context)) << context.error;
    EXPECT_EQ(owner.m_graph, "flow/menu");
    ASSERT_EQ(owner.m_bindings.size(), 1u);
    EXPECT_EQ(owner.m_bindings[0].m_name, "door");

    // The graph set next has no variable "door", so a binding left over from the JSON would be
    // refused, as "window" is in the test of bindings.
    owner.m_bindings.clear();
    owner.SetGraph(Load(kThreeStates));
    o.SetActive(true);
    // The first frame enters Menu and five more give 5 * 0.02 = 0.1 s. The wait has then just
    // ended, and the state still reads Menu because GO has not come.
    world.StepFrames(6);
    ASSERT_EQ(owner.CurrentStateName(), "Menu");
    // Goes through the reflected method name, the way a caller that does not know the type would,
    // and returns whether the call could be made.
    EXPECT_TRUE(engine::CallMethod(owner, "SendEvent", engine::MethodArg::String("GO")));
    world.Step();
    EXPECT_EQ(owner.CurrentStateName(), "Play");
}

TEST_F(GraphOwnerTest, PhysicsTriggerContactsReachTheCurrentStatesConditions) {
    // Waiting has no actions, so its condition alone decides when to leave. The condition listens
    // while its state is current, and Entered has no way out, which keeps the final state
    // readable.
    GraphOwner& owner = MakeOwner(Load(R"({"states": [
        {"name": "Waiting",
         "transitions": [{"to": "Entered", "conditions": [{"task": "test.graph.Entered"}]}]},
        {"name": "Entered"}]})"));
    engine::SceneObject& mover = scripting_test::AddTriggerAndMover(world, owner.GetSceneObject());
    // Frames without contact come first, to show that the transition does not fire by itself.
    world.StepFrames(2);
    EXPECT_EQ(owner.CurrentStateName(), "Waiting");
    scripting_test::MoveInto(mover, owner.GetSceneObject());
    world.Step();  // the contact comes in the fixed step, before Update ticks the graph
    EXPECT_EQ(owner.CurrentStateName(), "Entered");
}

// ---- refusals at load ------------------------------------------------------------------------

TEST(GraphAssetTest, LoadRefusesMistakesNamingWhereAndWhy) {
    RegisterTasks();
    struct Case {
        const char* what;
        const char* json;
        // Part of the expected error. Searching for a part lets a case check the place or the
        // reason without fixing the whole wording.
        const char* expected;
    };
    // Each text is meant to hold a single mistake, so that its error cannot come from something
    // else; transitions lead from "A" back to "A" where the target is not the point. The first
    // case checks the full path, states[0].actions[0].params.waitTime, and the last one checks
    // that the name given to the load opens the message.
    const Case cases[] = {
        {"float parameter bound to a bool variable",
         R"({"blackboard": {"flag": {"type": "bool"}}, "states": [{"name": "A", "actions": [
             {"task": "engine.graph.Wait", "params": {"waitTime": {"var": "flag"}}}]}]})",
         "states[0].actions[0].params.waitTime: variable 'flag': a float parameter cannot use a bool "
         "variable"},
        {"constant of the wrong type",
         R"({"states": [{"name": "A", "actions": [
             {"task": "engine.graph.Wait", "params": {"waitTime": "1"}}]}]})",
         "waitTime: expected a number"},
        {"unknown task", R"({"states": [{"name": "A", "actions": [{"task": "engine.graph.Nope"}]}]})",
         "unknown task 'engine.graph.Nope'"},
        {"unknown parameter",
         R"({"states": [{"name": "A", "actions": [
             {"task": "engine.graph.Wait", "params": {"waitTme": 1}}]}]})",
         "the task has no parameter 'waitTme'"},
        {"missing variable",
         R"({"states": [{"name": "A", "actions": [
             {"task": "engine.graph.Wait", "params": {"waitTime": {"var": "t"}}}]}]})",
         "there is no variable 't'"},
        {"output given a constant",
         R"({"states": [{"name": "A", "actions": [
             {"task": "engine.graph.SetVariable", "params": {"variable": 3}}]}]})",
         "an output parameter takes {\"var\": name}"},
        {"output left unbound",
         R"({"states": [{"name": "A", "actions": [
             {"task": "engine.graph.SetVariable", "params": {"value": 3}}]}]})",
         "variable: the output parameter must be bound"},
        {"value that does not fit the variable",
         R"({"blackboard": {"n": {"type": "int"}}, "states": [{"name": "A", "actions": [
             {"task": "engine.graph.SetVariable", "params": {"variable": {"var": "n"}, "value": "x"}}]}]})",
         "a string value does not fit an int variable"},
        {"ordering a string",
         R"({"blackboard": {"s": {"type": "string"}}, "states": [{"name": "A", "transitions": [{"to": "A",
             "conditions": [{"task": "engine.graph.CheckVariable",
                             "params": {"variable": {"var": "s"}, "comparison": 1, "value": "a"}}]}]}]})",
         "can only be compared with =="},
        {"condition used as an action",
         R"({"states": [{"name": "A", "actions": [{"task": "engine.graph.CheckEvent"}]}]})",
         "'engine.graph.CheckEvent' is not an action task"},
        {"transition to an unknown state", R"({"states": [{"name": "A", "transitions": [{"to": "B"}]}]})",
         "'B', which is not a state"},
        {"unknown transition mode",
         R"({"states": [{"name": "A", "transitions": [{"to": "A", "when": "later"}]}]})",
         "'later' is not one of tick, success, failure, finish"},
        {"misspelt member", R"({"states": [{"name": "A", "action": []}]})",
         "states[0].action: unknown member"},
        {"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})", "a second state named 'A'"},
        {"unknown start", R"({"start": "Z", "states": [{"name": "A"}]})", "'Z' is not a state"},
        {"no states", R"({"states": []})", "non-empty \"states\""},
        {"unknown variable type", R"({"blackboard": {"v": {"type": "double"}}, "states": [{"name": "A"}]})",
         "unknown variable type 'double'"},
        {"scene reference in an asset",
         R"({"blackboard": {"o": {"type": "object", "value": {"ref": 4}}}, "states": [{"name": "A"}]})",
         "cannot refer to scene objects"},
        {"not JSON", "{states", "graph 'test': "},
    };
    for (const Case& c : cases) {
        // A new pointer for each case, so the null check below cannot be met or spoilt by an
        // earlier one.
        std::shared_ptr<const GraphAsset> asset;
        std::string error;
        EXPECT_FALSE(engine::TryLoadGraphAsset("test", c.json, asset, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(asset, nullptr) << c.what;
    }
}

TEST(GraphAssetTest, InstantiationBindsParametersToTheGivenBlackboard) {
    RegisterTasks();
    auto asset = Load(R"({
      "blackboard": {"speed": {"type": "float", "value": 2.5}},
      "states": [{"name": "A", "actions": [{"task": "engine.graph.SetVariable",
                  "params": {"variable": {"var": "speed"}, "value": 4}}]}]})");
    ASSERT_NE(asset, nullptr);
    // This is a copy, and the machine made from it reads and writes it. It is declared before the
    // machine and therefore outlives it.
    engine::Blackboard mine = asset->InitialBlackboard();
    std::string error;
    auto machine = asset->Instantiate(mine, error);
    ASSERT_NE(machine, nullptr) << error;
    // Start enters the first state and runs its action at once, so the variable has its new value
    // without a tick.
    machine->Start();
    EXPECT_FLOAT_EQ(mine.Find("speed")->GetFloat(), 4.0f)
        << "an integer constant conforms to a float variable";
    // The write of 4 went to the copy alone; a later instance would again start from 2.5.
    EXPECT_FLOAT_EQ(asset->InitialBlackboard().Find("speed")->GetFloat(), 2.5f);

    // The load checked the constant against the asset's own float variable, but Instantiate may be
    // given another blackboard and has to check again. The message speaks of an int because the
    // constant is written as 4 in the JSON.
    engine::Blackboard wrong;
    wrong.Add("speed", engine::Variable::Bool(false));
    EXPECT_EQ(asset->Instantiate(wrong, error), nullptr);
    EXPECT_NE(error.find("an int value does not fit a bool variable"), std::string::npos) << error;
}

// Serves one data asset and counts the look-ups.
class OneAssetReader : public engine::ReferenceReader {
  public:
    // Handed out by address, so the reader has to outlive the assets and blackboards that refer to
    // it.
    engine::DataAsset level;
    int lookups = 0;

    // Scene-local ids and templates are refused, which leaves asset paths as the one kind of
    // reference that can resolve here.
    engine::Object* FindLocal(std::int64_t, std::string& error) override {
        error = "no locals";
        return nullptr;
    }
    engine::DataAsset* FindAsset(std::string_view path, std::string& error) override {
        // Counts before comparing, so look-ups that fail are included.
        ++lookups;
        if (path == "Levels/One") return &level;
        error = "no asset " + std::string(path);
        return nullptr;
    }
    engine::Template* FindTemplate(std::string_view, std::string& error) override {
        error = "no templates";
        return nullptr;
    }
};

TEST(GraphAssetTest, AssetReferencesResolveAtLoadAndEveryInstanceGetsTheSameAsset) {
    RegisterTasks();
    OneAssetReader reader;
    std::shared_ptr<const GraphAsset> asset;
    std::string error;
    ASSERT_TRUE(engine::TryLoadGraphAsset("levels", R"({
      "blackboard": {"level": {"type": "object", "value": {"asset": "Levels/One"}},
                     "copy": {"type": "object"}},
      "states": [{"name": "A", "actions": [{"task": "engine.graph.SetVariable",
                  "params": {"variable": {"var": "copy"}, "value": {"asset": "Levels/One"}}}]}]})",
                                          asset, error, &reader))
        << error;
    // The number is taken as it stands and not fixed, because a load may look up the same path
    // more than once. What matters is that it does not grow afterwards.
    const int lookupsAtLoad = reader.lookups;
    engine::Blackboard board = asset->InitialBlackboard();
    auto machine = asset->Instantiate(board, error);
    ASSERT_NE(machine, nullptr) << error;
    machine->Start();
    // One variable gets the asset as its initial value and the other from the constant of the
    // action. Comparing addresses shows that both are the reader's own object and not copies.
    EXPECT_EQ(board.Find("level")->GetObject(), &reader.level);
    EXPECT_EQ(board.Find("copy")->GetObject(), &reader.level);
    EXPECT_EQ(reader.lookups, lookupsAtLoad) << "instances resolve from what the load recorded";

    std::shared_ptr<const GraphAsset> missing;
    // The reader's own words have to come through in the load error, since only the reader knows
    // why a path could not be resolved.
    EXPECT_FALSE(engine::TryLoadGraphAsset("levels", R"({"blackboard": {"level": {"type": "object",
        "value": {"asset": "Levels/Two"}}}, "states": [{"name": "A"}]})",
                                           missing, error, &reader));
    EXPECT_NE(error.find("no asset Levels/Two"), std::string::npos) << error;
}

}  // namespace
