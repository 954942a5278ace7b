/*
 * Drives the face tracker through its static calls in a test world whose frames advance by
 * world.Step(). The fixture points the streaming assets at a folder of its own and listens for the
 * preview start, which comes on a frame after Initialize; from then on landmarks, scale and pose
 * can be read. The back-end and track are set before Initialize, because that is when a track is
 * read and refused. The synthetic face can be changed at any point through Face().
 */
#include "engine/render/devices/face_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/files.h"
#include "engine/render/devices/camera_device.h"
#include "engine/testing/test_world.h"

namespace {

using engine::FaceTrackerDevice;
using engine::TrackRecord;
using engine::testing::TestWorld;

// Listens for the preview start and counts it.
class PreviewListener : public engine::Lifetime {
  public:
    int calls = 0;
    engine::Texture2D* preview = nullptr;
    int rotation = 0;
    void OnPreviewStarted(engine::Texture2D* texture, int turn) {
        ++calls;
        preview = texture;
        rotation = turn;
    }
};

class FaceTrackerTest : public ::testing::Test {
  protected:
    // The folder must exist before WriteFile is used, since opening an ofstream creates the file
    // but no directories.
    FaceTrackerTest() {
        streaming = world.DataFolder() / "streaming";
        std::filesystem::create_directories(streaming);
        engine::Files::SetStreamingAssetsPath(streaming);
        FaceTrackerDevice::Current()->OnPreviewStarted().AddListener(&listener,
                                                                     &PreviewListener::OnPreviewStarted);
    }
    // The path is set through a static call and would otherwise outlast this fixture, leaving the
    // next test pointed at this world's folder. The members are still alive while this body runs.
    ~FaceTrackerTest() override { engine::Files::SetStreamingAssetsPath({}); }

    // Binary mode keeps "\n" and "\r\n" exactly as given. The temporary stream closes at the end
    // of the statement, so the file is complete before the tracker opens it.
    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(streaming / name, std::ios::binary) << text;
    }

    // Initialises and steps until the preview runs.
    void StartPreview() {
        // Usable once per test, as it expects the listener's count to be exactly 1. A failed
        // ASSERT here leaves this helper but not the test that called it.
        FaceTrackerDevice::Initialize();
        world.Step();
        ASSERT_EQ(listener.calls, 1);
    }

    // Declared first, so the world is destroyed after the listener.
    TestWorld world;
    std::filesystem::path streaming;
    PreviewListener listener;
};

// Row by row: focal lengths 5120 at [0] and [4], image centre (320, 240) at [2] and [5], which is
// the middle of a 640 by 480 image.
constexpr float kIntrinsics[9] = {5120.0f, 0.0f, 320.0f, 0.0f, 5120.0f, 240.0f, 0.0f, 0.0f, 1.0f};

TEST_F(FaceTrackerTest, ThePreviewStartsOnALaterFrameWithTheImageSizeAndRotation) {
    // 66 landmarks of two floats each, x before y.
    float points[132] = {};
    FaceTrackerDevice::Initialize();
    EXPECT_EQ(listener.calls, 0);
    // No face is any result of zero or less, so the tests don't pin down which.
    EXPECT_LE(FaceTrackerDevice::GetLandmarks(points), 0);
    world.Step();
    ASSERT_EQ(listener.calls, 1);
    ASSERT_NE(listener.preview, nullptr);
    EXPECT_EQ(listener.preview->width(), 640);
    EXPECT_EQ(listener.preview->height(), 480);
    EXPECT_EQ(listener.rotation, 90);
    EXPECT_EQ(FaceTrackerDevice::GetLandmarks(points), 66);

    // Shut down, the camera is released and no face is tracked; it can start again.
    FaceTrackerDevice::Shutdown();
    EXPECT_FALSE(engine::CameraDevices::Get(world).IsRunning(engine::CameraFacing::Front));
    EXPECT_LE(FaceTrackerDevice::GetLandmarks(points), 0);
    FaceTrackerDevice::Initialize();
    world.Step();
    EXPECT_EQ(listener.calls, 2);

    // With the front camera already running for someone else, the preview still starts later.
    FaceTrackerDevice::Shutdown();
    // The camera gets its own frame to start first. Initialize must still not call the listener
    // from within itself, even with an image source already running.
    engine::CameraDevices::Get(world).Start(engine::CameraFacing::Front);
    world.Step();
    FaceTrackerDevice::Initialize();
    EXPECT_EQ(listener.calls, 2);
    world.Step();
    EXPECT_EQ(listener.calls, 3);
}

TEST_F(FaceTrackerTest, CalibrationGivesThePinholeFieldsOfViewInDegrees) {
    float fovx[1] = {0.0f}, fovy[1] = {0.0f};
    FaceTrackerDevice::Calibrate(kIntrinsics, 640.0f, 480.0f, fovx, fovy);
    // The angle is 2 * atan(size / (2 * focal)): 640 / 10240 = 0.0625 gives about 7.1527 degrees,
    // and 480 / 10240 = 0.046875 gives about 5.3676.
    EXPECT_NEAR(fovx[0], 7.1526687f, 1e-4f);
    EXPECT_NEAR(fovy[0], 5.3675503f, 1e-4f);
}

TEST_F(FaceTrackerTest, SyntheticDistancesOverTheScaleAreTheModelsWhateverThePlacement) {
    engine::SyntheticFace& face = FaceTrackerDevice::Current()->Face();
    face.x = 300.0f;
    face.y = 200.0f;
    face.scale = 7.5f;
    face.roll = 30.0f;
    face.eyeLeft = 1.2f;
    face.jaw = 4.0f;
    face.browLeftOuter = 8.5f;
    face.browRightInner = 5.0f;
    face.lipStretchRight = 15.5f;
    StartPreview();
    float p[132];
    ASSERT_EQ(FaceTrackerDevice::GetLandmarks(p), 66);
    ASSERT_FLOAT_EQ(FaceTrackerDevice::GetScale(), 7.5f);
    struct Case {
        int a, b;
        float modelDistance;
    };
    // Pairs of landmark indices with their distance in model units. 1.2, 4, 8.5, 5 and 15.5 are
    // the values set above; the rest belong to nothing set here.
    const Case cases[] = {
        {28, 29, 4.0f}, {15, 17, 1.2f}, {19, 21, 2.0f}, {5, 14, 8.5f},  {8, 20, 7.0f},
        {6, 16, 7.0f},  {7, 18, 5.0f},  {22, 2, 13.0f}, {25, 2, 15.5f},
    };
    for (const Case& c : cases) {
        // Moving and rolling the face leave distances alone, and dividing by the scale undoes the
        // enlargement: landmarks 28 and 29 lie 4 * 7.5 = 30 pixels apart, which gives 4 again.
        const float d = std::hypot(p[2 * c.a] - p[2 * c.b], p[2 * c.a + 1] - p[2 * c.b + 1]);
        EXPECT_NEAR(d / FaceTrackerDevice::GetScale(), c.modelDistance, 1e-4f) << c.a << " to " << c.b;
    }

    // Takes effect on the next read, without a step.
    face.present = false;
    EXPECT_LE(FaceTrackerDevice::GetLandmarks(p), 0);
}

TEST_F(FaceTrackerTest, ThePoseIsRigidColumnMajorAndProjectsOntoTheFace) {
    engine::SyntheticFace& face = FaceTrackerDevice::Current()->Face();
    face.x = 400.0f;
    face.y = 100.0f;
    face.distance = 60.0f;
    face.yaw = 90.0f;
    StartPreview();
    // Row r of column c is at m[4 * c + r], so m[12] to m[14] hold the translation and m[3] and
    // m[15] belong to the bottom row.
    float m[16];
    FaceTrackerDevice::GetPose(m, kIntrinsics, nullptr, 0);
    // Column 3 is the translation; through the intrinsics it lands on the face's image point.
    EXPECT_FLOAT_EQ(m[14], 60.0f);
    // With a distance of 60, x must be (400 - 320) * 60 / 5120 = 0.9375 and y (100 - 240) * 60 /
    // 5120 = -1.640625.
    EXPECT_NEAR(kIntrinsics[0] * m[12] / m[14] + kIntrinsics[2], 400.0f, 1e-3f);
    EXPECT_NEAR(kIntrinsics[4] * m[13] / m[14] + kIntrinsics[5], 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    EXPECT_FLOAT_EQ(m[3], 0.0f);
    // Turned a quarter about y: the face's forward (column 2) points along the camera's x.
    EXPECT_NEAR(m[8], 1.0f, 1e-6f);
    EXPECT_NEAR(m[10], 0.0f, 1e-6f);
    EXPECT_NEAR(m[5], 1.0f, 1e-6f);
}

// Builds one record of 150 values without a line end: the count, 132 coordinates, a 4 by 4
// identity matrix and the scale. Only the first coordinate varies, so a test can tell records
// apart by it.
std::string TrackLine(int count, float scale, float firstX) {
    std::string line = std::to_string(count);
    for (int i = 0; i < 132; ++i) line += " " + std::to_string(i == 0 ? firstX : 1.5f);
    for (int i = 0; i < 16; ++i) line += (i % 5 == 0) ? " 1" : " 0";
    line += " " + std::to_string(scale);
    return line;
}

TEST_F(FaceTrackerTest, AReplayedTrackStepsOneRecordAFrameAndLoops) {
    // The middle line ends in "\r\n" to show that both line endings are accepted within one file.
    WriteFile("three.track", TrackLine(66, 2.0f, 10.0f) + "\n" + TrackLine(0, 3.0f, 20.0f) + "\r\n" +
                                 TrackLine(66, 4.0f, 30.0f) + "\n");
    FaceTrackerDevice::Current()->Settings().backEnd = "replay";
    FaceTrackerDevice::Current()->Settings().track = "three.track";
    StartPreview();
    float p[132];
    const int counts[] = {66, 0, 66, 66};
    const float scales[] = {2.0f, 3.0f, 4.0f, 2.0f};
    const float firstX[] = {10.0f, 20.0f, 30.0f, 10.0f};
    // StartPreview has already stepped to the first record, so frame 0 reads before stepping. The
    // fourth read wraps round to record one. Record two has a count of 0, yet its points and scale
    // are still handed out.
    for (int frame = 0; frame < 4; ++frame) {
        if (frame > 0) world.Step();
        EXPECT_EQ(FaceTrackerDevice::GetLandmarks(p), counts[frame]) << frame;
        EXPECT_FLOAT_EQ(FaceTrackerDevice::GetScale(), scales[frame]) << frame;
        EXPECT_FLOAT_EQ(p[0], firstX[frame]) << frame;
    }

    // Three steps over three records already put the position past the end, so turning looping off
    // is felt at once.
    FaceTrackerDevice::Current()->Settings().loop = false;
    EXPECT_LE(FaceTrackerDevice::GetLandmarks(p), 0);  // past the end without looping: no face
}

TEST_F(FaceTrackerTest, AMalformedTrackIsRefusedNamingTheLine) {
    const std::string good = TrackLine(66, 2.0f, 1.0f);
    // Cuts off the last value, the scale, which leaves 149.
    std::string shortLine = good.substr(0, good.rfind(' '));
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    // Each text is a good line with one thing spoiled. The search for a space from index 3 skips
    // the first coordinate, so "x" takes the place of value 2; substr(2) drops the "66" so that
    // another count can stand in front.
    const std::vector<Case> cases = {
        {"a value missing", good + "\n" + shortLine + "\n", "line 2: it has 149 values"},
        {"a value too many", good + " 1\n", "line 1: it has more than 150 values"},
        {"not a number", "66 x" + good.substr(good.find(' ', 3)) + "\n",
         "line 1: value 2 is not a finite number"},
        {"not finite", good + "\n" + good + "\n" + good.substr(0, good.rfind(' ')) + " nan\n",
         "line 3: value 150 is not a finite number"},
        {"infinite", good.substr(0, good.rfind(' ')) + " inf\n", "line 1: value 150"},
        {"a count past 66", "67" + good.substr(2) + "\n", "line 1: the count"},
        {"a fractional count", "6.5" + good.substr(2) + "\n", "line 1: the count"},
        {"a blank line", good + "\n\n" + good + "\n", "line 2:"},
        {"nothing", "", "no frames"},
    };
    for (const Case& c : cases) {
        // Starts with one record, so a failed parse that cleared or appended would show in the
        // size.
        std::vector<TrackRecord> records(1);
        std::string error;
        EXPECT_FALSE(engine::ParseTrack(c.text, records, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(records.size(), 1u) << c.what << ": the output is untouched";
    }

    std::string many;
    // The <= makes one line more than the limit. Each line is also far too short, so the expected
    // message shows that the limit is reported ahead of the contents.
    for (std::size_t i = 0; i <= engine::kMaxTrackLines; ++i) many += "0\n";
    std::vector<TrackRecord> records;
    std::string error;
    EXPECT_FALSE(engine::ParseTrack(many, records, error));
    EXPECT_NE(error.find("lines, over the limit"), std::string::npos) << error;

    // Through the back-end: refused at Initialize, logged with the line, and no face tracked.
    WriteFile("bad.track", good + "\n" + shortLine + "\n");
    FaceTrackerDevice::Current()->Settings().backEnd = "replay";
    FaceTrackerDevice::Current()->Settings().track = "bad.track";
    // A refused track doesn't stop the preview: the helper still expects its one start.
    StartPreview();
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "line 2"));
    float p[132];
    EXPECT_LE(FaceTrackerDevice::GetLandmarks(p), 0);
    // TrackLine writes its filler as 1.500000, so this shows that the error doesn't copy the
    // track's contents into the log.
    EXPECT_FALSE(world.Logs().Contains(engine::LogLevel::Error, "1.500000"));
}

TEST_F(FaceTrackerTest, ATrackFileNameMustStayInsideTheStreamingAssets) {
    FaceTrackerDevice::Current()->Settings().backEnd = "replay";
    // No such file is written here; the error has to be about the name itself.
    FaceTrackerDevice::Current()->Settings().track = "../outside.track";
    StartPreview();
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "not a relative path"));
}

}  // namespace
