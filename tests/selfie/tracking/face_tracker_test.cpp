/*
 * Drives the face tracker through a simulated device and checks what it does to the scene: the
 * preview quad and cameras, the anchor's smoothed pose, the head's blend shapes and whether the
 * head is shown. A test sets the face or device settings, builds the driver, starts the preview
 * and then steps the world, and each step tracks the face as it is at that moment. Expected poses
 * are asked from the device directly and turned by the preview correction. Settings that shape the
 * start must be in place before BuildDriver.
 */
#include "selfie/tracking/face_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/device/application.h"
#include "engine/math/matrix.h"
#include "engine/render/textures/texture.h"
#include "tests/selfie/tracking/tracking_fixture.h"

namespace {

using engine::Vector3;
using selfie_testing::TrackingTest;
using Zorbel::SelfieMode::CharacterManager;
using Zorbel::SelfieMode::FaceTracker;
using Zorbel::SelfieMode::TrackStatus;

// Compares each axis by itself; a tolerance of 0 demands exact equality.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

// The tracker's pose for the current face, column-major.
struct Pose {
    float m[16];
    // Each column takes four floats and the fourth is dropped. Column 3 reads m[12] to m[14], the
    // translation; columns 1 and 2 are the up and forward axes.
    Vector3 Column(int c) const { return Vector3(m[c * 4], m[c * 4 + 1], m[c * 4 + 2]); }
};

class FaceTrackerTest : public TrackingTest {
  protected:
    // Uses the tracker's own intrinsics, so the preview must have been laid out first. Call it
    // before changing the face, or the result no longer matches what the last step applied.
    Pose CurrentPose() {
        Pose pose{};
        engine::FaceTrackerDevice::GetPose(pose.m, tracker->IntrinsicCameraMatrix().data(), nullptr, 0);
        return pose;
    }
    // For a preview turned by +90 degrees the correction maps (x, y, z) to (-y, x, z).
    static Vector3 TurnedPlus90(const Vector3& v) { return Vector3(-v.y, v.x, v.z); }
};

TEST_F(FaceTrackerTest, PreviewStartLaysOutTheQuadItsParentAndBothCameras) {
    BuildDriver();
    struct Case {
        int width;
        int height;
        const char* model;
        float turn;
        Vector3 adjusted;  // the correction applied to (1, 2, 3)
    };
    // Every case passes the same angle of 270, so the device model alone decides the turn,
    // whatever its letter case. A turn of -90 maps (x, y, z) to (y, -x, z), so (1, 2, 3) becomes
    // (2, -1, 3). The odd sizes still expect the centre (320, 240), half of 641 by 481 rounded
    // down.
    const Case cases[] = {
        {640, 480, "Nexus 6", -90.0f, {2.0f, -1.0f, 3.0f}},
        {641, 481, "NEXUS 6P", -90.0f, {2.0f, -1.0f, 3.0f}},
        {640, 480, "Nexus 5", 90.0f, {-2.0f, 1.0f, 3.0f}},
        {641, 481, "Pixel 6", 90.0f, {-2.0f, 1.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.model) + " " + std::to_string(c.width);
        SetDeviceModel(c.model);
        engine::Texture2D preview(c.width, c.height);
        // Overwrites the previous case's result, so each layout has to set the field of view
        // again.
        arCamera->fieldOfView = 1.0f;
        tracker->initCameraTexture(&preview, 270);

        EXPECT_TRUE(tracker->InitDone()) << label;
        const std::array<float, 9> intrinsics{5120, 0, 320, 0, 5120, 240, 0, 0, 1};
        EXPECT_EQ(tracker->IntrinsicCameraMatrix(), intrinsics) << label;
        EXPECT_EQ(quadRenderer->material()->mainTexture(), &preview) << label;

        const engine::Transform& q = quad->GetTransform();
        ExpectNear(q.LocalScale(), Vector3(c.width, c.height, 1.0f), 0.0f, label);
        ExpectNear(q.LocalPosition(), Vector3(320.0f, 240.0f, 1.0f), 0.0f, label);
        EXPECT_TRUE(engine::Approximately(q.Parent()->Rotation(), engine::Euler(0.0f, 0.0f, c.turn)))
            << label;
        // The quad's centre lands on the view axis, one unit past the focal length.
        ExpectNear(previewRoot->GetTransform().InverseTransformPoint(q.Position()),
                   Vector3(0.0f, 0.0f, 5121.0f), 1e-2f, label);

        float fovx[1], fovy[1];
        engine::FaceTrackerDevice::Calibrate(intrinsics.data(), static_cast<float>(c.width),
                                             static_cast<float>(c.height), fovx, fovy);
        EXPECT_FLOAT_EQ(arCamera->fieldOfView, fovx[0]) << label << ": the horizontal field of view";
        // If both angles were equal, the check above could not tell the horizontal one from the
        // vertical one.
        EXPECT_NE(fovx[0], fovy[0]);
        // For 640 by 480 this is 1.7778 * 0.75 * 320, about 426.7.
        EXPECT_FLOAT_EQ(
            mainCamera->orthographicSize,
            (1920.0f / 1080.0f) * (static_cast<float>(c.height) / static_cast<float>(c.width)) * 320.0f)
            << label;
        ExpectNear(engine::MultiplyPoint(tracker->AdjustMatrix(), Vector3(1.0f, 2.0f, 3.0f)), c.adjusted,
                   1e-5f, label);
    }
}

TEST_F(FaceTrackerTest, WithAWindowOfOneTheAnchorFollowsTheCorrectedPose) {
    Face().x = 420.0f;
    Face().y = 300.0f;
    Face().yaw = 20.0f;
    Face().pitch = -10.0f;
    // With a single slot the average is the latest pose itself, so the anchor can be compared with
    // the device's pose without smoothing.
    BuildDriver(1);
    ASSERT_TRUE(StartPreview());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(tracker->TrackerStatus(), TrackStatus::OK);
    EXPECT_EQ(quadRenderer->material()->mainTexture(),
              engine::CameraDevices::Get(world).Preview(engine::CameraFacing::Front));

    // The first pass checks the frame tracked while the preview started. The face is then moved
    // and rolled, and the second pass checks that the anchor followed within one step.
    for (int frame = 0; frame < 2; ++frame) {
        const Pose pose = CurrentPose();
        const Vector3 t = pose.Column(3);
        // Both offsets must be clearly different from zero, otherwise a swapped axis or a wrong
        // sign in the correction would go unnoticed.
        ASSERT_GT(std::fabs(t.x), 0.5f);
        ASSERT_GT(std::fabs(t.y), 0.5f);
        const engine::Transform& a = anchor->GetTransform();
        ExpectNear(a.LocalPosition(), Vector3(-t.y, t.x, t.z), 1e-4f, "position");
        ExpectNear(a.LocalScale(), Vector3(1.0f), 1e-5f, "scale");
        ExpectNear(engine::Forward(a.LocalRotation()), TurnedPlus90(pose.Column(2)), 1e-4f, "forward");
        ExpectNear(engine::Up(a.LocalRotation()), TurnedPlus90(pose.Column(1)), 1e-4f, "up");
        Face().x = 200.0f;
        Face().roll = 15.0f;
        world.Step();
    }
}

TEST_F(FaceTrackerTest, TheFirstTrackedFrameAveragesInTheZeroedRingSlots) {
    Face().x = 500.0f;
    Face().yaw = 30.0f;
    BuildDriver(4);
    // The fractions below rely on exactly one tracked frame having happened when this returns.
    ASSERT_TRUE(StartPreview());
    const Pose pose = CurrentPose();
    const engine::Transform& a = anchor->GetTransform();
    const Vector3 measured = TurnedPlus90(pose.Column(3));
    // One filled slot out of four gives a quarter of the position and scale. The rotation is
    // already complete, because zeroed rotations are skipped instead of averaged in.
    ExpectNear(a.LocalPosition(), measured * 0.25f, 1e-4f, "first frame position");
    ExpectNear(a.LocalScale(), Vector3(0.25f), 1e-5f, "first frame scale");
    ExpectNear(engine::Forward(a.LocalRotation()), TurnedPlus90(pose.Column(2)), 1e-4f,
               "first frame rotation");

    world.Step();
    ExpectNear(a.LocalPosition(), measured * 0.5f, 1e-4f, "second frame");
    // After four equal frames every slot holds the same pose, so position and scale reach their
    // full values.
    world.StepFrames(2);
    ExpectNear(a.LocalPosition(), measured, 1e-4f, "four equal frames");
    ExpectNear(a.LocalScale(), Vector3(1.0f), 1e-5f, "four equal frames");
}

TEST_F(FaceTrackerTest, AWindowBelowOneCountsAsOne) {
    Face().x = 400.0f;
    BuildDriver(0);
    // The warning comes while the driver is being built, before any preview or face is needed.
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "filterWindow 0 counts as 1"));
    ASSERT_TRUE(StartPreview());
    world.StepFrames(2);
    ExpectNear(anchor->GetTransform().LocalPosition(), TurnedPlus90(CurrentPose().Column(3)), 1e-4f,
               "raw pose");
}

TEST_F(FaceTrackerTest, BlendShapeWeightsFollowTheirLandmarkWindows) {
    BuildDriver();
    ASSERT_TRUE(StartPreview());
    using F = engine::SyntheticFace;
    // Bindings sit on blend shapes in field order: jaw 0, eyeRight 1, eyeLeft 2, browLeftOuter 3,
    // browLeftInner 4, browRightOuter 5, browRightInner 6, browLeftLowerer 7, browRightLowerer 8,
    // lipStretcherLeft 9, lipStretcherRight 10.
    struct Case {
        // A pointer to a member, so each row can name the one face parameter it changes.
        float F::*parameter;
        float value;
        int blendShape;
        float weight;
    };
    // Weights run linearly from 0 to 130 across a window and are clamped outside it. An eye at
    // 1.25 lies halfway between open at 2.0 and shut at 0.5, which gives 65. The left outer brow
    // at 8.5 gives (8.5 - 7) / 2 * 130 = 97.5, while the right one is already full there. An inner
    // brow feeds two shapes, one for raising and one for lowering.
    const Case cases[] = {
        {&F::eyeLeft, 0.5f, 2, 130.0f},        {&F::eyeLeft, 0.2f, 2, 130.0f},
        {&F::eyeLeft, 2.0f, 2, 0.0f},          {&F::eyeLeft, 3.0f, 2, 0.0f},
        {&F::eyeLeft, 1.25f, 2, 65.0f},        {&F::eyeRight, 0.5f, 1, 130.0f},
        {&F::eyeRight, 2.0f, 1, 0.0f},         {&F::jaw, 5.0f, 0, 65.0f},
        {&F::jaw, 12.0f, 0, 130.0f},           {&F::browRightOuter, 8.5f, 5, 130.0f},
        {&F::browLeftOuter, 8.5f, 3, 97.5f},   {&F::browLeftOuter, 9.0f, 3, 130.0f},
        {&F::browRightInner, 8.0f, 6, 65.0f},  {&F::browLeftInner, 4.0f, 7, 130.0f},
        {&F::browLeftInner, 4.0f, 4, 0.0f},    {&F::browRightInner, 4.75f, 8, 65.0f},
        {&F::lipStretchLeft, 15.0f, 9, 65.0f}, {&F::lipStretchRight, 17.0f, 10, 130.0f},
    };
    engine::SkinnedMeshRenderer& mesh = Mesh(kHead);
    // A marker on the shape just after the eleven bound ones, to show that the driver leaves it
    // alone.
    mesh.SetBlendShapeWeight(11, 42.0f);
    const engine::SyntheticFace neutral = Face();
    for (const Case& c : cases) {
        // Starts each case from the neutral face, so only one parameter differs. A single step is
        // enough because weights are set at once and not smoothed like the pose.
        Face() = neutral;
        Face().*(c.parameter) = c.value;
        world.Step();
        EXPECT_NEAR(mesh.GetBlendShapeWeight(c.blendShape), c.weight, 0.01f)
            << "blend shape " << c.blendShape << " at " << c.value;
    }
    EXPECT_EQ(mesh.GetBlendShapeWeight(11), 42.0f) << "the nose wrinkle is never driven";
}

TEST_F(FaceTrackerTest, AFaceScaleThatIsNotAPositiveNumberSkipsThatFramesBlendShapes) {
    // Replays a given record instead of simulating a face, which lets the test feed in scales such
    // as zero or not-a-number. It is chosen before the driver is built.
    Device().Settings().backEnd = "replay";
    engine::TrackRecord record;
    record.count = 66;
    // Landmarks are stored as x and y pairs, so this is the y of landmark 29.
    record.landmarks[2 * 29 + 1] = 5.0f;  // the lips 5 apart
    record.pose = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0.25f, 40, 1};
    BuildDriver(1);
    ASSERT_TRUE(StartPreview());
    engine::SkinnedMeshRenderer& mesh = Mesh(kHead);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float scale;
        float jaw;  // the jaw's weight after the frame, from -1
    };
    // The lip distance is divided by the scale: 5 / 1 gives half of the jaw's window of 10 and a
    // weight of 65, while 5 / 0.5 = 10 gives the full 130. The other scales must leave the -1 in
    // place.
    const Case cases[] = {{0.0f, -1.0f}, {-2.0f, -1.0f}, {nan, -1.0f},
                          {inf, -1.0f},  {1.0f, 65.0f},  {0.5f, 130.0f}};
    for (const Case& c : cases) {
        record.scale = c.scale;
        Device().SetTrack({record});
        // No driven weight is negative, so a -1 that survives the step proves the shape was not
        // written. The anchor is zeroed for the opposite reason: it must be written again even
        // when the blend shapes are skipped.
        mesh.SetBlendShapeWeight(0, -1.0f);
        anchor->GetTransform().SetLocalPosition(Vector3(0.0f));
        world.Step();
        EXPECT_EQ(tracker->TrackerStatus(), TrackStatus::OK) << c.scale;
        EXPECT_NEAR(mesh.GetBlendShapeWeight(0), c.jaw, 1e-4f) << c.scale;
        ExpectNear(anchor->GetTransform().LocalPosition(), Vector3(-0.25f, 0.5f, 40.0f), 1e-5f,
                   "the pose is still applied");
    }
}

TEST(FaceTrackerAverageTest, RingAveragesIgnoreZeroedRotationsAndWeighEachSlotByItsPlace) {
    using engine::Euler;
    using engine::Quaternion;
    const Quaternion zero(0.0f, 0.0f, 0.0f, 0.0f);
    const Quaternion turned = Euler(10.0f, 40.0f, 0.0f);
    struct Case {
        std::vector<Quaternion> ring;
        Quaternion average;
    };
    // The case with an empty first slot shows that the first usable rotation is taken whole: slot
    // 1 would otherwise pull only halfway and give half the turn.
    const Case cases[] = {
        {{turned}, turned},
        {{turned, zero, zero, zero}, turned},
        {{zero, turned}, turned},
        {{engine::Identity(), Euler(0.0f, 90.0f, 0.0f)}, Euler(0.0f, 45.0f, 0.0f)},
        // Slot i pulls by 1 / (i + 1): 45 degrees, then a third of the way on to 90.
        {{engine::Identity(), Euler(0.0f, 90.0f, 0.0f), Euler(0.0f, 90.0f, 0.0f)}, Euler(0.0f, 60.0f, 0.0f)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(engine::Approximately(FaceTracker::QuaternionAverage(cases[i].ring), cases[i].average))
            << i;

    // Unlike rotations, empty positions count: the x values 4, 0, 0, 0 average to 4 / 4 = 1.
    const std::vector<Vector3> positions{
        {4.0f, 0.0f, 8.0f}, {0.0f, 2.0f, 0.0f}, Vector3(0.0f), Vector3(0.0f)};
    ExpectNear(FaceTracker::Vector3Average(positions), Vector3(1.0f, 0.5f, 2.0f), 0.0f,
               "mean over every slot");
}

// The three conditions that each, on their own, keep the driver from posing or showing the head.
enum class Gate { LockedHead, NoBindings, NoPreview };

class FaceTrackerGateTest : public FaceTrackerTest, public ::testing::WithParamInterface<Gate> {};

TEST_P(FaceTrackerGateTest, WithoutAnUnlockedBoundHeadOrAPreviewTheStepChangesNothing) {
    // Each gate is closed before the driver is built, so it holds from the first frame on.
    switch (GetParam()) {
        case Gate::LockedHead:
            Globals::SaveData().SetIsHeadUnlocked(kHead, false);
            break;
        case Gate::NoBindings:
            boundHead = kOtherHead;
            break;
        case Gate::NoPreview:
            engine::CameraDevices::Get(world).Settings().front.present = false;
            break;
    }
    BuildDriver(1);
    // The marker and the open jaw work together: a driver that got past the gate would replace -1
    // with 65.
    Mesh(kHead).SetBlendShapeWeight(0, -1.0f);
    Face().jaw = 5.0f;
    world.StepFrames(10);
    EXPECT_EQ(manager->CurrentSelfieModeHead(), kHead);
    // Only a missing camera stops the layout. In the other two cases the preview is ready, so it
    // is the head that holds the step back.
    EXPECT_EQ(tracker->InitDone(), GetParam() != Gate::NoPreview);
    EXPECT_EQ(tracker->TrackerStatus(), TrackStatus::OFF);
    EXPECT_FALSE(Head(kHead)->ActiveSelf()) << "hidden at the roster's start and never shown";
    ExpectNear(anchor->GetTransform().LocalPosition(), Vector3(0.0f), 0.0f, "anchor");
    EXPECT_EQ(Mesh(kHead).GetBlendShapeWeight(0), -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Gates, FaceTrackerGateTest,
                         ::testing::Values(Gate::LockedHead, Gate::NoBindings, Gate::NoPreview));

TEST_F(FaceTrackerTest, LosingTheFaceHidesTheHeadAndTheNextFaceShowsAndPosesItAtOnce) {
    Face().x = 450.0f;
    BuildDriver(1);
    ASSERT_TRUE(StartPreview());
    EXPECT_TRUE(Head(kHead)->ActiveSelf());

    Face().present = false;
    // A single step without a face is enough to hide the head, and the status stays at recovering
    // for as long as the face is away.
    world.Step();
    EXPECT_EQ(tracker->TrackerStatus(), TrackStatus::RECOVERING);
    EXPECT_FALSE(Head(kHead)->ActiveSelf());
    world.Step();
    EXPECT_EQ(tracker->TrackerStatus(), TrackStatus::RECOVERING);

    Face().present = true;
    // A different place from the one tracked before the loss, so an old pose left on the anchor
    // would fail the check below.
    Face().x = 250.0f;
    world.Step();
    EXPECT_EQ(tracker->TrackerStatus(), TrackStatus::OK);
    EXPECT_TRUE(Head(kHead)->ActiveSelf());
    ExpectNear(anchor->GetTransform().LocalPosition(), TurnedPlus90(CurrentPose().Column(3)), 1e-4f,
               "posed on the frame it is shown");
    EXPECT_FALSE(Head(kOtherHead)->ActiveSelf()) << "only the current head is shown";
}

TEST_F(FaceTrackerTest, TheHeadsOwnFlagIsWhatTheDriverSwitches) {
    BuildDriver(1);
    ASSERT_TRUE(StartPreview());
    // The heads' parent off (as the tracking assist does) leaves the head's own flag alone.
    managerObject->SetActive(false);
    world.Step();
    // ActiveSelf reads the head's own switch, while ActiveInHierarchy also needs its parents to be
    // on. Tracking goes on with the parent off, as the lost face below still clears the head's
    // switch.
    EXPECT_TRUE(Head(kHead)->ActiveSelf());
    EXPECT_FALSE(Head(kHead)->ActiveInHierarchy());
    Face().present = false;
    world.Step();
    EXPECT_FALSE(Head(kHead)->ActiveSelf());
}

TEST_F(FaceTrackerTest, WithoutARosterTheDriverLaysOutThePreviewAndIdles) {
    BuildDriver(1, false);
    ASSERT_TRUE(StartPreview());
    world.StepFrames(3);
    // The preview runs, but without a roster there is no head to pose, so tracking never starts
    // and the anchor stays at the origin.
    EXPECT_EQ(tracker->TrackerStatus(), TrackStatus::OFF);
    EXPECT_EQ(tracker->CurrentSkinnedMeshRenderer(), nullptr);
    EXPECT_EQ(tracker->characterBindData.Get(), nullptr);
    ExpectNear(anchor->GetTransform().LocalPosition(), Vector3(0.0f), 0.0f, "anchor");
}

TEST_F(FaceTrackerTest, WithAnEmptyRosterTheStartsSkipTheHeadAndTheStepIdles) {
    // A roster component with no head objects in it, made before the driver so that the driver
    // starts with it in place.
    managerObject = &world.CreateObject("Characters", nullptr, false);
    manager = &managerObject->AddComponent<CharacterManager>();
    BuildDriver(1);
    ASSERT_TRUE(StartPreview());
    world.StepFrames(3);
    // The absence of this warning shows that starting up did not ask an empty roster for its
    // current head.
    EXPECT_FALSE(world.Logs().Contains(engine::LogLevel::Warning, "CurrentSelfieModeHead"));
    EXPECT_EQ(tracker->TrackerStatus(), TrackStatus::OFF);
    EXPECT_EQ(tracker->characterBindData.Get(), nullptr);
}

TEST_F(FaceTrackerTest, DestroyingTheDriverLeavesThePreviewEventAndShutsTheTrackerDown) {
    BuildDriver();
    ASSERT_TRUE(StartPreview());
    EXPECT_TRUE(Device().Initialized());
    EXPECT_EQ(Device().OnPreviewStarted().ListenerCount(), 1u);
    // Destroyed at once, so the checks need no further step. A listener left on the device's event
    // would be called for a driver that no longer exists.
    world.DestroyImmediate(trackerObject);
    EXPECT_FALSE(Device().Initialized());
    EXPECT_EQ(Device().OnPreviewStarted().ListenerCount(), 0u);
}

}  // namespace
