/*
 * Checks clip playback and particle system lifetimes by stepping a simulated world and reading the
 * components between steps. The two helpers build an object inactive, fill in the component's
 * fields and only then activate it, because activation is what starts playback. A frame lasts 0.02
 * s, so 50 frames make one second, and the frame counts in the tests follow from that.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/test_world.h"

namespace {

using engine::Animation;
using engine::ParticleSystem;

class AnimationTest : public ::testing::Test {
  protected:
    // The clips and the default clip are in place before activation, so Idle is already playing
    // when this returns, without a frame having passed.
    Animation& MakeAnimation() {
        engine::SceneObject& o = world.CreateObject("door", nullptr, false);
        Animation& a = o.AddComponent<Animation>();
        a.clips = {{"Open", 1.0f, false}, {"Idle", 2.0f, true}};
        a.clip = "Idle";
        o.SetActive(true);
        return a;
    }
    engine::testing::TestWorld world;
};

TEST_F(AnimationTest, PlaysTheDefaultClipAndStopsAClipThatDoesNotLoopAtItsEnd) {
    Animation& a = MakeAnimation();
    EXPECT_TRUE(a.IsPlaying("Idle"));
    world.StepFrames(150);  // 3 s: Idle loops on
    EXPECT_TRUE(a.IsPlaying("Idle"));
    EXPECT_NEAR(a.GetState("Idle")->NormalizedTime(), 1.5f, 1e-3f);

    ASSERT_TRUE(a.Play("Open"));
    EXPECT_FALSE(a.IsPlaying("Idle"));
    engine::AnimationState* open = a.GetState("Open");
    EXPECT_FLOAT_EQ(open->weight, 1.0f);
    world.StepFrames(25);
    EXPECT_NEAR(open->NormalizedTime(), 0.5f, 1e-3f);
    // At double speed 12 frames cover 0.48 of the clip and leave it at 0.98, still enabled; two
    // more would take it to 1.02, past the end. The frame that lands on 1.0 itself is not checked,
    // as rounding could decide it.
    open->speed = 2.0f;  // the other half takes 0.25 s
    world.StepFrames(12);
    EXPECT_TRUE(open->enabled);
    world.StepFrames(2);
    EXPECT_FALSE(open->enabled);
    EXPECT_FLOAT_EQ(open->weight, 0.0f);
    EXPECT_FALSE(a.IsPlaying());
}

TEST_F(AnimationTest, CrossFadeMovesTheWeightsAndStopsWhatFadedOut) {
    Animation& a = MakeAnimation();
    // The fade of 0.2 s spans 10 frames, so after 5 of them both weights stand at 0.5.
    a.CrossFade("Open", 0.2f);
    world.StepFrames(5);
    EXPECT_NEAR(a.GetState("Open")->weight, 0.5f, 1e-4f);
    EXPECT_NEAR(a.GetState("Idle")->weight, 0.5f, 1e-4f);
    world.StepFrames(5);
    EXPECT_FLOAT_EQ(a.GetState("Open")->weight, 1.0f);
    EXPECT_FALSE(a.GetState("Idle")->enabled);
}

TEST_F(AnimationTest, AnUnknownClipIsWarnedAboutAndPlaysNothing) {
    Animation& a = MakeAnimation();
    // A failed Play leaves the current clip running, which is why Idle is checked again at the
    // end.
    EXPECT_FALSE(a.Play("Close"));
    EXPECT_EQ(a.GetState("Close"), nullptr);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "no clip named 'Close'"));
    EXPECT_TRUE(a.IsPlaying("Idle"));
}

class ParticleSystemTest : public ::testing::Test {
  protected:
    ParticleSystem& MakeSystem(bool loop, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.CreateObject("fx", parent ? &parent->GetTransform() : nullptr, false);
        ParticleSystem& p = o.AddComponent<ParticleSystem>();
        p.duration = 1.0f;
        p.loop = loop;
        // Particles emitted just before the 1 s duration ends live until about 1.5 s, so a
        // one-shot stays alive that long.
        p.startLifetime = 0.5f;
        o.SetActive(true);
        return p;
    }
    engine::testing::TestWorld world;
};

TEST_F(ParticleSystemTest, AOneShotIsAliveUntilItsLastParticlesDie) {
    ParticleSystem& p = MakeSystem(false);
    EXPECT_TRUE(p.IsPlaying());
    world.StepFrames(45);  // 0.9 s: emitting
    EXPECT_TRUE(p.IsEmitting());
    world.StepFrames(25);  // 1.4 s: the emission ended, particles remain
    EXPECT_FALSE(p.IsEmitting());
    EXPECT_TRUE(p.IsAlive());
    world.StepFrames(10);  // 1.6 s
    EXPECT_FALSE(p.IsAlive());
    EXPECT_FALSE(p.IsPlaying());
}

TEST_F(ParticleSystemTest, StopClearAndPauseActOnALoopingSystem) {
    ParticleSystem& p = MakeSystem(true);
    world.StepFrames(100);
    EXPECT_TRUE(p.IsAlive());
    p.Pause();
    const float pausedAt = p.Time();
    world.StepFrames(10);
    EXPECT_TRUE(p.IsPaused());
    EXPECT_TRUE(p.IsAlive());
    EXPECT_FLOAT_EQ(p.Time(), pausedAt);
    p.Play();
    EXPECT_FALSE(p.IsPaused());
    p.Stop();
    // These 10 frames are 0.2 s, less than the 0.5 s lifetime, so particles emitted before Stop
    // are still there.
    world.StepFrames(10);
    EXPECT_TRUE(p.IsAlive());  // the last particles live on
    p.Clear();
    EXPECT_FALSE(p.IsAlive());
    // After Stop, Play starts over from time 0 and counts as alive before any frame has emitted a
    // particle.
    p.Play();
    EXPECT_FLOAT_EQ(p.Time(), 0.0f);
    EXPECT_TRUE(p.IsAlive());
}

TEST_F(ParticleSystemTest, ChildSystemsFollowTheirParentUnlessToldNot) {
    engine::SceneObject& root = world.CreateObject("burst");
    ParticleSystem& parent = root.AddComponent<ParticleSystem>();
    parent.loop = true;
    ParticleSystem& child = MakeSystem(true, &root);
    // Without an argument Stop and Clear act on the child too; passing false limits a call to the
    // parent's own system.
    parent.Stop();
    parent.Clear();
    EXPECT_FALSE(child.IsAlive());
    EXPECT_FALSE(parent.IsAlive());
    child.Play();
    EXPECT_TRUE(parent.IsAlive());  // alive through its child
    EXPECT_FALSE(parent.IsAlive(false));
    parent.Play(false);
    parent.Stop(false);
    EXPECT_TRUE(child.IsEmitting());
}

TEST_F(ParticleSystemTest, EnablingPlaysAgainAndDisablingClears) {
    ParticleSystem& p = MakeSystem(false);
    world.StepFrames(100);
    EXPECT_FALSE(p.IsAlive());
    p.GetSceneObject().SetActive(false);
    EXPECT_FALSE(p.IsAlive());
    p.GetSceneObject().SetActive(true);
    EXPECT_TRUE(p.IsAlive());
    EXPECT_FLOAT_EQ(p.Time(), 0.0f);
}

}  // namespace
