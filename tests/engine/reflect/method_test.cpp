/*
 * Calls component methods by name, directly, as messages to one object, as broadcasts down a
 * hierarchy and as routines. Methods become callable through each type's Reflect function and its
 * registration, done in SetUp before any component is added. Receivers append a line to a shared
 * log for each call, and tests compare that log to see who was reached, with which argument and in
 * what order. Refusals show in the return value and, for arguments that do not fit, in the world's
 * error log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/scene/messages.h"
#include "engine/scene/world.h"
#include "engine/testing/test_world.h"

namespace {

using engine::ArgKind;
using engine::Component;
using engine::MethodArg;
using engine::SceneObject;
using engine::testing::TestWorld;

// Outlives a single test, so SetUp clears it; tests also clear it between stages.
std::vector<std::string> g_calls;

// Offers one method for each kind of argument, plus a const method and a routine. Each notes its
// label, so one log can tell several receivers apart.
class Receiver : public Component {
  public:
    std::string label;
    void Ping() { g_calls.push_back(label + ".Ping"); }
    void Text(std::string s) { g_calls.push_back(label + ".Text(" + s + ")"); }
    void Number(int v) { g_calls.push_back(label + ".Number(" + std::to_string(v) + ")"); }
    void Ratio(float v) { g_calls.push_back(label + ".Ratio(" + std::to_string(v) + ")"); }
    void Flag(bool v) { g_calls.push_back(label + ".Flag(" + (v ? "true" : "false") + ")"); }
    void Target(SceneObject* o) { g_calls.push_back(label + ".Target(" + (o ? o->Name() : "null") + ")"); }
    void Peek() const { g_calls.push_back(label + ".Peek"); }
    // The two entries show how far the routine got: the first is written as soon as it starts, the
    // second only after a frame has passed.
    engine::Routine Count() {
        g_calls.push_back(label + ".Count0");
        co_await engine::NextFrame();
        g_calls.push_back(label + ".Count1");
    }

    static void Reflect(engine::TypeBuilder<Receiver>& t) {
        t.Method("Ping", &Receiver::Ping)
            .Method("Text", &Receiver::Text)
            .Method("Number", &Receiver::Number)
            .Method("Ratio", &Receiver::Ratio)
            .Method("Flag", &Receiver::Flag)
            .Method("Target", &Receiver::Target)
            .Method("Peek", &Receiver::Peek)
            .Method("Count", &Receiver::Count);
    }
};

// Registered with Receiver as its base: inherits Receiver's methods and overrides one.
class LoudReceiver : public Receiver {
  public:
    void Shout() { g_calls.push_back(label + ".Shout"); }
    static void Reflect(engine::TypeBuilder<LoudReceiver>& t) { t.Method("Shout", &LoudReceiver::Shout); }
};

// Not registered: found through its registered base.
class UnregisteredReceiver : public Receiver {};

// Has no reflected methods and is not registered, so messages must pass it by without upsetting
// the receivers around it.
class Silent : public Component {};

class MethodTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        auto& registry = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(registry);
        // The base is registered ahead of LoudReceiver, which names it as its base so that lookup
        // can go on from one to the other.
        registry.Register<Receiver>("Tests.Receiver");
        registry.Register<LoudReceiver, Receiver>("Tests.LoudReceiver");
    }
    template <class T>
    T& Add(SceneObject& o, const std::string& label) {
        // The label is set only after the component has been added, so it would still be empty in
        // any code that runs during AddComponent. T must have a label member, as Receiver and its
        // subclasses do.
        T& c = o.AddComponent<T>();
        c.label = label;
        return c;
    }
    TestWorld world;
};

TEST_F(MethodTest, CallMethodPassesEachArgumentKind) {
    SceneObject& o = world.CreateObject("o");
    Receiver& r = Add<Receiver>(o, "r");
    SceneObject& other = world.CreateObject("other");
    struct Case {
        const char* method;
        MethodArg arg;
        const char* expected;
    };
    // std::to_string prints a float with six decimals, hence 0.500000 for 0.5. A null object
    // reference is a valid argument and reaches the method as a null pointer.
    const Case cases[] = {
        {"Ping", MethodArg::None(), "r.Ping"},
        {"Text", MethodArg::String("hi"), "r.Text(hi)"},
        {"Number", MethodArg::Int(-3), "r.Number(-3)"},
        {"Ratio", MethodArg::Float(0.5f), "r.Ratio(0.500000)"},
        {"Flag", MethodArg::Bool(true), "r.Flag(true)"},
        {"Target", MethodArg::ObjectRef(&other), "r.Target(other)"},
        {"Target", MethodArg::ObjectRef(nullptr), "r.Target(null)"},
        {"Peek", MethodArg::None(), "r.Peek"},
        // A method without a parameter takes any argument and ignores it.
        {"Ping", MethodArg::Int(7), "r.Ping"},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        EXPECT_TRUE(engine::CallMethod(r, c.method, c.arg)) << c.method;
        EXPECT_EQ(g_calls, std::vector<std::string>{c.expected}) << c.method;
    }
}

TEST_F(MethodTest, ArgumentThatDoesNotFitIsRefusedAndLogged) {
    SceneObject& o = world.CreateObject("o");
    Receiver& r = Add<Receiver>(o, "r");
    Receiver& notAnObject = Add<Receiver>(world.CreateObject("p"), "p");
    struct Case {
        const char* method;
        MethodArg arg;
    };
    // Kinds are not converted, not even between numbers: Float(1.0f) does not fit an int
    // parameter, Int(1) does not fit a float one, and the text "true" is no boolean. A parameter
    // without an argument is refused too.
    const Case cases[] = {
        {"Number", MethodArg::Float(1.0f)},
        {"Ratio", MethodArg::Int(1)},
        {"Text", MethodArg::None()},
        {"Flag", MethodArg::String("true")},
        // A live object of another type than the parameter's.
        {"Target", MethodArg::ObjectRef(&notAnObject)},
    };
    for (const Case& c : cases) {
        // Without this, an error left by an earlier case could satisfy the check below.
        world.Logs().Clear();
        EXPECT_FALSE(engine::CallMethod(r, c.method, c.arg)) << c.method;
        EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, c.method)) << c.method;
    }
    // A refused call must not reach the method at all, not even with a default value.
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MethodTest, UnknownMethodIsNotCalledAndNotLogged) {
    Receiver& r = Add<Receiver>(world.CreateObject("o"), "r");
    EXPECT_FALSE(engine::CallMethod(r, "Missing"));
    EXPECT_EQ(engine::FindMethod(r, "Missing"), nullptr);
    // A missing method is an ordinary outcome, told apart from a bad argument by the absence of an
    // error.
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(MethodTest, MethodsOfRegisteredBasesAreFound) {
    SceneObject& o = world.CreateObject("o");
    LoudReceiver& loud = Add<LoudReceiver>(o, "loud");
    UnregisteredReceiver& plain = Add<UnregisteredReceiver>(o, "plain");
    // Lookup starts at the nearest registered type and goes up. For loud, "Shout" is found on
    // LoudReceiver and "Ping" on its base. For plain, it starts at Receiver, so "Number" is found
    // but "Shout" is not.
    EXPECT_TRUE(engine::CallMethod(loud, "Shout"));
    EXPECT_TRUE(engine::CallMethod(loud, "Ping"));
    EXPECT_TRUE(engine::CallMethod(plain, "Number", MethodArg::Int(2)));
    EXPECT_FALSE(engine::CallMethod(plain, "Shout"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"loud.Shout", "loud.Ping", "plain.Number(2)"}));
    // Every component has the engine's component methods.
    EXPECT_TRUE(engine::CallMethod(loud, "SetEnabled", MethodArg::Bool(false)));
    EXPECT_FALSE(loud.Enabled());
}

TEST_F(MethodTest, SendMessageReachesEveryReceiverInComponentOrder) {
    SceneObject& o = world.CreateObject("o");
    Add<Receiver>(o, "a");
    o.AddComponent<Silent>();
    Receiver& b = Add<Receiver>(o, "b");
    Add<LoudReceiver>(o, "c");
    b.SetEnabled(false);  // disabled components receive messages too
    EXPECT_TRUE(engine::SendMessage(o, "Number", MethodArg::Int(1)));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Number(1)", "b.Number(1)", "c.Number(1)"}));
    // The result tells whether any component took the message; here none has such a method.
    EXPECT_FALSE(engine::SendMessage(o, "Nobody"));
}

// Destroys another component when it receives "Ping".
struct Killer : Component {
    // Must be set before the message is sent, and to a component added after this one, since an
    // earlier one would already have had its turn.
    Component* victim = nullptr;
    void Kill() { GetWorld().DestroyImmediate(victim); }
    // Kill is registered under the name "Ping", so the message that the receivers answer also
    // triggers the destruction.
    static void Reflect(engine::TypeBuilder<Killer>& t) { t.Method("Ping", &Killer::Kill); }
};

TEST_F(MethodTest, SendMessageSkipsReceiversRemovedByAnEarlierOne) {
    engine::TypeRegistry::Global().Register<Killer>("Tests.MethodKiller");
    SceneObject& o = world.CreateObject("o");
    Killer& k = o.AddComponent<Killer>();
    // The components stand in the order killer, c, d. The killer destroys c while the message is
    // under way, so c must be skipped rather than called through a dead pointer, and d must still
    // be reached.
    k.victim = &Add<Receiver>(o, "c");
    Add<Receiver>(o, "d");
    EXPECT_TRUE(engine::SendMessage(o, "Ping"));
    EXPECT_EQ(g_calls, std::vector<std::string>{"d.Ping"});
}

TEST_F(MethodTest, BroadcastMessageGoesParentsFirstAndSkipsInactiveUnlessAsked) {
    SceneObject& root = world.CreateObject("root");
    SceneObject& child1 = world.CreateObject("child1", &root.GetTransform());
    SceneObject& grandchild = world.CreateObject("grandchild", &child1.GetTransform());
    SceneObject& child2 = world.CreateObject("child2", &root.GetTransform());
    Add<Receiver>(root, "root");
    Add<Receiver>(child1, "child1");
    Add<Receiver>(grandchild, "grandchild");
    Add<Receiver>(child2, "child2");
    // Also takes grandchild out of the default broadcast: it is active itself but no longer active
    // in the hierarchy.
    child1.SetActive(false);

    EXPECT_TRUE(engine::BroadcastMessage(root, "Ping"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Ping", "child2.Ping"}));

    g_calls.clear();
    // The empty braces stand for no argument. The order is depth first: grandchild, below child1,
    // comes before child2.
    EXPECT_TRUE(engine::BroadcastMessage(root, "Ping", {}, /*includeInactive=*/true));
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"root.Ping", "child1.Ping", "grandchild.Ping", "child2.Ping"}));
}

TEST_F(MethodTest, RoutineMethodsStartOnTheirComponent) {
    Receiver& r = Add<Receiver>(world.CreateObject("o"), "r");
    engine::RoutineHandle h = engine::StartRoutineByName(r, "Count");
    ASSERT_TRUE(h.Valid());
    // Starting runs the routine at once up to its first wait, so the first entry is there before
    // any step.
    EXPECT_EQ(g_calls, std::vector<std::string>{"r.Count0"});
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Count0", "r.Count1"}));
    // One step resumes it past the wait, and with nothing left to do it is finished.
    EXPECT_TRUE(h.IsDone());

    // Called like any other method (a message), the routine starts too.
    g_calls.clear();
    EXPECT_TRUE(engine::CallMethod(r, "Count"));
    // CallMethod returns only whether the call was made and gives no handle, so a caller who needs
    // to follow the routine has to use StartRoutineByName.
    EXPECT_EQ(g_calls, std::vector<std::string>{"r.Count0"});

    // A method that is not a routine cannot be started as one.
    EXPECT_FALSE(engine::StartRoutineByName(r, "Ping").Valid());
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "Ping"));
}

TEST_F(MethodTest, SceneObjectMethodsAreCallableByName) {
    SceneObject& o = world.CreateObject("o");
    // Aims at a method of the scene object itself, whereas CallMethod in the tests above takes a
    // component.
    EXPECT_TRUE(engine::CallMethodOn(o, "SetActive", MethodArg::Bool(false)));
    EXPECT_FALSE(o.ActiveSelf());
}

}  // namespace
