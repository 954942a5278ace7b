// The world's frame, its teardown and the rules that keep them safe: every phase in its order, one
// root destroying another while the world goes, worlds going in any order, the start queue, the
// fixed-step bounds, whole trees active before their first Awake, copies that keep live asset
// references, and platform completions in arrival order.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/anim_registration.h"
#include "engine/anim/animator.h"
#include "engine/content/asset_ref.h"
#include "engine/content/instantiate.h"
#include "engine/content/object_tree.h"
#include "engine/core/clock.h"
#include "engine/net/http.h"
#include "engine/plugins/plugin_messages.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/routine/routine.h"
#include "engine/scene/invoke.h"
#include "engine/scene/world.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/test_world.h"
#include "engine/tween/tween.h"

namespace {

using engine::Component;
using engine::SceneObject;
using engine::World;
using engine::testing::TestWorld;

// Global because notes are also written while a world is being destroyed and are read after it has
// gone.
std::vector<std::string> g_trace;

// Notes the callbacks of one frame as "id.Call".
class Tracer : public Component {
  public:
    // Tests set this after AddComponent, so on an object that is already active the first
    // callbacks are noted with an empty id. The tests that compare the whole trace empty it after
    // their set-up.
    std::string id;
    // Each hook runs after its callback's own note, so whatever the hook causes stands later in
    // the trace.
    std::function<void(Tracer&)> onAwake, onDestroy;

    void Awake() override {
        g_trace.push_back(id + ".Awake");
        if (onAwake) onAwake(*this);
    }
    void Start() override { g_trace.push_back(id + ".Start"); }
    void FixedUpdate() override { g_trace.push_back(id + ".FixedUpdate"); }
    void Update() override { g_trace.push_back(id + ".Update"); }
    void LateUpdate() override { g_trace.push_back(id + ".LateUpdate"); }
    void OnDestroy() override {
        g_trace.push_back(id + ".OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    // Called by name through engine::Invoke, so the name given in Reflect must match the one the
    // test uses.
    void Invoked() { g_trace.push_back(id + ".Invoke"); }

    engine::Routine NextFrameThenEndOfFrame() {
        // Two waits in one routine mark two places in a single frame: one after the updates, the
        // other at its very end.
        co_await engine::NextFrame();
        g_trace.push_back(id + ".Routine");
        co_await engine::WaitForEndOfFrame();
        g_trace.push_back(id + ".EndOfFrame");
    }

    static void Reflect(engine::TypeBuilder<Tracer>& t) {
        t.Field("id", &Tracer::id).Method("Invoked", &Tracer::Invoked);
    }
};

// Notes the animation pass through a state behaviour that runs while its state plays.
class AnimationTracer : public engine::StateMachineBehaviour {
  public:
    void OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) override {
        g_trace.push_back("animator.StateUpdate");
    }
    static void Reflect(engine::TypeBuilder<AnimationTracer>&) {}
};

// Counts calls where the number matters and the order does not. Tests add it only by its C++ type,
// so it has no registered name.
class Counter : public Component {
  public:
    int fixedUpdates = 0;
    int starts = 0;
    void Start() override { ++starts; }
    void FixedUpdate() override { ++fixedUpdates; }
};

class Quiet : public Component {};

class MarkerAsset : public engine::DataAsset {};

class HoldsAsset : public Component {
  public:
    engine::AssetRef<MarkerAsset> m_asset;
    static void Reflect(engine::TypeBuilder<HoldsAsset>& t) { t.Field("m_asset", &HoldsAsset::m_asset); }
};

// Looks for the other roots of its scene while it wakes.
class Seeker : public Component {
  public:
    // Static because the test builds the component from JSON and holds no pointer to it. The
    // values outlive a test and must be reset before each use.
    static inline bool sawFound = false;
    static inline bool copyActive = false;
    // Runs in the middle of activating a tree. It can only see another root as active, and make an
    // active copy of it, if that root was switched on before this call.
    void Awake() override {
        Quiet* found = GetWorld().FindObjectOfType<Quiet>();
        sawFound = found != nullptr;
        if (found) {
            SceneObject* copy = engine::Instantiate(found->GetSceneObject());
            copyActive = copy && copy->ActiveInHierarchy();
        }
    }
};

// Several tests call this on the one global registry, so registering a type a second time must be
// accepted.
void RegisterSoundnessTypes() {
    auto& registry = engine::TypeRegistry::Global();
    engine::RegisterEngineTypes(registry);
    registry.Register<Tracer, Component>("Tests.Tracer");
    registry.Register<AnimationTracer, engine::StateMachineBehaviour>("Tests.AnimationTracer");
    registry.Register<Quiet, Component>("Tests.Quiet");
    registry.Register<Seeker, Component>("Tests.Seeker");
    registry.Register<MarkerAsset, engine::DataAsset>("Tests.MarkerAsset");
    registry.Register<HoldsAsset, Component>("Tests.HoldsAsset");
}

class WorldSoundness : public ::testing::Test {
  protected:
    void SetUp() override { g_trace.clear(); }
};

// ---- one frame, every phase ------------------------------------------------------------------

TEST_F(WorldSoundness, OneFrameRunsEveryPhaseInItsOrder) {
    TestWorld world;
    RegisterSoundnessTypes();
    engine::AnimatorController controller;
    std::string error;
    ASSERT_TRUE(engine::AnimatorController::TryFromText(
        R"({"defaultState": "Idle", "states": [{"name": "Idle", "length": 1.0, "loop": true,
             "behaviours": [{"type": "Tests.AnimationTracer"}]}]})",
        controller, error))
        << error;

    // Made inactive, so that ids and the controller are in place before anything wakes. Switching
    // on "traced" first puts t ahead of doomed in each phase.
    SceneObject& o = world.CreateObject("traced", nullptr, false);
    auto& tracer = o.AddComponent<Tracer>();
    tracer.id = "t";
    o.AddComponent<engine::Animator>().SetController(&controller);
    SceneObject& doomed = world.CreateObject("doomed", nullptr, false);
    doomed.AddComponent<Tracer>().id = "doomed";
    o.SetActive(true);
    doomed.SetActive(true);

    tracer.StartRoutine(tracer.NextFrameThenEndOfFrame());
    // Even with no delay the call waits for the frame: the trace is emptied below, and t.Invoke is
    // still expected in it.
    ASSERT_TRUE(engine::Invoke(tracer, "Invoked", 0.0f));
    float value = 0.0f;
    // A tween of no length completes in the first frame that runs it, which marks the tween phase
    // in the trace.
    engine::TweenFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.0f).OnComplete([] {
        g_trace.push_back("tween.Complete");
    });
    engine::Destroy(&doomed);
    // Drops the notes from waking, so the trace holds the one frame alone.
    g_trace.clear();

    world.Step(0.02f);  // exactly one fixed step

    // The doomed object's destruction was asked for before the frame: it still has the frame's
    // calls, then goes in the destruction phase, before the end-of-frame waits.
    const std::vector<std::string> expected = {
        "t.Start",       "doomed.Start",      "t.FixedUpdate",    "doomed.FixedUpdate",   "t.Update",
        "doomed.Update", "t.Routine",         "t.Invoke",         "animator.StateUpdate", "tween.Complete",
        "t.LateUpdate",  "doomed.LateUpdate", "doomed.OnDestroy", "t.EndOfFrame"};
    EXPECT_EQ(g_trace, expected);
}

// ---- teardown --------------------------------------------------------------------------------

TEST_F(WorldSoundness, TeardownSurvivesARootThatDestroysALaterRootAtOnce) {
    auto world = std::make_unique<World>();
    SceneObject& first = world->CreateObject("first");
    SceneObject& second = world->CreateObject("second");
    SceneObject& third = world->CreateObject("third");
    // The reference reads as null once its object has gone, so the hook below can ask without
    // following a dead pointer.
    engine::Ref<SceneObject> secondRef(&second);
    auto& a = first.AddComponent<Tracer>();
    a.id = "first";
    // Takes the second root away at once while the world is still going through its roots, so the
    // list changes under that walk.
    a.onDestroy = [secondRef](Tracer& self) {
        if (SceneObject* s = secondRef.Get()) self.GetWorld().DestroyImmediate(s);
    };
    second.AddComponent<Tracer>().id = "second";
    third.AddComponent<Tracer>().id = "third";
    g_trace.clear();

    world.reset();

    // The second root goes within the first one's callback and must not be visited again, and the
    // third must not be skipped: each name stands here exactly once.
    const std::vector<std::string> expected = {"first.OnDestroy", "second.OnDestroy", "third.OnDestroy"};
    EXPECT_EQ(g_trace, expected);
}

TEST_F(WorldSoundness, WorldsGoingInAnyOrderLeaveTheRightCurrentWorld) {
    struct Case {
        const char* name;
        bool firstGoesFirst;
    };
    // The same two worlds are taken down in both orders. Each round starts by checking that no
    // current world was left over.
    for (const Case& c : {Case{"made first, goes first", true}, Case{"made first, goes last", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(World::Current(), nullptr);
        auto a = std::make_unique<World>();
        auto b = std::make_unique<World>();
        World* const survivorIfFirstGoes = b.get();
        // The newest world is the current one.
        EXPECT_EQ(World::Current(), b.get());
        if (c.firstGoesFirst) {
            a.reset();
            // The world that went was not the current one, so the current one must not change.
            EXPECT_EQ(World::Current(), survivorIfFirstGoes);
            b.reset();
        } else {
            b.reset();
            // Here the current world itself went, so the older one that is still alive takes its
            // place.
            EXPECT_EQ(World::Current(), a.get());
            a.reset();
        }
        EXPECT_EQ(World::Current(), nullptr);
        EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.0f);  // reads no freed world
    }
}

class Quitter : public Component {
  public:
    void Update() override { GetWorld().Quit(); }
};

TEST_F(WorldSoundness, QuittingFromAnUpdateEndsTheFrameSafely) {
    TestWorld world;
    // Four tracers before the quitter and four after it, so Quit strikes in the middle of the
    // update pass with objects on either side.
    for (int i = 0; i < 4; ++i) world.CreateObject("before").AddComponent<Tracer>().id = "before";
    world.CreateObject("quitter").AddComponent<Quitter>();
    for (int i = 0; i < 4; ++i) world.CreateObject("after").AddComponent<Tracer>().id = "after";
    world.Step();
    EXPECT_TRUE(world.HasQuit());
    // Quitting has emptied the world by the time Step returns.
    EXPECT_EQ(world.ObjectCount(), 0u);
    // The later objects were due in the same pass, but their Update must not run once the world
    // has quit.
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "after.Update"), 0);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "before.OnDestroy"), 4);
}

// ---- the start queue -------------------------------------------------------------------------

TEST_F(WorldSoundness, ADisabledComponentLeavesTheStartQueueAndStartsWhenEnabled) {
    TestWorld world;
    SceneObject& o = world.CreateObject("o");
    auto& counter = o.AddComponent<Counter>();
    // Switched off before its first frame, so its pending Start must be dropped and not merely
    // delayed by a frame.
    counter.SetEnabled(false);
    world.StepFrames(3);
    EXPECT_EQ(counter.starts, 0);
    counter.SetEnabled(true);
    world.Step();
    EXPECT_EQ(counter.starts, 1);
    counter.SetEnabled(false);
    // Off and on again after Start has run: Start comes once in a component's life, so the count
    // stays at 1.
    counter.SetEnabled(true);
    world.StepFrames(2);
    EXPECT_EQ(counter.starts, 1);

    // Enabled again by reactivating its object, after it was left out while inactive.
    SceneObject& p = world.CreateObject("p");
    auto& late = p.AddComponent<Counter>();
    // The same rule through the object: the component stays enabled, but an inactive object holds
    // its Start back.
    p.SetActive(false);
    world.StepFrames(2);
    EXPECT_EQ(late.starts, 0);
    p.SetActive(true);
    world.Step();
    EXPECT_EQ(late.starts, 1);
}

// ---- fixed steps -----------------------------------------------------------------------------

TEST_F(WorldSoundness, AComponentMadeBetweenFramesStartsBeforeItsFirstFixedStep) {
    TestWorld world;
    // A frame goes by first, so the component is added to a world that is already running.
    world.Step(0.02f);
    SceneObject& o = world.CreateObject("late");
    auto& t = o.AddComponent<Tracer>();
    t.id = "late";
    g_trace.clear();
    // The step is as long as one fixed step, so FixedUpdate runs in the component's first frame
    // and Start has to come ahead of it.
    world.Step(0.02f);
    const std::vector<std::string> expected = {"late.Start", "late.FixedUpdate", "late.Update",
                                               "late.LateUpdate"};
    EXPECT_EQ(g_trace, expected);
}

TEST_F(WorldSoundness, ATinyFixedStepIsRaisedToTheSmallestAndTheFrameEnds) {
    TestWorld world;
    SceneObject& o = world.CreateObject("o");
    auto& counter = o.AddComponent<Counter>();
    // Taken as given, this step would ask for about 1e29 fixed updates in the 0.1 s frame below,
    // and the frame would never end.
    engine::Time::SetFixedDeltaTime(1e-30f);
    world.Step(0.1f);
    EXPECT_NEAR(engine::Time::fixedDeltaTime(), World::kMinFixedDeltaTime, 1e-9);
    // 0.1 s in about 1000 steps means a smallest step of 0.0001 s. One step either way allows for
    // rounding.
    EXPECT_NEAR(counter.fixedUpdates, 1000, 1);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "below the smallest"));
}

TEST_F(WorldSoundness, AFrameThatWouldNeedTooManyFixedStepsDropsTheRest) {
    TestWorld world;
    SceneObject& o = world.CreateObject("o");
    auto& counter = o.AddComponent<Counter>();
    world.Step(0.019f);  // 0.019 s waits in the accumulator
    EXPECT_EQ(counter.fixedUpdates, 0);
    engine::Time::SetFixedDeltaTime(0.0001f);
    world.Step(0.001f);  // 0.020 s of fixed time, but a 0.001 s frame needs at most 11 steps
    // The 0.020 s would take 200 steps of 0.0001 s. The bound is the frame's own 10 steps and one
    // more, so about 189 are dropped.
    EXPECT_LE(counter.fixedUpdates, 11);
    EXPECT_GE(counter.fixedUpdates, 10);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "fixed steps"));
    const int before = counter.fixedUpdates;
    world.Step(0.001f);  // the dropped time does not come back
    EXPECT_NEAR(counter.fixedUpdates - before, 10, 1);
}

// ---- loaded trees --------------------------------------------------------------------------

TEST_F(WorldSoundness, EveryRootOfALoadedTreeIsActiveBeforeTheFirstAwake) {
    TestWorld world;
    RegisterSoundnessTypes();
    // Cleared first because these are static and could hold a result from an earlier run.
    Seeker::sawFound = false;
    Seeker::copyActive = false;
    // The seeker stands first in the file, so it wakes while the quiet root is still waiting for
    // its own turn.
    const engine::Json tree = engine::Json::parse(R"({"objects": [
        {"id": 1, "name": "seeker", "components": [{"id": 2, "type": "Tests.Seeker"}]},
        {"id": 3, "name": "quiet", "components": [{"id": 4, "type": "Tests.Quiet"}]}]})");
    engine::TreeBuildOptions options;
    options.source = "two roots";
    engine::BuiltTree built;
    std::string error;
    ASSERT_TRUE(engine::BuildObjectTree(world, tree, options, built, error)) << error;
    // Building and activating are separate steps: the tree exists in full before the first
    // component wakes.
    engine::ActivateObjectTree(built);
    EXPECT_TRUE(Seeker::sawFound);
    EXPECT_TRUE(Seeker::copyActive);
}

// ---- copies ----------------------------------------------------------------------------------

TEST_F(WorldSoundness, ACopyKeepsItsReferenceToAnAssetMadeAtRunTime) {
    TestWorld world;
    RegisterSoundnessTypes();
    MarkerAsset asset;  // no content path
    SceneObject& o = world.CreateObject("holder");
    // With no path the asset cannot be named in a file, so a copy that went through paths alone
    // would lose it. The copy must point at this very object.
    o.AddComponent<HoldsAsset>().m_asset.Reset(&asset);
    SceneObject* copy = engine::Instantiate(o);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComponent<HoldsAsset>(), nullptr);
    EXPECT_EQ(copy->GetComponent<HoldsAsset>()->m_asset.Get(), &asset);
}

// ---- platform completions --------------------------------------------------------------------

TEST_F(WorldSoundness, PlatformCompletionsArriveInTheOrderTheyCame) {
    TestWorld world;
    engine::testing::HttpTestServer server;
    ASSERT_TRUE(server.IsRunning());
    server.Serve("/a", 200, "a");
    // Waits until no request is being worked on, 500 rounds of 10 ms at most, about 5 seconds.
    // After that the answer has arrived but has not been delivered, as no frame has been stepped.
    auto waitForWorkers = [] {
        for (int i = 0; i < 500 && engine::HttpService::RunningWorkers() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    auto& messages = engine::PluginMessages::Get(world);

    // A plug-in callback posted before the answer arrives runs before the request completes, and
    // one posted after it sees the request done, whatever order the services were added in.
    {
        std::vector<std::string> order;
        messages.PostCallback([&] { order.push_back("plugin"); });
        engine::WebRequest request = engine::WebRequest::Get(server.Url("/a"));
        waitForWorkers();
        // Posted once the answer is in. Its text depends on whether the request is done when it
        // runs, so it records which of the two was delivered first.
        engine::PluginMessages::Get(world).PostCallback(
            [&, r = &request] { order.push_back(r->IsDone() ? "plugin after web" : "plugin before web"); });
        // One step delivers all three: the first callback, the answer, the second callback. If
        // callbacks were all run ahead of web answers, the second would read "plugin before web".
        world.Step();
        ASSERT_TRUE(request.IsDone());
        const std::vector<std::string> expected = {"plugin", "plugin after web"};
        EXPECT_EQ(order, expected);
    }
}

}  // namespace
