/*
 * Checks effects that a transformation show can hold back through its allowEffects flag and, for
 * the Reekwing controller and the Quadfist scroll, by whether the screen is selecting. The tests
 * wire a head while it is inactive, activate it, set a weight, step the world and read the
 * animator flags. For Crystak and Pyrant the show bars only the start, so a raised flag still
 * falls when the weight drops. Reekwing adds a cooldown of three seconds, which its tests cross by
 * stepping time in small frames.
 */
#include <gtest/gtest.h>

#include "engine/scene/messages.h"
#include "selfie/effects/crystak_effect_trigger.h"
#include "selfie/effects/pyrant_effect_trigger.h"
#include "selfie/effects/pyrant_screen_effect_controller.h"
#include "selfie/effects/reekwing_effect_controller.h"
#include "selfie/effects/scroll_normal_simple_nimbo.h"
#include "selfie/show/transform_effect.h"
#include "tests/selfie/effects/effects_fixture.h"

namespace {

using selfie_testing::EffectsTest;
using namespace Zorbel::SelfieMode;

// At 0.1 s a frame, 2.8 s is 28 frames, fine enough to check on either side of the three-second
// cooldown.
constexpr float kDt = 0.1f;

// Heads whose effects a transformation show can bar. The show sits on an object that never
// wakes, so only its flag takes part.
class GatedEffectsTest : public EffectsTest {
  protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // Its flag allows effects until a test clears it: the threshold test starts Crystak
        // without ever setting it.
        show = &world.CreateObject("Show", nullptr, false).AddComponent<TransformEffect>();
    }

    // The references go in while the head is inactive, so the trigger has them when it wakes. One
    // frame has run by the time this returns, and the spikes are hidden by then.
    void BuildCrystak() {
        head = &MakeHead("Crystak");
        spikes = &world.CreateObject("Spikes", &head->GetTransform());
        overlay = &MakeHead("Overlay");
        crystak = &head->AddComponent<CrystakEffectTrigger>();
        crystak->targetBlendShapeIndex = 1;
        crystak->screenEffect.Reset(&Anim(*overlay));
        crystak->spikeGroup.Reset(spikes);
        crystak->transformEffect.Reset(show);
        overlay->SetActive(true);
        head->SetActive(true);
        world.Step();
    }

    // There is no step here, unlike in BuildCrystak: the caller first sets a weight or a flag, so
    // the controller's first frame already sees it.
    void BuildReekwing() {
        head = &MakeHead("Reekwing");
        reekwing = &head->AddComponent<ReekwingEffectController>();
        reekwing->rend.Reset(&Mesh(*head));
        reekwing->transformEffect.Reset(show);
        head->SetActive(true);
    }

    // Reads whichever object head points to, so a builder or the test itself has to assign it
    // first.
    bool HeadFlag(const char* name = "Activated") { return Anim(*head).GetBool(name); }
    bool OverlayActive() { return Anim(*overlay).GetBool("Active"); }

    TransformEffect* show = nullptr;
    engine::SceneObject* head = nullptr;
    engine::SceneObject* spikes = nullptr;
    engine::SceneObject* overlay = nullptr;
    CrystakEffectTrigger* crystak = nullptr;
    ReekwingEffectController* reekwing = nullptr;
};

TEST_F(GatedEffectsTest, CrystakStartsAboveTheThresholdEndsBelowAndKeepsBothFlagsAtIt) {
    struct Case {
        bool before;
        float weight;
        bool after;
    };
    BuildCrystak();
    for (const Case& c : {Case{false, 120.5f, true}, Case{true, 120.5f, true}, Case{true, 119.5f, false},
                          Case{false, 119.5f, false}, Case{true, 120.0f, true}, Case{false, 120.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.before << " at " << c.weight);
        // The trigger drives two animators, so both flags are forced to the row's starting value;
        // otherwise one of them would carry over from the row before.
        Anim(*head).SetBool("Activated", c.before);
        Anim(*overlay).SetBool("Active", c.before);
        Mesh(*head).SetBlendShapeWeight(1, c.weight);
        world.Step();
        EXPECT_EQ(HeadFlag(), c.after);
        EXPECT_EQ(OverlayActive(), c.after);
    }
}

TEST_F(GatedEffectsTest, CrystakBarredByTheShowKeepsItsFlagsAndStillEnds) {
    BuildCrystak();
    show->allowEffects = false;
    // Starting from false, the bar stops the flags from rising; starting from true, it must not
    // lower them either, since 130 is still above the threshold.
    for (bool before : {false, true}) {
        SCOPED_TRACE(before);
        Anim(*head).SetBool("Activated", before);
        Anim(*overlay).SetBool("Active", before);
        Mesh(*head).SetBlendShapeWeight(1, 130.0f);
        world.StepFrames(3, kDt);
        EXPECT_EQ(HeadFlag(), before) << "above the threshold nothing changes";
        EXPECT_EQ(OverlayActive(), before);
    }
    // The loop leaves both flags raised and the show still barring, so this drop proves that
    // ending is not gated.
    Mesh(*head).SetBlendShapeWeight(1, 100.0f);
    world.Step();
    EXPECT_FALSE(HeadFlag()) << "cleared once below";
    EXPECT_FALSE(OverlayActive());

    show->allowEffects = true;
    Mesh(*head).SetBlendShapeWeight(1, 130.0f);
    world.Step();
    EXPECT_TRUE(HeadFlag());
}

TEST_F(GatedEffectsTest, CrystakWithoutAShowStartsAndDisablingClearsTheOverlay) {
    BuildCrystak();
    crystak->transformEffect.Reset(nullptr);
    Mesh(*head).SetBlendShapeWeight(1, 130.0f);
    world.Step();
    ASSERT_TRUE(OverlayActive()) << "no show counts as allowing";
    // Deactivating the head has to clear the overlay at once: it is a separate object that stays
    // active, and no step follows here.
    head->SetActive(false);
    EXPECT_FALSE(OverlayActive()) << "the overlay is not left on with the head gone";
    head->SetActive(true);
    // The weight is still 130, but with no step since the activation nothing has raised the flag
    // again.
    EXPECT_FALSE(HeadFlag());
}

TEST_F(GatedEffectsTest, CrystakSpikesStartHiddenAndFollowTheControl) {
    BuildCrystak();
    EXPECT_FALSE(spikes->ActiveSelf());
    // Called by its name, so the assertion also proves that the method can be reached that way.
    ASSERT_TRUE(engine::CallMethod(*crystak, "ToggleSpikeGroup", engine::MethodArg::Bool(true)));
    EXPECT_TRUE(spikes->ActiveSelf());
    // The spikes are showing at this point, so finding them hidden after the off and on is a real
    // change.
    crystak->SetEnabled(false);
    crystak->SetEnabled(true);
    EXPECT_FALSE(spikes->ActiveSelf()) << "enabling hides them again";
}

TEST_F(GatedEffectsTest, PyrantDrivesItsOverlayAndTheShowBarsOnlyTheStart) {
    head = &MakeHead("Pyrant");
    overlay = &MakeHead("Overlay");
    auto& screen = overlay->AddComponent<PyrantScreenEffectController>();
    auto& pyrant = head->AddComponent<PyrantEffectTrigger>();
    // The trigger reaches the overlay through this controller, which sets "Activated" on its own
    // animator. That is why the test reads that flag and not OverlayActive, which looks at
    // "Active".
    pyrant.screenEffect.Reset(&screen);
    pyrant.transformEffect.Reset(show);
    overlay->SetActive(true);
    head->SetActive(true);

    show->allowEffects = false;
    Mesh(*head).SetBlendShapeWeight(0, 121.0f);
    world.StepFrames(2, kDt);
    EXPECT_FALSE(HeadFlag());
    EXPECT_FALSE(Anim(*overlay).GetBool("Activated"));
    // The weight has stayed at 121, so lifting the bar is enough to start the effect on the next
    // step.
    show->allowEffects = true;
    world.Step();
    EXPECT_TRUE(HeadFlag());
    EXPECT_TRUE(Anim(*overlay).GetBool("Activated"));

    // Barred again before the weight falls, so the clear below happens against a closed gate.
    show->allowEffects = false;
    Mesh(*head).SetBlendShapeWeight(0, 119.0f);
    world.Step();
    EXPECT_FALSE(HeadFlag()) << "ending is never barred";
    EXPECT_FALSE(Anim(*overlay).GetBool("Activated"));

    show->allowEffects = true;
    Mesh(*head).SetBlendShapeWeight(0, 121.0f);
    world.Step();
    ASSERT_TRUE(Anim(*overlay).GetBool("Activated"));
    pyrant.SetEnabled(false);
    EXPECT_FALSE(HeadFlag());
    EXPECT_FALSE(Anim(*overlay).GetBool("Activated")) << "disabling ends the overlay";
}

TEST_F(GatedEffectsTest, ReekwingHeldRaisesActiveAtMostEveryCooldown) {
    OpenScreen();
    BuildReekwing();
    Mesh(*head).SetBlendShapeWeight(0, 111.0f);
    world.Step();
    EXPECT_TRUE(HeadFlag("Active")) << "the clock starts past the cooldown";
    Anim(*head).SetBool("Active", false);  // as if the animator had consumed it
    // The raise was one frame ago, so 2.8 s stays short of the cooldown, and the further 0.4 s
    // brings it to about 3.2 s.
    world.StepSeconds(2.8f, kDt);
    EXPECT_FALSE(HeadFlag("Active")) << "held: not set again within 3 s";
    world.StepSeconds(0.4f, kDt);
    EXPECT_TRUE(HeadFlag("Active")) << "set again once more than 3 s have passed";
    world.StepSeconds(5.0f, kDt);
    EXPECT_TRUE(HeadFlag("Active")) << "stays raised while held";
}

TEST_F(GatedEffectsTest, ReekwingReleasedClearsAtOnceAndRaisedWithinTheCooldownStaysClear) {
    OpenScreen();
    BuildReekwing();
    Mesh(*head).SetBlendShapeWeight(0, 111.0f);
    world.Step();
    ASSERT_TRUE(HeadFlag("Active"));
    Mesh(*head).SetBlendShapeWeight(0, 110.0f);  // not above 110
    world.Step();
    EXPECT_FALSE(HeadFlag("Active"));
    world.StepSeconds(1.0f, kDt);
    // The new rise must not restart the clock. If it did, only 1.5 + 0.6 = 2.1 s would have passed
    // by the last check and the flag would still be clear.
    Mesh(*head).SetBlendShapeWeight(0, 150.0f);
    world.StepSeconds(1.5f, kDt);  // about 2.6 s since it was last set
    EXPECT_FALSE(HeadFlag("Active"));
    world.StepSeconds(0.6f, kDt);
    EXPECT_TRUE(HeadFlag("Active"));
}

TEST_F(GatedEffectsTest, ReekwingBarredByTheShowWaitsAndKeepsItsClock) {
    OpenScreen();
    BuildReekwing();
    show->allowEffects = false;
    Mesh(*head).SetBlendShapeWeight(0, 111.0f);
    // Ten barred frames above the limit must not count as a start. If they used up the cooldown,
    // the flag could not rise on the first allowed step.
    world.StepSeconds(1.0f, kDt);
    EXPECT_FALSE(HeadFlag("Active"));
    show->allowEffects = true;
    world.Step();
    EXPECT_TRUE(HeadFlag("Active")) << "the cooldown had passed: it starts as soon as the show allows";
}

TEST_F(GatedEffectsTest, ReekwingLeavesItsFlagAloneOutsideSelection) {
    struct Case {
        const char* name;
        bool holder;  // a state holder in the scene
        bool started;
    };
    // The case without a holder has to run first, because the second case leaves its holder in the
    // world.
    for (const Case& c : {Case{"no state holder", false, false}, Case{"no state yet", true, false}}) {
        SCOPED_TRACE(c.name);
        if (c.holder) {
            engine::SceneObject& screen = world.CreateObject("Screen", nullptr, false);
            screen.AddComponent<StateManager>().SetEnabled(false);  // awake, never started: no state
            screen.SetActive(true);
        }
        BuildReekwing();
        Anim(*head).SetBool("Active", true);
        world.StepSeconds(1.0f, kDt);  // weight 0: a selecting screen would clear the flag
        EXPECT_TRUE(HeadFlag("Active"));
        // Confirms the premise of the case: the flag survived because the screen was not
        // selecting.
        ASSERT_FALSE(StateManager::IsSelecting());
    }
}

TEST_F(GatedEffectsTest, ReekwingClearsWhenTheWatchedHeadIsHidden) {
    OpenScreen();
    engine::SceneObject& characters = world.CreateObject("Characters");
    engine::SceneObject& watched = MakeHead("Reekwing", &characters);
    head = &MakeHead("Effects");  // the controller and its animator, apart from the head
    reekwing = &head->AddComponent<ReekwingEffectController>();
    // The controller watches a mesh on another object, so it keeps running when that object is
    // hidden.
    reekwing->rend.Reset(&Mesh(watched));
    watched.SetActive(true);
    head->SetActive(true);
    Mesh(watched).SetBlendShapeWeight(0, 111.0f);
    world.Step();
    ASSERT_TRUE(HeadFlag("Active"));
    // The weight is still 111, so only the hiding can lower the flag.
    characters.SetActive(false);  // the head's own flag stays set; its parent hides it
    world.Step();
    EXPECT_FALSE(HeadFlag("Active"));
}

TEST_F(GatedEffectsTest, QuadfistScrollWaitsWhileTheShowBarsIt) {
    OpenScreen();
    head = &MakeHead("Quadfist");
    auto& nimbo = world.CreateObject("Effects").AddComponent<TorqFramework::ScrollNormalSimpleNimbo>();
    nimbo.rend.Reset(&Mesh(*head));
    nimbo.transformEffect.Reset(show);
    // Already past the five seconds that a first start needs, so the show is the only thing
    // holding the scroll back.
    nimbo.timer = 6.0f;
    show->allowEffects = false;
    head->SetActive(true);
    Mesh(*head).SetBlendShapeWeight(1, 130.0f);
    world.StepFrames(3, kDt);
    EXPECT_FALSE(nimbo.isPlaying);
    show->allowEffects = true;
    world.Step();
    EXPECT_TRUE(nimbo.isPlaying);
}

}  // namespace
