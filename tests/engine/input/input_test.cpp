/*
 * Checks how injected keys, touches, mouse moves and sensor readings become the state that the
 * static Input calls report. The tests inject through the world's InputSystem, run the world one
 * step so that the input phase applies the events, and then read the result. Down, up and movement
 * values belong to a single frame, so the number of steps between an injection and a read matters
 * in almost every test. Warnings and errors are checked through the world's log.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/device.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public ::testing::Test {
  protected:
    engine::testing::TestWorld world;
    engine::InputSystem& input = engine::InputSystem::Get(world);
};

TEST_F(InputTest, InjectedEventsBecomeStateOnlyInTheNextInputPhase) {
    input.PressKey(KeyCode::Space);
    input.TouchBegin(0, Vector2(10, 20));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);

    // Both injections were only queued until now; this step applies them together.
    world.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, AKeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    struct Frame {
        bool down, held, up;
    };
    // One row per frame: pressed, still held, released, idle. In the release frame the key no
    // longer counts as held, so anyKey is false there too.
    const std::vector<Frame> expected = {
        {true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
    input.PressKey(KeyCode::Escape);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Injected before the third step, so the release is seen in frame 2.
        if (i == 2) input.ReleaseKey(KeyCode::Escape);
        world.Step();
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), expected[i].down) << "frame " << i;
        EXPECT_EQ(Input::GetKey(KeyCode::Escape), expected[i].held) << "frame " << i;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), expected[i].up) << "frame " << i;
        EXPECT_EQ(Input::anyKey(), expected[i].held) << "frame " << i;
        EXPECT_EQ(Input::anyKeyDown(), expected[i].down) << "frame " << i;
    }
}

TEST_F(InputTest, APressAndReleaseInOneFrameReadAsDownAndUp) {
    input.PressKey(KeyCode::A);
    input.ReleaseKey(KeyCode::A);
    // Both edges are kept for the frame, so a tap shorter than a frame is not lost, although the
    // key never reads as held.
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndLeaveTheFrameAfterEnding) {
    input.TouchBegin(3, Vector2(100, 100));
    world.Step();
    // GetTouch takes a position in this frame's list, not a finger id: finger 3 is the only touch
    // and so has index 0.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // From (100, 100) the two moves add (10, -10) and (20, -10), which gives the delta (30, -20),
    // while the position is simply the last one.
    input.TouchMove(3, Vector2(110, 90));
    input.TouchMove(3, Vector2(130, 80));
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 80));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -20)) << "moves of one frame add up";

    input.TouchEnd(3, Vector2(130, 80));
    world.Step();
    // An ended touch stays in the list for this frame, so that its Ended phase can be read, and
    // leaves with the next step.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TheFirstFingerDrivesTheMouseAndASecondDoesNot) {
    input.TouchBegin(0, Vector2(50, 60));
    world.Step();
    // The second finger begins and moves while the first is down, so a mouse that followed the
    // latest touch would jump to (510, 610).
    input.TouchBegin(1, Vector2(500, 600));
    input.TouchMove(1, Vector2(510, 610));
    world.Step();

    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), Vector2(50, 60));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // Lifting the first finger releases the mouse button, even though the second finger is still
    // down.
    input.TouchEnd(0, Vector2(50, 60));
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, AMoveOfAFingerThatIsNotDownIsIgnoredWithAWarning) {
    input.TouchMove(7, Vector2(1, 1));
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "touch 7 was not down"));
}

TEST_F(InputTest, AnOutOfRangeTouchIndexGivesADefaultTouchAndAnError) {
    // No touch exists, so even index 0 is out of range. The default touch also has finger id 0, so
    // the id alone does not tell it from a real first finger.
    const engine::Touch none = Input::GetTouch(0);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "out of range"));
}

TEST_F(InputTest, MouseAxesReadThisFramesMovementTimesTheSensitivity) {
    // This first move only sets the starting position for the movement measured next.
    input.MoveMouse(Vector2(100, 100));
    world.Step();
    input.MoveMouse(Vector2(130, 80));
    world.Step();
    // The mouse moved by (30, -20), and the default sensitivity of 0.1 turns that into 3 and -2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -2.0f);

    world.Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "no movement this frame";
}

TEST_F(InputTest, AnUnknownAxisReadsZeroOrFalseWithOneWarning) {
    world.Step();
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);

    // Four reads through three different calls share one warning, because it is kept per name and
    // not per call.
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, "\"Jump\""), 1u);
    EXPECT_EQ(Input::GetAxis("Fire"), 0.0f);
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, "\"Fire\""), 1u)
        << "one warning per name";
}

TEST_F(InputTest, SkipAutoPauseIsHeldByItsKeyOrByInjection) {
    input.PressKey(KeyCode::Space);
    world.Step();
    EXPECT_TRUE(Input::GetButton("SkipAutoPause"));
    EXPECT_TRUE(Input::GetButtonDown("SkipAutoPause"));
    input.ReleaseKey(KeyCode::Space);
    world.Step();
    EXPECT_FALSE(Input::GetButton("SkipAutoPause"));
    EXPECT_TRUE(Input::GetButtonUp("SkipAutoPause"));

    // An injected button stays held over further steps without being set again, and only its first
    // frame counts as down.
    input.SetButton("SkipAutoPause", true);
    world.Step();
    EXPECT_TRUE(Input::GetButtonDown("SkipAutoPause"));
    world.Step();
    EXPECT_TRUE(Input::GetButton("SkipAutoPause"));
    EXPECT_FALSE(Input::GetButtonDown("SkipAutoPause"));
    // The name is a known button, so reading it gives no unknown-axis warning, whichever way it is
    // held.
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), 0u);
}

TEST_F(InputTest, ProjectAxesAddNewNamesAndReplaceDefaults) {
    const auto settings = engine::Json::parse(R"([
        {"name": "Horizontal", "positive": "RightArrow", "negative": "LeftArrow", "altPositive": "D"},
        {"name": "Mouse X", "source": 1, "sensitivity": 1}
    ])");
    std::vector<engine::InputAxis> axes;
    std::string error;
    ASSERT_TRUE(engine::TryReadInputAxes(settings, axes, error)) << error;
    // The axes read from the settings take effect here. "Mouse X" exists by default and is
    // replaced, while "Horizontal" is used with its new keys.
    input.SetAxes(axes);

    // D is the alternative positive key and counts as +1, the left arrow as -1, so together they
    // give 0. Releasing the arrow leaves 1.
    input.PressKey(KeyCode::D);
    input.PressKey(KeyCode::LeftArrow);
    input.MoveMouse(Vector2(5, 0));
    world.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "both directions held";
    input.ReleaseKey(KeyCode::LeftArrow);
    world.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // The mouse goes from 5 to 9, and a sensitivity of 1 gives 4; the default would have given
    // 0.4.
    input.MoveMouse(Vector2(9, 0));
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4.0f) << "the project's sensitivity replaced the default";
}

TEST_F(InputTest, AxisSettingsWithAnUnknownKeyOrNoNameAreRefused) {
    std::vector<engine::InputAxis> axes;
    std::string error;
    // A key name that cannot be resolved refuses the settings, and the error quotes the name.
    EXPECT_FALSE(engine::TryReadInputAxes(engine::Json::parse(R"([{"name": "Jump", "positive": "Hyper"}])"),
                                          axes, error));
    EXPECT_NE(error.find("unknown key \"Hyper\""), std::string::npos) << error;
    EXPECT_FALSE(engine::TryReadInputAxes(engine::Json::parse(R"([{"positive": "Space"}])"), axes, error));
    EXPECT_NE(error.find("needs a name"), std::string::npos) << error;
}

TEST_F(InputTest, AFixedAxisValueHoldsUntilCleared) {
    // Setting a value also makes the name readable, so no axis settings are needed for it.
    input.SetAxis("Throttle", 0.5f);
    world.StepFrames(2);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.5f);
    input.ClearAxis("Throttle");
    world.Step();
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    // The reads before clearing gave no warning, so the single one comes from the read after it.
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, "Throttle"), 1u)
        << "unknown once cleared";
}

TEST_F(InputTest, TheGyroscopeReportsOnlyWhileEnabledOnADeviceThatHasOne) {
    const engine::Quaternion turned = engine::Euler(0, 90, 0);
    // The reading is stored while the gyroscope is off. Enabling it later shows the same reading
    // at once, without a new injection or step.
    input.SetGyroReadings(turned);
    world.Step();
    EXPECT_EQ(Input::gyro().attitude(), engine::Identity()) << "off until enabled";

    Input::gyro().SetEnabled(true);
    EXPECT_TRUE(Input::gyro().enabled());
    EXPECT_EQ(Input::gyro().attitude(), turned);

    engine::DeviceProfile noGyro;
    noGyro.supportsGyroscope = false;
    // The profile takes effect without a step: the attitude falls back to identity, and a later
    // request to enable the gyroscope leaves it off.
    engine::Device::Get(world).ApplyProfile(noGyro);
    EXPECT_EQ(Input::gyro().attitude(), engine::Identity());
    Input::gyro().SetEnabled(true);
    EXPECT_FALSE(Input::gyro().enabled());
}

TEST_F(InputTest, AccelerationIsInjectableAndZeroWithoutASensor) {
    input.SetAcceleration(engine::Vector3(0.1f, -0.9f, 0.2f));
    world.Step();
    EXPECT_EQ(Input::acceleration(), engine::Vector3(0.1f, -0.9f, 0.2f));

    engine::DeviceProfile none;
    none.supportsAccelerometer = false;
    // The injected value is still set, but a device without the sensor reports zero in its place.
    engine::Device::Get(world).ApplyProfile(none);
    EXPECT_EQ(Input::acceleration(), engine::Vector3(0, 0, 0));
}

// Records the pointer events it receives as "<pointer><action>", noting whether the touch state
// was already this frame's.
struct PointerListener : engine::Lifetime {
    std::vector<std::string> seen;
    void On(const engine::PointerInput& p) {
        // Indexed by the action's numeric value, so the order of these words has to match the
        // order of the enum.
        const char* what[] = {"down", "move", "up"};
        // The touch count stands in for the updated state, so the mark is meaningful only in
        // frames that have at least one touch.
        seen.push_back(std::to_string(p.pointerId) + what[static_cast<int>(p.action)] +
                       (Input::touchCount() > 0 ? "" : "-stale"));
    }
};

TEST_F(InputTest, PointerEventsOfAFrameArriveInOrderAfterTheStateIsUpdated) {
    PointerListener listener;
    input.onPointer.AddListener(&listener, &PointerListener::On);

    // All four events fall in one frame and finger 1 both begins and ends in it, yet each one is
    // delivered separately, in the order of injection.
    input.TouchBegin(0, Vector2(1, 1));
    input.TouchBegin(1, Vector2(2, 2));
    input.TouchMove(0, Vector2(3, 3));
    input.TouchEnd(1, Vector2(2, 2));
    world.Step();

    const std::vector<std::string> expected = {"0down", "1down", "0move", "1up"};
    EXPECT_EQ(listener.seen, expected) << "the mouse that follows finger 0 is no pointer of its own";
}

TEST_F(InputTest, ARealMouseIsAPointerOfItsOwn) {
    PointerListener listener;
    input.onPointer.AddListener(&listener, &PointerListener::On);
    input.TouchBegin(0, Vector2(1, 1));
    world.Step();
    // Drops the touch's first event, so that only the second frame is compared.
    listener.seen.clear();

    // With the simulation off, the mouse no longer follows finger 0 and reports under the pointer
    // id -1.
    input.simulateMouseWithTouches = false;
    input.TouchEnd(0, Vector2(1, 1));
    input.MoveMouse(Vector2(5, 5));
    input.PressMouseButton(0);
    world.Step();

    // The ended touch is still in this frame's list, which keeps the count above zero and the
    // entries free of the "-stale" mark.
    const std::vector<std::string> expected = {"0up", "-1move", "-1down"};
    EXPECT_EQ(listener.seen, expected);
}

}  // namespace
