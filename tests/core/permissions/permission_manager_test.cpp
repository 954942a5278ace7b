/*
 * Exercises the permission manager, the bridge between it and the Java plug-in, and the components
 * that switch on a grant, all inside a simulated world. A request goes from the manager through
 * the bridge to the plug-in, which logs it as a "request" call. The answer comes back as text in a
 * message addressed to the bridge's object by name, and the bridge passes it on to the callback
 * pending in the manager. The fixture holds back the simulated player's own answers, so a test
 * must post one unless it shortens the delay. Manager and bridge are singletons that outlive a
 * world, so they are reset on both sides of a test.
 */
#include "core/permissions/permission_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/permissions/ios_switches.h"
#include "core/permissions/permitto.h"
#include "core/permissions/permitto_tester.h"
#include "core/permissions/register_permission_types.h"
#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/plugins/java/java_simulation.h"
#include "engine/plugins/java/permission_plugin.h"
#include "engine/plugins/plugin_messages.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/test_world.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/text.h"

namespace {

using Nimbo::Tools::Permitto;
using namespace Zorbel::Permissions;

// These two texts are both the keys under which the simulation stores grants and answers and the
// arguments found in the log of "request" calls.
const std::string kCamera = "android.permission.CAMERA";
const std::string kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
// The name a bridge gets when it is created on demand. Messages find their target by object name,
// so this must match that name exactly.
const std::string kBridgeName = "(singleton) Nimbo.Tools.Permitto";

class PermissionTest : public ::testing::Test {
  protected:
    // The members, and with them the world, are already constructed when this runs, so the plug-in
    // reference can be used here.
    void SetUp() override {
        RegisterPermissionTypes(engine::TypeRegistry::Global());  // the bridge's answer is a call by name
        Permitto::ResetForTests();
        PermissionManager::ResetForTests();
        // Answers come from the tests unless a test lets the simulated player answer.
        plugin.Settings().answerDelay = engine::PluginDelay::Seconds(1000.0f);
    }
    // Runs before the fixture's members are destroyed, so the singletons let go of their objects
    // while the world still exists.
    void TearDown() override {
        Permitto::ResetForTests();
        PermissionManager::ResetForTests();
    }

    // Plays the plug-in's side of a request. The step after the post gives the world a frame to
    // deliver the message, so a pending callback has run by the time this returns.
    void Answer(const std::string& text) {
        engine::PluginMessages::Get(world).Post(kBridgeName, "OnRequestResult", text);
        world.Step();
    }
    // The permissions the plug-in was asked for, in order.
    std::vector<std::string> Requested() {
        std::vector<std::string> out;
        // The log also holds other calls, such as "check", so it is filtered by method. The test
        // for empty arguments has to come before args[0] is read.
        for (const auto& call : engine::JavaBridge::Get(world).Calls().Calls())
            if (call.method == "request" && !call.args.empty()) out.push_back(call.args[0]);
        return out;
    }

    // Must be declared before the plug-in reference, because members are initialised in
    // declaration order and that reference is looked up through the world.
    engine::testing::TestWorld world;
    engine::PermissionPluginSimulation& plugin = engine::PermissionPluginSimulation::Get(world);
    std::vector<std::string> heard;
    // Builds a callback that notes its label and outcome, for example "camera:yes". The label is
    // captured by value because the callback runs long after this function has returned; the
    // captured fixture lives until the test ends.
    PermissionManager::OnPermissionRequest Record(std::string label) {
        return [this, label](bool success) { heard.push_back(label + (success ? ":yes" : ":no")); };
    }
};

TEST_F(PermissionTest, ManagerStartsTheBridgeUnderItsObjectName) {
    PermissionManager* manager = PermissionManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetSceneObject().Name(), "Permission Manager (Singleton)");
    EXPECT_EQ(PermissionManager::Instance(), manager);
    // No grant was set up, so the answer is false. The call matters for its side effect: the
    // receiver name and the existing bridge checked below are in place after it.
    EXPECT_FALSE(manager->IsPermissionGranted(PermissionType::CAMERA));  // the first use starts the plug-in
    EXPECT_EQ(plugin.ReceiverName(), kBridgeName);
    ASSERT_NE(Permitto::Existing(), nullptr);
    // Living in the persistent scene keeps the bridge from going away with a scene that is
    // unloaded, so later answers still find their receiver.
    EXPECT_EQ(Permitto::Existing()->GetSceneObject().SceneId(), engine::World::kPersistentScene);
}

// The comparison is case-sensitive and has no other accepted spelling: "True" and "yes" count as
// refusals, and so does an empty text.
TEST_F(PermissionTest, OnlyTheExactTextTrueGrants) {
    struct Case {
        const char* text;
        bool granted;
    };
    PermissionManager& manager = *PermissionManager::Instance();
    for (const Case& c : {Case{"true", true}, Case{"True", false}, Case{"yes", false}, Case{"", false},
                          Case{"false", false}}) {
        // Without this the second round would compare against two entries, the old "camera:yes"
        // and the new "camera:no".
        heard.clear();
        manager.RequestCameraPermission(Record("camera"));
        Answer(c.text);
        EXPECT_EQ(heard, std::vector<std::string>{c.granted ? "camera:yes" : "camera:no"})
            << "'" << c.text << "'";
    }
}

// The first answer uses up the pending callback. The second finds none, so it neither crashes nor
// calls the old one again, and one entry remains.
TEST_F(PermissionTest, AnswerWithNothingPendingIsIgnored) {
    PermissionManager& manager = *PermissionManager::Instance();
    manager.RequestCameraPermission(Record("camera"));
    Answer("true");
    Answer("true");
    EXPECT_EQ(heard, std::vector<std::string>{"camera:yes"});
}

// A refusal is not told apart from a question never asked: whatever is not granted reads as
// NOT_DETERMINED.
TEST_F(PermissionTest, AuthorizationStatusIsAuthorizedOrNotDetermined) {
    PermissionManager& manager = *PermissionManager::Instance();
    for (bool granted : {false, true}) {
        plugin.SetGranted(kCamera, granted);
        // Storage gets the opposite of the camera, so a mix-up of the two permissions would fail
        // in both rounds. PHOTOS is answered from the storage permission.
        plugin.SetGranted(kStorage, !granted);
        EXPECT_EQ(manager.IsPermissionGranted(PermissionType::CAMERA), granted);
        EXPECT_EQ(manager.IsPermissionGranted(PermissionType::PHOTOS), !granted);
        EXPECT_EQ(manager.GetAuthorizationStatus(PermissionType::CAMERA),
                  granted ? AuthorizationStatus::AUTHORIZED : AuthorizationStatus::NOT_DETERMINED);
        EXPECT_EQ(manager.GetAuthorizationStatus(PermissionType::PHOTOS),
                  granted ? AuthorizationStatus::NOT_DETERMINED : AuthorizationStatus::AUTHORIZED);
    }
}

// Guards the order inside the manager: the pending callback has to be taken out before it is
// called. If it were cleared afterwards, the camera callback set from within the photos callback
// would be wiped and never hear its answer.
TEST_F(PermissionTest, CallbackThatRequestsAgainKeepsItsNewCallback) {
    PermissionManager& manager = *PermissionManager::Instance();
    manager.RequestPhotosPermission([&](bool success) {
        heard.push_back(success ? "photos:yes" : "photos:no");
        manager.RequestCameraPermission(Record("camera"));
    });
    // This refusal runs the photos callback, which starts the camera request; the next answer
    // therefore belongs to the camera.
    Answer("false");
    Answer("true");
    EXPECT_EQ(heard, (std::vector<std::string>{"photos:no", "camera:yes"}));
    EXPECT_EQ(Requested(), (std::vector<std::string>{kStorage, kCamera}));
    // The photos callback was no longer pending when the camera request came in, so nothing was
    // replaced and no warning is due.
    EXPECT_FALSE(world.Logs().Contains(engine::LogLevel::Warning, "pending"));
}

// The manager has room for one pending callback. A second request before the first answer
// overwrites it, so the single answer goes to "camera" and "photos" gets neither a yes nor a no.
TEST_F(PermissionTest, ReplacedPendingCallbackIsWarnedAboutAndNeverHears) {
    PermissionManager& manager = *PermissionManager::Instance();
    manager.RequestPhotosPermission(Record("photos"));
    manager.RequestCameraPermission(Record("camera"));
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "still pending"));
    Answer("true");
    EXPECT_EQ(heard, std::vector<std::string>{"camera:yes"});
}

TEST_F(PermissionTest, RequestPermissionsAsksStorageThenCameraThenLoadsTheNextScene) {
    engine::ProjectSettings settings;
    settings.scenes = {"scenes/Menu.scene.json"};
    engine::Content::Get(world).SetSettings(settings);
    engine::Content::Get(world).AddFile("scenes/Menu.scene.json",
                                        R"({"objects": [{"id": 1, "name": "Menu"}]})");
    // Replaces the fixture's long delay, so here the simulated player answers by itself one frame
    // after a request, using the answers set below.
    plugin.Settings().answerDelay = engine::PluginDelay::Frames(1);
    plugin.Settings().answers[kStorage] = false;  // refused: the chain goes on
    plugin.Settings().answers[kCamera] = true;

    auto& request = world.CreateObject("Permissions").AddComponent<RequestPermissions>();
    request.m_nextScene = "Menu";
    request.Request();
    // Leaves enough frames for two answers of one frame each, one after the other, and for the
    // scene load that follows the second.
    world.StepFrames(10);
    EXPECT_EQ(Requested(), (std::vector<std::string>{kStorage, kCamera}));
    EXPECT_TRUE(engine::SceneManager::Get(world).GetSceneByName("Menu").IsLoaded());
    EXPECT_FALSE(plugin.IsGranted(kStorage));
    EXPECT_TRUE(plugin.IsGranted(kCamera));
}

// When several bridges exist, the one created first is used and the error is logged instead of the
// call failing.
TEST_F(PermissionTest, TwoBridgesInTheScenesUseTheFirstAndLogTheError) {
    auto& first = world.CreateObject("first").AddComponent<Permitto>();
    world.CreateObject("second").AddComponent<Permitto>();
    EXPECT_EQ(Permitto::Instance(), &first);
    EXPECT_TRUE(world.Logs().Contains(
        engine::LogLevel::Error,
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton!"));
    // Asking again must give the same object, so the duplicate does not make the choice change
    // between calls.
    EXPECT_EQ(Permitto::Instance(), &first);
}

// A bridge already placed in a scene is adopted, not replaced by a new one, and the log names the
// object it sits on.
TEST_F(PermissionTest, BridgeInTheSceneIsFoundOnce) {
    auto& placed = world.CreateObject("placed").AddComponent<Permitto>();
    EXPECT_EQ(Permitto::Instance(), &placed);
    EXPECT_TRUE(
        world.Logs().Contains(engine::LogLevel::Info, "[Singleton] Using instance already created: placed"));
}

// The manager must not depend on one particular bridge object: after the old one is gone, a
// request creates another, and its answer still reaches the manager's callback.
TEST_F(PermissionTest, DestroyedBridgeIsMadeAnewAndStillAnswersTheManager) {
    auto& placed = world.CreateObject("placed").AddComponent<Permitto>();
    PermissionManager& manager = *PermissionManager::Instance();
    ASSERT_EQ(Permitto::Existing(), &placed);
    world.Destroy(&placed.GetSceneObject());
    // The destruction is given a frame to finish, so the request below meets a missing bridge and
    // not one that is about to go.
    world.Step();

    manager.RequestCameraPermission(Record("camera"));
    ASSERT_NE(Permitto::Existing(), nullptr);
    // The replacement carries the standard name instead of "placed", which is what lets Answer()
    // reach it.
    EXPECT_EQ(Permitto::Existing()->GetSceneObject().Name(), kBridgeName);
    Answer("true");
    EXPECT_EQ(heard, std::vector<std::string>{"camera:yes"});
}

// Asks for the bridge and the permissions while the app quits, into the test's slots.
class AskOnQuit : public engine::Component {
  public:
    // Both slots point at locals of the test and are written without a null check, so they must be
    // set before the world quits.
    bool* granted = nullptr;
    bool* gotBridge = nullptr;

  protected:
    void OnApplicationQuit() override {
        *gotBridge = Permitto::Instance() != nullptr;
        *granted = ArePermissionsGranted();
    }
};

// Both permissions are granted beforehand, so a result of false can only come from the quitting
// state, in which there is no bridge to ask.
TEST_F(PermissionTest, WhileQuittingNoBridgeIsMadeAndNothingIsGranted) {
    plugin.SetGranted(kCamera, true);
    plugin.SetGranted(kStorage, true);
    // Both flags start as true, so the checks for false also prove that the quit handler really
    // ran and wrote to them.
    bool granted = true;
    bool gotBridge = true;
    auto& asker = world.CreateObject("asker").AddComponent<AskOnQuit>();
    asker.granted = &granted;
    asker.gotBridge = &gotBridge;
    world.Quit();
    EXPECT_FALSE(gotBridge);
    EXPECT_FALSE(granted);
    EXPECT_TRUE(
        world.Logs().Contains(engine::LogLevel::Warning,
                              "[Singleton] Instance 'Nimbo.Tools.Permitto' already destroyed on application "
                              "quit. Won't create again - returning null."));
    EXPECT_FALSE(world.Logs().Contains(engine::LogLevel::Info, "was created"));
}

struct GrantCase {
    bool camera;
    bool storage;
    // Holds the result of camera and storage together, so it is true in the first case alone.
    bool granted;
    std::size_t checks;  // the storage check is skipped when the camera is not granted
};

TEST_F(PermissionTest, ReflectingComponentsShowWhetherBothAreGranted) {
    for (const GrantCase& c : {GrantCase{true, true, true, 2}, GrantCase{true, false, false, 2},
                               GrantCase{false, true, false, 1}, GrantCase{false, false, false, 1}}) {
        plugin.SetGranted(kCamera, c.camera);
        plugin.SetGranted(kStorage, c.storage);
        // Created inactive so that the references can be filled in before activation makes the
        // components read the permissions.
        auto& target = world.CreateObject("target", nullptr, false);
        auto& text = target.AddComponent<engine::Text>();
        auto& button = target.AddComponent<engine::Button>();
        auto& enabled = target.AddComponent<SetEnabledIfPermissionsGranted>();
        enabled.m_behaviour = engine::Ref<engine::Component>(&text);
        auto& interactable = target.AddComponent<SetInteractableIfPermissionsGranted>();
        interactable.m_selectable = engine::Ref<engine::Selectable>(&button);
        target.SetActive(true);
        EXPECT_EQ(text.Enabled(), c.granted);
        EXPECT_EQ(button.interactable, c.granted);

        auto& self = world.CreateObject("self", nullptr, false);
        self.AddComponent<SetActiveIfPermissionsGranted>();
        // Activating the target has already asked the plug-in. Clearing the log here leaves just
        // the checks made by the self-switching object: two with the camera granted, one without.
        engine::JavaBridge::Get(world).Calls().Clear();
        self.SetActive(true);
        // This component switches off the object it sits on, so a refusal leaves the object
        // inactive right after it was activated.
        EXPECT_EQ(self.ActiveSelf(), c.granted);
        EXPECT_EQ(engine::JavaBridge::Get(world).Calls().Count("check"), c.checks);
        world.DestroyImmediate(&target);
        world.DestroyImmediate(&self);
    }
}

TEST_F(PermissionTest, PermittoTesterWritesAnswersUntilDisabled) {
    auto& o = world.CreateObject("tester");
    auto& text = o.AddComponent<engine::Text>();
    auto& tester = o.AddComponent<PermittoTester>();
    // Without this frame Start would not have run, and the answer posted later would go unheard.
    world.Step();  // Start listens
    tester.Test();
    const std::string checked = text.text;
    EXPECT_NE(checked.find("no"), std::string::npos);
    tester.Request();
    EXPECT_EQ(Requested(), std::vector<std::string>{kCamera});
    Answer("true");
    EXPECT_NE(text.text.find("yes"), std::string::npos);
    EXPECT_NE(text.text, checked);
    tester.SetEnabled(false);
    // Emptied after disabling, so any text found afterwards could only come from a listener that
    // was still attached.
    text.text.clear();
    Answer("false");
    EXPECT_EQ(text.text, "");
}

// Each switch writes the negation of m_valueToSet: true turns its target off, false leaves it on.
TEST_F(PermissionTest, IosSwitchesSetTheOppositeOfTheirValue) {
    for (bool value : {false, true}) {
        auto& target = world.CreateObject("target");
        auto& text = target.AddComponent<engine::Text>();
        auto& button = target.AddComponent<engine::Button>();
        // Stays inactive until the three switches have their targets and values, since activating
        // it is what makes them act.
        auto& switches = world.CreateObject("switches", nullptr, false);
        auto& active = switches.AddComponent<Zorbel::iOS::SetActiveIfiOS>();
        active.m_objectToEnable = engine::Ref<engine::SceneObject>(&target);
        active.m_valueToSet = value;
        auto& enabled = switches.AddComponent<Zorbel::iOS::SetEnabledIfiOS>();
        enabled.m_behaviourToEnable = engine::Ref<engine::Component>(&text);
        enabled.m_valueToSet = value;
        auto& interactable = switches.AddComponent<Zorbel::iOS::SetInteractableIfiOS>();
        interactable.m_selectableToEnable = engine::Ref<engine::Selectable>(&button);
        interactable.m_valueToSet = value;
        switches.SetActive(true);
        EXPECT_EQ(target.ActiveSelf(), !value);
        EXPECT_EQ(text.Enabled(), !value);
        EXPECT_EQ(button.interactable, !value);
        world.DestroyImmediate(&target);
        world.DestroyImmediate(&switches);
    }
    // The parts are joined with dots behind a leading "v.", in the order version, build, variant
    // text.
    EXPECT_EQ(Zorbel::iOS::iOSBuildInfo("1.0.3", "12", "HD").ToString(), "v.1.0.3.12.HD");
}

}  // namespace
