/*
 * Tests the relays that turn animation states and animation events into effects on game objects:
 * bus messages, parameter changes, behaviour tree events, spawns, particles, sound and removal.
 * State relays are driven by stepping a test world while an animator runs the small controller
 * below, from Idle into Act and back. Event receivers are called directly or by method name
 * through SendMessage, as a clip event would name them. The tests share global state, namely the
 * event dispatcher and the type registry, so the fixture resets the globals around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/bt/behavior_tree.h"
#include "engine/pool/object_pool.h"
#include "engine/reflect/method.h"
#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "engine/scene/messages.h"
#include "engine/testing/test_world.h"
#include "gameplay/animation/animation_event_receivers.h"
#include "gameplay/animation/state_behaviours.h"
#include "gameplay/register_gameplay_types.h"

namespace {

using namespace Zorbel::Animation;
using Zorbel::Events::GameEvents;
using Zorbel::Events::Message;

// Idle -Go-> Act (0.2 s, back to Idle at its end). Act carries the relays under test; the "Flag"
// bool and the "Go" trigger let the exit relays show their effect.
constexpr const char* kController = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Flag", "type": "bool"},
                 {"name": "Held", "type": "trigger"}, {"name": "UseLeftPoint", "type": "bool"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true,
     "transitions": [{"destination": "Act", "conditions": [{"parameter": "Go", "mode": "if"}]}]},
    {"name": "Act", "length": 0.2,
     "behaviours": [{"type": "Zorbel.Animation.DispatchMessageOnStateEnter", "fields": {"m_messageToDispatch": 9}},
                    {"type": "Zorbel.Animation.DispatchMessageOnStateExit", "fields": {"m_messageToDispatch": 10}},
                    {"type": "Zorbel.Animation.SetBoolOnExit", "fields": {"m_name": "Flag", "m_value": true}},
                    {"type": "Zorbel.Animation.ClearTriggerOnExit", "fields": {"m_trigger": "Held"}},
                    {"type": "Zorbel.Animation.UpdateBehaviourTree"}],
     "transitions": [{"destination": "Idle", "hasExitTime": true, "exitTime": 1.0}]}
  ]
})";

// Keeps the two ability messages in arrival order, so a test can check both their number and their
// sequence. It must exist before the animator runs, because it sees only what is dispatched after
// it subscribes.
struct BusRecorder : engine::Lifetime {
    BusRecorder() {
        for (GameEvents type : {GameEvents::SPECIAL_ABILITY_START, GameEvents::SPECIAL_ABILITY_STOP})
            Globals::EventDispatcher().AddListener(type, this, &BusRecorder::On);
    }
    void On(Message msg) { seen.push_back(msg.Type()); }
    std::vector<GameEvents> seen;
};

// Gives each test a new world and the parsed controller. The globals are reset before a test so
// that leftovers cannot reach it, and again in TearDown while the world member still exists.
class AnimationGlueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::ResetForTests();
        engine::RegisterEngineTypes(engine::TypeRegistry::Global());
        RegisterGameplayTypes(engine::TypeRegistry::Global());
        std::string error;
        // Parsing comes after both registrations because the controller text refers to its
        // behaviours by type name.
        ASSERT_TRUE(engine::AnimatorController::TryFromText(kController, controller, error)) << error;
    }
    void TearDown() override { Globals::ResetForTests(); }

    engine::Animator& AddAnimator(engine::SceneObject& o) {
        auto& animator = o.AddComponent<engine::Animator>();
        // The animator is given a pointer to the fixture's controller, so several animators can
        // share the one parsed copy.
        animator.SetController(&controller);
        return animator;
    }
    // One visit of the Act state: in on the trigger, out at the end of its clip.
    void Visit(engine::Animator& animator) {
        // Go only leads out of Idle, so the animator must be there when a visit starts. One step
        // enters Act, and 0.3 s then outlasts its 0.2 s clip, so the exit transition is taken too.
        animator.SetTrigger("Go");
        world.Step();
        world.StepSeconds(0.3f);
    }

    // Members are destroyed in reverse order, so with this declared first the controller outlives
    // the world whose animators point to it.
    engine::AnimatorController controller;
    engine::testing::TestWorld world;
};

TEST_F(AnimationGlueTest, EnterAndExitRelaysDispatchOncePerVisitInOrder) {
    BusRecorder bus;
    auto& animator = AddAnimator(world.CreateObject("actor"));
    // This step runs before any trigger is set, so the animator begins in Idle.
    world.Step();
    Visit(animator);
    Visit(animator);
    // Two visits must give exactly four entries. A relay firing on each frame of Act would add
    // more, and a swapped enter and exit would change the order.
    EXPECT_EQ(bus.seen,
              (std::vector<GameEvents>{GameEvents::SPECIAL_ABILITY_START, GameEvents::SPECIAL_ABILITY_STOP,
                                       GameEvents::SPECIAL_ABILITY_START, GameEvents::SPECIAL_ABILITY_STOP}));
}

TEST_F(AnimationGlueTest, ExitRelaysSetTheBoolAndClearTheTrigger) {
    auto& animator = AddAnimator(world.CreateObject("actor"));
    world.Step();
    animator.SetTrigger("Go");
    world.Step();
    // Held is set only once Act is running, so the exit is what clears it. GetBool reads triggers
    // as well as bools, which lets the test see a trigger that is still pending.
    animator.SetTrigger("Held");
    EXPECT_TRUE(animator.GetBool("Held"));
    EXPECT_FALSE(animator.GetBool("Flag"));
    world.StepSeconds(0.3f);
    EXPECT_TRUE(animator.GetBool("Flag"));
    EXPECT_FALSE(animator.GetBool("Held"));
}

TEST_F(AnimationGlueTest, BehaviourTreeOfTheParentIsFoundCachedAndSearchedAgainOnceDestroyed) {
    auto& parent = world.CreateObject("enemy");
    auto& parentTree = parent.AddComponent<engine::BehaviorTree>();
    // The animator sits on the child and the tree on its parent, so the relay has to look beyond
    // its own object.
    auto& body = world.CreateObject("body", &parent.GetTransform());
    auto& animator = AddAnimator(body);
    std::vector<std::string> parentEvents;
    parentTree.TreeEvents().AddListener([&](const std::string& e) { parentEvents.push_back(e); });
    world.Step();

    animator.SetTrigger("Go");
    world.Step();
    // The first step enters Act and the second delivers an update, so the relay has searched by
    // the time its cache is read.
    world.Step();
    auto* relay = animator.GetBehaviour<UpdateBehaviourTree>();
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->CachedBehaviorTree(), &parentTree);
    world.StepSeconds(0.3f);
    // Three is the minimum: one enter, at least one update and one exit. The number of updates
    // depends on the frame length, so only the first two entries and the last are checked.
    ASSERT_GE(parentEvents.size(), 3u);
    EXPECT_EQ(parentEvents.front(), "OnStateEnter");
    EXPECT_EQ(parentEvents[1], "OnStateUpdate");
    EXPECT_EQ(parentEvents.back(), "OnStateExit");

    // A tree added nearer later is not looked for while the cached one lives.
    auto& part = world.CreateObject("part", &body.GetTransform());
    auto& childTree = part.AddComponent<engine::BehaviorTree>();
    std::vector<std::string> childEvents;
    childTree.TreeEvents().AddListener([&](const std::string& e) { childEvents.push_back(e); });
    parentEvents.clear();
    animator.SetTrigger("Go");
    world.Step();
    // A single step yields the enter event alone; updates start with the following step.
    EXPECT_EQ(parentEvents, std::vector<std::string>{"OnStateEnter"});
    EXPECT_TRUE(childEvents.empty());

    // Once the cached tree is gone the search runs again and finds the child's.
    engine::DestroyImmediate(&parentTree);
    // Act is still running here, so the next update makes the relay search again. The child's tree
    // receives only that update, since the enter event already went to the parent's tree.
    world.Step();
    EXPECT_EQ(relay->CachedBehaviorTree(), &childTree);
    EXPECT_EQ(childEvents, std::vector<std::string>{"OnStateUpdate"});
}

TEST_F(AnimationGlueTest, AlternatingSpawnUsesTheLeftPointAndLeavesItSet) {
    auto& templ = world.CreateObject("shot", nullptr, false);
    // The shooter stays inactive until its animator and both spawn points are in place. Its
    // position at z = 20 is far from either point, so a spawn at the shooter itself would be
    // noticed.
    auto& shooter = world.CreateObject("shooter", nullptr, false);
    shooter.GetTransform().SetPosition({0, 0, 20});
    auto& left = world.CreateObject("left");
    left.GetTransform().SetPosition({-2, 1, 0});
    auto& right = world.CreateObject("right");
    right.GetTransform().SetPosition({2, 1, 0});
    auto& animator = AddAnimator(shooter);
    auto& alternating = shooter.AddComponent<SpawnTemplateAlternating>();
    alternating.m_leftPoint.Reset(&left.GetTransform());
    alternating.m_rightPoint.Reset(&right.GetTransform());
    shooter.SetActive(true);
    // The test adds no SpawnTemplate itself, yet expects one on the shooter beside the alternating
    // component.
    auto* spawner = shooter.GetComponent<SpawnTemplate>();
    ASSERT_NE(spawner, nullptr);
    std::vector<engine::Transform*> spawned;
    spawner->OnTemplateSpawned().AddListener([&](engine::Transform* t) { spawned.push_back(t); });

    world.Step();
    animator.SetBool("UseLeftPoint", true);
    alternating.OnSpawnTemplateAlternating(&templ);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->Position(), engine::Vector3(-2, 1, 0));
    EXPECT_EQ(spawner->SpawnPoint(), &left.GetTransform());

    // Calling the spawner directly bypasses the alternation. The second spawn still appears at the
    // left point because the earlier call left that point set, and it has no parent because
    // parenting is not switched on yet.
    spawner->OnSpawnTemplate(&templ);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[1]->Position(), engine::Vector3(-2, 1, 0));
    EXPECT_EQ(spawned[1]->Parent(), nullptr);

    animator.SetBool("UseLeftPoint", false);
    spawner->m_parentToObject = true;
    alternating.OnSpawnTemplateAlternating(&templ);
    ASSERT_EQ(spawned.size(), 3u);
    // Parenting keeps the world position: the spawn is at (2, 1, 0), not shifted by the shooter's
    // z of 20.
    EXPECT_EQ(spawned[2]->Position(), engine::Vector3(2, 1, 0));
    EXPECT_EQ(spawned[2]->Parent(), &shooter.GetTransform());
}

TEST_F(AnimationGlueTest, ParticlesOutsideTheListLogAndChangeNothing) {
    auto& holder = world.CreateObject("effects");
    auto& system = world.CreateObject("sparks").AddComponent<engine::ParticleSystem>();
    system.playOnAwake = false;
    // Stopped and emptied first, so that the playing state checked below can only come from
    // OnStartParticles.
    system.Stop();
    system.Clear();
    auto& particles = holder.AddComponent<Particles>();
    particles.m_systems.emplace_back(&system);
    particles.m_systems.emplace_back();  // an empty entry

    particles.OnStartParticles(0);
    EXPECT_TRUE(system.IsPlaying());
    particles.OnPauseParticles(0);
    EXPECT_TRUE(system.IsPaused());
    world.Logs().Clear();
    // With two entries, -1, 2 and 100 lie outside the list while 1 is the empty entry. Four
    // indices with two calls each give the eight errors expected below.
    for (int index : {-1, 1, 2, 100}) {
        particles.OnStopParticles(index);
        particles.OnClearParticles(index);
    }
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Error, "Particles on 'effects'"), 8u);
    EXPECT_TRUE(system.IsPaused());
    EXPECT_TRUE(system.IsAlive());
}

TEST_F(AnimationGlueTest, PlayAudioPlaysOnlyClipArgumentsAtPitchOne) {
    auto& o = world.CreateObject("voice", nullptr, false);
    auto& source = o.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    // An unusual pitch shows whether a call touched the source: a refused argument leaves 1.7, an
    // accepted clip sets 1.
    source.pitch = 1.7f;
    o.AddComponent<PlayAudio>();
    o.SetActive(true);
    engine::AudioClip clip;
    clip.length = 2.0f;

    engine::SendMessage(o, "OnPlayAudio", engine::MethodArg::ObjectRef(&o));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.pitch, 1.7f);
    engine::SendMessage(o, "OnPlayAudio", engine::MethodArg::ObjectRef(&clip));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip.Get(), &clip);
    EXPECT_FLOAT_EQ(source.pitch, 1.0f);
}

TEST_F(AnimationGlueTest, AnimationCompleteDespawnsTheRootOrDestroysTheTarget) {
    auto& templ = world.CreateObject("burst", nullptr, false);
    auto& child = world.CreateObject("visual", &templ.GetTransform());
    child.AddComponent<DespawnOnAnimationComplete>();
    auto& pool = engine::ObjectPool::Get(world);
    engine::SceneObject* burst = pool.Spawn(templ, {}, engine::Identity());
    ASSERT_NE(burst, nullptr);
    // The component sits on the clone's child, while the pool tracks the root. The message goes to
    // the child and the root must be despawned.
    engine::SceneObject* visual = &burst->GetTransform().GetChild(0)->GetSceneObject();
    engine::SendMessage(*visual, "OnAnimationComplete");
    EXPECT_FALSE(pool.IsSpawned(*burst));
    // The clone can still be read after despawning, because the pool deactivates it rather than
    // deleting it.
    EXPECT_FALSE(burst->ActiveSelf());

    auto& doomed = world.CreateObject("doomed");
    // The Ref tests false once its object is gone, so the outcome can be checked without touching
    // the destroyed object. The step before the check gives the removal a frame to take effect.
    engine::Ref<engine::SceneObject> doomedRef(&doomed);
    auto& trigger = world.CreateObject("trigger").AddComponent<DestroyOnAnimationComplete>();
    trigger.m_object.Reset(&doomed);
    trigger.OnAnimationComplete();
    world.Step();
    EXPECT_FALSE(doomedRef);
}

}  // namespace
