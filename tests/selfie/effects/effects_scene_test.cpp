/*
 * Runs the effects together with the tracking driver, the screen's states and the tracking assist,
 * so that a synthetic face causes them instead of a weight set by hand. SetUp builds the scene
 * from the heads outwards and activates the select screen last, once its references are in place.
 * The test then changes the face, steps the world and reads the far end of the chain: face, blend
 * shape weight, trigger, then the animators of head and overlay. The show can bar that chain at
 * the trigger, and losing the face hides the heads altogether.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/graph/graph_owner.h"
#include "engine/ui/canvas_group.h"
#include "selfie/effects/crystak_effect_trigger.h"
#include "selfie/screen/select_state.h"
#include "selfie/screen/state_manager.h"
#include "selfie/screen/user_tracking_assist.h"
#include "selfie/show/transform_effect.h"
#include "tests/selfie/tracking/tracking_fixture.h"
#include "tests/support/recording_graph.h"

namespace {

using namespace Zorbel::SelfieMode;

constexpr float kDt = 0.05f;

// The selfie screen on the synthetic tracker: the driver with the Crystak head bound (its jaw on
// blend shape 0, up to 130, so a wide mouth passes 120), the Crystak trigger on the head and its
// full-screen overlay, a transformation show, the select state with its holder and graph, and the
// tracking assist with its hint.
class EffectsSceneTest : public selfie_testing::TrackingTest {
  protected:
    void SetUp() override {
        TrackingTest::SetUp();
        std::string error;
        // One controller serves both animators, so it declares both flags: the head's animator is
        // read by "Activated" and the overlay's by "Active".
        ASSERT_TRUE(engine::AnimatorController::TryFromText(
            R"({"parameters": [{"name": "Activated", "type": "bool"}, {"name": "Active", "type": "bool"}],
                "defaultState": "Idle", "states": [{"name": "Idle", "length": 1.0, "loop": true}]})",
            controller, error))
            << error;

        BuildRoster();
        // The head comes out of the manager's array, so the roster has to be built before this
        // line.
        engine::SceneObject& crystak = *manager->m_alienHeadObjects[static_cast<std::size_t>(kHead)].Get();
        headAnimator = &crystak.AddComponent<engine::Animator>();
        headAnimator->SetController(&controller);
        engine::SceneObject& overlayObject = world.CreateObject("Crystak Overlay");
        overlay = &overlayObject.AddComponent<engine::Animator>();
        overlay->SetController(&controller);
        show = &world.CreateObject("Show").AddComponent<TransformEffect>();
        auto& trigger = crystak.AddComponent<CrystakEffectTrigger>();
        trigger.screenEffect.Reset(overlay);
        trigger.transformEffect.Reset(show);

        BuildDriver();
        mask = &world.CreateObject("Face Mask").AddComponent<engine::CanvasGroup>();
        // Starting from 0 means that the full alpha read at the end can only come from the lost
        // face.
        mask->SetAlpha(0.0f);
        auto& assist = trackerObject->AddComponent<UserTrackingAssist>();
        assist.characters.Reset(managerObject);
        assist.faceMaskCG.Reset(mask);

        // Created inactive so that the graph, the canvas group and the assist are all in place
        // before the components wake.
        engine::SceneObject& screen = world.CreateObject("Select", nullptr, false);
        screen.AddComponent<engine::GraphOwner>().SetGraph(support::RecordingGraph());
        auto& select = screen.AddComponent<SelectState>();
        select.myCG.Reset(&screen.AddComponent<engine::CanvasGroup>());
        select.userTrackingAssist.Reset(&assist);
        screen.AddComponent<StateManager>();
        screen.SetActive(true);
    }

    void TearDown() override {
        // The animators live in the world and hold a plain pointer to this fixture's controller,
        // so they have to let go before the base class takes the world down.
        headAnimator->SetController(nullptr);
        overlay->SetController(nullptr);
        TrackingTest::TearDown();
    }

    engine::AnimatorController controller;
    engine::Animator* headAnimator = nullptr;
    engine::Animator* overlay = nullptr;
    TransformEffect* show = nullptr;
    engine::CanvasGroup* mask = nullptr;
};

TEST_F(EffectsSceneTest, WideMouthRaisesTheOverlayButNotDuringTheShowAndALostFaceBringsTheHint) {
    ASSERT_TRUE(StartPreview());
    world.StepSeconds(1.5f, kDt);
    ASSERT_TRUE(Head(kHead)->ActiveInHierarchy()) << "the tracked face shows the head";
    EXPECT_FALSE(overlay->GetBool("Active"));

    // The weight this produces is capped at 130, which leaves room above the trigger's 120.
    Face().jaw = 10.0f;  // the mouth wide open
    world.StepFrames(2, kDt);
    EXPECT_GT(Mesh(kHead).GetBlendShapeWeight(0), 120.0f);
    EXPECT_TRUE(headAnimator->GetBool("Activated"));
    EXPECT_TRUE(overlay->GetBool("Active"));

    Face().jaw = 0.0f;
    world.StepFrames(2, kDt);
    EXPECT_FALSE(overlay->GetBool("Active"));

    // The mouth is closed and the overlay already off when the show starts, so the next check
    // covers a barred start and not an effect that was ended.
    show->StartSequence();
    Face().jaw = 10.0f;
    world.StepSeconds(2.0f, kDt);
    EXPECT_FALSE(overlay->GetBool("Active")) << "barred while the show runs";
    // The mouth has stayed open since the show began, so the overlay rises without a new gesture
    // as soon as the bar is lifted, within 2 + 4 = 6 seconds of the start.
    world.StepSeconds(4.0f, kDt);  // the show allows effects again once the head has dissolved in
    EXPECT_TRUE(show->allowEffects);
    EXPECT_TRUE(overlay->GetBool("Active"));

    // The jaw value is left at 10, so the test itself does not close the mouth: the overlay has to
    // fall because the face is gone.
    Face().present = false;
    world.StepSeconds(1.5f, kDt);
    EXPECT_FLOAT_EQ(mask->alpha(), 1.0f) << "the face-outline hint";
    EXPECT_FALSE(managerObject->ActiveSelf()) << "the heads are hidden";
    EXPECT_FALSE(overlay->GetBool("Active")) << "the hidden head leaves no overlay on";
}

}  // namespace
