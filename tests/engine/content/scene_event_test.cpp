/*
 * Tests scene events, which keep two kinds of target: persistent calls that name a reflected
 * method by string, and runtime listeners bound by member pointer or callable. Door components
 * append each call to the shared g_calls list, and the tests compare that list after Invoke to see
 * what ran, in which order and with which argument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/scene/scene_event.h"
#include "engine/scene/world.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Component;
using engine::MethodArg;
using engine::SceneObject;
using engine::testing::TestWorld;

std::vector<std::string> g_calls;

class Door : public Component {
  public:
    void Open() { g_calls.push_back(Name() + ".Open"); }
    void SetLevel(int v) { g_calls.push_back(Name() + ".SetLevel(" + std::to_string(v) + ")"); }
    void OnRuntime(int v) { g_calls.push_back(Name() + ".Runtime(" + std::to_string(v) + ")"); }
    static void Reflect(engine::TypeBuilder<Door>& t) {
        // These are the strings that persistent calls look up. OnRuntime is not registered, so the
        // tests bind it by member pointer.
        t.Method("Open", &Door::Open).Method("SetLevel", &Door::SetLevel);
    }
};

class SceneEventTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The list is global and outlives each fixture, so entries of an earlier test would
        // otherwise show up in this one.
        g_calls.clear();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        engine::TypeRegistry::Global().Register<Door>("Tests.SceneEventDoor");
    }
    Door& MakeDoor(const std::string& name) {
        Door& d = world.CreateObject(name).AddComponent<Door>();
        // Name() prefixes what a door records, so doors in one test need different names to be
        // told apart.
        d.SetName(name);
        return d;
    }
    TestWorld world;
};

TEST_F(SceneEventTest, PersistentCallsRunFirstThenRuntimeListeners) {
    Door& a = MakeDoor("a");
    Door& b = MakeDoor("b");
    engine::SceneEvent<int> event;
    // Added first on purpose: it still runs last, after the three persistent calls.
    event.AddListener(&b, &Door::OnRuntime);
    event.AddPersistentCall(&a, "SetLevel");                     // takes the event's argument
    event.AddPersistentCall(&b, "SetLevel", MethodArg::Int(9));  // a constant wins
    event.AddPersistentCall(&a, "Open");                         // no parameter: argument ignored
    event.Invoke(4);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.SetLevel(4)", "b.SetLevel(9)", "a.Open", "b.Runtime(4)"}));
}

TEST_F(SceneEventTest, DestroyedTargetsAreSkippedAndBadBindingsLogged) {
    Door& a = MakeDoor("a");
    Door& gone = MakeDoor("gone");
    engine::SceneEvent<> event;
    event.AddPersistentCall(&gone, "Open");
    event.AddPersistentCall(&a, "Missing");
    event.AddPersistentCall(&a, "SetLevel");  // needs an int; the event has none
    event.AddPersistentCall(&a, "Open");
    // The binding to gone outlives its target. The reference gone must not be used after this
    // line.
    world.DestroyImmediate(&gone.GetSceneObject());
    event.Invoke();
    // Neither the destroyed target nor the two failed bindings stop the dispatch, so the valid
    // call added last still runs.
    EXPECT_EQ(g_calls, std::vector<std::string>{"a.Open"});
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "Missing"));
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "SetLevel"));
}

TEST_F(SceneEventTest, CopyKeepsPersistentCallsButNoRuntimeListeners) {
    Door& a = MakeDoor("a");
    engine::SceneEvent<int> event;
    event.AddPersistentCall(&a, "Open");
    event.AddListener(&a, &Door::OnRuntime);
    engine::SceneEvent<int> copy = event;
    EXPECT_EQ(copy.PersistentCallCount(), 1u);
    EXPECT_EQ(copy.ListenerCount(), 0u);
    // The one entry comes from the persistent call; a copied listener would have added
    // a.Runtime(1).
    copy.Invoke(1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"a.Open"});
}

TEST_F(SceneEventTest, SceneObjectTargetsAndRemovingListenersKeepsPersistentCalls) {
    SceneObject& panel = world.CreateObject("panel");
    Door& a = MakeDoor("a");
    engine::SceneEvent<> event;
    // The target is the scene object itself rather than a component, and the bound constant
    // supplies the argument the event lacks.
    event.AddPersistentCall(&panel, "SetActive", MethodArg::Bool(false));
    event.AddListener(std::function<void()>([] { g_calls.push_back("lambda"); }));
    event.RemoveAllListeners();
    event.Invoke();
    // The panel went inactive, so the persistent call survived RemoveAllListeners, while the empty
    // g_calls shows that the lambda did not.
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(g_calls.empty());
    (void)a;
}

}  // namespace
