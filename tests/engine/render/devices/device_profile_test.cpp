/*
 * Applies a JSON object of plugin settings to a test world, then reads the outcome back from the
 * camera, face tracker and gallery devices of that same world. Absent members and sections leave
 * defaults in place, while a value of the wrong type makes the call return false with the section
 * named in the error.
 */
#include "engine/render/devices/device_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/devices/camera_device.h"
#include "engine/render/devices/face_tracker.h"
#include "engine/render/devices/gallery.h"
#include "engine/testing/test_world.h"

namespace {

TEST(RenderDeviceProfileTest, ThePluginsSectionsConfigureTheCamerasTrackerAndGallery) {
    engine::testing::TestWorld world;
    // The permissions section configures none of the devices read below, and the call must still
    // succeed with it present.
    const engine::Json plugins = engine::Json::parse(R"({
        "permissions": {"granted": ["x"]},
        "cameras": {"permissionGranted": false, "rear": {"present": false}, "startDelay": {"frames": 3}},
        "faceTracker": {"backEnd": "replay", "track": "a.track", "rotation": -90, "face": {"scale": 4}},
        "gallery": {"folder": "Photos"}
    })");
    std::string error;
    ASSERT_TRUE(engine::TryApplyRenderDeviceProfile(world, plugins, error)) << error;
    const engine::CameraDeviceSettings& cameras = engine::CameraDevices::Get(world).Settings();
    EXPECT_FALSE(cameras.permissionGranted);
    EXPECT_FALSE(cameras.rear.present);
    // Only the rear camera was given, so the front one stays present by default.
    EXPECT_TRUE(cameras.front.present);
    EXPECT_EQ(cameras.startDelay.frames, 3);
    const engine::FaceTrackerSettings& tracker = engine::FaceTrackerDevice::Get(world).Settings();
    EXPECT_EQ(tracker.backEnd, "replay");
    EXPECT_EQ(tracker.rotation, -90);
    EXPECT_FLOAT_EQ(tracker.face.scale, 4.0f);
    EXPECT_FLOAT_EQ(tracker.face.eyeLeft, 2.0f);  // members not given keep their defaults
    EXPECT_EQ(engine::Gallery::Get(world).Settings().folder, "Photos");
}

TEST(RenderDeviceProfileTest, ABadSectionIsNamedAndAMissingOneIsFine) {
    engine::testing::TestWorld world;
    std::string error;
    EXPECT_TRUE(engine::TryApplyRenderDeviceProfile(world, engine::Json(), error));
    EXPECT_TRUE(engine::TryApplyRenderDeviceProfile(world, engine::Json::object(), error));
    EXPECT_FALSE(engine::TryApplyRenderDeviceProfile(
        world, engine::Json::parse(R"({"gallery": {"folder": 3}})"), error));
    EXPECT_NE(error.find("gallery"), std::string::npos) << error;
    // The number 3 is no folder name; after the refusal the default folder still stands.
    EXPECT_EQ(engine::Gallery::Get(world).Settings().folder, "Gallery");
}

}  // namespace
