#pragma once
// `UserTrackingAssist`: hides the heads and fades in a face-outline hint while the face tracker has
// not seen a face for longer than `retryDelay` seconds, and undoes that once it sees one again.
//
// While the tracker's status is not `OK` and no check is running, a check starts: it waits
// `retryDelay` seconds of scaled time, then either restores the tracked look (status `OK`) or shows
// the lost look and checks again. The assist acts only while `systemEnabled` (the select state sets
// it); a check that finds it dropped after its wait ends and lets the next one start. The lock icon
// is hidden on a loss and never shown again here: the screen's graph owns it.

#include <set>
#include <string>

#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "selfie/tracking/face_tracker.h"

namespace Zorbel::SelfieMode {

class UserTrackingAssist : public engine::Component {
  public:
    engine::Ref<FaceTracker> tracker;  // the one on the same object when empty
    engine::Ref<engine::SceneObject> characters;
    engine::Ref<engine::CanvasGroup> faceMaskCG;
    engine::Ref<engine::SceneObject> lockIcon;
    bool trackingFailed = false;  // a check is running
    bool alreadyFailed = false;   // the lost look is shown
    bool systemEnabled = false;
    float retryDelay = 1.0f;

    void SetupForTracking();
    void SetupForLostTracking();

    static void Reflect(engine::TypeBuilder<UserTrackingAssist>& t) {
        t.Field("tracker", &UserTrackingAssist::tracker)
            .Field("characters", &UserTrackingAssist::characters)
            .Field("faceMaskCG", &UserTrackingAssist::faceMaskCG)
            .Field("lockIcon", &UserTrackingAssist::lockIcon)
            .Field("trackingFailed", &UserTrackingAssist::trackingFailed)
            .Field("alreadyFailed", &UserTrackingAssist::alreadyFailed)
            .Field("systemEnabled", &UserTrackingAssist::systemEnabled)
            .Field("retryDelay", &UserTrackingAssist::retryDelay)
            .Method("SetupForTracking", &UserTrackingAssist::SetupForTracking)
            .Method("SetupForLostTracking", &UserTrackingAssist::SetupForLostTracking);
    }

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Routine CheckForTrackDelayed();
    void FadeMask(float alpha);
    void WarnMissing(const char* field);

    std::set<std::string> warned_;
};

}  // namespace Zorbel::SelfieMode
