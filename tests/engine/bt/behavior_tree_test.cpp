/*
 * Loads small behavior trees from JSON, runs them tick by tick in a simulated world and checks the
 * order in which task hooks fire and the status the tree ends with. Probe tasks write each hook
 * call into the shared `g_log`, and the Flag conditional answers from a static switch, so both
 * must be reset before each test. A typical test builds a tree through the fixture, steps the
 * world, clears the log, changes one thing and then compares the log of the next step. Other tests
 * cover shared variables, bindings, contacts, tree lookup, reflection and the messages for JSON
 * that is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/bt/behavior_tree.h"
#include "engine/bt/builtin_tasks.h"
#include "engine/bt/composites.h"
#include "engine/bt/tree_asset.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/messages.h"
#include "engine/scene/world.h"
#include "engine/testing/test_world.h"
#include "tests/engine/graph/trigger_contact.h"

namespace {

using engine::BehaviorTree;
using engine::TaskStatus;
using engine::Variable;
using engine::testing::TestWorld;

// Shared by all probes of all trees, so entries from several trees mix in the order the hooks ran.
// Tests clear it just before the step they want to look at.
std::vector<std::string> g_log;

// Records its hooks as "id.hook"; answers Running for `ticks` updates, then `result`.
class Probe : public engine::BtAction {
  public:
    std::string id;
    // A run takes `ticks` + 1 updates: with 1, the first update answers Running and the second
    // gives `result`. The default 0 finishes in the tick that starts it, and 100 stands for a task
    // that outlasts the test.
    int ticks = 0;
    TaskStatus result = TaskStatus::Success;
    engine::BBParam<engine::SceneObject*> target;

    // Maps the JSON "params" keys to members. `target` goes through In rather than Field, so the
    // JSON can bind it to a tree variable with {"var": ...}.
    static void Parameters(engine::TaskParams<Probe>& p) {
        p.Field("id", &Probe::id)
            .Field("ticks", &Probe::ticks)
            .Field("result", &Probe::result)
            .In("target", &Probe::target);
    }

    // GetDefaultObject supplies the tree's own object when the parameter holds none.
    engine::SceneObject* Target() const { return GetDefaultObject(target.Value()); }

  protected:
    void OnAwake() override { g_log.push_back(id + ".awake"); }
    void OnStart() override {
        // Refilled on each start, so a task that is repeated or restarted counts its ticks afresh.
        left_ = ticks;
        g_log.push_back(id + ".start");
    }
    TaskStatus OnUpdate() override {
        g_log.push_back(id + ".update");
        // The test reads the old value and then lowers it, so `left_` = 1 answers Running once and
        // drops to 0; the next update falls through to `result`.
        if (left_-- > 0) return TaskStatus::Running;
        return result;
    }
    void OnEnd() override { g_log.push_back(id + ".end"); }
    void OnTriggerEnter(engine::SceneObject& other) override {
        g_log.push_back(id + ".trigger " + other.Name());
    }

  private:
    int left_ = 0;
};

// A conditional whose answer comes from a static flag, as a game conditional reads the world.
class Flag : public engine::BtConditional {
  public:
    // Static, so one assignment changes the answer of every Flag in every tree, and the value
    // would carry over into the next test if SetUp did not put it back.
    static inline bool up = true;

  protected:
    TaskStatus OnUpdate() override { return up ? TaskStatus::Success : TaskStatus::Failure; }
};

class BehaviorTreeTest : public ::testing::Test {
  protected:
    // The task names must be registered before any tree is loaded, because the loader refuses
    // names it does not know. The registry is global, so this registration is repeated for each
    // test.
    void SetUp() override {
        g_log.clear();
        Flag::up = true;
        auto& registry = engine::BtTaskRegistry::Global();
        engine::RegisterBuiltinBtTasks(registry);
        registry.Register<Probe>("test.bt.Probe");
        registry.Register<Flag>("test.bt.Flag");
    }

    // Uses EXPECT, since a gtest ASSERT cannot return from a function that yields a value. A bad
    // document therefore marks the test as failed, prints the loader's message and still returns.
    static std::shared_ptr<const engine::BehaviorTreeAsset> Load(const std::string& json) {
        std::shared_ptr<const engine::BehaviorTreeAsset> asset;
        std::string error;
        EXPECT_TRUE(engine::TryLoadBehaviorTreeAsset("test", json, asset, error)) << error;
        return asset;
    }

    // The tree is set while the object is inactive, so activation finds it in place and wakes its
    // tasks. No task has started when this returns; the first update comes with the next world
    // step.
    BehaviorTree& MakeTree(const std::string& json, const std::string& name = "enemy") {
        engine::SceneObject& o = world.CreateObject(name, nullptr, false);
        BehaviorTree& tree = o.AddComponent<BehaviorTree>();
        tree.SetTree(Load(json));
        o.SetActive(true);
        return tree;
    }

    // The probe with the given id in the tree.
    static Probe* FindProbe(BehaviorTree& tree, const std::string& id) {
        // Root() is dereferenced below, so call this only for a tree that has loaded. The walk
        // does not stop at a match: if two probes share an id, the last one visited is returned,
        // and if none has it, null.
        Probe* found = nullptr;
        engine::BtParentTask::ForEach(*tree.Root(), [&](engine::BtTask& t) {
            if (auto* p = dynamic_cast<Probe*>(&t); p && p->id == id) found = p;
        });
        return found;
    }

    TestWorld world;
};

TEST_F(BehaviorTreeTest, HooksRunAwakeOnceStartWithUpdateInTheSameTickAndEndOnCompletion) {
    BehaviorTree& tree = MakeTree(R"({"root": {"task": "engine.bt.Sequence", "children": [
        {"task": "test.bt.Probe", "params": {"id": "a", "ticks": 1}},
        {"task": "test.bt.Probe", "params": {"id": "b"}}]}})");
    // Both probes wake on activation, before any step and before the Sequence has reached `b`.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.awake", "b.awake"}));
    g_log.clear();
    world.Step();
    // `b` is absent: a Sequence does not start a child while the one before it is still Running.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.start", "a.update"}));
    g_log.clear();
    world.Step();
    // When `a` succeeds, the Sequence moves on within the same tick, so `b` starts, updates and
    // ends in this one step.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.update", "a.end", "b.start", "b.update", "b.end"}));
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);
    g_log.clear();
    world.StepFrames(2);
    EXPECT_TRUE(g_log.empty()) << "a finished tree stays finished";
}

TEST_F(BehaviorTreeTest, DisableEndsRunningTasksAndEnableRestartsFromTheRootWithoutAwake) {
    BehaviorTree& tree = MakeTree(R"({"root": {"task": "engine.bt.Sequence", "children": [
        {"task": "test.bt.Probe", "params": {"id": "a"}},
        {"task": "test.bt.Probe", "params": {"id": "b", "ticks": 100}}]}})");
    world.StepFrames(2);
    EXPECT_TRUE(FindProbe(tree, "b")->IsRunning());
    g_log.clear();
    tree.SetEnabled(false);
    // Only `b` was running. `a` had ended in the first tick and gets no second end.
    EXPECT_EQ(g_log, (std::vector<std::string>{"b.end"}));
    world.Step();
    EXPECT_EQ(g_log.size(), 1u) << "a disabled tree does not tick";
    g_log.clear();
    tree.SetEnabled(true);
    world.Step();
    // The Sequence begins at `a` again instead of resuming `b`, and no awake entry shows up
    // because the tasks are not woken a second time.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.start", "a.update", "a.end", "b.start", "b.update"}));
}

TEST_F(BehaviorTreeTest, TreeOnAnInactiveObjectDoesNotTick) {
    BehaviorTree& tree =
        MakeTree(R"({"root": {"task": "test.bt.Probe", "params": {"id": "a", "ticks": 100}}})");
    world.Step();
    // The probe was left Running by the step above, so without the deactivation it would log an
    // update in each of the next two frames. The log is cleared afterwards to drop whatever
    // deactivating wrote.
    tree.GetSceneObject().SetActive(false);
    g_log.clear();
    world.StepFrames(2);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(BehaviorTreeTest, SelfAbortOfAFailingGuardCutsTheRunningMove) {
    // With abort type 1 the Sequence keeps asking its conditional while its own later child runs.
    // The conditional succeeds as long as IsStunned equals false.
    BehaviorTree& tree = MakeTree(R"({
      "variables": {"IsStunned": {"type": "bool", "value": false}},
      "root": {"task": "engine.bt.Sequence", "params": {"abortType": 1}, "children": [
        {"task": "engine.bt.CompareSharedVariable",
         "params": {"variable": {"var": "IsStunned"}, "compareTo": false}},
        {"task": "test.bt.Probe", "params": {"id": "move", "ticks": 100}}]}})");
    world.StepFrames(3);
    Probe* move = FindProbe(tree, "move");
    ASSERT_TRUE(move->IsRunning());
    g_log.clear();
    EXPECT_TRUE(tree.SetVariableValue("IsStunned", true));
    world.Step();
    // The guard fails before `move` gets its turn, so the log holds the end and no further update.
    // The guard's failure then becomes the status of the whole tree.
    EXPECT_EQ(g_log, (std::vector<std::string>{"move.end"}));
    EXPECT_FALSE(move->IsRunning());
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Failure);
}

TEST_F(BehaviorTreeTest, LowerPriorityAbortOnAnEventInterruptsTheLaterBranch) {
    // With abort type 2 the guard of the first branch is still asked after that branch has failed
    // and the Selector has gone on to `move`. If it then succeeds, the later branch is cut off.
    BehaviorTree& tree = MakeTree(R"({"root": {"task": "engine.bt.Selector", "children": [
        {"task": "engine.bt.Sequence", "params": {"abortType": 2}, "children": [
          {"task": "engine.bt.HasReceivedEvent", "params": {"eventName": "OnStateEnter"}},
          {"task": "test.bt.Probe", "params": {"id": "react", "ticks": 100}}]},
        {"task": "test.bt.Probe", "params": {"id": "move", "ticks": 100}}]}})");
    // No event has arrived yet, so the first branch fails and the Selector runs `move`.
    world.StepFrames(2);
    ASSERT_TRUE(FindProbe(tree, "move")->IsRunning());
    tree.SendEvent("OnStateExit");
    world.Step();
    EXPECT_TRUE(FindProbe(tree, "move")->IsRunning()) << "another event name changes nothing";
    g_log.clear();
    tree.SendEvent("OnStateEnter");
    world.Step();
    // The order matters: the interrupted task ends before the higher branch starts, and the new
    // branch already updates in the same tick.
    EXPECT_EQ(g_log, (std::vector<std::string>{"move.end", "react.start", "react.update"}));
}

TEST_F(BehaviorTreeTest, WithoutAnAbortTypeAChangedGuardIsNotAskedAgain) {
    BehaviorTree& tree = MakeTree(R"({"root": {"task": "engine.bt.Sequence", "children": [
        {"task": "test.bt.Flag"},
        {"task": "test.bt.Probe", "params": {"id": "move", "ticks": 100}}]}})");
    world.Step();
    // The guard has already answered Success and, with no abort type, is not asked again while
    // `move` runs, so this change goes unseen.
    Flag::up = false;
    world.StepFrames(2);
    EXPECT_TRUE(FindProbe(tree, "move")->IsRunning());
}

TEST_F(BehaviorTreeTest, ParallelFailureAbortsTheOtherChildrenAndInverterAndRepeaterShapeResults) {
    // "result": 1 reads as Failure. `fails` answers Running in the first tick and fails in the
    // second, while `sensor` alone would go on for 100.
    BehaviorTree& parallel = MakeTree(R"({"root": {"task": "engine.bt.Parallel", "children": [
        {"task": "test.bt.Probe", "params": {"id": "sensor", "ticks": 100}},
        {"task": "test.bt.Probe", "params": {"id": "fails", "ticks": 1, "result": 1}}]}})");
    world.StepFrames(2);
    EXPECT_EQ(parallel.ExecutionStatus(), TaskStatus::Failure);
    EXPECT_FALSE(FindProbe(parallel, "sensor")->IsRunning());

    BehaviorTree& inverted = MakeTree(R"({"root": {"task": "engine.bt.Inverter", "children": [
        {"task": "test.bt.Probe", "params": {"id": "x", "result": 1}}]}})");
    world.Step();
    EXPECT_EQ(inverted.ExecutionStatus(), TaskStatus::Success);

    // The earlier trees live in the same world and are stepped as well, but both are finished and
    // stay so. The log is cleared so that only the repeated probe is counted.
    g_log.clear();
    BehaviorTree& repeated =
        MakeTree(R"({"root": {"task": "engine.bt.Repeater", "params": {"count": 3}, "children": [
        {"task": "test.bt.Probe", "params": {"id": "r"}}]}})");
    world.StepFrames(2);
    EXPECT_EQ(repeated.ExecutionStatus(), TaskStatus::Running) << "one run per tick";
    world.Step();
    EXPECT_EQ(repeated.ExecutionStatus(), TaskStatus::Success);
    // Three ticks with one full run each, so `r` goes through its start hook three times.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r.start"), 3);
}

TEST_F(BehaviorTreeTest, ScaledWaitFollowsGameTime) {
    BehaviorTree& tree = MakeTree(R"({"root": {"task": "engine.bt.Wait", "params": {"waitTime": 0.1}}})");
    world.Step();
    // The five frames at normal speed below are enough to finish the wait, so ten frames here
    // would have finished one that ignored the time scale.
    world.GetClock().timeScale = 0.0f;
    world.StepFrames(10);
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Running);
    world.GetClock().timeScale = 1.0f;
    world.StepFrames(5);
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success);
}

TEST_F(BehaviorTreeTest, SharedVariablesResetOnRestartOnlyWithTheOption) {
    // Three distinct values show who wrote last: 2 is the declared value, 5 comes from the task
    // and 9 from the test.
    constexpr const char* kCounter = R"({
      "variables": {"Count": {"type": "int", "value": 2}},
      "root": {"task": "engine.bt.SetSharedVariable",
               "params": {"variable": {"var": "Count"}, "value": 5}}})";
    BehaviorTree& tree = MakeTree(kCounter);
    world.Step();
    EXPECT_EQ(tree.GetVariable("Count")->GetInt(), 5);
    tree.SetVariableValue("Count", 9);
    tree.SetEnabled(false);
    tree.SetEnabled(true);
    EXPECT_EQ(tree.GetVariable("Count")->GetInt(), 9) << "a plain restart keeps the values";

    tree.m_resetValuesOnRestart = true;
    tree.SetEnabled(false);
    tree.SetEnabled(true);
    // Read before the next step: enabling resets the variable at once, but the task that writes 5
    // does not run until the tree ticks.
    EXPECT_EQ(tree.GetVariable("Count")->GetInt(), 2);
    world.Step();
    EXPECT_EQ(tree.GetVariable("Count")->GetInt(), 5) << "and the tree ran again from the root";
}

TEST_F(BehaviorTreeTest, SetVariableValueIgnoresMissingVariablesAndWarnsOnAnotherType) {
    BehaviorTree& tree = MakeTree(R"({"variables": {"IsStunned": {"type": "bool"}},
                                      "root": {"task": "test.bt.Probe", "params": {"id": "a"}}})");
    // A missing name is reported only through the return value. No warning is logged, so callers
    // may set variables that a tree does not declare.
    EXPECT_FALSE(tree.SetVariableValue("Missing", true));
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 0u);
    // The literal 1 is an int and is not converted to bool. The variable keeps its value, and the
    // warning names both types.
    EXPECT_FALSE(tree.SetVariableValue("IsStunned", 1));
    EXPECT_FALSE(tree.GetVariable("IsStunned")->GetBool());
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "'IsStunned' is a bool, not an int"));
}

TEST_F(BehaviorTreeTest, EmptyObjectFieldMeansTheTreesOwnObjectAndBindingsFillObjectVariables) {
    engine::SceneObject& player = world.CreateObject("player");
    engine::SceneObject& o = world.CreateObject("enemy", nullptr, false);
    BehaviorTree& tree = o.AddComponent<BehaviorTree>();
    // The object is still inactive, so the binding is in place before activation, which hands the
    // player to the variable "Target".
    tree.m_bindings.push_back({"Target", engine::Ref<engine::Object>(&player)});
    tree.SetTree(Load(R"({"variables": {"Target": {"type": "object"}},
      "root": {"task": "engine.bt.Sequence", "children": [
        {"task": "test.bt.Probe", "params": {"id": "self"}},
        {"task": "test.bt.Probe", "params": {"id": "bound", "target": {"var": "Target"}}}]}})"));
    o.SetActive(true);
    // `self` has no target and falls back to the object that carries the tree; `bound` reads the
    // variable that the binding filled.
    EXPECT_EQ(FindProbe(tree, "self")->Target(), &o);
    EXPECT_EQ(FindProbe(tree, "bound")->Target(), &player);
}

TEST_F(BehaviorTreeTest, ContactsReachOnlyRunningTasks) {
    BehaviorTree& tree = MakeTree(R"({"root": {"task": "engine.bt.Parallel", "children": [
        {"task": "test.bt.Probe", "params": {"id": "sensor", "ticks": 100}},
        {"task": "test.bt.Probe", "params": {"id": "done"}}]}})");
    engine::SceneObject& wall = world.CreateObject("wall");
    // After this tick `done` has finished while `sensor` keeps the Parallel running. Both probes
    // have the same trigger hook, so only their running state decides who is told.
    world.Step();
    g_log.clear();
    tree.NotifyTriggerEnter(wall);
    EXPECT_EQ(g_log, (std::vector<std::string>{"sensor.trigger wall"}));
}

TEST_F(BehaviorTreeTest, PhysicsTriggerContactsOfTheObjectReachTheRunningSensor) {
    BehaviorTree& tree =
        MakeTree(R"({"root": {"task": "test.bt.Probe", "params": {"id": "sensor", "ticks": 100}}})", "zone");
    // Here the contact comes from the physics step, not from a direct call to NotifyTriggerEnter,
    // so the path from the object's trigger to the task is covered too.
    engine::SceneObject& mover = scripting_test::AddTriggerAndMover(world, tree.GetSceneObject());
    world.Step();
    // Cleared after a first step with the mover in its starting place, so the single entry counted
    // below belongs to the move.
    g_log.clear();
    scripting_test::MoveInto(mover, tree.GetSceneObject());
    world.Step();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "sensor.trigger mover"), 1);
}

TEST_F(BehaviorTreeTest, TreesAreFoundOnSelfParentsOrChildren) {
    engine::SceneObject& root = world.CreateObject("root");
    engine::SceneObject& middle = world.CreateObject("middle", &root.GetTransform());
    engine::SceneObject& leaf = world.CreateObject("leaf", &middle.GetTransform());
    // The component has no tree loaded. The lookup is about components, so that does not matter
    // here.
    BehaviorTree& tree = middle.AddComponent<BehaviorTree>();
    EXPECT_EQ(engine::FindBehaviorTree(middle), &tree);
    // Without a search mode only the object itself is looked at, although the tree sits on its
    // parent.
    EXPECT_EQ(engine::FindBehaviorTree(leaf), nullptr);
    EXPECT_EQ(engine::FindBehaviorTree(leaf, engine::TreeSearch::Parents), &tree);
    EXPECT_EQ(engine::FindBehaviorTree(root, engine::TreeSearch::Children), &tree);
    EXPECT_EQ(engine::FindBehaviorTree(root, engine::TreeSearch::Parents), nullptr);
}

TEST_F(BehaviorTreeTest, TreeIsRegisteredForContentAndTakesEventsByName) {
    engine::TypeRegistry& types = engine::TypeRegistry::Global();
    engine::RegisterBehaviorTreeTypes(types);
    const engine::RegisteredType* type = types.Find("engine.BehaviorTree");
    ASSERT_NE(type, nullptr);
    BehaviorTree& tree = MakeTree(R"({"root": {"task": "engine.bt.Sequence", "children": [
        {"task": "engine.bt.HasReceivedEvent", "params": {"eventName": "OnStateEnter"}},
        {"task": "test.bt.Probe", "params": {"id": "react"}}]}})");
    engine::JsonReadContext context;
    // Writes straight into the live component. Setting `m_tree` does not replace the tree given
    // through SetTree: the Success expected at the end still comes from the Sequence above.
    ASSERT_TRUE(types.ReadFields(*type, engine::Json::parse(R"({"m_tree": "Enemies/Clown",
                                                                "m_resetValuesOnRestart": true})"),
                                 &tree, context))
        << context.error;
    EXPECT_EQ(tree.m_tree, "Enemies/Clown");
    EXPECT_TRUE(tree.m_resetValuesOnRestart);
    // Calls SendEvent by its name with a string argument. The return value tells that the method
    // was found and called, not that a task was listening.
    EXPECT_TRUE(engine::CallMethod(tree, "SendEvent", engine::MethodArg::String("OnStateEnter")));
    world.Step();
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Success) << "the event was received before the first tick";
}

TEST_F(BehaviorTreeTest, LoadRefusesMistakesNamingWhereAndWhy) {
    struct Case {
        const char* what;
        const char* json;
        // A part of the message, not all of it. It usually gives the path to the mistake, such as
        // root.children[1] for the second child of the root, followed by the reason.
        const char* expected;
    };
    const Case cases[] = {
        {"unknown task", R"({"root": {"task": "test.bt.Nope"}})", "root: unknown task 'test.bt.Nope'"},
        {"no root", R"({"variables": {}})", "needs a \"root\""},
        {"children under an action",
         R"({"root": {"task": "test.bt.Probe", "children": [{"task": "test.bt.Probe"}]}})",
         "takes no children"},
        {"two children under a decorator",
         R"({"root": {"task": "engine.bt.Inverter",
                      "children": [{"task": "test.bt.Flag"}, {"task": "test.bt.Flag"}]}})",
         "takes exactly one child, not 2"},
        {"composite without children", R"({"root": {"task": "engine.bt.Sequence"}})",
         "needs a \"children\" array"},
        {"type mismatch",
         R"({"variables": {"IsStunned": {"type": "bool"}}, "root": {"task": "engine.bt.Wait",
             "params": {"waitTime": {"var": "IsStunned"}}}})",
         "root.params.waitTime: variable 'IsStunned': a float parameter cannot use a bool variable"},
        {"compare across types",
         R"({"variables": {"IsStunned": {"type": "bool"}}, "root": {"task": "engine.bt.CompareSharedVariable",
             "params": {"variable": {"var": "IsStunned"}, "compareTo": "yes"}}})",
         "a string value does not fit a bool variable"},
        {"unbound output", R"({"root": {"task": "engine.bt.SetSharedVariable", "params": {"value": 1}}})",
         "must be bound"},
        {"error deep in the tree",
         R"({"root": {"task": "engine.bt.Sequence", "children": [{"task": "test.bt.Flag"},
             {"task": "test.bt.Probe", "params": {"tick": 1}}]}})",
         "root.children[1].params.tick: the task has no parameter 'tick'"},
    };
    // A fresh asset and error for each case, so no message is left over from the one before.
    // EXPECT lets the remaining cases run after a mismatch, and `what` tells which one failed.
    for (const Case& c : cases) {
        std::shared_ptr<const engine::BehaviorTreeAsset> asset;
        std::string error;
        EXPECT_FALSE(engine::TryLoadBehaviorTreeAsset("test", c.json, asset, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(BehaviorTreeTest, TreeThatFailsToLoadLogsAnErrorAndDoesNothing) {
    engine::SceneObject& o = world.CreateObject("enemy", nullptr, false);
    BehaviorTree& tree = o.AddComponent<BehaviorTree>();
    tree.m_tree = "Enemies/Clown";  // no script source is set
    o.SetActive(true);
    world.StepFrames(2);
    // The failure shows as a null root and the status Inactive, not Failure, and stepping such a
    // tree does nothing.
    EXPECT_EQ(tree.Root(), nullptr);
    EXPECT_EQ(tree.ExecutionStatus(), TaskStatus::Inactive);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "Enemies/Clown"));
}

}  // namespace
