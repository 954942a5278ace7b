/*
 * Checks the two parts of the Quadfist effect against time: an overlay whose material scrolls, and
 * a full-screen wipe that the scroll component sets off. BuildWipe makes the wipe alone for the
 * tests of its timing, while BuildHead also opens the screen and wires the scroll component to the
 * head's mesh, the overlay and the wipe. A scroll starts when the screen is selecting, the
 * expression is held and the component's timer has passed five seconds. Some tests therefore set
 * the timer to 5 and take one step instead of waiting.
 */
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "selfie/effects/quadfist_screen_effect_controller.h"
#include "selfie/effects/scroll_normal_simple_nimbo.h"
#include "tests/selfie/effects/effects_fixture.h"

namespace {

using selfie_testing::EffectsTest;
using TorqFramework::ScrollNormalSimpleNimbo;
using Zorbel::SelfieMode::QuadfistScreenEffectController;

// The checks sit a frame or more away from each boundary, such as 0.95 s and 1.15 s around the
// start at one second, so frame rounding does not decide them.
constexpr float kDt = 0.05f;

// The wipe: an image behind a mask, the image hidden and the mask at some scene size to begin.
class QuadfistTest : public EffectsTest {
  protected:
    void BuildWipe() {
        engine::SceneObject& object = world.CreateObject("Wipe", nullptr, false);
        wipe = &object.AddComponent<QuadfistScreenEffectController>();
        mask = &world.CreateObject("Mask", &object.GetTransform()).AddComponent<engine::RectTransform>();
        // Any size other than zero would do: it lets the first test see the mask close.
        mask->SetSizeDelta(engine::Vector2(300.0f, 500.0f));
        image = &world.CreateObject("Image", &mask->GetTransform()).AddComponent<engine::Image>();
        image->color.a = 0.0f;
        wipe->maskRT.Reset(mask);
        wipe->effectImage.Reset(image);
        object.SetActive(true);
    }

    // The Quadfist head (its scrolling overlay elsewhere) on a selecting screen, wired to the wipe.
    void BuildHead(bool onHead = false) {
        // onHead puts the scroll component on the head, so it goes inactive together with it.
        // Otherwise it sits on an object that stays active and has to notice by itself that the
        // head is gone.
        OpenScreen();
        BuildWipe();
        head = &MakeHead("Quadfist");
        overlay = &world.CreateObject("Overlay").AddComponent<engine::MeshRenderer>();
        // The material is shared on purpose: the scroll must move the renderer's own material and
        // leave this one at zero.
        overlay->sharedMaterial.Reset(&shared);
        nimbo = &(onHead ? *head : world.CreateObject("Effects")).AddComponent<ScrollNormalSimpleNimbo>();
        nimbo->rend.Reset(&Mesh(*head));
        nimbo->effectRenderer.Reset(overlay);
        nimbo->screenEffect.Reset(wipe);
        // The speeds differ so that swapped axes would show up in the offsets.
        nimbo->_SpeedX = 1.0f;
        nimbo->_SpeedY = 2.0f;
        head->SetActive(true);
        world.Step();
    }

    void Smile(float weight = 130.0f) {
        Mesh(*head).SetBlendShapeWeight(ScrollNormalSimpleNimbo::kBlendShape, weight);
    }
    bool OverlayShown() const { return overlay->GetSceneObject().ActiveSelf(); }
    // Goes through material(), the renderer's own instance, so it reads zero again only if the
    // component resets the offset.
    engine::Vector2 MainOffset() { return overlay->material()->mainTextureOffset(); }
    engine::Vector2 BumpOffset() { return overlay->material()->GetTextureOffset("_BumpMap"); }

    QuadfistScreenEffectController* wipe = nullptr;
    engine::RectTransform* mask = nullptr;
    engine::Image* image = nullptr;
    engine::SceneObject* head = nullptr;
    engine::MeshRenderer* overlay = nullptr;
    ScrollNormalSimpleNimbo* nimbo = nullptr;
    engine::Material shared;
};

TEST_F(QuadfistTest, WipeStartsAfterASecondFillsAtOnePointSixAndIsGoneAtThreePointSix) {
    BuildWipe();
    world.Step();
    EXPECT_EQ(mask->sizeDelta(), engine::Vector2(0.0f)) << "the mask closes when the wipe is made";

    wipe->StartEffect();  // accepted at once: the cooldown counts as passed
    world.StepSeconds(0.95f, kDt);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(mask->sizeDelta(), engine::Vector2(0.0f));

    world.StepSeconds(0.2f, kDt);  // 1.15 s
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_GT(mask->sizeDelta().x, 0.0f);
    // At 1.15 s the fill is about a quarter through its 0.6 s, and 0.25 to the fifth power times
    // 4000 is about 4. A linear fill would already be near 1000.
    EXPECT_LT(mask->sizeDelta().x, 40.0f) << "in-quint: slow at first";

    world.StepSeconds(0.6f, kDt);  // 1.75 s
    EXPECT_EQ(mask->sizeDelta(), engine::Vector2(4000.0f));
    world.StepSeconds(0.8f, kDt);  // 2.55 s: the image is held a second
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // The fade runs from about 2.6 s to 3.6 s, so here the alpha is partway down.
    world.StepSeconds(0.6f, kDt);  // 3.15 s
    EXPECT_GT(image->color.a, 0.0f);
    EXPECT_LT(image->color.a, 1.0f);
    world.StepSeconds(0.6f, kDt);  // 3.75 s
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(QuadfistTest, StartWithinTheCooldownIsIgnored) {
    BuildWipe();
    world.Step();
    wipe->StartEffect();
    world.StepSeconds(2.0f, kDt);
    wipe->StartEffect();  // 2 s after the accepted one
    // Had the second call been accepted, its wipe would now be 2.5 s old and still holding the
    // image at full alpha. An alpha of 0 therefore proves that it was ignored.
    world.StepSeconds(2.5f, kDt);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "no second wipe";
    world.StepSeconds(0.5f, kDt);  // 5 s: well past the cooldown
    wipe->StartEffect();
    world.StepSeconds(1.15f, kDt);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f) << "accepted again";
}

TEST_F(QuadfistTest, WipeWithoutMaskOrImageRunsWhatItHas) {
    BuildWipe();
    wipe->maskRT.Reset(nullptr);
    world.Step();
    wipe->StartEffect();
    world.StepSeconds(1.15f, kDt);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // 1.15 + 2.6 = 3.75 s, the same moment at which the complete wipe is checked to be gone.
    world.StepSeconds(2.6f, kDt);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "the fade keeps its time without the mask";
    wipe->effectImage.Reset(nullptr);
    // Lets the cooldown run out, so the next start is accepted with neither mask nor image; the
    // four seconds after it cover the whole wipe.
    world.StepSeconds(3.0f, kDt);
    wipe->StartEffect();
    world.StepSeconds(4.0f, kDt);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0u);
}

TEST_F(QuadfistTest, HeldExpressionScrollsTheOverlayForItsDurationAndStartsTheWipe) {
    BuildHead();
    EXPECT_FALSE(OverlayShown()) << "hidden when it starts";
    Smile();
    world.StepSeconds(4.9f, kDt);
    EXPECT_FALSE(OverlayShown()) << "the first start needs more than five seconds on the screen";
    world.StepSeconds(0.2f, kDt);
    ASSERT_TRUE(nimbo->isPlaying);
    EXPECT_TRUE(OverlayShown());
    // Each frame adds (dt x speed) to the main offset, and the normal map runs one step ahead.
    const engine::Vector2 main = MainOffset();
    // Four frames of 0.05 s move the offset by 0.2 in x and 0.4 in y, and the normal map leads by
    // 0.05 and 0.1.
    world.StepFrames(4, kDt);
    EXPECT_NEAR(MainOffset().x - main.x, 4 * kDt * 1.0f, 1e-4f);
    EXPECT_NEAR(MainOffset().y - main.y, 4 * kDt * 2.0f, 1e-4f);
    EXPECT_NEAR(BumpOffset().x - MainOffset().x, kDt * 1.0f, 1e-4f);
    EXPECT_NEAR(BumpOffset().y - MainOffset().y, kDt * 2.0f, 1e-4f);
    EXPECT_EQ(shared.mainTextureOffset(), engine::Vector2(0.0f)) << "the renderer's own material scrolls";
    world.StepSeconds(1.0f, kDt);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f) << "the wipe began a second after the start";

    // The expression is dropped so that the scroll cannot start again once its duration is over;
    // while held, it would.
    Smile(0.0f);
    world.StepSeconds(4.0f, kDt);  // the start was about 5.2 s ago
    EXPECT_FALSE(nimbo->isPlaying);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(MainOffset(), engine::Vector2(0.0f));
    EXPECT_EQ(BumpOffset(), engine::Vector2(0.0f));
}

TEST_F(QuadfistTest, ExpressionHeldPastTheDurationStartsAgainAtTheGivenSpeed) {
    BuildHead();
    Smile();
    nimbo->timer = 5.0f;
    world.Step();
    ASSERT_TRUE(nimbo->isPlaying);
    bool stopped = false;
    // At most 120 frames, or 6 s; the loop leaves early once the scroll has stopped and is playing
    // again.
    for (int i = 0; i < 120 && !(stopped && nimbo->isPlaying); ++i) {
        world.Step(kDt);
        stopped = stopped || !nimbo->isPlaying;
    }
    ASSERT_TRUE(stopped && nimbo->isPlaying) << "stopped after its duration and started again";
    world.Step(kDt);
    const engine::Vector2 main = MainOffset();
    world.StepFrames(4, kDt);
    // If the first run's routine were still alive beside the second, x would move by 0.4 here
    // instead of 0.2.
    EXPECT_NEAR(MainOffset().x - main.x, 4 * kDt * 1.0f, 1e-4f) << "one scroll step a frame, not two";
    EXPECT_NEAR(MainOffset().y - main.y, 4 * kDt * 2.0f, 1e-4f);
}

TEST_F(QuadfistTest, ScrollStopsAtTheStepAfterTheHeadGoesInactive) {
    BuildHead();
    Smile();
    nimbo->timer = 5.0f;
    world.Step();
    world.Step();
    ASSERT_TRUE(nimbo->isPlaying);
    ASSERT_NE(MainOffset(), engine::Vector2(0.0f));

    // The component sits on another object, so its routine survives and finds the head inactive
    // only when it next runs.
    head->SetActive(false);
    EXPECT_TRUE(OverlayShown()) << "nothing stops before the routine's next step";
    world.Step();
    EXPECT_FALSE(nimbo->isPlaying);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(MainOffset(), engine::Vector2(0.0f));
    EXPECT_EQ(BumpOffset(), engine::Vector2(0.0f));
    EXPECT_TRUE(nimbo->frameFinished);
}

TEST_F(QuadfistTest, PlacedOnTheHeadItStopsWithTheHeadAndReArms) {
    BuildHead(/*onHead=*/true);
    Smile();
    nimbo->timer = 5.0f;
    world.StepFrames(3, kDt);
    ASSERT_TRUE(nimbo->isPlaying);

    head->SetActive(false);  // the scroll's routine dies with the head
    // There is no step before these checks: with the routine gone, the component has to reset its
    // state and the overlay as it is disabled.
    EXPECT_FALSE(nimbo->isPlaying);
    EXPECT_TRUE(nimbo->frameFinished);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(MainOffset(), engine::Vector2(0.0f));

    // The expression is still held at 130, so only the timer delays the new start, and 5.2 s is
    // just past the five it needs.
    head->SetActive(true);
    world.StepSeconds(5.2f, kDt);  // the five seconds count again while the head is shown
    EXPECT_TRUE(nimbo->isPlaying) << "re-armed";
    EXPECT_TRUE(OverlayShown());
    EXPECT_NE(MainOffset(), engine::Vector2(0.0f)) << "and scrolling";
}

TEST_F(QuadfistTest, NothingStartsOrCountsWhileTheScreenIsNotSelecting) {
    // BuildHead is not used because it would open the screen, so the parts needed are wired by
    // hand.
    BuildWipe();
    head = &MakeHead("Quadfist");
    overlay = &world.CreateObject("Overlay").AddComponent<engine::MeshRenderer>();
    nimbo = &world.CreateObject("Effects").AddComponent<ScrollNormalSimpleNimbo>();
    nimbo->rend.Reset(&Mesh(*head));
    nimbo->effectRenderer.Reset(overlay);
    head->SetActive(true);
    Smile();
    world.StepSeconds(6.0f, kDt);  // no state holder at all
    EXPECT_FALSE(nimbo->isPlaying);
    // Six seconds would have been enough to start, so a timer still at 0 shows that time off the
    // selecting screen is not counted.
    EXPECT_FLOAT_EQ(nimbo->timer, 0.0f);

    // A holder whose machine has no state yet is not selecting either.
    engine::SceneObject& screen = world.CreateObject("Screen", nullptr, false);
    screen.AddComponent<Zorbel::SelfieMode::StateManager>();
    screen.SetActive(true);
    auto* manager = screen.GetComponent<Zorbel::SelfieMode::StateManager>();
    // Activating the holder does not give it a state yet; the next step does.
    EXPECT_FALSE(manager->CurrentState().has_value());
    EXPECT_FALSE(Zorbel::SelfieMode::StateManager::IsSelecting());
    world.Step();
    EXPECT_TRUE(Zorbel::SelfieMode::StateManager::IsSelecting());
}

}  // namespace
