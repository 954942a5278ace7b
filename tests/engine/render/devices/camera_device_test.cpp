/*
 * Checks the simulated device cameras of a world: permission, listing, starting, stopping and
 * where their frames come from. Requests return handles at once and are completed while the world
 * steps, so tests look at a handle both before and after stepping. The behaviour is steered
 * through Settings, which has separate entries for the front and rear cameras. Results can be
 * followed by polling a handle, by a callback or by awaiting it in a routine, and each of these
 * ways is covered.
 */
#include "engine/render/devices/camera_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/files.h"
#include "engine/render/textures/png_encoder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/test_world.h"

namespace {

using engine::CameraDevices;
using engine::CameraFacing;
using engine::testing::TestWorld;

struct Started {
    int calls = 0;
    engine::Texture2D* preview = nullptr;
    int width = 0;
    int height = 0;
};

// The callback holds a reference to started and runs during a later step, so the Started object
// must outlive the request. Calls are counted because one record may serve several starts.
CameraDevices::StartCallback Record(Started& started) {
    return [&started](engine::Texture2D* preview, int width, int height) {
        ++started.calls;
        started.preview = preview;
        started.width = width;
        started.height = height;
    };
}

TEST(CameraDeviceTest, PermissionIsAnsweredOnALaterFrameAsTheSettingsSay) {
    TestWorld world;
    CameraDevices& devices = CameraDevices::Get(world);
    engine::CameraPermissionRequest yes = devices.RequestPermission();
    // The setting changes while the first request is still pending. That request is granted all
    // the same, so the answer is fixed when the request is made, not when it completes.
    devices.Settings().permissionGranted = false;
    engine::CameraPermissionRequest no = devices.RequestPermission();
    EXPECT_FALSE(yes.IsDone());
    world.Step();
    EXPECT_TRUE(yes.IsDone() && yes.Granted());
    EXPECT_TRUE(no.IsDone());
    EXPECT_FALSE(no.Granted());
}

TEST(CameraDeviceTest, TheDeviceQueryListsThePresentCameras) {
    TestWorld world;
    CameraDevices& devices = CameraDevices::Get(world);
    ASSERT_EQ(devices.Devices().size(), 2u);
    // The front camera is listed before the rear one. The list follows the settings at the time of
    // each call, so after the rear camera is removed the front one remains alone at index 0.
    EXPECT_EQ(devices.Devices()[1].facing, CameraFacing::Rear);
    devices.Settings().rear.present = false;
    ASSERT_EQ(devices.Devices().size(), 1u);
    EXPECT_EQ(devices.Devices()[0].facing, CameraFacing::Front);
    // Starting the missing camera completes as not started.
    engine::CameraStart start = devices.Start(CameraFacing::Rear);
    world.Step();
    EXPECT_TRUE(start.IsDone());
    EXPECT_FALSE(start.Started());
    EXPECT_FALSE(devices.IsRunning(CameraFacing::Rear));
}

TEST(CameraDeviceTest, AStartCompletesLaterWithThePreviewAndItsSizeAndStopEndsIt) {
    TestWorld world;
    CameraDevices& devices = CameraDevices::Get(world);
    // A delay of 2 frames means that the start is still pending after two steps and completes on
    // the third.
    devices.Settings().startDelay = engine::PluginDelay::Frames(2);
    Started started;
    engine::CameraStart start = devices.Start(CameraFacing::Rear, Record(started));
    world.StepFrames(2);
    EXPECT_FALSE(start.IsDone());
    EXPECT_FALSE(devices.IsRunning(CameraFacing::Rear));
    world.Step();
    ASSERT_TRUE(start.IsDone());
    EXPECT_TRUE(start.Started());
    EXPECT_EQ(started.calls, 1);
    ASSERT_NE(started.preview, nullptr);
    // The callback and the handle must expose the same texture object, not two copies of the
    // preview.
    EXPECT_EQ(started.preview, start.Preview());
    EXPECT_EQ(started.width, 1280);
    EXPECT_EQ(started.height, 720);
    EXPECT_EQ(started.preview->width(), 1280);
    EXPECT_TRUE(devices.IsRunning(CameraFacing::Rear));
    EXPECT_FALSE(devices.IsRunning(CameraFacing::Front));

    // A start of the running camera does not restart it: it completes on the next frame with the
    // same preview.
    engine::CameraStart again = devices.Start(CameraFacing::Rear, Record(started));
    EXPECT_FALSE(again.IsDone());
    world.Step();
    EXPECT_TRUE(again.IsDone() && again.Started());
    EXPECT_EQ(again.Preview(), started.preview);
    EXPECT_EQ(started.calls, 2);

    // Stopping takes effect at once, without a step, and the preview is no longer available from
    // the devices.
    devices.Stop(CameraFacing::Rear);
    EXPECT_FALSE(devices.IsRunning(CameraFacing::Rear));
    EXPECT_EQ(devices.Preview(CameraFacing::Rear), nullptr);
}

TEST(CameraDeviceTest, AStartStoppedBeforeItCompletesStillCompletesButLeavesTheCameraOff) {
    TestWorld world;
    CameraDevices& devices = CameraDevices::Get(world);
    Started started;
    engine::CameraStart start = devices.Start(CameraFacing::Rear, Record(started));
    // The stop comes before any step, so the start is still pending. It must complete anyway, or a
    // routine awaiting it would wait forever, but it reports no success and its callback is not
    // run.
    devices.Stop(CameraFacing::Rear);
    world.Step();
    EXPECT_TRUE(start.IsDone());
    EXPECT_FALSE(start.Started());
    EXPECT_EQ(start.Preview(), nullptr);
    EXPECT_EQ(started.calls, 0);

    // Two starts while starting share one result and both callbacks run.
    Started second;
    // The record is reused from the stopped start, whose callback did not run, so a count of 1 can
    // come only from this start.
    engine::CameraStart first = devices.Start(CameraFacing::Front, Record(started));
    engine::CameraStart sharing = devices.Start(CameraFacing::Front, Record(second));
    world.Step();
    EXPECT_TRUE(first.Started() && sharing.Started());
    EXPECT_EQ(started.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.preview, first.Preview());
    EXPECT_FALSE(devices.IsRunning(CameraFacing::Rear));
    EXPECT_FALSE(devices.IsRunning(CameraFacing::Rear));
}

// Awaits the permission and the start in a routine, the way a preview component does.
class PreviewStarter : public engine::Component {
  public:
    bool granted = false;
    bool started = false;
    int width = 0;

    // The results are read after each co_await, since the handles have no answer before that. The
    // start is requested once the permission is answered, so the two waits follow each other. The
    // fields keep the outcome for the test to read after the routine has ended.
    engine::Routine Run() {
        CameraDevices& devices = CameraDevices::Get(GetWorld());
        engine::CameraPermissionRequest permission = devices.RequestPermission();
        co_await permission;
        granted = permission.Granted();
        engine::CameraStart start = devices.Start(CameraFacing::Rear);
        co_await start;
        started = start.Started();
        width = start.Width();
    }
};

TEST(CameraDeviceTest, RoutinesAwaitThePermissionAndTheStart) {
    TestWorld world;
    auto& starter = world.CreateObject("Preview").AddComponent<PreviewStarter>();
    starter.StartRoutine(starter.Run());
    // The two waits run one after the other and need several frames. Four leave some room without
    // tying the test to an exact count.
    world.StepFrames(4);
    EXPECT_TRUE(starter.granted);
    EXPECT_TRUE(starter.started);
    EXPECT_EQ(starter.width, 1280);
}

TEST(CameraDeviceTest, FramesComeFromTheImageFileWhenOneIsSet) {
    TestWorld world;
    const std::filesystem::path streaming = world.DataFolder() / "streaming";
    std::filesystem::create_directories(streaming);
    engine::Files::SetStreamingAssetsPath(streaming);
    engine::Texture2D frame(3, 2);
    // One red pixel in the far corner of a 3 x 2 image shows that the size and the pixel positions
    // survive encoding, loading and the copy into the preview.
    frame.SetPixel(2, 1, engine::Color::Red());
    std::string png, error;
    ASSERT_TRUE(engine::EncodeToPng(frame, png));
    ASSERT_TRUE(engine::Files::WriteAllText(streaming / "frame.png", png, error)) << error;

    CameraDevices& devices = CameraDevices::Get(world);
    // The image names are relative to the streaming folder set above. The front file exists there
    // and the rear one does not, so one step must give a success and a failure side by side.
    devices.Settings().front.image = "frame.png";
    devices.Settings().rear.image = "missing.png";
    engine::CameraStart front = devices.Start(CameraFacing::Front);
    engine::CameraStart rear = devices.Start(CameraFacing::Rear);
    world.Step();
    ASSERT_TRUE(front.Started());
    // The preview takes the size of the image, 3 x 2, in place of the 1280 x 720 seen without one.
    EXPECT_EQ(front.Width(), 3);
    EXPECT_EQ(front.Height(), 2);
    EXPECT_EQ(front.Preview()->GetPixel(2, 1), engine::Color::Red());
    EXPECT_TRUE(rear.IsDone());
    // A missing image ends the start as not started and logs an error, and does not fall back to a
    // generated frame.
    EXPECT_FALSE(rear.Started());
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "rear camera's image cannot be used"));
    // The path is set without reference to the world, so it is cleared here to keep this test's
    // folder from reaching later tests.
    engine::Files::SetStreamingAssetsPath({});
}

}  // namespace
