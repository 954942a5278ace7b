/*
 * Checks how a canvas helper stretches its child named SafeArea over the screen's safe area, by
 * setting the child's anchors to the safe rectangle divided by the screen size. A typical test
 * sets the simulated screen, builds one or two helpers, steps the world so that the helper code
 * runs, then changes the screen and steps again. The helpers share static state: the list of
 * helpers, the landscape flag and the two change events, so one change raises its event once even
 * with two helpers.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "kit/canvas/pp_to_u_canvas_helper.h"
#include "tests/kit/kit_test_world.h"

namespace {

using kit_testing::KitTest;

class SafeAreaHelperTest : public KitTest {
  protected:
    // safeArea stays null when no child was made; the pointers do not own anything and go stale
    // once the object is destroyed.
    struct Helper {
        engine::SceneObject* object = nullptr;
        PPToUCanvasHelper* helper = nullptr;
        engine::RectTransform* safeArea = nullptr;
    };

    // A root canvas with a helper and, unless told otherwise, a direct child "SafeArea".
    Helper AddHelper(const char* childName = "SafeArea") {
        Helper h;
        // Made inactive so that the canvas, the child and the helper are all in place before
        // SetActive starts them.
        h.object = &world.CreateObject("canvas", nullptr, false);
        h.object->AddComponent<engine::Canvas>();
        if (childName) {
            engine::SceneObject& child = world.CreateObject(childName, &h.object->GetTransform());
            h.safeArea = &child.AddComponent<engine::RectTransform>();
        }
        h.helper = &h.object->AddComponent<PPToUCanvasHelper>();
        h.object->SetActive(true);
        return h;
    }

    void SetScreen(int width, int height, engine::Rect safeArea) {
        engine::Screen::SetResolution(width, height);
        engine::Screen::SetSafeArea(safeArea);
    }

    // The tolerance covers expected values rounded to four digits, such as 0.9402 for 2200 / 2340
    // = 0.94017.
    static void ExpectAnchors(const engine::RectTransform& rect, engine::Vector2 min, engine::Vector2 max) {
        EXPECT_NEAR(rect.anchorMin().x, min.x, 1e-4f);
        EXPECT_NEAR(rect.anchorMin().y, min.y, 1e-4f);
        EXPECT_NEAR(rect.anchorMax().x, max.x, 1e-4f);
        EXPECT_NEAR(rect.anchorMax().y, max.y, 1e-4f);
    }

    int orientationEvents = 0;
    int resolutionEvents = 0;
    // A second call without ResetForTests in between would count each event twice.
    void Listen() {
        PPToUCanvasHelper::onOrientationChange.AddListener(
            std::function<void()>([this] { ++orientationEvents; }));
        PPToUCanvasHelper::onResolutionChange.AddListener(
            std::function<void()>([this] { ++resolutionEvents; }));
    }
};

TEST_F(SafeAreaHelperTest, StartStretchesTheSafeAreaChildOverTheScreensSafeArea) {
    struct Case {
        const char* name;
        engine::Rect safeArea;
        engine::Vector2 min, max;
    };
    // In the last case the left edge is 54 / 1080 = 0.05 and the right edge (54 + 972) / 1080 =
    // 0.95; vertically 117 / 2340 and 2223 / 2340 give the same.
    const Case cases[] = {
        {"full screen", {0, 0, 1080, 2340}, {0, 0}, {1, 1}},
        {"notch at the top", {0, 0, 1080, 2200}, {0, 0}, {1, 0.9402f}},
        {"bars on both sides", {54, 117, 972, 2106}, {0.05f, 0.05f}, {0.95f, 0.95f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreen(1080, 2340, c.safeArea);
        Helper h = AddHelper();
        world.Step();
        ExpectAnchors(*h.safeArea, c.min, c.max);
        // Removed before the next case, with a step to carry the destruction out, so that one
        // helper exists at a time.
        engine::Destroy(h.object);
        world.Step();
    }
}

TEST_F(SafeAreaHelperTest, TurningAPhoneRaisesTheEventAndAppliesTheNewSafeAreaToEveryHelperThatFrame) {
    SetScreen(1080, 2340, {0, 0, 1080, 2200});
    Helper first = AddHelper();
    Helper second = AddHelper();
    Listen();
    world.Step();
    ASSERT_FALSE(PPToUCanvasHelper::isLandscape());

    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    const engine::Rect turned = engine::Screen::safeArea();
    // Guards the test itself: if turning left the safe area as it was, the anchors below could
    // pass without being updated.
    ASSERT_NE(turned, (engine::Rect{0, 0, 1080, 2200}));
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    ASSERT_EQ(w, 2340.0f);
    world.Step();

    EXPECT_EQ(orientationEvents, 1);
    EXPECT_EQ(resolutionEvents, 0);
    EXPECT_TRUE(PPToUCanvasHelper::isLandscape());
    for (const Helper* helper : {&first, &second}) {
        ExpectAnchors(*helper->safeArea, {turned.x / w, turned.y / h},
                      {(turned.x + turned.width) / w, (turned.y + turned.height) / h});
    }

    world.StepFrames(3);
    EXPECT_EQ(orientationEvents, 1) << "an unchanged screen raises nothing";
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    world.Step();
    EXPECT_EQ(orientationEvents, 2);
    EXPECT_FALSE(PPToUCanvasHelper::isLandscape());
    ExpectAnchors(*first.safeArea, {0, 0}, {1, 0.9402f});
}

TEST_F(SafeAreaHelperTest, ADesktopResizeRaisesTheResolutionEventWithLandscapeFollowingTheWidth) {
    // On a desktop player a size change counts as a resize, not as a turn, so the orientation
    // count must stay 0 even when landscape flips.
    engine::Device::Current().application.platform = engine::RuntimePlatform::LinuxPlayer;
    SetScreen(1280, 720, {0, 0, 1280, 720});
    AddHelper();
    Listen();
    world.Step();
    EXPECT_EQ(resolutionEvents, 0);

    engine::Screen::SetResolution(800, 1200);
    world.Step();
    EXPECT_EQ(resolutionEvents, 1);
    EXPECT_FALSE(PPToUCanvasHelper::isLandscape());

    engine::Screen::SetResolution(1920, 1080);
    world.Step();
    EXPECT_EQ(resolutionEvents, 2);
    EXPECT_TRUE(PPToUCanvasHelper::isLandscape());
    EXPECT_EQ(orientationEvents, 0);
}

TEST_F(SafeAreaHelperTest, PollingPassesOnWhenTheFirstHelperIsDestroyedOrInactive) {
    for (const bool destroyFirst : {true, false}) {
        SCOPED_TRACE(destroyFirst ? "destroyed" : "inactive");
        // Clears the static state of the first round, listeners included; otherwise Listen would
        // add a second callback and one turn would count as 2.
        PPToUCanvasHelper::ResetForTests();
        orientationEvents = 0;
        engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
        SetScreen(1080, 2340, {0, 0, 1080, 2200});
        Helper first = AddHelper();
        Helper second = AddHelper();
        Listen();
        world.Step();

        if (destroyFirst) {
            engine::Destroy(first.object);
        } else {
            first.object->SetActive(false);
        }
        world.Step();
        // A destroyed helper leaves the list while an inactive one stays in it, so polling cannot
        // simply rely on the first entry.
        EXPECT_EQ(PPToUCanvasHelper::helpers.size(), destroyFirst ? 1u : 2u);

        engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
        world.Step();
        EXPECT_EQ(orientationEvents, 1);
        const engine::Rect s = engine::Screen::safeArea();
        ExpectAnchors(*second.safeArea, {s.x / 2340.0f, s.y / 1080.0f},
                      {(s.x + s.width) / 2340.0f, (s.y + s.height) / 1080.0f});

        engine::Destroy(second.object);
        // In the destroyed round the first object is already gone and must not be destroyed again.
        if (!destroyFirst) engine::Destroy(first.object);
        world.Step();
    }
}

TEST_F(SafeAreaHelperTest, OnlyADirectChildNamedSafeAreaIsStretched) {
    SetScreen(1080, 2340, {0, 0, 1080, 2200});
    Helper h = AddHelper("SafeArea2");
    world.Step();
    EXPECT_EQ(h.helper->safeAreaTransform.Get(), nullptr);
    // 0.5 on both corners is the untouched default, so a name that merely starts with SafeArea was
    // not stretched.
    ExpectAnchors(*h.safeArea, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(PPToUCanvasHelper::helpers.size(), 1u) << "registered all the same";
    // Without a safe area child the size falls back to the whole canvas.
    EXPECT_EQ(PPToUCanvasHelper::GetSafeAreaSize(), PPToUCanvasHelper::GetCanvasSize());
}

TEST_F(SafeAreaHelperTest, ACanvasWithoutPixelsIsSkippedAndSizesWithoutHelpersAreZero) {
    EXPECT_EQ(PPToUCanvasHelper::GetCanvasSize(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(PPToUCanvasHelper::GetSafeAreaSize(), engine::Vector2(0.0f, 0.0f));

    engine::SceneObject& object = world.CreateObject("world canvas", nullptr, false);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::WorldSpace;
    // A world-space canvas of zero size has no pixels to divide by: the helper must warn and leave
    // the anchors at their 0.5 default.
    object.GetComponent<engine::RectTransform>()->SetSizeDelta({0.0f, 0.0f});
    auto& safe = world.CreateObject("SafeArea", &object.GetTransform()).AddComponent<engine::RectTransform>();
    object.AddComponent<PPToUCanvasHelper>();
    object.SetActive(true);
    world.Step();

    ExpectAnchors(safe, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "no pixel size"));
}

}  // namespace
