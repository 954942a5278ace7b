/*
 * Plays the game's side of a permission plug-in: start it with a receiver's name, fetch its
 * instance, then check and request permissions through that object. A check answers at once, while
 * a request returns without an answer and later sends "true" or "false" as a message to the named
 * scene object. The simulation's settings decide the delay and the outcome, and a grant changes
 * what later checks report. Time moves only when a test steps the world, so an answer needs steps
 * after the request.
 */
#include "engine/plugins/java/permission_plugin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/plugins/java/java_bridge.h"
#include "engine/testing/test_world.h"
#include "tests/engine/plugins/message_receiver.h"

namespace {

using engine::JavaClass;
using engine::JavaObject;
using engine::PermissionPluginSimulation;
using engine::testing::TestWorld;
using engine_plugins_test::MessageReceiver;

constexpr const char* kCamera = "android.permission.CAMERA";
constexpr const char* kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
constexpr const char* kBridgeName = "(singleton) Nimbo.Tools.Permitto";

// Calls the plug-in as the game's bridge does: "start" with the receiver's name, then "instance".
class PermissionPluginTest : public ::testing::Test {
  protected:
    // Start has to come first, because the instance field is null until then. The checks are
    // EXPECT and not ASSERT because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    JavaObject StartPlugin() {
        std::string error;
        EXPECT_TRUE(plugin.CallStatic("start", {kBridgeName}, error)) << error;
        JavaObject instance;
        EXPECT_TRUE(plugin.GetStaticObject("instance", instance, error)) << error;
        EXPECT_FALSE(instance.IsNull());
        return instance;
    }
    // A failed call is reported as a test failure and then reads as "not granted", since `granted`
    // keeps its initial false.
    bool Check(const JavaObject& instance, const char* permission) {
        bool granted = false;
        std::string error;
        EXPECT_TRUE(instance.CallBool("check", {permission}, granted, error)) << error;
        return granted;
    }

    TestWorld world;
    PermissionPluginSimulation& simulation = PermissionPluginSimulation::Get(world);
    JavaClass plugin{engine::kPermissionPluginClass};
    // Created under the same name that StartPlugin passes to "start"; the answers are addressed by
    // that name, so the two must stay equal.
    MessageReceiver& receiver = MessageReceiver::Create(world, kBridgeName);
};

TEST_F(PermissionPluginTest, InstanceIsNullUntilStartNamesTheReceiver) {
    JavaObject instance;
    std::string error;
    // Reading the field succeeds even before the start; only its value is null.
    ASSERT_TRUE(plugin.GetStaticObject("instance", instance, error)) << error;
    EXPECT_TRUE(instance.IsNull());

    StartPlugin();
    EXPECT_EQ(simulation.ReceiverName(), kBridgeName);
}

TEST_F(PermissionPluginTest, RequestAnswersByMessageAfterTheDelayAndAGrantHolds) {
    simulation.Settings().answerDelay = engine::PluginDelay::Seconds(0.5f);
    JavaObject instance = StartPlugin();
    EXPECT_FALSE(Check(instance, kCamera));

    std::string error;
    ASSERT_TRUE(instance.Call("request", {kCamera}, error)) << error;
    EXPECT_TRUE(receiver.received.empty()) << "the answer never comes inside the call";
    // The two steps straddle the 0.5 s delay: 0.48 s is still too early, and 0.48 + 0.04 = 0.52 s
    // is past it.
    world.StepSeconds(0.48f);
    EXPECT_TRUE(receiver.received.empty());
    world.StepSeconds(0.04f);

    ASSERT_EQ(receiver.received.size(), 1u);
    EXPECT_EQ(receiver.received[0].method, "OnRequestResult");
    EXPECT_EQ(receiver.received[0].text, "true");
    EXPECT_TRUE(Check(instance, kCamera));
    // The read of the static field is recorded like a call, and calls on the instance are listed
    // under the same class as the static ones.
    EXPECT_EQ(world.GetService<engine::JavaBridge>()->Calls().Methods(engine::kPermissionPluginClass),
              (std::vector<std::string>{"start", "instance", "check", "request", "check"}));
}

TEST_F(PermissionPluginTest, TheAnswerFollowsTheGrantAndThePlayersChoice) {
    // In the first two cases grantWhenAsked is the opposite of the player's answer, so the result
    // shows that an explicit answer wins over the default. In the last case both say no, yet the
    // earlier grant still yields "true".
    struct Case {
        const char* name;
        bool grantedBefore;
        std::optional<bool> playerAnswer;  // empty: the default answer
        bool grantWhenAsked;
        const char* answer;
        bool grantedAfter;
    };
    const Case cases[] = {
        {"asked, player accepts", false, true, false, "true", true},
        {"asked, player refuses", false, false, true, "false", false},
        {"asked, default answer yes", false, std::nullopt, true, "true", true},
        {"asked, default answer no", false, std::nullopt, false, "false", false},
        {"already granted: no dialog", true, false, false, "true", true},
    };
    JavaObject instance = StartPlugin();
    for (const Case& c : cases) {
        // Resetting comes first because the cases share one simulation. The second case leaves a
        // refusal in `answers`, which would otherwise override the default yes of the third.
        // Grants can be read in through the same settings, so the grant is set after the reset.
        simulation.Settings() = {};
        simulation.SetGranted(kStorage, c.grantedBefore);
        simulation.Settings().grantWhenAsked = c.grantWhenAsked;
        // An entry is added only for an explicit choice; with no entry the default answer applies.
        if (c.playerAnswer) simulation.Settings().answers[kStorage] = *c.playerAnswer;
        // The receiver is shared as well, and the size check below counts this case's answer
        // alone.
        receiver.received.clear();

        std::string error;
        ASSERT_TRUE(instance.Call("request", {kStorage}, error)) << error;
        world.StepSeconds(1.0f);

        ASSERT_EQ(receiver.received.size(), 1u) << c.name;
        EXPECT_EQ(receiver.received[0].text, c.answer) << c.name;
        EXPECT_EQ(Check(instance, kStorage), c.grantedAfter) << c.name;
    }
}

TEST_F(PermissionPluginTest, SettingsReadFromJsonReplaceWhatTheyNameAndABadSectionChangesNothing) {
    std::string error;
    // Reading merges into the existing settings: the two named members change and the rest stay.
    ASSERT_TRUE(engine::TryReadPluginSettings(
        engine::Json::parse(
            R"({"granted": {"android.permission.CAMERA": true}, "answerDelay": {"frames": 2}})"),
        simulation.Settings(), error))
        << error;
    EXPECT_TRUE(simulation.IsGranted(kCamera));
    EXPECT_EQ(simulation.Settings().answerDelay.frames, 2);
    EXPECT_TRUE(simulation.Settings().grantWhenAsked) << "members not named keep their values";

    // The first member is valid and would turn grantWhenAsked off, but the text "yes" is no bool.
    // The value still being true afterwards shows that a section is applied as a whole or not at
    // all.
    EXPECT_FALSE(engine::TryReadPluginSettings(
        engine::Json::parse(R"({"grantWhenAsked": false, "granted": {"android.permission.CAMERA": "yes"}})"),
        simulation.Settings(), error));
    EXPECT_NE(error.find("granted"), std::string::npos) << error;
    EXPECT_TRUE(simulation.Settings().grantWhenAsked) << "a failed read leaves the settings as they were";
    // A section that is an array instead of an object is refused too.
    EXPECT_FALSE(engine::TryReadPluginSettings(engine::Json::array(), simulation.Settings(), error));
}

}  // namespace
