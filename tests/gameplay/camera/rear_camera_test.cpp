/*
 * Checks how the rear camera preview, its release helper and its button switch behave against a
 * simulated camera device. The device answers late by a set number of frames, first for the
 * permission and then for the start, and the tests step the world past those delays or cut in
 * between them. Results are read from the device, from the image that should show the picture, and
 * from the world's log. Device settings belong to the world, so a test changes them before it
 * activates the object that reads them.
 */
#include <gtest/gtest.h>

#include "core/globals.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/render/devices/camera_device.h"
#include "engine/testing/test_world.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/raw_image.h"
#include "gameplay/camera/device_switches.h"
#include "gameplay/camera/rear_camera.h"
#include "gameplay/register_gameplay_types.h"

namespace {

using engine::CameraFacing;
using Zorbel::Utils::RearCameraPreview;

// Keeps one world, one backdrop image and the camera devices of that world for the length of a
// test; a test that loops over cases has to clear what the case before it left behind.
class RearCameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
        // A preview therefore needs 2 + 3 = 5 frames from the request to a running camera. The
        // usual 20 steps leave a wide margin, and the gap between the two delays gives the
        // interruption cases room.
        devices().Settings().answerDelay = engine::PluginDelay::Frames(2);
        devices().Settings().startDelay = engine::PluginDelay::Frames(3);
        image = &world.CreateObject("backdrop").AddComponent<engine::RawImage>();
    }
    void TearDown() override { Globals::ResetForTests(); }

    engine::CameraDevices& devices() { return engine::CameraDevices::Get(world); }

    // The image is assigned while the object is inactive, so the preview has its target by the
    // time activation lets it ask for the camera.
    RearCameraPreview& MakePreview() {
        engine::SceneObject& o = world.CreateObject("preview", nullptr, false);
        auto& preview = o.AddComponent<RearCameraPreview>();
        preview.preview.Reset(image);
        o.SetActive(true);
        return preview;
    }

    engine::testing::TestWorld world;
    // Not owned: the world holds the component, and the pointer is good for as long as the
    // backdrop object lives.
    engine::RawImage* image = nullptr;
};

TEST_F(RearCameraTest, PreviewStartsTheRearCameraAndShowsItsPicture) {
    RearCameraPreview& preview = MakePreview();
    world.StepFrames(20);
    EXPECT_TRUE(devices().IsRunning(CameraFacing::Rear));
    EXPECT_EQ(devices().StartCount(), 1);
    ASSERT_NE(image->texture.Get(), nullptr);
    // The image has to show the very texture the device hands out, not a copy of it.
    EXPECT_EQ(image->texture.Get(), devices().Preview(CameraFacing::Rear));
    EXPECT_EQ(preview.ActiveCamera(), CameraFacing::Rear);
    EXPECT_TRUE(
        world.Logs().Contains(engine::LogLevel::Info, "Started camera preview with resolution 1280x720"));

    preview.SetEnabled(false);
    // No step comes between disabling and this check, so the camera must be stopped at once and
    // not on a later frame.
    EXPECT_FALSE(devices().IsRunning(CameraFacing::Rear));
}

TEST_F(RearCameraTest, RefusedPermissionLogsAndStartsNothing) {
    devices().Settings().permissionGranted = false;
    MakePreview();
    world.StepFrames(20);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "User did not grant camera permissions"));
    EXPECT_EQ(devices().StartCount(), 0);
    EXPECT_EQ(image->texture.Get(), nullptr);
}

TEST_F(RearCameraTest, CameraAlreadyRunningIsNotStartedAgainAndThePreviewStaysEmpty) {
    // The camera is started here by someone other than the preview, and 10 steps see it past its 3
    // frame delay. The preview then has to leave it alone: the start count stays at 1 and the
    // camera keeps running.
    devices().Start(CameraFacing::Rear);
    world.StepFrames(10);
    ASSERT_TRUE(devices().IsRunning(CameraFacing::Rear));
    MakePreview();
    world.StepFrames(20);
    EXPECT_EQ(devices().StartCount(), 1);
    EXPECT_EQ(image->texture.Get(), nullptr);
    EXPECT_TRUE(devices().IsRunning(CameraFacing::Rear));
}

TEST_F(RearCameraTest, NoRearCameraMeansNoPreview) {
    devices().Settings().rear.present = false;
    RearCameraPreview& preview = MakePreview();
    world.StepFrames(20);
    EXPECT_EQ(devices().StartCount(), 0);
    // With no rear camera the optional stays empty; the preview does not fall back to another
    // facing.
    EXPECT_FALSE(preview.ActiveCamera().has_value());
}

TEST_F(RearCameraTest, PreviewGoneDuringTheStartLeavesTheCameraStopped) {
    enum class Gone { Disabled, Deactivated, Destroyed };
    struct Case {
        const char* what;
        Gone how;
        int afterFrames;  // the permission arrives after 2 frames, the start 3 frames after that
    };
    // After 1 frame the permission is still open. After 4 it has come at frame 2 and the start is
    // due at frame 5, so the preview goes away one frame before the camera would run.
    const Case cases[] = {
        {"disabled while the permission is asked", Gone::Disabled, 1},
        {"disabled while the camera starts", Gone::Disabled, 4},
        {"deactivated while the camera starts", Gone::Deactivated, 4},
        {"destroyed while the camera starts", Gone::Destroyed, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one device and one image, so both are cleared first; a camera or texture
        // left from the case before would spoil the checks.
        devices().Stop(CameraFacing::Rear);
        image->texture.Reset();
        RearCameraPreview& preview = MakePreview();
        world.StepFrames(c.afterFrames);
        switch (c.how) {
            case Gone::Disabled:
                preview.SetEnabled(false);
                break;
            case Gone::Deactivated:
                preview.GetSceneObject().SetActive(false);
                break;
            case Gone::Destroyed:
                // From here on the preview reference must not be used; the checks below read just
                // the device and the image.
                world.Destroy(&preview.GetSceneObject());
                break;
        }
        // Runs well past both delays, so a late answer that still started the camera or filled the
        // image would be seen.
        world.StepFrames(20);
        EXPECT_FALSE(devices().IsRunning(CameraFacing::Rear));
        EXPECT_EQ(image->texture.Get(), nullptr);
    }
}

TEST_F(RearCameraTest, ReleaseOnStartStopsARunningRearCamera) {
    devices().Start(CameraFacing::Rear);
    world.StepFrames(10);
    ASSERT_TRUE(devices().IsRunning(CameraFacing::Rear));
    world.CreateObject("release").AddComponent<Zorbel::Utils::ReleaseRearCameraOnStart>();
    // The component sits on an active object and still must wait: its work belongs to Start, which
    // comes with the next step.
    EXPECT_TRUE(devices().IsRunning(CameraFacing::Rear));  // not before its Start
    world.Step();
    EXPECT_FALSE(devices().IsRunning(CameraFacing::Rear));
}

TEST_F(RearCameraTest, ControlIsInteractableOnlyWithARearCamera) {
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "rear camera" : "no rear camera");
        devices().Settings().rear.present = present;
        engine::SceneObject& button = world.CreateObject("camera button", nullptr, false);
        button.AddComponent<Zorbel::Utils::SetInteractableIfCameraPresent>();
        auto* selectable = button.GetComponent<engine::Selectable>();
        // Starts as the opposite of the expected value, so the switch has to write it in both
        // cases. The Selectable comes with the component, as none is added here.
        selectable->interactable = !present;
        button.SetActive(true);
        EXPECT_EQ(selectable->interactable, present);
    }
}

}  // namespace
