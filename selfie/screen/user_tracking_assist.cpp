/*
 * Watches the face tracker and switches between a tracked and a lost look. Update starts the
 * checking routine, and the routine does the waiting and decides which look to apply.
 * `trackingFailed` acts as the lock between them, while `alreadyFailed` remembers that the lost
 * look was applied.
 */
#include "selfie/screen/user_tracking_assist.h"

#include "engine/core/log.h"
#include "engine/tween/ui_tweens.h"

namespace Zorbel::SelfieMode {

namespace {
constexpr float kMaskFadeSeconds = 0.25f;
}

void UserTrackingAssist::Start() {
    if (!tracker.Get()) tracker.Reset(GetComponent<FaceTracker>());
}

void UserTrackingAssist::Update() {
    // Without this return, every frame of a loss would start another routine alongside the one
    // that is waiting.
    if (trackingFailed) return;
    FaceTracker* watched = tracker.Get();
    if (!watched) {
        WarnMissing("tracker");
        return;
    }
    if (watched->TrackerStatus() != TrackStatus::OK)
        StartRoutine(CheckForTrackDelayed(), "CheckForTrackDelayed");
}

void UserTrackingAssist::SetupForTracking() {
    if (engine::SceneObject* heads = characters.Get()) heads->SetActive(true);
    FadeMask(0.0f);
    // Lowering this flag lets Update start a new check at the next loss; lowering `alreadyFailed`
    // lets that loss apply the lost look again.
    trackingFailed = false;
    alreadyFailed = false;
}

void UserTrackingAssist::SetupForLostTracking() {
    alreadyFailed = true;
    engine::LogInfo("Setup for lost tracking");
    if (engine::SceneObject* heads = characters.Get()) heads->SetActive(false);
    if (engine::SceneObject* icon = lockIcon.Get()) icon->SetActive(false);
    FadeMask(1.0f);
}

// One pass of the loop is one check; a failed check goes straight into the next one, keeping
// `trackingFailed` raised so that Update starts no other check meanwhile.
engine::Routine UserTrackingAssist::CheckForTrackDelayed() {
    for (;;) {
        // If the system is switched off during a wait, that check ends below; a check started
        // afterwards comes through here and fades the hint out.
        if (alreadyFailed && !systemEnabled) FadeMask(0.0f);
        if (!systemEnabled) co_return;
        trackingFailed = true;
        // With a delay of 1, a face lost at 0 s and back at 0.6 s passes the check at about 1 s,
        // and the heads are never hidden.
        co_await engine::WaitForSeconds(retryDelay);
        if (!systemEnabled) {
            trackingFailed = false;
            co_return;
        }
        // The tracker is fetched again because it may have gone during the wait; the lock must
        // then be lowered, or Update would stay blocked.
        FaceTracker* watched = tracker.Get();
        if (!watched) {
            WarnMissing("tracker");
            trackingFailed = false;
            co_return;
        }
        if (watched->TrackerStatus() == TrackStatus::OK) {
            SetupForTracking();
            co_return;
        }
        // Repeated failed passes skip this, so the log line and the fade happen once per loss.
        if (!alreadyFailed) SetupForLostTracking();
    }
}

void UserTrackingAssist::FadeMask(float alpha) {
    if (engine::CanvasGroup* mask = faceMaskCG.Get()) engine::TweenAlpha(*mask, alpha, kMaskFadeSeconds);
}

void UserTrackingAssist::WarnMissing(const char* field) {
    if (!warned_.insert(field).second) return;
    engine::LogWarning("UserTrackingAssist on '{}': no {}; that step is skipped", GetSceneObject().Name(),
                       field);
}

}  // namespace Zorbel::SelfieMode
