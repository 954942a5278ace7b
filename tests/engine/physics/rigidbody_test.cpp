/*
 * Steps rigid bodies through the test world and compares their velocities and positions with
 * values worked out for a fixed step of 0.02 s. Most tests make a body without gravity, step once
 * so that it joins the simulation, then queue forces or set state and step again before reading
 * the result. Forces wait on the body until a step takes them, and each step writes the new pose
 * back to the transform, so the order of calls and steps matters. Other tests cover a stopped
 * clock, inactive objects, the record of added forces and joints.
 */
#include "engine/core/clock.h"
#include "engine/physics/configurable_joint.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Vector3;

class RigidbodyTest : public PhysicsTest {
  protected:
    // Makes a sphere of radius 0.5 with a dynamic body that starts without gravity, so that only
    // what a test adds will move it. Tests that need a fall switch useGravity on themselves. The
    // default mass of 2 is the one the force table's numbers assume.
    engine::Rigidbody& FreeBody(const std::string& name, const Vector3& position, float mass = 2.0f) {
        engine::SceneObject& o = Make(name, position);
        Sphere(o, 0.5f);
        engine::Rigidbody& rb = Body(o, false, false);
        rb.mass = mass;
        // Any angular drag would shrink the spin during the extra step in which the torque cases
        // expect it to stay the same.
        rb.angularDrag = 0.0f;
        return rb;
    }
};

// The torque flag picks both the call that is made and the velocity that is read, so linear and
// angular cases share one test body.
struct ForceCase {
    const char* name;
    bool torque;
    ForceMode mode;
    float expected;  // change of the x component after one fixed step of 0.02 s, mass 2, input 4
};

class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSaysInOneFixedStep) {
    const ForceCase& c = GetParam();
    engine::Rigidbody& rb = FreeBody("body", Vector3(0.0f));
    world.Step();  // the body joins the simulation
    if (c.torque)
        rb.AddTorque(Vector3(4, 0, 0), c.mode);
    else
        rb.AddForce(Vector3(4, 0, 0), c.mode);
    world.Step();
    const Vector3 v = c.torque ? rb.AngularVelocity() : rb.Velocity();
    EXPECT_NEAR(v.x, c.expected, 1e-5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-6f);
    // Applied once: the next step keeps the velocity.
    world.Step();
    EXPECT_NEAR((c.torque ? rb.AngularVelocity() : rb.Velocity()).x, c.expected, 1e-5f);
}

// Force and Impulse divide by the mass of 2, Force and Acceleration are scaled by the step: an
// input of 4 gives 0.04, 0.08, 2 and 4 in the order listed. Torque is tried only in the two modes
// that leave inertia out, so no expected value depends on the sphere's inertia.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", false, ForceMode::Force, 4.0f / 2.0f * 0.02f},
                      ForceCase{"Acceleration", false, ForceMode::Acceleration, 4.0f * 0.02f},
                      ForceCase{"Impulse", false, ForceMode::Impulse, 4.0f / 2.0f},
                      ForceCase{"VelocityChange", false, ForceMode::VelocityChange, 4.0f},
                      ForceCase{"TorqueAcceleration", true, ForceMode::Acceleration, 0.08f},
                      ForceCase{"TorqueVelocityChange", true, ForceMode::VelocityChange, 4.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RigidbodyTest, ForcesAddUpAndDragSlowsTheBody) {
    engine::Rigidbody& rb = FreeBody("body", Vector3(0.0f));
    world.Step();
    rb.AddForce(Vector3(1, 0, 0), ForceMode::VelocityChange);
    rb.AddForce(Vector3(2, 0, 0), ForceMode::VelocityChange);
    // Pushes along another axis in another mode, to show that the kinds do not mix: z gains 100 /
    // 2 * 0.02 = 1 while x gets 1 + 2 = 3.
    rb.AddForce(Vector3(0, 0, 100), ForceMode::Force);
    world.Step();
    EXPECT_NEAR(rb.Velocity().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rb.Velocity().z, 1.0f, 1e-5f);
    // The body moved by its velocity over the step, and the transform says so.
    EXPECT_NEAR(rb.GetTransform().Position().x, 3.0f * 0.02f, 1e-5f);

    rb.drag = 5.0f;
    world.Step();
    // Drag divides the velocity by 1 + drag * dt, so 3 becomes 3 / 1.1, about 2.727.
    EXPECT_NEAR(rb.Velocity().x, 3.0f / (1.0f + 5.0f * 0.02f), 1e-5f);

    // A kinematic body ignores forces.
    rb.isKinematic = true;
    // Were it obeyed, this push alone would carry the body 50 * 0.02 = 1 unit in the next step.
    // The velocity left from before must not move it either, hence the exact comparison.
    rb.AddForce(Vector3(50, 0, 0), ForceMode::VelocityChange);
    const Vector3 before = rb.GetTransform().Position();
    world.Step();
    EXPECT_EQ(rb.GetTransform().Position(), before);
}

TEST_F(RigidbodyTest, GravityPullsADynamicBodyAndTheStepWritesItsPoseBack) {
    engine::Rigidbody& rb = FreeBody("body", Vector3(0, 10, 0));
    rb.useGravity = true;
    world.Step();
    // Semi-implicit Euler: v = g dt, then y += v dt.
    EXPECT_NEAR(rb.Velocity().y, -9.81f * 0.02f, 1e-5f);
    // The new velocity already acts in the same step: y drops by 0.1962 * 0.02, about 0.0039.
    // Integrating with the old velocity of zero would leave y at 10.
    EXPECT_NEAR(rb.GetTransform().Position().y, 10.0f - 9.81f * 0.02f * 0.02f, 1e-5f);

    Physics().SetGravity(Vector3(0.0f));
    world.Step();
    EXPECT_NEAR(rb.Velocity().y, -9.81f * 0.02f, 1e-5f);

    // Moving the transform teleports the body, keeping its velocity.
    rb.GetTransform().SetPosition(Vector3(5, 5, 5));
    world.Step();
    EXPECT_NEAR(rb.GetTransform().Position().x, 5.0f, 1e-5f);
    // The step starts from the teleported place and adds one step of the old fall, so y ends a
    // little below 5 rather than near the former height.
    EXPECT_NEAR(rb.GetTransform().Position().y, 5.0f - 9.81f * 0.02f * 0.02f, 1e-5f);
}

TEST_F(RigidbodyTest, NothingMovesAtTimeScaleZero) {
    engine::Rigidbody& falling = FreeBody("falling", Vector3(0, 10, 0));
    falling.useGravity = true;
    engine::Rigidbody& thrown = FreeBody("thrown", Vector3(5, 0, 0));
    world.Step();
    thrown.SetVelocity(Vector3(3, 0, 0));
    // Queued just before time stops, so it has to wait through the paused frames without being
    // applied or lost.
    thrown.AddForce(Vector3(0, 100, 0), ForceMode::Impulse);
    const Vector3 fallingAt = falling.GetTransform().Position();
    const Vector3 thrownAt = thrown.GetTransform().Position();

    engine::Time::SetTimeScale(0.0f);
    world.StepFrames(20);
    EXPECT_EQ(falling.GetTransform().Position(), fallingAt);
    EXPECT_EQ(thrown.GetTransform().Position(), thrownAt);
    // The y part is still zero, so the impulse is pending and has not been spent on a paused
    // frame.
    EXPECT_EQ(thrown.Velocity(), Vector3(3, 0, 0));

    engine::Time::SetTimeScale(1.0f);
    world.Step();
    // The waiting impulse acts once when time resumes: 100 / 2 = 50, not a multiple for the 20
    // frames that passed.
    EXPECT_NEAR(thrown.Velocity().y, 50.0f, 1e-4f);
    EXPECT_GT(thrown.GetTransform().Position().x, thrownAt.x);
}

TEST_F(RigidbodyTest, VelocitySetWhileOutsideTheSimulationIsKept) {
    // Created inactive, so the velocity below is set before the simulation has any body for this
    // object.
    engine::SceneObject& o = world.CreateObject("late", nullptr, false);
    Sphere(o, 0.5f);
    engine::Rigidbody& rb = Body(o, false, false);
    rb.SetVelocity(Vector3(0, 0, 2));
    o.SetActive(true);
    world.Step();
    EXPECT_NEAR(rb.Velocity().z, 2.0f, 1e-6f);
    EXPECT_NEAR(o.GetTransform().Position().z, 0.04f, 1e-6f);
    // Forces added while inactive are dropped.
    o.SetActive(false);
    // Unlike a velocity, which is state and is kept, a force given to an inactive body has no step
    // to act in. Had it been held back, x would read 100 after the next step.
    rb.AddForce(Vector3(100, 0, 0), ForceMode::VelocityChange);
    o.SetActive(true);
    world.Step();
    EXPECT_NEAR(rb.Velocity().x, 0.0f, 1e-6f);
}

TEST_F(RigidbodyTest, AddedForcesAndTorquesAreRecordedInOrderKeepingTheLatest) {
    engine::Rigidbody& rb = FreeBody("body", Vector3(0.0f));
    rb.isKinematic = true;  // ignored by the simulation, recorded all the same
    // Called without a mode, which the record must show as ForceMode::Force.
    rb.AddForce(Vector3(1, 0, 0));
    rb.AddForce(Vector3(0, 2, 0), ForceMode::Impulse);
    rb.AddTorque(Vector3(0, 0, 3), ForceMode::VelocityChange);
    ASSERT_EQ(rb.AddedForces().size(), 2u);
    EXPECT_EQ(rb.AddedForces()[0].value, Vector3(1, 0, 0));
    EXPECT_EQ(rb.AddedForces()[0].mode, ForceMode::Force);
    EXPECT_EQ(rb.AddedForces()[1].value, Vector3(0, 2, 0));
    EXPECT_EQ(rb.AddedForces()[1].mode, ForceMode::Impulse);
    ASSERT_EQ(rb.AddedTorques().size(), 1u);
    EXPECT_EQ(rb.AddedTorques()[0].value, Vector3(0, 0, 3));
    EXPECT_EQ(rb.AddedTorques()[0].mode, ForceMode::VelocityChange);

    // Fills the record to its limit with new calls, which pushes out the two made earlier. The
    // oldest entry left is then i = 0 and the newest is the limit less one.
    for (std::size_t i = 0; i < engine::Rigidbody::kMaxRecordedCalls; ++i)
        rb.AddForce(Vector3(static_cast<float>(i), 0, 0));
    ASSERT_EQ(rb.AddedForces().size(), engine::Rigidbody::kMaxRecordedCalls);
    EXPECT_EQ(rb.AddedForces().front().value, Vector3(0, 0, 0));
    EXPECT_EQ(rb.AddedForces().back().value.x, static_cast<float>(engine::Rigidbody::kMaxRecordedCalls - 1));
}

TEST_F(RigidbodyTest, AJointHoldsItsBodyUntilItIsDestroyed) {
    engine::Rigidbody& piece = FreeBody("piece", Vector3(0, 5, 0));
    piece.useGravity = true;
    // With no connected body set, the joint ties the piece to its place in the world, against
    // gravity.
    auto& joint = piece.GetSceneObject().AddComponent<engine::ConfigurableJoint>();
    world.StepFrames(25);
    EXPECT_TRUE(joint.IsHolding());
    EXPECT_NEAR(piece.GetTransform().Position().y, 5.0f, 1e-3f);

    world.Destroy(&joint);
    world.StepFrames(25);
    EXPECT_EQ(Physics().JointCount(), 0);
    // Free fall over 25 steps of 0.02 s is 9.81 * 0.0004 * 325, about 1.28, so a height under 4
    // shows that the piece was really let go.
    EXPECT_LT(piece.GetTransform().Position().y, 4.0f);
}

TEST_F(RigidbodyTest, AJointToAnotherBodyKeepsThemTogether) {
    engine::Rigidbody& carrier = FreeBody("carrier", Vector3(0, 0, 0));
    carrier.isKinematic = true;
    engine::Rigidbody& piece = FreeBody("piece", Vector3(0, 2, 0));
    piece.useGravity = true;
    auto& joint = piece.GetSceneObject().AddComponent<engine::ConfigurableJoint>();
    // Set before the first step, so the joint never gets to hold the piece to the world instead.
    joint.connectedBody = &carrier;
    for (int i = 1; i <= 25; ++i) {
        // Moves the carrier by 0.02 per step to x = 0.5 in the end. The piece has to be dragged
        // along, so its position is compared with wider tolerances than in the other tests.
        carrier.GetTransform().SetPosition(Vector3(0.02f * i, 0, 0));
        world.Step();
    }
    EXPECT_TRUE(joint.IsHolding());
    EXPECT_NEAR(piece.GetTransform().Position().y, 2.0f, 0.02f);
    EXPECT_NEAR(piece.GetTransform().Position().x, carrier.GetTransform().Position().x, 0.05f);

    // Once the connected body is gone the joint holds nothing.
    world.DestroyImmediate(&carrier.GetSceneObject());
    world.StepFrames(25);
    EXPECT_FALSE(joint.IsHolding());
    EXPECT_LT(piece.GetTransform().Position().y, 1.5f);
}

}  // namespace
}  // namespace physics_test
