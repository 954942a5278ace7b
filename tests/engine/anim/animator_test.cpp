/*
 * Runs an animator through a small state machine and checks its transitions, behaviour callbacks,
 * clip events and parameters frame by frame. The fixture parses one shared controller from JSON,
 * and each test builds objects whose behaviours and receivers write to two global logs, which are
 * then compared in exact order. A frame lasts 0.02 s; the default state is entered on the first
 * frame after activation, and a state reached by a transition starts at time 0 and advances from
 * the next frame on. Several tests disturb the animator from inside a callback or destroy its
 * controller early.
 */
#include <gtest/gtest.h>

#include <memory>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/anim_registration.h"
#include "engine/anim/animator.h"
#include "engine/core/clock.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorStateInfo;
using Log = std::vector<std::string>;

// The logs are global because the animator creates the behaviours itself from their registered
// type, so a test has no chance to hand them a log of its own. SetUp empties both before each
// test.
Log g_states;  // state behaviour callbacks
Log g_events;  // clip event receivers

// Notes each callback as "tag:Enter(state)" and so on; `onEnter` may act inside the callback.
class RecordingBehaviour : public engine::StateMachineBehaviour {
  public:
    // Filled from the "fields" object in the controller's JSON; the name given in Reflect has to
    // match the key used there.
    std::string m_tag;
    int updates = 0;
    std::function<void(Animator&)> onEnter;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int) override {
        // Logged before onEnter runs, so the entry is on record even when the callback deactivates
        // the object.
        g_states.push_back(m_tag + ":Enter(" + std::string(state.name) + ")");
        if (onEnter) onEnter(animator);
    }
    // Counted and not logged, so the exact log comparisons do not depend on how many frames a
    // state lasts.
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo& state, int) override {
        g_states.push_back(m_tag + ":Exit(" + std::string(state.name) + ")");
    }
    static void Reflect(engine::TypeBuilder<RecordingBehaviour>& t) {
        t.Field("m_tag", &RecordingBehaviour::m_tag);
    }
};

// Clip event receivers; `Deaf` has no such method and sits between them.
class EarA : public engine::Component {
  public:
    std::function<void()> onHit;
    void OnHit(int power) {
        g_events.push_back("A:" + std::to_string(power));
        if (onHit) onHit();
    }
    void OnStep() { g_events.push_back("A:step"); }
    // An event finds its receivers by these names. OnStep is registered here alone, so Idle's
    // event is noted by EarA and not by EarB.
    static void Reflect(engine::TypeBuilder<EarA>& t) {
        t.Method("OnHit", &EarA::OnHit).Method("OnStep", &EarA::OnStep);
    }
};
class Deaf : public engine::Component {};
class EarB : public engine::Component {
  public:
    void OnHit(int power) { g_events.push_back("B:" + std::to_string(power)); }
    static void Reflect(engine::TypeBuilder<EarB>& t) { t.Method("OnHit", &EarB::OnHit); }
};

// Idle (looping) -Go-> Attack (0.5 s, events) -exit time-> Idle; any state -Hit-> Hurt.
constexpr const char* kController = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Hit", "type": "trigger"},
                 {"name": "Ready", "type": "bool"}, {"name": "Level", "type": "int", "defaultInt": 2},
                 {"name": "Speed", "type": "float"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true,
     "events": [{"time": 0.25, "function": "OnStep"}],
     "behaviours": [{"type": "Test.RecordingBehaviour", "fields": {"m_tag": "idle"}}],
     "transitions": [{"destination": "Attack", "conditions": [{"parameter": "Go", "mode": "if"}]},
                     {"destination": "Wave", "conditions": [{"parameter": "Ready", "mode": "if"}],
                      "hasExitTime": true, "exitTime": 0.5}]},
    {"name": "Attack", "length": 0.5,
     "events": [{"time": 0.1, "function": "OnHit", "arg": 7}],
     "behaviours": [{"type": "Test.RecordingBehaviour", "fields": {"m_tag": "attack"}}],
     "transitions": [{"destination": "Idle", "hasExitTime": true, "exitTime": 1.0}]},
    {"name": "Wave", "length": 1.0, "loop": true},
    {"name": "Hurt", "length": 0.3, "transitions": [{"destination": "Idle", "hasExitTime": true}]}
  ],
  "anyStateTransitions": [{"destination": "Hurt", "conditions": [{"parameter": "Hit", "mode": "if"}],
                           "canTransitionToSelf": false}]
})";

class AnimatorTest : public ::testing::Test {
  protected:
    // Types come before the parse, because the controller text names Test.RecordingBehaviour and
    // would be refused while that is unregistered.
    void SetUp() override {
        g_states.clear();
        g_events.clear();
        auto& registry = engine::TypeRegistry::Global();
        engine::RegisterAnimTypes(registry);
        registry.Register<RecordingBehaviour, engine::StateMachineBehaviour>("Test.RecordingBehaviour");
        registry.Register<EarA, engine::Component>("Test.EarA");
        registry.Register<EarB, engine::Component>("Test.EarB");
        std::string error;
        ASSERT_TRUE(AnimatorController::TryFromText(kController, controller, error)) << error;
    }

    // An object with the receivers and an animator, active.
    Animator& MakeAnimator(const std::string& name = "hero") {
        // Built inactive so that the receivers and the controller are in place when activation
        // sets the animator up. The order in which components are added is the order in which
        // events reach them: A before B.
        engine::SceneObject& o = world.CreateObject(name, nullptr, false);
        o.AddComponent<EarA>();
        o.AddComponent<Deaf>();
        o.AddComponent<EarB>();
        Animator& a = o.AddComponent<Animator>();
        a.SetController(&controller);
        o.SetActive(true);
        return a;
    }
    // One frame in Idle, then the trigger into Attack.
    void StartAttack(Animator& a) {
        world.Step();
        a.SetTrigger("Go");
        world.Step();
        // A failed ASSERT returns from this helper only, and the calling test goes on.
        ASSERT_EQ(State(a), "Attack");
    }
    std::string State(const Animator& a) const { return std::string(a.GetCurrentStateInfo().name); }
    // Hands over the entries and leaves the log empty, so the next check sees only what happened
    // since.
    static Log Take(Log& log) {
        Log out;
        out.swap(log);
        return out;
    }

    engine::testing::TestWorld world;
    // Shared by every animator of a test. It is declared after the world and therefore destroyed
    // before it, while animators may still exist.
    AnimatorController controller;
};

TEST_F(AnimatorTest, ATriggerTakesItsTransitionAndIsConsumed) {
    Animator& a = MakeAnimator();
    world.Step();
    EXPECT_EQ(State(a), "Idle");
    a.SetTrigger("Go");
    EXPECT_TRUE(a.GetBool("Go"));  // pending
    world.Step();
    EXPECT_EQ(State(a), "Attack");
    EXPECT_FALSE(a.GetBool("Go"));
    // A trigger that no transition tests stays set until reset.
    a.SetTrigger("Hit");
    // The any-state transition tests Hit, so without this reset the next step would enter Hurt.
    a.ResetTrigger("Hit");
    world.Step();
    EXPECT_EQ(State(a), "Attack");
}

TEST_F(AnimatorTest, AnExitTimeTransitionWaitsForTheClipToEnd) {
    Animator& a = MakeAnimator();
    StartAttack(a);
    // The frame that entered Attack left it at time 0, so 24 frames give 0.48 / 0.5 = 0.96. Two
    // more pass the end at 0.5 s.
    world.StepFrames(24);  // 0.48 s into the 0.5 s clip
    EXPECT_EQ(State(a), "Attack");
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.96f, 1e-4f);
    world.StepFrames(2);
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, ALoopingExitTimeWaitsForTheNextLoopWhenItsConditionComesLate) {
    Animator& a = MakeAnimator();
    world.StepFrames(35);  // 0.7 loops: past the exit time of 0.5 in this loop
    // The exit time counts only when a frame crosses it. It was crossed at 0.5 while Ready was
    // still false, so at 0.8 Idle goes on; the next crossing is at 1.5 loops, reached around frame
    // 75, and 85 frames have run by the last check.
    a.SetBool("Ready", true);
    world.StepFrames(5);
    EXPECT_EQ(State(a), "Idle");
    world.StepFrames(45);  // 1.55 loops
    EXPECT_EQ(State(a), "Wave");
}

TEST_F(AnimatorTest, EnterAndExitRunOncePerVisitWithTheBehavioursFields) {
    Animator& a = MakeAnimator();
    world.Step();
    a.SetTrigger("Go");
    // Attack takes one frame to enter and about 25 to play, so 30 frames hold exactly one visit
    // and the start of the second Idle. The old state's Exit comes before the new state's Enter.
    world.StepFrames(30);  // into Attack and back to Idle
    EXPECT_EQ(Take(g_states), (Log{"idle:Enter(Idle)", "idle:Exit(Idle)", "attack:Enter(Attack)",
                                   "attack:Exit(Attack)", "idle:Enter(Idle)"}));
    // Updates come on the frames a state stays current.
    EXPECT_GT(a.GetBehaviour<RecordingBehaviour>()->updates, 0);
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnBehaviourInstances) {
    Animator& first = MakeAnimator("first");
    Animator& second = MakeAnimator("second");
    world.StepFrames(3);
    RecordingBehaviour* a = first.GetBehaviour<RecordingBehaviour>();
    RecordingBehaviour* b = second.GetBehaviour<RecordingBehaviour>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both animators share one controller, so a behaviour kept in the controller would be the same
    // pointer here and would mix up their counts.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->m_tag, "idle");
    EXPECT_EQ(a->updates, b->updates);
}

TEST_F(AnimatorTest, AClipEventReachesEveryReceiverInComponentOrder) {
    Animator& a = MakeAnimator();
    StartAttack(a);
    world.StepFrames(4);  // 0.08 s into Attack
    EXPECT_TRUE(Take(g_events).empty());
    world.StepFrames(2);  // passes 0.1 s
    EXPECT_EQ(Take(g_events), (Log{"A:7", "B:7"}));
    // Attack has now played 0.32 s and does not loop, so its event must not come again.
    world.StepFrames(10);
    EXPECT_TRUE(Take(g_events).empty());

    // A looping clip's event fires in every loop: Idle's step at 0.25 of each second.
    world.StepFrames(15);
    ASSERT_EQ(State(a), "Idle");
    // Idle has run for only about 0.1 s here, short of its event at 0.25. The two seconds that
    // follow cross 0.25 and 1.25, which gives two steps.
    Take(g_events);
    world.StepSeconds(2.0f);
    EXPECT_EQ(Take(g_events), (Log{"A:step", "A:step"}));
}

TEST_F(AnimatorTest, AnEventForAMethodNobodyHasIsWarnedAbout) {
    engine::SceneObject& o = world.CreateObject("mute", nullptr, false);
    o.AddComponent<Animator>().SetController(&controller);
    o.SetActive(true);
    // The object has no receiver at all, and 15 frames are 0.3 s, enough to pass Idle's event at
    // 0.25 s.
    world.StepFrames(15);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "OnStep"));
}

TEST_F(AnimatorTest, EnablingResetsStateAndParametersAtOnceSoALateTriggerSurvives) {
    Animator& a = MakeAnimator();
    a.SetInteger("Level", 5);
    a.SetTrigger("Go");
    // The trigger was set before the first frame, so this one step both enters Idle and leaves it
    // for Attack.
    world.Step();
    ASSERT_EQ(State(a), "Attack");

    engine::SceneObject& o = a.GetSceneObject();
    o.SetActive(false);
    o.SetActive(true);
    // Enabling does the reset itself: the state name is empty until the next frame, and Level is
    // back at its default of 2. If the reset waited for that frame, it would wipe the trigger set
    // below.
    EXPECT_EQ(State(a), "");
    EXPECT_EQ(a.GetInteger("Level"), 2);
    a.SetTrigger("Go");  // right after activation, before any frame
    world.Step();
    EXPECT_EQ(State(a), "Attack");
}

TEST_F(AnimatorTest, ParametersSetWhileInactiveAreDropped) {
    Animator& a = MakeAnimator();
    world.Step();
    a.GetSceneObject().SetActive(false);
    a.SetBool("Ready", true);
    // Level was never changed before this, so reading 2 afterwards shows that the write was
    // dropped and not kept for the next activation.
    a.SetInteger("Level", 9);
    EXPECT_FALSE(a.GetBool("Ready"));
    EXPECT_EQ(a.GetInteger("Level"), 2);
    // A disabled animator drops them as well.
    a.GetSceneObject().SetActive(true);
    a.SetEnabled(false);
    a.SetInteger("Level", 9);
    EXPECT_EQ(a.GetInteger("Level"), 2);
}

TEST_F(AnimatorTest, DeactivationLeavesTheStateWithoutAnExit) {
    Animator& a = MakeAnimator();
    StartAttack(a);
    // Drops the entries from the way into Attack, so that a missing Exit shows as an empty log.
    Take(g_states);
    a.GetSceneObject().SetActive(false);
    world.StepFrames(3);
    EXPECT_TRUE(Take(g_states).empty());
    a.GetSceneObject().SetActive(true);
    // The animator starts again at the default state and Attack never gets its Exit, so a
    // behaviour cannot rely on OnStateExit for cleanup when its object is turned off.
    world.Step();
    EXPECT_EQ(Take(g_states), (Log{"idle:Enter(Idle)"}));
}

TEST_F(AnimatorTest, AnUnscaledAnimatorAdvancesAtTimeScaleZeroWhileAScaledOneIsFrozen) {
    Animator& scaled = MakeAnimator("scaled");
    Animator& unscaled = MakeAnimator("unscaled");
    unscaled.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    world.Step();
    engine::Time::SetTimeScale(0.0f);
    // Both stood at 0.02 after the first frame. The unscaled one gains 10 × 0.02 and reaches 0.22,
    // while the scaled one keeps its time.
    world.StepFrames(10);
    EXPECT_FLOAT_EQ(scaled.GetCurrentStateInfo().normalizedTime, 0.02f);
    EXPECT_NEAR(unscaled.GetCurrentStateInfo().normalizedTime, 0.22f, 1e-4f);

    scaled.SetTrigger("Go");
    unscaled.SetTrigger("Go");
    // A frozen animator does not take transitions either, even one without an exit time; its
    // trigger stays pending until time moves again.
    world.Step();
    EXPECT_EQ(State(unscaled), "Attack");
    EXPECT_EQ(State(scaled), "Idle");
    world.StepFrames(30);
    EXPECT_EQ(State(unscaled), "Idle");

    // Back at time scale 1 the frozen one takes its waiting trigger.
    engine::Time::SetTimeScale(1.0f);
    world.Step();
    EXPECT_EQ(State(scaled), "Attack");
}

TEST_F(AnimatorTest, ABehaviourMayDeactivateItsOwnAnimatorsObject) {
    Animator& a = MakeAnimator();
    // Idle's behaviour turns the hero off as soon as the state is entered.
    RecordingBehaviour* idle = a.GetBehaviour<RecordingBehaviour>();
    ASSERT_NE(idle, nullptr);
    idle->onEnter = [](Animator& animator) { animator.GetSceneObject().SetActive(false); };
    world.StepFrames(3);
    EXPECT_EQ(Take(g_states), (Log{"idle:Enter(Idle)"}));
    EXPECT_FALSE(a.GetSceneObject().ActiveSelf());
    // The animator has to stop in the middle of its frame once the callback returns: no update
    // follows the Enter, and the state is empty.
    EXPECT_EQ(idle->updates, 0);
    EXPECT_EQ(State(a), "");
}

TEST_F(AnimatorTest, AnEventReceiverMayDeactivateTheObjectAndLaterEventsDoNotFire) {
    // Two events at the same time: the first deactivates the object.
    constexpr const char* twoEvents = R"({
      "parameters": [],
      "states": [{"name": "Swing", "length": 1.0, "loop": true,
                  "events": [{"time": 0.1, "function": "OnHit", "arg": 1}, {"time": 0.1, "function": "OnHit", "arg": 2}]}]
    })";
    AnimatorController swing;
    std::string error;
    ASSERT_TRUE(AnimatorController::TryFromText(twoEvents, swing, error)) << error;
    Animator& a = MakeAnimator();
    // Replaces the fixture's controller before any frame has run, so Idle is never entered. The
    // new one names no default state and starts in its only state.
    a.SetController(&swing);
    // Runs in EarA, the first receiver, so EarB is still to be called for the same event when the
    // object goes inactive.
    a.GetComponent<EarA>()->onHit = [&a] { a.GetSceneObject().SetActive(false); };
    world.StepFrames(10);
    // The first event still reaches every receiver; the second never fires.
    EXPECT_EQ(Take(g_events), (Log{"A:1", "B:1"}));
}

TEST_F(AnimatorTest, AControllerDestroyedBeforeItsAnimatorLeavesNothingDangling) {
    auto owned = std::make_unique<AnimatorController>();
    std::string error;
    ASSERT_TRUE(AnimatorController::TryFromText(kController, *owned, error)) << error;
    Animator& a = MakeAnimator();
    a.SetController(owned.get());
    world.Step();
    ASSERT_EQ(State(a), "Idle");
    // The animator was given a plain pointer and is in the middle of Idle when the controller goes
    // away. From here on it must answer as if it had no state, without reading the destroyed
    // controller.
    owned.reset();
    // Parameter calls (as an OnDisable makes them during teardown), state queries and frames.
    a.SetBool("Flag", true);
    a.SetTrigger("Go");
    EXPECT_EQ(State(a), "");
    world.StepFrames(3);
    a.GetSceneObject().SetActive(false);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreWarnedAbout) {
    Animator& a = MakeAnimator();
    a.SetBool("Missing", true);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "'Missing' does not exist"));
    // The parameter exists, so the warning names its declared type and does not call it missing.
    // SetFloat on the same name then works.
    a.SetInteger("Speed", 3);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "'Speed' is a float"));
    a.SetFloat("Speed", 2.5f);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.5f);
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndMayRefuseTheirOwnState) {
    Animator& a = MakeAnimator();
    world.Step();
    a.SetTrigger("Go");
    a.SetTrigger("Hit");
    // Both transitions could fire in this frame. The any-state list is tried first and only the
    // trigger of the transition taken is consumed.
    world.Step();
    EXPECT_EQ(State(a), "Hurt");
    EXPECT_TRUE(a.GetBool("Go"));  // the Idle transition was not taken, so its trigger waits
    a.SetTrigger("Hit");
    world.Step();
    EXPECT_EQ(State(a), "Hurt");
    // Re-entering Hurt would have put its time back to 0. One frame of progress in the 0.3 s clip,
    // about 0.067, shows that the second Hit was refused.
    EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.02f / 0.3f, 1e-4f);
}

}  // namespace
