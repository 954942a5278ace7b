/*
 * Builds a world whose first scene, built-in legal texts and web host are all local, then hands a
 * test the parts of the agreement scene to drive. SetUp writes the text files, loads the first
 * scene and points the settings at the server. A test changes the served answers or stored
 * preferences first and calls MakeAgreement afterwards, because the popup takes its starting texts
 * while it is being built. From there the test steps frames and reads the outcome from the log,
 * the component fields and `loaded`.
 */
#pragma once
// The agreement scene built in C++ against a loopback web host: a cover, OrvPopup with its modal
// viewer, and the agreement controller, with the frame stepped until remote answers arrive.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/register_core_types.h"
#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/testing/http_test_server.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "publisher/legal/orv_popup.h"
#include "publisher/legal/orv_popup_agreement_manager.h"
#include "publisher/legal/web_view_modal_presenter.h"
#include "publisher/publisher_settings.h"
#include "publisher/register_publisher_types.h"

namespace legal_test {

inline constexpr const char* kDatesPath = "/mobileapp/mobileConfigs.json";
inline constexpr const char* kPagePath = "/legal/priv_tou.html";
inline constexpr const char* kBuiltInPrivacy = "<p>built-in privacy</p>";
inline constexpr const char* kBuiltInTerms = "<p>built-in terms</p>";

// The arguments fill the two plain date fields, while the "apple" dates stay 0 and the addresses
// stay empty. DatesBody(3, 5) gives "privacyUpdate":3 and "touUpdate":5.
inline std::string DatesBody(int privacy, int terms) {
    return "{\"legal\":{\"privacyUpdate\":" + std::to_string(privacy) +
           ",\"appleprivacyUpdate\":0,\"touUpdate\":" + std::to_string(terms) +
           ",\"appletouUpdate\":0,\"privacyUrl\":\"\",\"appleprivacyUrl\":\"\",\"touUrl\":\"\","
           "\"appletouUrl\":\"\"}}";
}

class LegalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static state outlives a single test's world, so it is reset here and again in TearDown.
        OrvPopup::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterCoreTypes(engine::TypeRegistry::Global());
        RegisterPublisherTypes(engine::TypeRegistry::Global());
        ASSERT_TRUE(server.IsRunning());

        const std::filesystem::path resources = world.DataFolder() / "resources";
        std::filesystem::create_directories(resources);
        // Each temporary stream is destroyed at the end of its statement, which flushes and closes
        // the file before the resources path is set.
        std::ofstream(resources / "privacy.txt") << kBuiltInPrivacy;
        std::ofstream(resources / "terms.txt") << kBuiltInTerms;
        engine::Files::SetResourcesPath(resources);

        engine::ProjectSettings project;
        project.scenes = {"scenes/Agreement.scene.json", "scenes/Menu.scene.json"};
        content.SetSettings(project);
        content.AddFile("scenes/Agreement.scene.json",
                        R"({"objects": [{"id": 1, "name": "AgreementRoot"}]})");
        content.AddFile("scenes/Menu.scene.json", R"({"objects": [{"id": 1, "name": "MenuRoot"}]})");
        scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
            [this](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.Name()); }));
        scenes.LoadScene("Agreement");
        world.Step();
        // The step above finishes loading Agreement. Clearing the list afterwards means it holds
        // just the loads that the code under test asks for.
        loaded.clear();

        SetHost(server.Url("/"));
        server.Serve(kPagePath, 200, "<p>web page</p>");
    }
    void TearDown() override {
        server.Stop();
        OrvPopup::ResetForTests();
    }

    // Replaces the whole settings object, so fields not set here go back to their defaults.
    // Calling it again before MakeAgreement moves both addresses to another host.
    void SetHost(const std::string& host, float timeoutSeconds = 10.0f) {
        PublisherSettings settings;
        settings.webHost = host;
        settings.webSiteRoot = host;
        settings.requestTimeoutSeconds = timeoutSeconds;
        PublisherSettings::Set(world, settings);
    }

    // The cover, then OrvPopup (with its viewer), then the controller, all in this frame.
    void MakeAgreement() {
        // Each call overwrites the fixture's pointers, so after a second call they refer to the
        // new objects.
        cover = &world.CreateObject("Cover");
        engine::SceneObject& closeObject = world.CreateObject("Close");
        closeButton = &closeObject.AddComponent<engine::Button>();
        header = &world.CreateObject("Header").AddComponent<engine::Text>();
        frame = &world.CreateObject("Frame").AddComponent<engine::RectTransform>();

        // Created inactive so that the components wake at SetActive(true), when the next scene
        // name and the references are already assigned.
        engine::SceneObject& popupObject = world.CreateObject("Popup", nullptr, false);
        popup = &popupObject.AddComponent<OrvPopup>();
        popup->LoadingScreen = engine::Ref<engine::SceneObject>(cover);
        popup->nextSceneName = "Menu";
        canvas = &popupObject.AddComponent<engine::Canvas>();
        canvas->SetEnabled(false);
        presenter = &popupObject.AddComponent<WebViewModalPresenter>();
        presenter->_closeButton = engine::Ref<engine::Button>(closeButton);
        presenter->_headerText = engine::Ref<engine::Text>(header);
        presenter->_webViewReference = engine::Ref<engine::RectTransform>(frame);
        popupObject.SetActive(true);

        manager = &world.CreateObject("Manager").AddComponent<OrvPopupAgreementManager>();
    }

    // Steps frames until `done` holds or a generous real-time limit passes (a failure then).
    void StepUntil(const std::function<bool()>& done, const char* what) {
        // The limit is in real time because the answers come over real sockets, which simulated
        // frame time does not hurry. `done` is tested before each step, so a condition that
        // already holds runs no frame.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) {
                // This failure is not fatal: the calling test goes on to its own checks after the
                // return.
                ADD_FAILURE() << "gave up waiting for " << what;
                return;
            }
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Searches everything logged so far, so a message from an earlier round still counts until the
    // log is cleared.
    bool Logged(engine::LogLevel level, const std::string& text) {
        return world.Logs().Contains(level, text);
    }
    // The date check has ended one way or another.
    bool CheckEnded() {
        // Each of these messages marks one way for the check to end. They are looked for at Info
        // level, even the ones that report an error.
        return Logged(engine::LogLevel::Info, "ERROR: ") || Logged(engine::LogLevel::Info, "reprompting") ||
               Logged(engine::LogLevel::Info, "up to date on device") ||
               Logged(engine::LogLevel::Info, "getMobileTimeConfig encountered an error.");
    }
    void StepUntilCheckEnded() {
        StepUntil([this] { return CheckEnded(); }, "the end of the date check");
        world.StepFrames(2);  // the scene load it asked for
    }

    // Must stay ahead of `content` and `scenes`: members are initialised in declaration order, and
    // both references are obtained from this world.
    engine::testing::TestWorld world;
    engine::testing::HttpTestServer server;
    engine::Content& content = engine::Content::Get(world);
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    std::vector<std::string> loaded;

    // These are null until MakeAgreement runs. The world owns the objects, so a pointer must not
    // be used once its object has been destroyed.
    engine::SceneObject* cover = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Text* header = nullptr;
    engine::RectTransform* frame = nullptr;
    engine::Canvas* canvas = nullptr;
    OrvPopup* popup = nullptr;
    WebViewModalPresenter* presenter = nullptr;
    OrvPopupAgreementManager* manager = nullptr;
};

}  // namespace legal_test
