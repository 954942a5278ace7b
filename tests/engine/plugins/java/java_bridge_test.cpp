/*
 * Checks how calls made through JavaClass and JavaObject travel to simulated Java classes and how
 * results and failures travel back. A call names a class and method, the bridge of the current
 * world finds the registered class, and the answer lands in an output slot while the return value
 * tells success from failure. The fixture registers its own EchoClass beside the simulated Android
 * player, so argument passing can be seen from the receiving side. The calls take no world
 * argument, which is why a TestWorld must be alive whenever one is made.
 */
#include "engine/plugins/java/java_bridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/plugins/java/android_player.h"
#include "engine/plugins/java/java_simulation.h"
#include "engine/testing/test_world.h"

namespace {

using engine::AndroidPlayerSimulation;
using engine::JavaArgs;
using engine::JavaBridge;
using engine::JavaClass;
using engine::JavaKind;
using engine::JavaObject;
using engine::JavaValue;
using engine::testing::TestWorld;

constexpr const char* kEcho = "tests.Echo";

// A class that echoes what it receives: "echo"(any) returns the arguments as text, "flag"() returns
// true, "make"() returns an object, "nothing"() returns null, "boom"() throws.
class EchoClass : public engine::SimulatedJavaClass {
  public:
    // One entry per call that reached this class, in call order, including calls that then throw.
    std::vector<JavaArgs> received;

    // Arguments are stored before the method is chosen, so a throwing or unknown method still
    // leaves its entry. Void and Null are different answers: "echo" gives no result, which suits
    // CallStatic, while "nothing" gives an object result that is null. A name not handled here
    // goes to the base class, which raises the NoSuchMethodError that the failure table expects.
    JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) override {
        received.push_back(args);
        if (method == "echo") return JavaValue::Void();
        if (method == "flag") return true;
        if (method == "make") return JavaObject(std::make_shared<engine::SimulatedJavaObject>("tests.Made"));
        if (method == "nothing") return JavaValue::Null();
        if (method == "boom") throw engine::JavaException("java.lang.ArithmeticException: / by zero");
        return SimulatedJavaClass::CallStatic(className, method, args);
    }
};

class JavaBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto echo = std::make_unique<EchoClass>();
        // The raw pointer has to be taken before the move, since `echo` is empty afterwards. The
        // bridge owns the class from then on, and the pointer serves only to read `received`.
        echoClass = echo.get();
        bridge.RegisterClass(kEcho, std::move(echo));
    }

    // The world must stay declared before the bridge reference, because members are initialized in
    // declaration order and the reference is obtained from the world.
    TestWorld world;
    JavaBridge& bridge = JavaBridge::Get(world);
    EchoClass* echoClass = nullptr;
};

TEST_F(JavaBridgeTest, StaticCallsPassTextIntBoolAndObjectArgumentsAndAreRecordedAsText) {
    JavaObject activity;
    std::string error;
    ASSERT_TRUE(engine::TryGetCurrentActivity(activity, error)) << error;

    // One list mixes five kinds of value, and each must keep its kind. In C++ a string literal can
    // convert to bool and a bool to int, so the checks below read "text" back as text and `true`
    // as a bool.
    ASSERT_TRUE(JavaClass(kEcho).CallStatic("echo", {"text", 7, true, activity, JavaValue::Null()}, error))
        << error;

    ASSERT_EQ(echoClass->received.size(), 1u);
    const JavaArgs& args = echoClass->received[0];
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0].AsString(), "text");
    EXPECT_EQ(args[1].AsInt(), 7);
    EXPECT_TRUE(args[2].AsBool());
    EXPECT_EQ(args[3].AsObject(), activity);
    EXPECT_EQ(args[4].Kind(), JavaKind::Null);
    // Last gives a pointer that may be null, so it is asserted before use. The record holds text
    // only: an object becomes its class name in angle brackets, not its identity.
    const engine::PluginCall* call = bridge.Calls().Last("echo");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->target, kEcho);
    EXPECT_EQ(call->args, (std::vector<std::string>{"text", "7", "true", "<android.app.Activity>", "null"}));
}

TEST_F(JavaBridgeTest, BoolAndObjectResultsComeBackInTheOutputSlot) {
    std::string error;
    bool flag = false;
    ASSERT_TRUE(JavaClass(kEcho).CallStaticBool("flag", {}, flag, error)) << error;
    EXPECT_TRUE(flag);

    JavaObject made;
    ASSERT_TRUE(JavaClass(kEcho).CallStaticObject("make", {}, made, error)) << error;
    EXPECT_EQ(made.ClassName(), "tests.Made");

    // `made` still holds the object from the call before, so IsNull proves that a null result is
    // written over the old value.
    ASSERT_TRUE(JavaClass(kEcho).CallStaticObject("nothing", {}, made, error)) << error;
    EXPECT_TRUE(made.IsNull()) << "a null result is a result, not a failure";
}

TEST_F(JavaBridgeTest, JavaFailuresComeBackAsFalseWithTheExceptionTextAndLeaveTheSlot) {
    // The exception is tied to one class and method. The first case also calls "flag", but on
    // tests.Missing, and so gets ClassNotFoundException instead.
    bridge.SetException(kEcho, "flag", "java.lang.SecurityException: not allowed");
    struct Case {
        const char* name;
        std::function<bool(bool& out, std::string& error)> call;
        const char* message;
    };
    // Messages are matched as parts of the error text, so an entry may give just the exception's
    // name. Cases that ask for no bool ignore `out`; for them the slot check below holds
    // trivially.
    const Case cases[] = {
        {"unknown class",
         [](bool& out, std::string& e) {
             return JavaClass("tests.Missing").CallStaticBool("flag", {}, out, e);
         },
         "java.lang.ClassNotFoundException: tests.Missing"},
        {"unknown method",
         [](bool& out, std::string& e) { return JavaClass(kEcho).CallStaticBool("nope", {1}, out, e); },
         "java.lang.NoSuchMethodError: no method \"nope\" taking (int) in class tests.Echo"},
        {"unknown field",
         [](bool&, std::string& e) {
             JavaObject o;
             return JavaClass(kEcho).GetStaticObject("instance", o, e);
         },
         "java.lang.NoSuchFieldError"},
        {"result of another type",
         [](bool&, std::string& e) { return JavaClass(kEcho).CallStatic("make", {}, e); },
         "tests.Echo.make returns Object, not void"},
        {"exception raised by the class",
         [](bool&, std::string& e) { return JavaClass(kEcho).CallStatic("boom", {}, e); },
         "java.lang.ArithmeticException: / by zero"},
        {"exception set by a test",
         [](bool& out, std::string& e) { return JavaClass(kEcho).CallStaticBool("flag", {}, out, e); },
         "java.lang.SecurityException: not allowed"},
        {"call on a null object",
         [](bool& out, std::string& e) { return JavaObject().CallBool("check", {}, out, e); },
         "java.lang.NullPointerException"},
        {"instance method with the wrong arguments",
         [](bool& out, std::string& e) {
             // The && chain stops at the first failing step and leaves that step's text in `e`.
             // The expected message therefore also proves that the activity and the package
             // manager were reached. The int argument matches no method, and the error names the
             // argument kinds rather than the result type.
             JavaObject activity, packageManager;
             return engine::TryGetCurrentActivity(activity, e) &&
                    activity.CallObject("getPackageManager", {}, packageManager, e) &&
                    packageManager.CallBool("getLaunchIntentForPackage", {5}, out, e);
         },
         "no method \"getLaunchIntentForPackage\" taking (int)"},
    };
    for (const Case& c : cases) {
        // Starts as true so that a bridge which resets the slot to false on failure would be
        // noticed.
        bool out = true;
        std::string error;
        EXPECT_FALSE(c.call(out, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(out) << c.name << ": the output slot keeps its value";
    }
    // The same call that failed in the table works again once the set exceptions are cleared, so
    // the class itself was not changed by them.
    bridge.ClearExceptions();
    bool flag = false;
    std::string error;
    EXPECT_TRUE(JavaClass(kEcho).CallStaticBool("flag", {}, flag, error)) << error;
}

TEST_F(JavaBridgeTest, PackageManagerAnswersAnIntentForInstalledPackagesOnly) {
    AndroidPlayerSimulation::Get(world).Settings().installedPackages = {"com.example.other"};
    std::string error;
    JavaObject activity, packageManager, intent;
    ASSERT_TRUE(engine::TryGetCurrentActivity(activity, error)) << error;
    ASSERT_TRUE(activity.CallObject("getPackageManager", {}, packageManager, error)) << error;

    ASSERT_TRUE(packageManager.CallObject("getLaunchIntentForPackage", {"com.example.other"}, intent, error));
    EXPECT_EQ(intent.ClassName(), "android.content.Intent");
    // An absent package is a successful call with a null result. `intent` held the first package's
    // object until here, so the null has to come from this call.
    ASSERT_TRUE(
        packageManager.CallObject("getLaunchIntentForPackage", {"com.example.absent"}, intent, error));
    EXPECT_TRUE(intent.IsNull());

    // Calls are filtered by the class they were made on: the two lookups are listed under the
    // package manager, and getPackageManager does not appear under the player class.
    EXPECT_EQ(bridge.Calls().Methods("android.content.pm.PackageManager"),
              (std::vector<std::string>{"getLaunchIntentForPackage", "getLaunchIntentForPackage"}));
    EXPECT_EQ(bridge.Calls().Methods(engine::kAndroidPlayerClass),
              (std::vector<std::string>{"currentActivity"}));
}

TEST_F(JavaBridgeTest, MoveTaskToBackAnswersTrueAndIsCounted) {
    std::string error;
    JavaObject activity;
    ASSERT_TRUE(engine::TryGetCurrentActivity(activity, error)) << error;
    // Starts as false, so the true checked below must have been written by the calls.
    bool moved = false;
    ASSERT_TRUE(activity.CallBool("moveTaskToBack", {true}, moved, error)) << error;
    ASSERT_TRUE(activity.CallBool("moveTaskToBack", {true}, moved, error)) << error;
    EXPECT_TRUE(moved);
    EXPECT_EQ(AndroidPlayerSimulation::Get(world).MoveTaskToBackCount(), 2);
}

TEST(JavaBridgeLifetime, AnObjectKeptFromAnEarlierWorldServesTheCurrentOne) {
    JavaObject kept;
    {
        // This world ends with the block, before the second is built, while `kept` outlives it.
        TestWorld first;
        std::string error;
        ASSERT_TRUE(engine::TryGetCurrentActivity(kept, error)) << error;
    }
    TestWorld second;
    // The package is installed in the second world only, so finding an intent shows that the kept
    // object is answered by the current world's simulation.
    AndroidPlayerSimulation::Get(second).Settings().installedPackages = {"com.example.other"};
    std::string error;
    JavaObject packageManager, intent;
    ASSERT_TRUE(kept.CallObject("getPackageManager", {}, packageManager, error)) << error;
    ASSERT_TRUE(packageManager.CallObject("getLaunchIntentForPackage", {"com.example.other"}, intent, error));
    EXPECT_FALSE(intent.IsNull());
}

}  // namespace
