/*
 * Runs the kit's motion components in a stepped test world and compares their transforms with
 * positions and angles worked out by hand. In most cases an object is created inactive, its
 * component is configured, and only then is it activated, so start-up code sees the final fields;
 * the world is then stepped by a known time. Tests that loop over cases destroy their objects and
 * step once more before the next pass. The last group builds a camera, a canvas and a nested
 * marker to check screen placement.
 */
#include <gtest/gtest.h>

#include "engine/io/json_record.h"

#include <cmath>
#include <functional>

#include "engine/core/clock.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "kit/motion/followers.h"
#include "kit/motion/screen_followers.h"
#include "kit/motion/spinners.h"
#include "tests/kit/kit_test_world.h"

namespace {

using engine::Vector3;
using kit_testing::KitTest;

// Compares each component on its own, so a failure names the axis. The reported line is the one in
// here, not the caller's, which is why looping tests add SCOPED_TRACE.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class MotionTest : public KitTest {
  protected:
    // Returns the component on an object that is still inactive, with its position already set.
    // The caller fills in the fields and must then activate the object, or nothing moves;
    // behaviours that remember their starting place depend on this order.
    template <class T>
    T& AddAt(const Vector3& position, const char* name = "mover") {
        engine::SceneObject& o = world.CreateObject(name, nullptr, false);
        o.GetTransform().SetPosition(position);
        return o.AddComponent<T>();
    }

    // World yaw in degrees. Differences between two readings hold only while the angle does not
    // wrap past a full turn, so the tests keep their turns small.
    float Yaw(const engine::Component& c) { return c.GetTransform().EulerAngles().y; }
};

// Counts the physics steps of the world.
class FixedStepCounter : public engine::Component {
  public:
    int steps = 0;

  protected:
    void FixedUpdate() override { ++steps; }
};

TEST_F(MotionTest, SpinnersTurnAboutTheirOwnAxesByTheirRates) {
    constexpr float dt = 0.125f;
    // Tilted on three axes on purpose: from an unrotated start, a turn about a local axis and one
    // about the world axis would look the same. In the expected values a local turn multiplies on
    // the right and a world turn on the left.
    const engine::Quaternion start = engine::Euler(10.0f, 20.0f, 30.0f);
    struct Case {
        const char* name;
        std::function<engine::Component&(engine::SceneObject&)> add;
        engine::Quaternion expected;
    };
    // RotateIt applies its angles once per frame without dt, while the others scale by it. In one
    // step of 0.125 s RotorSpin turns 62.5 degrees, SpinRight 5 and HatSpin 100. The lambdas let
    // one loop add components of different types.
    const Case cases[] = {
        {"RotateIt, per frame",
         [](engine::SceneObject& o) -> engine::Component& {
             auto& c = o.AddComponent<RotateIt>();
             c.RotationAxis = {1.0f, 2.0f, 3.0f};
             return c;
         },
         start* engine::Euler(1.0f, 2.0f, 3.0f)},
        {"Rotator, local x then world y",
         [](engine::SceneObject& o) -> engine::Component& { return o.AddComponent<Rotator>(); },
         engine::AngleAxis(dt, {0, 1, 0}) * (start * engine::AngleAxis(dt, {1, 0, 0}))},
        {"RotorSpin",
         [](engine::SceneObject& o) -> engine::Component& { return o.AddComponent<RotorSpin>(); },
         start* engine::AngleAxis(500.0f * dt, {0, 1, 0})},
        {"SpinRight",
         [](engine::SceneObject& o) -> engine::Component& {
             auto& c = o.AddComponent<SpinRight>();
             c.speed = 40.0f;
             return c;
         },
         start* engine::AngleAxis(40.0f * dt, {-1, 0, 0})},
        {"HatSpin", [](engine::SceneObject& o) -> engine::Component& { return o.AddComponent<HatSpin>(); },
         start* engine::AngleAxis(800.0f * dt, {0, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Inactive until the start rotation is set, so the single step below is the only motion
        // measured.
        engine::SceneObject& o = world.CreateObject("spinner", nullptr, false);
        o.GetTransform().SetRotation(start);
        c.add(o);
        o.SetActive(true);
        world.Step(dt);
        EXPECT_TRUE(engine::Approximately(o.GetTransform().Rotation(), c.expected));
        // The extra step lets the destruction go through before the next case creates its spinner.
        engine::Destroy(&o);
        world.Step(dt);
    }
}

TEST_F(MotionTest, MoversAndFollowersStepByDtTimesTheirRates) {
    constexpr float dt = 0.125f;
    engine::SceneObject& target = world.CreateObject("target");
    target.GetTransform().SetPosition({8.0f, 0.0f, 0.0f});

    auto& forward = AddAt<MoveForward>({1.0f, 0.0f, 0.0f});
    // Yaw 90 turns forward onto +x, so 2 * 0.125 moves the object from x = 1 to 1.25.
    forward.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    forward.speed = 2.0f;
    auto& follow = AddAt<FollowBehavior>({0.0f, 4.0f, 0.0f});
    follow.followTarget = target.GetTransform();
    forward.GetSceneObject().SetActive(true);
    follow.GetSceneObject().SetActive(true);
    world.Step(dt);

    ExpectNear(forward.GetTransform().Position(), {1.25f, 0.0f, 0.0f});
    // The follower closes 0.75 * dt = 0.09375 of the gap in the step: 8 * 0.09375 = 0.75 along x
    // and 4 * 0.09375 = 0.375 down.
    ExpectNear(follow.GetTransform().Position(), {0.75f, 3.625f, 0.0f});
}

TEST_F(MotionTest, OrbitTurnsAroundItsCentreOnEachPhysicsStep) {
    engine::SceneObject& centre = world.CreateObject("centre");
    centre.GetTransform().SetPosition({1.0f, 0.0f, 1.0f});
    auto& orbit = AddAt<OrbitBehavior>({1.0f, 0.0f, 3.0f});
    orbit.rotateAroundObject = centre.GetTransform();
    orbit.rotationSpeed = 45.0f;
    // Sits on the same object as the orbit and counts the physics steps, since their number need
    // not equal the ten frames.
    auto& counter = orbit.GetSceneObject().AddComponent<FixedStepCounter>();
    orbit.GetSceneObject().SetActive(true);
    world.StepFrames(10);

    // With no physics step the expected angle would be 0 and an orbit that never moved would pass.
    ASSERT_GT(counter.steps, 0);
    const float degrees = 45.0f * engine::Time::fixedDeltaTime() * static_cast<float>(counter.steps);
    // The start lies 2 units along +z from the centre, and that arm is turned about y in one go.
    // The component gets there in many small turns, so the tolerance is wider than the default.
    const Vector3 expected =
        Vector3(1.0f, 0.0f, 1.0f) + engine::AngleAxis(degrees, {0, 1, 0}) * Vector3(0, 0, 2);
    ExpectNear(orbit.GetTransform().Position(), expected, 1e-3f);
}

TEST_F(MotionTest, HoveringBobsWithThePhaseSpeedTimesTimeMinusStartTime) {
    constexpr float dt = 0.125f;
    auto& hover = AddAt<HoveringObjectBehavior>({3.0f, 1.0f, 2.0f});
    hover.amplitude = 2.0f;
    hover.speed = 3.0f;
    hover.GetSceneObject().SetActive(true);
    world.StepFrames(6, dt);
    // The start time is taken in the first frame, when the clock already stands at one dt.
    ASSERT_FLOAT_EQ(hover.startTime, dt);
    const float time = engine::Time::time();
    // Speed multiplies the time alone, not the difference. After six steps the time is 0.75 and
    // the phase 3 * 0.75 - 0.125 = 2.125; scaling the difference would give 1.875. Only y bobs,
    // around its starting height of 1.
    ExpectNear(hover.GetTransform().LocalPosition(), {3.0f, 1.0f + 2.0f * std::sin(3.0f * time - dt), 2.0f});
}

TEST_F(MotionTest, KeepAwayMirrorsAroundItsStartThenStaysAndReturnsWhenTheAvoidedObjectGoes) {
    engine::SceneObject& avoided = world.CreateObject("avoided");
    avoided.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    auto& keep = AddAt<KeepAwayBehavior>({0.0f, 0.0f, 0.0f});
    keep.objectToAvoid = avoided;
    keep.GetSceneObject().SetActive(true);

    world.Step();
    // The avoided object is 2 to the right of the start, so the mirrored place is 2 to the left.
    ExpectNear(keep.GetTransform().Position(), {-2.0f, 0.0f, 0.0f});

    // Mirroring this new place would give (0, 0, -6), yet the object must hold its earlier
    // position.
    avoided.GetTransform().SetPosition({0.0f, 0.0f, 6.0f});
    world.StepFrames(3);
    ExpectNear(keep.GetTransform().Position(), {-2.0f, 0.0f, 0.0f});

    // Losing the avoided object, not just distance from it, sends the keeper back to its original
    // position, which must have survived the earlier move.
    engine::Destroy(&avoided);
    world.StepFrames(2);
    ExpectNear(keep.GetTransform().Position(), {0.0f, 0.0f, 0.0f});
    ExpectNear(keep.originalPos, {0.0f, 0.0f, 0.0f});
}

TEST_F(MotionTest, ConstrainedPanMapsTheFollowedOffsetThroughValueOverMax) {
    struct Case {
        float followedX, offset;
    };
    // value / max: the rest position pans to the left end, not the centre.
    const Case cases[] = {{10.0f, 2.0f}, {25.0f, 2.0f}, {5.0f, 0.0f}, {0.0f, -2.0f}, {-10.0f, -2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.followedX);
        engine::SceneObject& followed = world.CreateObject("followed");
        followed.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
        auto& pan = AddAt<ConstrainedPanFollowBehavior>({3.0f, 1.0f, -5.0f}, "camera");
        pan.followObject = followed;
        pan.GetSceneObject().SetActive(true);
        // No step has run yet, so the start position must be taken on activation. Taken later, it
        // would include the move below and the offset would be measured from the wrong place.
        ExpectNear(pan.followObjectStartPos, {3.0f, 0.0f, 0.0f});

        followed.GetTransform().SetPosition({3.0f + c.followedX, 0.0f, 0.0f});
        world.Step(0.25f);
        // The offset is the full goal and is reached at once; only the position eases. For offset
        // 2 the camera goes from x = 3 to 3.3 in this step.
        EXPECT_FLOAT_EQ(pan.offset, c.offset);
        // One step eases 0.6 * 0.25 of the way toward start x + offset; y and z stay.
        ExpectNear(pan.GetTransform().Position(), {3.0f + c.offset * 0.15f, 1.0f, -5.0f});

        engine::Destroy(&followed);
        engine::Destroy(&pan.GetSceneObject());
        world.Step();
    }
}

TEST_F(MotionTest, AutoRotateTurnsInRealTimeWhilePausedOnlyWhenUnscaled) {
    auto& unscaled = AddAt<AutoRotateBehavior>({0, 0, 0}, "unscaled");
    unscaled.Yaw = 90.0f;
    unscaled.unscaledTime = true;
    auto& scaled = AddAt<AutoRotateBehavior>({0, 0, 0}, "scaled");
    scaled.Yaw = 90.0f;
    unscaled.GetSceneObject().SetActive(true);
    scaled.GetSceneObject().SetActive(true);
    world.Step(0.1f);

    // The step after this runs before the baseline is read, so motion left over from the running
    // clock is not counted.
    engine::Time::SetTimeScale(0.0f);
    world.Step(0.1f);
    const float unscaledBefore = Yaw(unscaled);
    const float scaledBefore = Yaw(scaled);
    world.StepFrames(3, 0.1f);
    // Three frames of 0.1 s at 90 degrees per second make 27 degrees, although scaled time stands
    // still.
    EXPECT_NEAR(Yaw(unscaled) - unscaledBefore, 27.0f, 1e-3f);
    EXPECT_NEAR(Yaw(scaled), scaledBefore, 1e-4f);
    // The time scale is set through a static, so it is put back for whatever runs next. The checks
    // above are EXPECT, not ASSERT, so a failure still reaches this line.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(MotionTest, AutoRotateReenabledRunsOneRoutine) {
    auto& rotate = AddAt<AutoRotateBehavior>({0, 0, 0});
    rotate.Yaw = 10.0f;
    rotate.GetSceneObject().SetActive(true);
    world.Step(0.1f);

    rotate.SetEnabled(false);
    world.Step(0.1f);
    const float disabledAt = Yaw(rotate);
    world.Step(0.1f);
    EXPECT_NEAR(Yaw(rotate), disabledAt, 1e-4f) << "disabling stops the routine";

    // Toggled without a step in between, so a routine that outlived its disabling would run beside
    // the new one.
    rotate.SetEnabled(true);
    rotate.SetEnabled(false);
    rotate.SetEnabled(true);
    world.Step(0.1f);
    const float before = Yaw(rotate);
    world.StepFrames(2, 0.1f);
    // One routine turns 10 degrees per second * 0.2 s = 2 degrees; two at once would give 4.
    EXPECT_NEAR(Yaw(rotate) - before, 2.0f, 1e-3f);
}

TEST_F(MotionTest, AutoRotateIntermittentChangeWalksTheSpeedsEveryChangeRate) {
    // A fixed seed makes the random change repeatable, so the check for a yaw other than 0 cannot
    // fail by chance from run to run.
    engine::Random::InitState(7);
    auto& rotate = AddAt<AutoRotateBehavior>({0, 0, 0});
    rotate.IntermittentChange = true;
    rotate.changeRate = 0.5f;
    rotate.yawChange = 3.0f;
    rotate.GetSceneObject().SetActive(true);
    // 0.4 s is short of the 0.5 s change rate, so no change is due. The next 0.2 s passes it once,
    // which keeps the yaw within a single change of at most 3 either way.
    world.StepSeconds(0.4f, 0.1f);
    EXPECT_EQ(rotate.Yaw, 0.0f);
    EXPECT_EQ(rotate.Pitch, 0.0f);
    world.StepSeconds(0.2f, 0.1f);
    EXPECT_NE(rotate.Yaw, 0.0f);
    EXPECT_LE(std::abs(rotate.Yaw), 3.0f);
    EXPECT_EQ(rotate.Pitch, 0.0f) << "no pitch change set";
}

TEST_F(MotionTest, MatchRotationCopiesOnlyTheFlaggedAngles) {
    engine::SceneObject& target = world.CreateObject("target");
    // The six angles of target and follower differ, so a copied wrong axis would show. With only
    // matchY set, 10 and 5 must stay while 20 becomes 120.
    target.GetTransform().SetEulerAngles({30.0f, 120.0f, 45.0f});
    auto& match = AddAt<MatchRotationBehavior>({0, 0, 0});
    match.GetTransform().SetEulerAngles({10.0f, 20.0f, 5.0f});
    match.target = target.GetTransform();
    match.matchY = true;
    match.GetSceneObject().SetActive(true);
    world.Step();
    ExpectNear(match.GetTransform().EulerAngles(), {10.0f, 120.0f, 5.0f}, 1e-3f);
}

TEST_F(MotionTest, ScalePastTheLastKeyFollowsTheWrapMode) {
    struct Case {
        engine::WrapMode wrap;
        float scale;
    };
    // A line from 1 at t = 0 to 2 at t = 1, read at t = 1.25.
    const Case cases[] = {{engine::WrapMode::Clamp, 2.0f},
                          {engine::WrapMode::Loop, 1.25f},
                          {engine::WrapMode::PingPong, 1.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        auto& scale = AddAt<ScaleBehavior>({0, 0, 0});
        scale.curve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f);
        scale.curve.postWrapMode = c.wrap;
        scale.GetSceneObject().SetActive(true);
        // Five frames of 0.25 s must add up to t = 1.25, so the first active frame counts too.
        world.StepFrames(5, 0.25f);
        EXPECT_FLOAT_EQ(scale.t, 1.25f);
        ExpectNear(scale.GetTransform().LocalScale(), {c.scale, c.scale, c.scale});
        engine::Destroy(&scale.GetSceneObject());
        world.Step();
    }
}

TEST_F(MotionTest, ScaleCurveIsReadFromStoredFields) {
    auto& scale = AddAt<ScaleBehavior>({0, 0, 0});
    std::string error;
    // The inner tangents of 1 make the segment a straight line, matching the curve in the test
    // above. ASSERT stops here on a parse error, as the checks below would only repeat it. The
    // object is never activated, because only the loaded fields matter.
    ASSERT_TRUE(engine::TryFromJsonInPlace(
        R"({"curve": {"keys": [{"time": 0, "value": 1, "outTangent": 1}, {"time": 1, "value": 2, "inTangent": 1}],
                      "postWrapMode": 1}})",
        scale, error))
        << error;
    EXPECT_EQ(scale.curve.postWrapMode, engine::WrapMode::Loop);
    EXPECT_FLOAT_EQ(scale.curve.Evaluate(1.25f), 1.25f);
}

TEST_F(MotionTest, LookAtWithoutATargetDisablesItselfAndStaysPut) {
    auto& look = AddAt<LookAtBehavior>({1, 2, 3});
    look.GetTransform().SetEulerAngles({0.0f, 40.0f, 0.0f});
    look.GetSceneObject().SetActive(true);
    world.StepFrames(2);
    // The behaviour turns itself off, and the yaw set beforehand must not be touched on the way.
    EXPECT_FALSE(look.Enabled());
    EXPECT_NEAR(Yaw(look), 40.0f, 1e-3f);
}

TEST_F(MotionTest, SnapRotateStepsTowardEachNewTargetAtItsPerFrameRate) {
    auto& snap = AddAt<SnapRotateBehavior>({0, 0, 0});
    // Pitch and roll are zeroed so that each snap changes the yaw alone.
    snap.Pitch = 0.0f;
    snap.Roll = 0.0f;
    snap.Yaw = 30.0f;
    snap.GetSceneObject().SetActive(true);
    constexpr float dt = 0.125f;
    world.Step(dt);  // the first target is set in this frame, after Update
    EXPECT_NEAR(Yaw(snap), 0.0f, 1e-3f);
    world.Step(dt);
    EXPECT_NEAR(Yaw(snap), 10.0f, 1e-3f);
    // Two of these frames go from 10 to 30 and the other two must not overshoot.
    world.StepFrames(4, dt);
    EXPECT_NEAR(Yaw(snap), 30.0f, 1e-3f) << "holds at the target until the next snap";
    // The first target came in frame 1, so the second, 60 degrees, comes 8 frames later, in frame
    // 9, after Update. Frame 10 then takes the first step, from 30 to 40.
    world.StepFrames(4, dt);  // the next target, 1 s after the first, 30 degrees on
    EXPECT_NEAR(Yaw(snap), 40.0f, 1e-3f);
}

TEST_F(MotionTest, BillBoardFacesTheMainCameraAndWaitsWithoutOne) {
    for (const bool orientUp : {true, false}) {
        SCOPED_TRACE(orientUp);
        auto& board = AddAt<BillBoardBehavior>({0, 0, 0});
        board.orientUp = orientUp;
        board.GetSceneObject().SetActive(true);
        // No main camera exists yet, so the board must keep its unrotated forward.
        world.Step();
        ExpectNear(board.GetTransform().Forward(), {0.0f, 0.0f, 1.0f});

        engine::SceneObject& cameraObject = world.CreateObject("camera");
        cameraObject.SetTag(engine::Camera::kMainCameraTag);
        cameraObject.AddComponent<engine::Camera>();
        // The camera is 5 away, so its direction from the board is (-3, 0, -4) / 5. It is level
        // with the board, which is why both orientUp settings share one expected value.
        cameraObject.GetTransform().SetPosition({-3.0f, 0.0f, -4.0f});
        world.Step();
        ExpectNear(board.GetTransform().Forward(), {-0.6f, 0.0f, -0.8f});

        // Removes the camera too, or the next pass would not begin without one.
        engine::Destroy(&cameraObject);
        engine::Destroy(&board.GetSceneObject());
        world.Step();
    }
}

// Builds the nesting canvas, panel, marker, plus a target in the world. One camera, not tagged as
// main, serves both the canvas and the target, so the tests exercise the camera fields they set.
class PositionOverObjectTest : public MotionTest {
  protected:
    void SetUp() override {
        engine::SceneObject& cameraObject = world.CreateObject("object camera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});

        engine::SceneObject& canvasObject = world.CreateObject("canvas");
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;

        // A plain rectangle between the canvas and the marker, away from the canvas's centre.
        engine::SceneObject& panel = world.CreateObject("panel", &canvasObject.GetTransform());
        auto& panelRect = panel.AddComponent<engine::RectTransform>();
        // The panel is well off centre, so a marker placed relative to the canvas instead of its
        // own parent would miss by hundreds of units.
        panelRect.SetSizeDelta({300.0f, 200.0f});
        panelRect.SetAnchoredPosition({-200.0f, 350.0f});

        // Stays inactive, so that each test can choose its fields before the behaviour starts.
        engine::SceneObject& markerObject = world.CreateObject("marker", &panel.GetTransform(), false);
        markerRect = &markerObject.AddComponent<engine::RectTransform>();
        markerRect->SetSizeDelta({20.0f, 20.0f});
        image = &markerObject.AddComponent<engine::Image>();
        marker = &markerObject.AddComponent<PositionOverObjectBehavior>();

        engine::SceneObject& targetObject = world.CreateObject("target");
        targetObject.GetTransform().SetPosition({2.0f, 1.5f, 5.0f});
        target = &targetObject.GetTransform();
    }

    // Filled by SetUp and only borrowed: the objects live in the fixture's world.
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* markerRect = nullptr;
    engine::Image* image = nullptr;
    PositionOverObjectBehavior* marker = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(PositionOverObjectTest, AMarkerUnderAPlainParentSitsOnItsTargetsScreenPoint) {
    marker->displayCanvas = canvas;
    marker->displayCamera = camera;
    marker->objectCamera = camera;
    marker->target = *target;
    marker->offset = {15.0f, -10.0f};
    marker->GetSceneObject().SetActive(true);
    world.Step();
    // Initialize is not called here: with the fields filled in, activation and one step must be
    // enough.
    ASSERT_TRUE(marker->initialized);

    const Vector3 s = camera->WorldToScreenPoint(target->Position());
    const engine::Rect onScreen = markerRect->ScreenRect();
    // The rectangle is given by its corner, so half its size is added to compare centres. The
    // offset is in screen pixels and has different values on x and y, so a swap or wrong sign
    // shows.
    EXPECT_NEAR(onScreen.x + onScreen.width * 0.5f, s.x + 15.0f, 1e-2f);
    EXPECT_NEAR(onScreen.y + onScreen.height * 0.5f, s.y - 10.0f, 1e-2f);
}

TEST_F(PositionOverObjectTest, InitializeTakesTheNearestCanvasAndItsWorldCamera) {
    marker->objectCamera = camera;
    marker->GetSceneObject().SetActive(true);
    marker->GetTransform().SetLocalScale({3.0f, 3.0f, 3.0f});
    // With no canvas passed, the search must climb past the plain panel, and the display camera
    // then comes from the canvas found. The checks come before any step, so Initialize itself must
    // do this and reset the scale from 3 to 1.
    marker->Initialize(nullptr, target, {0.0f, 0.0f});
    EXPECT_EQ(marker->displayCanvas.Get(), canvas);
    EXPECT_EQ(marker->displayCamera.Get(), camera);
    ExpectNear(marker->GetTransform().LocalScale(), {1.0f, 1.0f, 1.0f});
    world.Step();

    const Vector3 s = camera->WorldToScreenPoint(target->Position());
    const engine::Rect onScreen = markerRect->ScreenRect();
    EXPECT_NEAR(onScreen.x + onScreen.width * 0.5f, s.x, 1e-2f);
    EXPECT_NEAR(onScreen.y + onScreen.height * 0.5f, s.y, 1e-2f);
}

TEST_F(PositionOverObjectTest, WithoutATargetItHidesItsComponentAndStaysPut) {
    marker->displayCanvas = canvas;
    marker->displayCamera = camera;
    marker->objectCamera = camera;
    // The image is switched off as a component, so the object stays active and its behaviour can
    // still notice a target arriving later.
    marker->disableIfNoTarget = image;
    marker->GetSceneObject().SetActive(true);
    const Vector3 before = marker->GetTransform().Position();
    world.StepFrames(2);
    EXPECT_FALSE(image->Enabled());
    ExpectNear(marker->GetTransform().Position(), before);

    // Set without a second Initialize call: the next frame alone must bring the image back.
    marker->target = *target;
    world.Step();
    EXPECT_TRUE(image->Enabled());
}

}  // namespace
