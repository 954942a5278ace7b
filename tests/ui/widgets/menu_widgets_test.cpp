/*
 * Drives menu widgets with dispatched events, preference writes, pointer clicks and a resource
 * file, and checks the state they leave. Widgets are added to inactive objects and given their
 * fields before activation, so they wake fully set up. Effects of waking are checked at once,
 * while tests that depend on a widget's start step the world first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/events/event_dispatcher.h"
#include "core/settings/zorbel_preferences.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/toggle.h"
#include "tests/ui/widgets/screen_test.h"
#include "ui/widgets/simple_widgets.h"

namespace {

using namespace Zorbel::UI;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;
using Zorbel::Utils::Preferences;
using Zorbel::Utils::ZorbelPreferences;

// Goes through the global dispatcher, so any listener in the program can hear it. The tests check
// the effect right after the call, so listeners must run inside it.
void Dispatch(GameEvents type) {
    Globals::EventDispatcher().DispatchEvent(Message(type));
}

using MenuWidgetsTest = ui_screen_test::ScreenTest;

TEST_F(MenuWidgetsTest, CanvasGroupFollowsItsEventWhileEnabledAndGatesTheClicksBelowIt) {
    // Centred at (540, 960) with size 1080 by 1920, the panel spans (0, 0) to (1080, 1920). The
    // button sits at its middle as its child, so the group decides whether a click arrives.
    engine::SceneObject& panel = MakeElement("Panel", {540, 960}, nullptr, false, {1080, 1920});
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0.5f);
    auto& manage = panel.AddComponent<ManageCanvasGroup>();
    manage.m_messageToListenFor = GameEvents::ATTACK_DISABLE;
    manage.m_valueToSet = false;
    engine::Button& button = MakeButton("Button", {540, 960}, &panel);
    panel.SetActive(true);

    Dispatch(GameEvents::ATTACK_ENABLE);
    EXPECT_TRUE(group.interactable) << "another kind of event changes nothing";
    Dispatch(GameEvents::ATTACK_DISABLE);
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(group.blocksRaycasts);
    EXPECT_EQ(group.alpha(), 0.5f);
    EXPECT_FALSE(ui.Click(button)) << "the group keeps the pointer from the button";

    manage.SetEnabled(false);
    // Set to the opposite value, so that a widget still listening while disabled would show itself
    // by turning the group on.
    manage.m_valueToSet = true;
    Dispatch(GameEvents::ATTACK_DISABLE);
    EXPECT_FALSE(group.interactable) << "not listening while disabled";
    manage.SetEnabled(true);
    Dispatch(GameEvents::ATTACK_DISABLE);
    EXPECT_TRUE(group.interactable);
    EXPECT_TRUE(group.blocksRaycasts);
    EXPECT_TRUE(ui.Click(button)) << ui.LastFailure();
}

// Counts the writes of one setting (its change event is raised on every write).
struct WriteCounter : engine::Lifetime {
    int writes = 0;
    void OnWritten(bool) { ++writes; }
};

TEST_F(MenuWidgetsTest, PreferenceToggleShowsTheStoredValueWithoutWritingAndWritesClicks) {
    ZorbelPreferences::SetPreferenceEnabled(Preferences::MUSIC_ENABLED, false);
    WriteCounter counter;
    ZorbelPreferences::AddPreferenceChangedListener(Preferences::MUSIC_ENABLED, &counter,
                                                    &WriteCounter::OnWritten);

    engine::SceneObject& object = MakeElement("Music", {540, 960}, nullptr, false);
    object.AddComponent<engine::Image>();
    auto& toggle = object.AddComponent<engine::Toggle>();
    // On is the opposite of the stored false, so the toggle reads off only if the widget fetched
    // the preference.
    toggle.SetIsOnWithoutNotify(true);
    object.AddComponent<PreferenceToggle>().m_preference = Preferences::MUSIC_ENABLED;
    object.SetActive(true);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(counter.writes, 0);

    ASSERT_TRUE(ui.Click(toggle)) << ui.LastFailure();
    EXPECT_TRUE(ZorbelPreferences::MusicEnabled());
    EXPECT_EQ(counter.writes, 1);

    // The preference changes while the object is inactive, so waking again must read it anew. The
    // count of 2 is the click's write plus this one; showing the value adds none.
    object.SetActive(false);
    ZorbelPreferences::SetPreferenceEnabled(Preferences::MUSIC_ENABLED, false);
    object.SetActive(true);
    EXPECT_FALSE(toggle.isOn()) << "re-enabling shows the stored value";
    EXPECT_EQ(counter.writes, 2) << "only the write made outside the toggle";
    EXPECT_EQ(engine::Preferences::GetInt(ZorbelPreferences::MUSIC_ENABLED), 0);
}

TEST_F(MenuWidgetsTest, ClickSwitchesItsObject) {
    engine::SceneObject& popup = MakeElement("Popup", {540, 1500});
    engine::Button& close = MakeButton("Close", {540, 300}, nullptr, false);
    auto& widget = close.GetSceneObject().AddComponent<SetActiveOnClick>();
    widget.m_object.Reset(&popup);
    widget.m_valueToSet = false;
    close.GetSceneObject().SetActive(true);
    world.Step();
    ASSERT_TRUE(ui.Click(close)) << ui.LastFailure();
    EXPECT_FALSE(popup.ActiveSelf());
    // Changed after the start, so the widget must read the field at the time of the click.
    widget.m_valueToSet = true;
    ASSERT_TRUE(ui.Click(close)) << ui.LastFailure();
    EXPECT_TRUE(popup.ActiveSelf());
}

// The resources path is global to the engine. It is pointed at a folder of this test's world,
// which the base class has already built, and the destructor resets it so that later tests do not
// inherit it.
class VersionTextTest : public ui_screen_test::ScreenTest {
  protected:
    VersionTextTest() {
        resources = world.DataFolder() / "resources";
        std::filesystem::create_directories(resources);
        engine::Files::SetResourcesPath(resources);
    }
    ~VersionTextTest() override { engine::Files::SetResourcesPath({}); }

    std::filesystem::path resources;
};

TEST_F(VersionTextTest, ShowsTheBuildRecordOrKeepsTheAuthoredText) {
    struct Case {
        const char* name;
        const char* resource;  // null: no resource
        const char* shown;
        engine::LogLevel logLevel;
        const char* logged;
    };
    // In the first row version 1.4, code 27 and resolution HD give v.1.4.27.HD. In the third the
    // code is the string "27", not a number, and the whole record is refused, so the authored text
    // stays.
    const Case cases[] = {
        {"build record",
         R"({"m_bundleVersion": "1.4", "m_bundleVersionCode": 27, "m_buildResolution": "HD"})", "v.1.4.27.HD",
         engine::LogLevel::Error, nullptr},
        {"not JSON", "1.4 (27)", "authored", engine::LogLevel::Error, "is not a build record"},
        {"a member of the wrong kind", R"({"m_bundleVersionCode": "27"})", "authored",
         engine::LogLevel::Error, "is not a build record"},
        {"no resource", nullptr, "authored", engine::LogLevel::Warning, "is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Logs and file outlive a pass. Without clearing both, a message from an earlier case
        // could satisfy this one, and the last case would find the third's version.txt.
        world.Logs().Clear();
        std::filesystem::remove(resources / "version.txt");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the widget reads it.
        if (c.resource) std::ofstream(resources / "version.txt") << c.resource;
        engine::SceneObject& object = MakeElement("Version", {540, 100}, nullptr, false);
        auto& text = object.AddComponent<engine::Text>();
        text.SetText("authored");
        object.AddComponent<SetTextWithVersionNumber>();
        object.SetActive(true);
        world.Step();
        EXPECT_EQ(text.text, c.shown);
        if (c.logged) {
            EXPECT_TRUE(world.Logs().Contains(c.logLevel, c.logged));
        } else {
            EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
        }
        world.DestroyImmediate(&object);
    }
}

TEST_F(MenuWidgetsTest, CanvasIsDrawnInFrontOfTheMainCamera) {
    // The tagged camera exists before the canvas wakes, and the checks run without a world step,
    // so the widget must find it on activation.
    engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();

    engine::SceneObject& object = world.CreateObject("Hud Canvas", nullptr, false);
    auto& canvasComponent = object.AddComponent<engine::Canvas>();
    object.AddComponent<UISetCamera>().m_planeDistance = 5.0f;
    object.SetActive(true);
    EXPECT_EQ(canvasComponent.renderMode, engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvasComponent.worldCamera.Get(), &camera);
    EXPECT_EQ(canvasComponent.planeDistance, 5.0f);
}

}  // namespace
