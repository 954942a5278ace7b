/*
 * Checks the built-in graph tasks one at a time, without a graph around them. A TaskHost stands in
 * for the running graph: it supplies the blackboard, the clock and the owner, and a task is
 * attached to it before it is executed, ticked or enabled. Actions are judged by their status and
 * conditions by the result of Check. Tests that need scene objects, components, frames or the log
 * add a TestWorld, and Door serves as a component whose reflected methods can be called by name.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"

#include <string>
#include <vector>

#include "engine/graph/builtin_tasks.h"
#include "engine/graph/task_host.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/world.h"
#include "engine/testing/test_world.h"

namespace {

using engine::ActionStatus;
using engine::TaskHost;
using engine::Variable;

// A component with methods callable by name.
class Door : public engine::Component {
  public:
    // Keeps the calls in order together with their arguments, so a test can tell which component
    // was reached and how often.
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void SetLabel(std::string label) { calls.push_back("SetLabel " + label); }

    // Publishes the names that a call by name can find. "Close" is left out, and the test of a
    // missing method depends on that.
    static void Reflect(engine::TypeBuilder<Door>& t) {
        t.Method("Open", &Door::Open).Method("SetLabel", &Door::SetLabel);
    }
};

TEST(WaitActionTest, ScaledWaitFreezesAtTimeScaleZeroWhileUnscaledWaitRuns) {
    TaskHost host;
    engine::WaitAction scaled;
    engine::WaitAction unscaled;
    scaled.waitTime = engine::BBParam<float>(0.3f);
    unscaled.waitTime = engine::BBParam<float>(0.3f);
    unscaled.unscaled = engine::BBParam<bool>(true);
    host.Attach(scaled);
    host.Attach(unscaled);
    host.Execute(scaled);
    host.Execute(unscaled);
    // The running check comes before the tick, so it sees 0, 0.1 and 0.2 s elapsed; the third tick
    // reaches 0.3 s and ends the unscaled wait. The two times passed to Tick are the scaled and
    // the unscaled step, so the other wait gains nothing.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(unscaled.IsRunning()) << "after " << i << " ticks";
        host.Tick(scaled, 0.0f, 0.1f);
        host.Tick(unscaled, 0.0f, 0.1f);
    }
    EXPECT_EQ(unscaled.Status(), ActionStatus::Success);
    EXPECT_TRUE(scaled.IsRunning());
}

TEST(WaitActionTest, FiftyFrameSumOfTwoHundredthsReachesOneSecond) {
    TaskHost host;
    engine::WaitAction wait;
    // waitTime keeps its default, which the frame counts show to be one second: 49 * 0.02 = 0.98
    // is too short and 50 * 0.02 = 1 is enough. The float sum may miss 1 by a rounding error,
    // which the action has to tolerate.
    host.Attach(wait);
    host.Execute(wait);
    for (int i = 0; i < 49; ++i) host.Tick(wait, 0.02f);
    EXPECT_TRUE(wait.IsRunning());
    host.Tick(wait, 0.02f);
    EXPECT_EQ(wait.Status(), ActionStatus::Success) << "float frame times summed must not need a 51st frame";
}

TEST(WaitActionTest, ZeroWaitIsInstantaneous) {
    TaskHost host;
    engine::WaitAction wait;
    wait.waitTime = engine::BBParam<float>(0.0f);
    host.Attach(wait);
    // The result comes from Execute itself, so a graph need not spend a tick on a wait of zero.
    EXPECT_EQ(host.Execute(wait), ActionStatus::Success);
}

TEST(TimeoutConditionTest, HoldsOnceTheTimeSinceEnableHasPassed) {
    TaskHost host;
    host.Advance(5.0f, 5.0f);  // time before the enable does not count
    engine::TimeoutCondition timeout;
    timeout.timeout = engine::BBParam<float>(1.0f);
    host.Attach(timeout);
    timeout.Enable();
    // Two halves add up to exactly the timeout, so the second check also shows that the limit
    // itself counts as passed. Had the 5 s before Enable counted, the first check would already
    // hold.
    host.Advance(0.5f, 0.5f);
    EXPECT_FALSE(timeout.Check());
    host.Advance(0.5f, 0.5f);
    EXPECT_TRUE(timeout.Check());
}

TEST(CheckVariableConditionTest, ComparesByTypeAfterConformingConstants) {
    struct Case {
        const char* what;
        Variable variable;
        engine::Comparison comparison;
        Variable constant;
        bool expected;
    };
    // The pairs at equality separate strict from inclusive comparison: 5 < 5 fails while 5 >= 5
    // holds. An integer constant is also accepted beside a float or an enum variable, so 2.5 is
    // compared with 2 as numbers and not refused for its type.
    const Case cases[] = {
        {"3 < 5", Variable::Int(3), engine::Comparison::Less, Variable::Int(5), true},
        {"5 < 5", Variable::Int(5), engine::Comparison::Less, Variable::Int(5), false},
        {"5 >= 5", Variable::Int(5), engine::Comparison::GreaterOrEqual, Variable::Int(5), true},
        {"2.5 >= 2 (integer constant)", Variable::Float(2.5f), engine::Comparison::GreaterOrEqual,
         Variable::Int(2), true},
        {"1.5 < 1.5", Variable::Float(1.5f), engine::Comparison::Less, Variable::Float(1.5f), false},
        {"false < true", Variable::Bool(false), engine::Comparison::Less, Variable::Bool(true), true},
        {"enum 2 == 2", Variable::Enum(2, "Test.Kind"), engine::Comparison::Equal, Variable::Int(2), true},
        {"text ==", Variable::String("a"), engine::Comparison::Equal, Variable::String("b"), false},
        {"null object == null", Variable::ObjectRef(nullptr), engine::Comparison::Equal,
         Variable::ObjectRef(nullptr), true},
    };
    for (const Case& c : cases) {
        // A fresh host for each case keeps the variable "v" of one type from meeting the next
        // case.
        TaskHost host;
        host.GetBlackboard().Add("v", c.variable);
        engine::CheckVariableCondition check;
        check.comparison = c.comparison;
        check.value = engine::BBParam<Variable>(c.constant);
        host.Attach(check);
        // Bind looks the name up in the host's blackboard, so the variable has to be added and the
        // condition attached before this.
        ASSERT_TRUE(host.Bind(check.variable, "v")) << c.what;
        std::string error;
        ASSERT_TRUE(check.Validate(error)) << c.what << ": " << error;
        check.Enable();
        EXPECT_EQ(check.Check(), c.expected) << c.what;
    }
}

TEST(CheckVariableConditionTest, ObjectNullTestFollowsTheTargetsLife) {
    TaskHost host;
    engine::testing::TestWorld world;
    engine::SceneObject& target = world.CreateObject("target");
    host.GetBlackboard().Add("o", Variable::ObjectRef(&target));
    engine::CheckVariableCondition isNull;
    // The comparison is left at its default, which the two expectations show to be equality.
    isNull.value = engine::BBParam<Variable>(Variable::ObjectRef(nullptr));
    host.Attach(isNull);
    ASSERT_TRUE(host.Bind(isNull.variable, "o"));
    isNull.Enable();
    EXPECT_FALSE(isNull.Check());
    // The variable on the blackboard is not touched here; the next check turns true because
    // reading the reference notices that the object is gone.
    world.DestroyImmediate(&target);
    EXPECT_TRUE(isNull.Check()) << "a destroyed target reads as null";
}

class CallMethodTest : public ::testing::Test {
  protected:
    // Runs before each test of the fixture, so within one process the registry has to accept the
    // same type under the same name again.
    void SetUp() override { engine::TypeRegistry::Global().Register<Door>("test.graph.Door"); }

    // Builds a fresh host and action for one call and returns what Execute reports, so the method
    // has to be called within Execute, before both go out of scope. The default argument is an
    // empty Variable, which suits a method without parameters such as Open.
    ActionStatus Call(engine::Object* target, const std::string& method, Variable argument = {}) {
        TaskHost host;
        engine::CallMethodAction call;
        call.target = engine::BBParam<engine::Object*>(target);
        call.method = engine::BBParam<std::string>(method);
        call.argument = engine::BBParam<Variable>(std::move(argument));
        host.Attach(call);
        return host.Execute(call);
    }

    engine::testing::TestWorld world;
};

TEST_F(CallMethodTest, CallsByNameOnAComponentOrEveryComponentOfAnObject) {
    engine::SceneObject& o = world.CreateObject("doors");
    Door& first = o.AddComponent<Door>();
    Door& second = o.AddComponent<Door>();
    EXPECT_EQ(Call(&first, "Open"), ActionStatus::Success);
    // An object as target passes the call on to its components, so both doors get the label,
    // whereas the call above reached just the first one.
    EXPECT_EQ(Call(&o, "SetLabel", Variable::String("exit")), ActionStatus::Success);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"Open", "SetLabel exit"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"SetLabel exit"}));
}

TEST_F(CallMethodTest, MissingMethodOrWrongArgumentFailsWithAnErrorAndNullTargetIsSkipped) {
    engine::SceneObject& o = world.CreateObject("door");
    Door& door = o.AddComponent<Door>();
    EXPECT_EQ(Call(&door, "Close"), ActionStatus::Failure);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "has no method 'Close'"));
    // An integer is not converted to the string that SetLabel takes. The empty call list below
    // shows that the mismatch is found before the method runs.
    EXPECT_EQ(Call(&door, "SetLabel", Variable::Int(3)), ActionStatus::Failure);
    EXPECT_TRUE(door.calls.empty());
    // A null target counts as nothing to do and not as an error, so a graph goes on after it.
    EXPECT_EQ(Call(nullptr, "Open"), ActionStatus::Success);
}

// Starts a routine on its host that counts frames until the action stops.
class CountFramesAction : public engine::ActionTask {
  public:
    int frames = 0;

  protected:
    // The action does not report an end, so it keeps running and the routine lives until something
    // stops the action.
    void OnExecute() override { StartRoutine(Count()); }

  private:
    // The loop has no exit of its own. It counts first and then gives up control until the next
    // frame, so the first count needs no frame to pass.
    engine::Routine Count() {
        while (true) {
            ++frames;
            co_await engine::NextFrame();
        }
    }
};

TEST(TaskRoutineTest, RoutinesATaskStartedStopWhenTheActionStops) {
    engine::testing::TestWorld world;
    engine::SceneObject& o = world.CreateObject("flow");
    Door& hostComponent = o.AddComponent<Door>();
    // The routine needs a component to run on, and Door serves here merely as one that lives in
    // the world whose frames are stepped.
    TaskHost host(&hostComponent, &o);
    CountFramesAction action;
    host.Attach(action);
    host.Execute(action);
    world.StepFrames(3);
    // One count from the start of the routine and one for each of the three frames make 4.
    EXPECT_EQ(action.frames, 4);
    action.Interrupt();
    // Three more frames would bring the count to 7 if the routine had outlived the action.
    world.StepFrames(3);
    EXPECT_EQ(action.frames, 4);
}

TEST(SetActiveActionTest, SetsTheObjectOfAComponentTarget) {
    engine::testing::TestWorld world;
    engine::SceneObject& o = world.CreateObject("panel");
    Door& door = o.AddComponent<Door>();
    TaskHost host;
    engine::SetActiveAction hide;
    hide.target = engine::BBParam<engine::SceneObject*>(&o);
    hide.active = engine::BBParam<bool>(false);
    host.Attach(hide);
    // The parameter converts a component to its object.
    host.GetBlackboard().Add("panel", Variable::ObjectRef(&door));
    // Binding replaces the constant target set above, so Execute reads the door component from the
    // blackboard and has to find its object.
    ASSERT_TRUE(host.Bind(hide.target, "panel"));
    EXPECT_EQ(host.Execute(hide), ActionStatus::Success);
    EXPECT_FALSE(o.ActiveSelf());
}

TEST(AnimatorTasksTest, SetTheTriggerAndTheIntegerOnTheOwnObjectsAnimatorWhenNoTargetIsGiven) {
    engine::testing::TestWorld world;
    engine::AnimatorController controller;
    std::string error;
    ASSERT_TRUE(engine::AnimatorController::TryFromText(
        R"({"parameters": [{"name": "Prismex", "type": "trigger"}, {"name": "UpgradeLevel", "type": "int"}],
            "defaultState": "Idle", "states": [{"name": "Idle", "length": 1.0, "loop": true}]})",
        controller, error))
        << error;
    // Created inactive so that the controller is in place before the animator becomes active.
    engine::SceneObject& hero = world.CreateObject("hero", nullptr, false);
    engine::Animator& animator = hero.AddComponent<engine::Animator>();
    animator.SetController(&controller);
    hero.SetActive(true);

    // The host has an object but no component. As neither action names a target, both fall back to
    // the animator on this object.
    TaskHost host(nullptr, &hero);
    engine::SetAnimatorTriggerAction trigger;
    trigger.parameter = engine::BBParam<std::string>(std::string("Prismex"));
    host.Attach(trigger);
    EXPECT_EQ(host.Execute(trigger), ActionStatus::Success);
    EXPECT_TRUE(animator.GetBool("Prismex"));  // pending until a transition takes it

    engine::SetAnimatorIntegerAction level;
    level.parameter = engine::BBParam<std::string>(std::string("UpgradeLevel"));
    level.value = engine::BBParam<int>(4);
    host.Attach(level);
    EXPECT_EQ(host.Execute(level), ActionStatus::Success);
    EXPECT_EQ(animator.GetInteger("UpgradeLevel"), 4);
}

}  // namespace
