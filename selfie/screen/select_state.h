#pragma once
// `SelectState`: the selfie screen's one state. Opening it shows the screen, the camera preview and
// the device emblem, enables the tracking assist and the arrow buttons, and puts the roster's
// current head up; the arrows step through the roster and tell the screen's graph whether the head
// they land on is locked. Locked heads can be selected but are never shown on the face.

#include <string_view>
#include <vector>

#include "engine/graph/graph_owner.h"
#include "engine/ui/controls/button.h"
#include "selfie/screen/base_state.h"
#include "selfie/screen/user_tracking_assist.h"

namespace Zorbel::SelfieMode {

class SelectState : public BaseState {
  public:
    static constexpr std::string_view CHARACTER_UNLOCKED = "CHARACTER_UNLOCKED";
    static constexpr std::string_view CHARACTER_LOCKED = "CHARACTER_LOCKED";

    engine::Ref<engine::SceneObject> videoPreview;
    engine::Ref<engine::CanvasGroup> subMaskCG;
    engine::Ref<engine::CanvasGroup> prismexCG;
    engine::Ref<UserTrackingAssist> userTrackingAssist;
    std::vector<engine::Ref<engine::Button>> selectButtons;
    engine::Ref<engine::SceneObject> calibrationUI;

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

    void OnPreviousButton();
    void OnNextButton();

    static void Reflect(engine::TypeBuilder<SelectState>& t) {
        t.Field("videoPreview", &SelectState::videoPreview)
            .Field("subMaskCG", &SelectState::subMaskCG)
            .Field("prismexCG", &SelectState::prismexCG)
            .Field("userTrackingAssist", &SelectState::userTrackingAssist)
            .Field("selectButtons", &SelectState::selectButtons)
            .Field("calibrationUI", &SelectState::calibrationUI)
            .Method("OnPreviousButton", &SelectState::OnPreviousButton)
            .Method("OnNextButton", &SelectState::OnNextButton);
    }

  protected:
    void Awake() override;

  private:
    // Moves the roster by `step`, shows the new head and tells the graph about its lock.
    void StepRoster(int step);

    engine::Ref<engine::GraphOwner> m_fsmOwner;
};

}  // namespace Zorbel::SelfieMode
