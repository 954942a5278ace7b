/*
 * Checks which contact callbacks physics sends, to which objects and in what order, for trigger
 * zones and for solid collisions. The tests move, disable or destroy objects, step the world and
 * compare the text log that Take() returns and empties. The log keeps everything since the last
 * Take(), so steps whose callbacks don't matter are followed by one as well. Entries are compared
 * by order as well as by content.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::Vector3;
using Log = std::vector<std::string>;

// A static trigger zone and a kinematic mover that game code walks in and out.
class TriggerTest : public PhysicsTest {
  protected:
    void SetUp() override {
        zone = &Make("zone", Vector3(0.0f));
        Box(*zone, Vector3(2, 2, 2), true);
        Probe(*zone);
        mover = &Make("mover", Vector3(10, 0, 0));
        Body(*mover, true);
        Sphere(*mover, 0.5f);
        Probe(*mover);
        // This step runs with the mover far outside the zone, so a test starts without an open
        // contact and, after Take(), with an empty log.
        world.Step();
        Take();
    }
    engine::SceneObject* zone = nullptr;
    engine::SceneObject* mover = nullptr;
};

TEST_F(TriggerTest, EnterStayAndExitOverThreeSteps) {
    // The zone spans -1 to 1 on x, so a sphere of radius 0.5 centred at 0.5 overlaps it.
    mover->GetTransform().SetPosition(Vector3(0.5f, 0, 0));
    world.Step();
    EXPECT_EQ(Take(), (Log{"zone:TriggerEnter(mover)", "mover:TriggerEnter(zone)"}));
    world.Step();
    EXPECT_EQ(Take(), (Log{"zone:TriggerStay(mover)", "mover:TriggerStay(zone)"}));
    mover->GetTransform().SetPosition(Vector3(10, 0, 0));
    world.Step();
    EXPECT_EQ(Take(), (Log{"zone:TriggerExit(mover)", "mover:TriggerExit(zone)"}));
    world.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, DeactivationSendsNoExitAndReactivationEntersAgain) {
    mover->GetTransform().SetPosition(Vector3(0.5f, 0, 0));
    world.Step();
    Take();
    mover->SetActive(false);
    // Two silent steps show that the exit is dropped, not merely late.
    world.StepFrames(2);
    EXPECT_TRUE(Take().empty());

    // Coming back inside is a new visit; leaving after that is an ordinary exit.
    mover->SetActive(true);
    world.Step();
    EXPECT_EQ(Take(), (Log{"zone:TriggerEnter(mover)", "mover:TriggerEnter(zone)"}));
    // Switching off just the zone's collider ends the contact without an exit for either side.
    zone->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    world.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, CallbacksReachDisabledListenersAndTheBodyObjectOfAChildCollider) {
    // Move the mover's collider to a child: both the child and the body's object hear the zone.
    mover->GetComponent<ContactProbe>()->SetEnabled(false);
    mover->GetComponent<engine::SphereCollider>()->SetEnabled(false);
    engine::SceneObject& hand = Make("hand", Vector3(0.0f), mover);
    Sphere(hand, 0.5f);
    Probe(hand);
    mover->GetTransform().SetPosition(Vector3(0.5f, 0, 0));
    world.Step();
    // The zone is told of the collider's own object, the hand, not of the body's. The mover's
    // probe is disabled and still hears the zone, last of the three.
    EXPECT_EQ(Take(),
              (Log{"zone:TriggerEnter(hand)", "hand:TriggerEnter(zone)", "mover:TriggerEnter(zone)"}));
}

TEST_F(TriggerTest, ADespawnInsideATriggerCallbackEndsThatObjectsCallbacksSafely) {
    // A second listener on the mover and a second zone: neither may hear from the mover once the
    // first listener has deactivated it.
    Probe(*mover);
    engine::SceneObject& zone2 = Make("zone2", Vector3(0, 0.5f, 0));
    Box(zone2, Vector3(2, 2, 2), true);
    Probe(zone2);
    // With two probes on the mover, the hook has to sit on the one called first; otherwise the
    // other would already have logged its entry.
    mover->GetComponent<ContactProbe>()->onTriggerEnter = [](ContactProbe& self, engine::Collider&) {
        self.GetSceneObject().SetActive(false);
    };
    mover->GetTransform().SetPosition(Vector3(0.5f, 0, 0));
    world.Step();
    // The mover logs once although it has two probes, and nothing mentions zone2 although the
    // sphere overlaps that zone too.
    EXPECT_EQ(Take(), (Log{"zone:TriggerEnter(mover)", "mover:TriggerEnter(zone)"}));
    EXPECT_FALSE(mover->ActiveInHierarchy());
    world.StepFrames(3);
    EXPECT_TRUE(Take().empty());

    // Destroying the object outright inside the callback is just as safe.
    mover->GetComponent<ContactProbe>()->onTriggerEnter = [this](ContactProbe& self, engine::Collider&) {
        world.DestroyImmediate(&self.GetSceneObject());
    };
    // The mover still stands at 0.5, so activating it is enough to enter again and run the new
    // hook.
    mover->SetActive(true);
    world.Step();
    EXPECT_EQ(Take(), (Log{"zone:TriggerEnter(mover)", "mover:TriggerEnter(zone)"}));
    world.StepFrames(2);
    EXPECT_TRUE(Take().empty());
    // The boxes of the two zones remain; the mover's sphere has gone with its object.
    EXPECT_EQ(Physics().ColliderCount(), 2);
}

TEST_F(TriggerTest, ADespawnOfTheOtherSideStopsTheRemainingCallbacksOfThePair) {
    // The zone's first listener takes the mover away (a pickup collected on contact).
    Probe(*zone);
    zone->GetComponent<ContactProbe>()->onTriggerEnter = [](ContactProbe&, engine::Collider& other) {
        other.GetSceneObject().SetActive(false);
    };
    mover->GetTransform().SetPosition(Vector3(0.5f, 0, 0));
    world.Step();
    // The zone's second probe and the mover's own probe stay silent, because the mover is already
    // inactive when their turn would come.
    EXPECT_EQ(Take(), (Log{"zone:TriggerEnter(mover)"}));
    world.StepFrames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, ATriggerActivatedOverAnOverlapEntersAtTheNextStep) {
    mover->GetTransform().SetPosition(Vector3(0.5f, 0, 0));
    zone->SetActive(false);
    world.Step();
    Take();
    zone->SetActive(true);
    world.Step();
    // The mover comes first here, the reverse of the three-step test: the zone is now the later of
    // the two to have become active. The stays keep the same order.
    EXPECT_EQ(Take(), (Log{"mover:TriggerEnter(zone)", "zone:TriggerEnter(mover)"}));
    world.Step();
    EXPECT_EQ(Take(), (Log{"mover:TriggerStay(zone)", "zone:TriggerStay(mover)"}));
}

TEST_F(TriggerTest, TwoStaticCollidersNeverReportEachOther) {
    // With the mover out of play, neither remaining object has a body, so the overlap of rock and
    // zone must go unreported even though the zone is a trigger.
    mover->SetActive(false);
    engine::SceneObject& rock = Make("rock", Vector3(0.5f, 0, 0));
    Sphere(rock, 0.5f);
    Probe(rock);
    world.StepFrames(2);
    EXPECT_TRUE(Take().empty());
}

// A solid floor with its top at y = 0 and a dynamic ball of radius 0.5 that starts at 0.6, so it
// falls 0.1 before touching. The sphere sits on a child, the shell, so one contact reaches both
// the shell's probe and the ball's.
class CollisionTest : public PhysicsTest {
  protected:
    void SetUp() override {
        floor = &Make("floor", Vector3(0, -0.5f, 0));
        Box(*floor, Vector3(10, 1, 10));
        Probe(*floor);
        ball = &Make("ball", Vector3(0, 0.6f, 0));
        Body(*ball, false);
        engine::SceneObject& shell = Make("shell", Vector3(0.0f), ball);
        Sphere(shell, 0.5f);
        Probe(shell);
        Probe(*ball);
    }
    engine::SceneObject* floor = nullptr;
    engine::SceneObject* ball = nullptr;
};

TEST_F(CollisionTest, AFallingBodyEntersThenStaysOnTheFloorWithContactsFacingIt) {
    // Stops at the step that logs the first contact, so no stay entries follow the enters. The
    // bound of 50 ends the loop if the ball never lands.
    for (int i = 0; i < 50 && log.empty(); ++i) world.Step();
    EXPECT_EQ(Take(), (Log{"floor:CollisionEnter(ball)", "shell:CollisionEnter(floor)",
                           "ball:CollisionEnter(floor)"}));
    const engine::Collision& seen = ball->GetComponent<ContactProbe>()->lastCollision;
    EXPECT_EQ(seen.GetCollider(), floor->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(seen.GetRigidbody(), nullptr);
    ASSERT_GT(seen.ContactCount(), 0);
    // The normal points toward the receiver of the callback: up for the ball here, down for the
    // floor below.
    EXPECT_NEAR(seen.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_LT(seen.relativeVelocity.y, 0.0f);
    const engine::Collision& floorSide = floor->GetComponent<ContactProbe>()->lastCollision;
    // A collision names the object that has the body, the ball, where a trigger callback would
    // name the shell.
    EXPECT_EQ(floorSide.GetSceneObject(), ball);
    EXPECT_NEAR(floorSide.contacts[0].normal.y, -1.0f, 1e-3f);

    world.StepFrames(10);
    const Log resting = Take();
    // Three probes times ten frames: every frame brings a stay, so the resting ball never loses
    // contact.
    ASSERT_EQ(resting.size(), 30u);
    EXPECT_EQ(resting.back(), "ball:CollisionStay(floor)");
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);

    // Lifted away by game code, it leaves.
    ball->GetTransform().SetPosition(Vector3(0, 5, 0));
    world.Step();
    EXPECT_EQ(Take(),
              (Log{"floor:CollisionExit(ball)", "shell:CollisionExit(floor)", "ball:CollisionExit(floor)"}));
}

TEST_F(CollisionTest, AFloorTurnedIntoATriggerSwitchesTheContactKindAndLetsTheBallThrough) {
    for (int i = 0; i < 50 && log.empty(); ++i) world.Step();
    world.Step();
    Take();
    floor->GetComponent<engine::BoxCollider>()->isTrigger = true;
    world.Step();
    // The collision is closed for all three probes before the trigger contact opens. The floor's
    // entries show the naming rule: the exit names the ball, the enter names the shell.
    EXPECT_EQ(Take(),
              (Log{"floor:CollisionExit(ball)", "shell:CollisionExit(floor)", "ball:CollisionExit(floor)",
                   "floor:TriggerEnter(shell)", "shell:TriggerEnter(floor)", "ball:TriggerEnter(floor)"}));
    world.StepFrames(30);
    EXPECT_LT(ball->GetTransform().Position().y, -0.5f);
}

TEST_F(CollisionTest, IgnoredLayersPassThroughEachOtherSilently) {
    floor->SetLayer(9);
    ball->SetLayer(8);
    // The sphere belongs to the shell, so the child needs the layer as well as the ball.
    ball->GetTransform().GetChild(0)->GetSceneObject().SetLayer(8);
    Physics().SetLayersCollide(8, 9, false);
    // Set as (8, 9) and read back as (9, 8): the order of the two layers doesn't matter.
    EXPECT_FALSE(Physics().LayersCollide(9, 8));
    EXPECT_TRUE(Physics().LayersCollide(8, 8));
    world.StepFrames(40);
    EXPECT_TRUE(Take().empty());
    // The floor's underside is at -1, so the ball's centre has passed right through it.
    EXPECT_LT(ball->GetTransform().Position().y, -1.0f);
}

TEST_F(CollisionTest, AKinematicBodyOnAStaticFloorReportsNothing) {
    ball->GetComponent<engine::Rigidbody>()->isKinematic = true;
    // At 0.4 the sphere reaches 0.1 into the floor, yet the kinematic body is neither reported nor
    // pushed out.
    ball->GetTransform().SetPosition(Vector3(0, 0.4f, 0));
    world.StepFrames(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().y, 0.4f);
}

}  // namespace
}  // namespace physics_test
