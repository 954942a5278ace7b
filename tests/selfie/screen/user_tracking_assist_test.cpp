#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "selfie/screen/user_tracking_assist.h"
#include "tests/selfie/tracking/tracking_fixture.h"

namespace {

using engine::LogLevel;
using Zorbel::SelfieMode::TrackStatus;
using Zorbel::SelfieMode::UserTrackingAssist;

constexpr float kDt = 0.05f;
constexpr const char* kLostLog = "Setup for lost tracking";

// The assist on the driver's object (so it finds the tracker there), watching the roster's
// object as the heads' parent, with a lock icon and a face-outline hint.
class TrackingAssistTest : public selfie_testing::TrackingTest {
  protected:
    void BuildAssist(bool enabled = true) {
        BuildDriver();
        lockIcon = &world.CreateObject("Lock");
        mask = &world.CreateObject("FaceMask").AddComponent<engine::CanvasGroup>();
        mask->SetAlpha(0.0f);
        assist = &trackerObject->AddComponent<UserTrackingAssist>();
        assist->characters.Reset(managerObject);
        assist->lockIcon.Reset(lockIcon);
        assist->faceMaskCG.Reset(mask);
        assist->systemEnabled = enabled;
    }

    // Opens with a face in view and lets the first check (status `OFF` before the preview
    // starts) settle into the tracked look.
    void OpenTracked() {
        BuildAssist();
        ASSERT_TRUE(StartPreview());
        world.StepSeconds(1.5f, kDt);
        ASSERT_EQ(tracker->TrackerStatus(), TrackStatus::OK);
        ASSERT_FALSE(assist->trackingFailed);
        ASSERT_TRUE(ShowsTrackedLook());
    }

    bool ShowsTrackedLook() const {
        return managerObject->ActiveSelf() && !assist->alreadyFailed && mask->alpha() == 0.0f;
    }
    bool ShowsLostLook() const {
        return !managerObject->ActiveSelf() && !lockIcon->ActiveSelf() && assist->alreadyFailed &&
               mask->alpha() == 1.0f;
    }

    engine::SceneObject* lockIcon = nullptr;
    engine::CanvasGroup* mask = nullptr;
    UserTrackingAssist* assist = nullptr;
};

TEST_F(TrackingAssistTest, LossShorterThanTheRetryDelayShowsNoHint) {
    OpenTracked();
    Face().present = false;
    world.StepSeconds(0.5f, kDt);
    EXPECT_EQ(tracker->TrackerStatus(), TrackStatus::RECOVERING);
    EXPECT_TRUE(assist->trackingFailed) << "a check is waiting";
    Face().present = true;
    world.StepSeconds(1.0f, kDt);
    EXPECT_FALSE(assist->trackingFailed);
    EXPECT_TRUE(ShowsTrackedLook());
    EXPECT_TRUE(lockIcon->ActiveSelf());
    EXPECT_FALSE(world.Logs().Contains(LogLevel::Info, kLostLog));
}

TEST_F(TrackingAssistTest, LongerLossShowsTheHintAndRecoveryBringsTheHeadsBack) {
    OpenTracked();
    Face().present = false;
    world.StepSeconds(0.9f, kDt);
    EXPECT_TRUE(ShowsTrackedLook()) << "not before the retry delay";
    world.StepSeconds(0.5f, kDt);  // the check ends at 1 s, the hint's fade takes 0.25 s
    EXPECT_TRUE(ShowsLostLook());
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, kLostLog));
    EXPECT_TRUE(assist->trackingFailed) << "the next check is already waiting";

    Face().present = true;
    world.StepSeconds(1.5f, kDt);
    EXPECT_TRUE(ShowsTrackedLook());
    EXPECT_FALSE(assist->trackingFailed);
    EXPECT_FALSE(lockIcon->ActiveSelf()) << "the lock icon is the graph's to show again";
}

TEST_F(TrackingAssistTest, NoFaceAtOpenGivesTheLostLookAfterAboutASecond) {
    Face().present = false;
    BuildAssist();
    world.StepSeconds(0.8f, kDt);
    EXPECT_NE(tracker->TrackerStatus(), TrackStatus::OK);
    EXPECT_FALSE(assist->alreadyFailed);
    world.StepSeconds(0.6f, kDt);
    EXPECT_TRUE(ShowsLostLook());
}

TEST_F(TrackingAssistTest, AssistSwitchedOffDuringTheWaitEndsTheCheckWithoutALostLook) {
    OpenTracked();
    Face().present = false;
    world.StepSeconds(0.5f, kDt);
    ASSERT_TRUE(assist->trackingFailed);
    assist->systemEnabled = false;
    world.StepSeconds(1.0f, kDt);
    EXPECT_FALSE(assist->trackingFailed);
    EXPECT_TRUE(ShowsTrackedLook());
    world.StepSeconds(2.0f, kDt);
    EXPECT_FALSE(assist->trackingFailed) << "while off, each check ends at once";
    EXPECT_FALSE(world.Logs().Contains(LogLevel::Info, kLostLog));
}

TEST_F(TrackingAssistTest, AssistSwitchedOffAfterALossFadesTheHintOut) {
    OpenTracked();
    Face().present = false;
    world.StepSeconds(1.5f, kDt);
    ASSERT_TRUE(ShowsLostLook());
    assist->systemEnabled = false;
    world.StepSeconds(2.0f, kDt);  // the running check ends after its wait, then the fade
    // While off, every frame's check makes a fresh fade from where the hint is, so it closes in
    // on zero rather than landing on it.
    EXPECT_NEAR(mask->alpha(), 0.0f, 1e-3f);
    EXPECT_FALSE(assist->trackingFailed);
    EXPECT_FALSE(managerObject->ActiveSelf()) << "the heads come back only with a tracked face";
}

TEST_F(TrackingAssistTest, AssistWithoutATrackerWarnsOnceAndWaits) {
    engine::SceneObject& object = world.CreateObject("Assist", nullptr, false);
    UserTrackingAssist& lone = object.AddComponent<UserTrackingAssist>();
    lone.systemEnabled = true;
    object.SetActive(true);
    world.StepSeconds(2.0f, kDt);
    EXPECT_FALSE(lone.trackingFailed);
    EXPECT_FALSE(lone.alreadyFailed);
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "no tracker"));
}

}  // namespace
