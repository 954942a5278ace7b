/*
 * Drives the camera looks and the gyroscope switches through a simulated world and checks the
 * rotations, cursor states and flags that come out. A typical test sets what the device supports
 * and what its sensors or mouse report, adds components to an inactive object, activates it and
 * steps the world. Device and input are looked up from that same world, which is how a value set
 * by the test reaches the components. The gyroscope tests compare whole rotations, while the
 * accelerometer and mouse tests check the smoothing in numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/globals.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/math/quaternion.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/test_world.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/selectable.h"
#include "gameplay/camera/camera_look.h"
#include "gameplay/camera/device_switches.h"
#include "gameplay/camera/gyro_attitude.h"
#include "gameplay/register_gameplay_types.h"

namespace {

using namespace Zorbel::Controls;
using engine::Quaternion;
using engine::Vector3;

// The gyroscope frame and the scene frame differ by (x, y, z, w) -> (x, y, -z, -w); the turn is its
// own inverse, so it also gives the raw reading that shows up as a given scene attitude.
Quaternion Turned(const Quaternion& q) {
    // The constructor takes w first, so the two negated parts are the outer arguments.
    return Quaternion(-q.w, q.x, q.y, -q.z);
}

// Two unit quaternions describe the same rotation (q and -q are the same).
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b) {
    const float dot = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
    // For unit quaternions the dot is the cosine of half the angle between them, so this margin
    // lets through about half a degree. A NaN fails the comparison and is reported as a
    // difference.
    if (dot > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ: |dot| = " << dot;
}

// gtest builds a new fixture for each test, so objects and input do not carry over between tests.
// They do carry over between the cases of a loop inside one test.
class CameraLookTest : public ::testing::Test {
  protected:
    // The world member is constructed before SetUp runs, so device() can be used here. Both
    // sensors start as supported; a test that needs a device without one switches it off before it
    // activates its objects.
    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
        device().system.supportsGyroscope = true;
        device().system.supportsAccelerometer = true;
    }
    void TearDown() override { Globals::ResetForTests(); }

    engine::Device& device() { return engine::Device::Get(world); }
    engine::InputSystem& input() { return engine::InputSystem::Get(world); }

    // Sets the raw gyroscope reading and lets an input phase take it in.
    void HoldDevice(const Quaternion& raw) {
        input().SetGyroReadings(raw);
        world.Step();
    }

    // Returns the camera still inactive, so a test can add components and fill their references
    // before SetActive(true) wakes them.
    engine::SceneObject& MakeCamera() {
        engine::SceneObject& camera = world.CreateObject("Main Camera", nullptr, false);
        camera.GetTransform().SetPosition({0, 1.5f, 0});
        camera.SetTag("MainCamera");
        return camera;
    }

    engine::testing::TestWorld world;
};

TEST_F(CameraLookTest, CameraControlsPicksTheLookByModelAndGyroscope) {
    struct Case {
        const char* model;
        bool gyroscope;
        bool gyroLook;
    };
    // The second row differs from the first just in the gyroscope, the third in the model: a
    // gyroscope alone is not enough for GyroLook, as the Pixel 2 has one and still gets the
    // accelerometer.
    const Case cases[] = {
        {"Phone 7", true, true},
        {"Phone 7", false, false},
        {"Google Pixel 2", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.gyroscope ? " with gyroscope" : " without gyroscope"));
        device().system.deviceModel = c.model;
        device().system.supportsGyroscope = c.gyroscope;
        // Cameras of earlier cases stay in the world, so the checks below ask this camera for its
        // components and do not search the scene.
        engine::SceneObject& camera = MakeCamera();
        camera.AddComponent<CameraControls>();
        camera.SetActive(true);
        EXPECT_EQ(camera.GetComponent<GyroLook>() != nullptr, c.gyroLook);
        EXPECT_EQ(camera.GetComponent<AccelerometerLook>() != nullptr, !c.gyroLook);
    }
}

TEST_F(CameraLookTest, GyroLookShowsTheInitialViewAtTheRecentrePoseAndFollowsARotation) {
    const Quaternion recentrePose = engine::Euler(10.0f, 30.0f, 5.0f);
    // The pose is fed in before the look exists, so the first reading it can take as its reference
    // is this one and not a default.
    HoldDevice(recentrePose);
    engine::SceneObject& camera = MakeCamera();
    GyroLook& look = camera.AddComponent<GyroLook>();
    camera.SetActive(true);

    // The camera hangs under a pivot turned 90 degrees about X and kept its world pose.
    ASSERT_NE(look.Pivot(), nullptr);
    EXPECT_EQ(camera.GetTransform().Parent(), &look.Pivot()->GetTransform());
    EXPECT_TRUE(SameRotation(camera.GetTransform().Rotation(), engine::Identity()));
    // The world rotation is pivot x local. With the pivot at 90 degrees about X and the world
    // rotation at identity, the local one has to be the inverse of the pivot's.
    EXPECT_TRUE(SameRotation(look.InitialLocalRotation(), engine::Inverse(engine::Euler(90.0f, 0.0f, 0.0f))));
    EXPECT_TRUE(engine::Input::gyro().enabled());

    world.Step();
    EXPECT_TRUE(SameRotation(camera.GetTransform().LocalRotation(), look.InitialLocalRotation()));

    // A rotation r away from the reference (in the scene's frame) shows as initial x r.
    const Quaternion r = engine::Euler(0.0f, 40.0f, 0.0f);
    const Quaternion reference = Turned(recentrePose);
    // The wanted scene attitude is reference x r, and Turned gives the raw reading for it.
    // Measured from the reference, inverse(reference) x reference x r leaves just r, whatever the
    // recentre pose was.
    HoldDevice(Turned(reference * r));
    EXPECT_TRUE(SameRotation(camera.GetTransform().LocalRotation(), look.InitialLocalRotation() * r));

    // Going back to the first pose must give the first view again: the look follows the attitude
    // itself and gathers no drift from the turn in between.
    HoldDevice(recentrePose);
    EXPECT_TRUE(SameRotation(camera.GetTransform().LocalRotation(), look.InitialLocalRotation()));
}

TEST_F(CameraLookTest, RecentringMakesTheCurrentPoseTheReferenceForEveryLook) {
    HoldDevice(engine::Euler(0.0f, 20.0f, 0.0f));
    engine::SceneObject& camera = MakeCamera();
    GyroLook& look = camera.AddComponent<GyroLook>();
    auto& recentre = camera.AddComponent<engine::Button>();
    camera.AddComponent<UpdateGyroAttitudeOnClick>();
    camera.SetActive(true);
    // This step settles the 20 degree pose as the first reference. Without it the turned pose
    // below could become the reference itself, and the check before the click would fail.
    world.Step();

    const Quaternion turned = engine::Euler(15.0f, 70.0f, 0.0f);
    HoldDevice(turned);
    EXPECT_FALSE(SameRotation(camera.GetTransform().LocalRotation(), look.InitialLocalRotation()));
    // The device stays in the turned pose through the click and the step, so the return to the
    // initial view can come only from a changed reference.
    recentre.onClick.Invoke();
    world.Step();
    EXPECT_TRUE(SameRotation(camera.GetTransform().LocalRotation(), look.InitialLocalRotation()));

    // The reference lives on one persistent object that a second look finds instead of making.
    engine::SceneObject& other = world.CreateObject("other look");
    auto& source = other.AddComponent<InstantiateOrGetGyroAttitude>();
    EXPECT_EQ(world.FindGameObjectsWithTag(GYRO_ATTITUDE_TAG).size(), 1u);
    ASSERT_NE(source.GyroAttitude(), nullptr);
    EXPECT_EQ(source.GyroAttitude()->GetSceneObject().Name(), GYRO_ATTITUDE_NAME);
    EXPECT_EQ(source.GyroAttitude()->GetSceneObject().SceneId(), engine::World::kPersistentScene);
    // The stored attitude is in the scene frame, hence Turned; comparing it with the raw pose
    // would fail.
    EXPECT_TRUE(SameRotation(source.GyroAttitude()->Attitude(), Turned(turned)));
}

TEST_F(CameraLookTest, AccelerometerFilterMovesAThirdOfTheWayPerFrameAtThirtyFps) {
    constexpr float kDt = 1.0f / 30.0f;
    // The y part makes this a unit vector: 0.2 squared is 0.04, and 0.04 + 0.96 = 1.
    const Vector3 down(0.2f, -std::sqrt(1.0f - 0.04f), 0.0f);
    input().SetAcceleration(down);
    engine::SceneObject& camera = MakeCamera();
    engine::SceneObject& holder = world.CreateObject("rotation holder");
    auto& look = camera.AddComponent<AccelerometerLook>();
    // The reference has to be set while the camera is inactive, because the holder is moved when
    // the look starts.
    look.ObjectRotation.Reset(&holder);
    camera.SetActive(true);

    world.Step(kDt);
    const float target = 0.2f * -89.9f;  // -17.98 degrees
    EXPECT_NEAR(look.SmoothEAZ(), target / 3.0f, 1e-3f);
    EXPECT_NEAR(look.SmoothEAX(), 0.0f, 1e-4f);
    world.Step(kDt);
    // Each frame covers a third of what is left: -17.98 / 3 = -5.99, then a third of the remaining
    // -11.99, which gives about -9.99.
    EXPECT_NEAR(look.SmoothEAZ(), target / 3.0f + (target - target / 3.0f) / 3.0f, 1e-3f);
    // The holder was moved to the camera when it started.
    EXPECT_EQ(holder.GetTransform().Position(), camera.GetTransform().Position());
    // Tilted sideways past the sensitivity, the look turns about its up axis by a.x x 350 x 0.02.
    EXPECT_NEAR(camera.GetTransform().LocalEulerAngles().y, 2.0f * 0.2f * 350.0f * 0.02f, 1e-2f);
    // Euler angles are read back here as 0 to 360, so a tilt of -9.99 shows as 350.01 until 360 is
    // taken off.
    EXPECT_NEAR(camera.GetTransform().LocalEulerAngles().z - 360.0f, look.SmoothEAZ(), 1e-2f);
}

TEST_F(CameraLookTest, AccelerometerFilterStepTable) {
    struct Case {
        float state, speed, value, dt, expected;
    };
    // The step is state + (value - state) x min(speed x dt, 1). In the second row 15 / 30 = 0.5,
    // so 6 goes halfway to 0 and ends at 3. In the third 10 x 0.5 = 5 is cut to 1, which keeps a
    // slow frame from overshooting 8.
    const Case cases[] = {
        {0.0f, 10.0f, -17.98f, 1.0f / 30.0f, -17.98f / 3.0f},
        {6.0f, 15.0f, 0.0f, 1.0f / 30.0f, 3.0f},
        {2.0f, 10.0f, 8.0f, 0.5f, 8.0f},  // a long frame jumps to the value
        {2.0f, 10.0f, 8.0f, 0.0f, 2.0f},  // no time, no change
    };
    for (const Case& c : cases) {
        float state = c.state;
        float value = c.value;
        AccelerometerLook::Smooth(state, c.speed, value, c.dt);
        EXPECT_NEAR(state, c.expected, 1e-4f);
        // Smooth takes value by reference too and leaves the new state in it, so a caller must not
        // expect its target to survive the call.
        EXPECT_FLOAT_EQ(value, state);
    }
}

TEST_F(CameraLookTest, AccelerometerLookAtTimeScaleZeroDoesNotBreak) {
    engine::Time::SetTimeScale(0.0f);
    input().SetAcceleration({0.0f, -1.0f, 0.0f});
    engine::SceneObject& camera = MakeCamera();
    auto& look = camera.AddComponent<AccelerometerLook>();
    camera.SetActive(true);
    world.StepFrames(3);
    EXPECT_EQ(look.Value(), Vector3(0.0f));
    // A division by a zero frame time would show up as NaN, and once in the rotation it would
    // spread through every later product.
    EXPECT_FALSE(std::isnan(camera.GetTransform().LocalRotation().w));
    // The time scale is a static setting, so it is put back by hand. EXPECT failures do not end
    // the test, so this line is reached after them as well.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CameraLookTest, MouseLookTurnsOnlyWhileTheRightButtonIsHeld) {
    engine::SceneObject& camera = MakeCamera();
    auto& look = camera.AddComponent<SimpleSmoothMouseLook>();
    camera.SetActive(true);
    // The axis is set once and stays at 1 to the end, so the button alone decides whether the
    // camera turns.
    input().SetAxis("Mouse X", 1.0f);
    world.StepFrames(3);
    EXPECT_TRUE(SameRotation(camera.GetTransform().LocalRotation(), engine::Identity()));
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);

    input().PressMouseButton(1);
    world.Step();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    // delta = 1 x 2 x 3 = 6, smoothed by a third: 2 degrees about the world up axis.
    EXPECT_NEAR(look.MouseAbsolute().x, 2.0f, 1e-4f);
    EXPECT_NEAR(camera.GetTransform().LocalEulerAngles().y, 2.0f, 1e-3f);
    input().ReleaseMouseButton(1);
    world.Step();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    // The release drops the rest of the smoothed movement: 4 of the 6 degrees were still to come,
    // yet the angle stays at 2.
    EXPECT_NEAR(look.MouseAbsolute().x, 2.0f, 1e-4f);
}

TEST_F(CameraLookTest, GyroscopeSwitchesFollowTheDeviceAndTheirValue) {
    struct Case {
        bool gyroscope;
        bool valueToSet;
        bool expected;
    };
    // The expected state is the value itself with a gyroscope and its opposite without one, so it
    // is true exactly when the first two columns agree.
    const Case cases[] = {
        {true, true, true}, {false, true, false}, {true, false, false}, {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gyroscope ? "gyroscope" : "no gyroscope") + ", value " +
                     (c.valueToSet ? "true" : "false"));
        device().system.supportsGyroscope = c.gyroscope;
        // Target, behaviour and control all start in the opposite of the expected state, so a
        // switch that does nothing fails in each row.
        engine::SceneObject& target = world.CreateObject("target", nullptr, !c.expected);
        engine::SceneObject& behaviourHolder = world.CreateObject("behaviour");
        auto& behaviour = behaviourHolder.AddComponent<engine::Selectable>();
        behaviour.SetEnabled(!c.expected);

        engine::SceneObject& switches = world.CreateObject("switches", nullptr, false);
        auto& active = switches.AddComponent<SetActiveIfGyroSupported>();
        active.m_objectToSetActive.Reset(&target);
        active.m_valueToSet = c.valueToSet;
        auto& enabled = switches.AddComponent<SetEnabledIfGyroSupported>();
        enabled.m_behaviourToEnable.Reset(&behaviour);
        enabled.m_valueToSet = c.valueToSet;
        switches.AddComponent<SetInteractableIfGyroSupported>().m_valueToSet = c.valueToSet;
        // No Selectable is added to this object by hand; the test relies on
        // SetInteractableIfGyroSupported bringing one along.
        auto* selectable = switches.GetComponent<engine::Selectable>();
        selectable->interactable = !c.expected;
        // The switches act on activation. No step follows before the checks, so moving their work
        // to a later frame would break this test.
        switches.SetActive(true);

        EXPECT_EQ(target.ActiveSelf(), c.expected);
        EXPECT_EQ(behaviour.Enabled(), c.expected);
        EXPECT_EQ(selectable->interactable, c.expected);
    }
}

}  // namespace
