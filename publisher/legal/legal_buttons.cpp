/*
 * Connects the privacy and terms buttons to the modal viewer that lives on OrvPopup's object. Each
 * component subscribes to the button on its own object in Start, and a click fetches the viewer
 * through Presenter and calls the matching page method. The lookup happens on each click, so the
 * popup may be created after the button has started.
 */
#include "publisher/legal/legal_buttons.h"

#include "engine/core/log.h"
#include "engine/ui/controls/button.h"
#include "publisher/legal/orv_popup.h"
#include "publisher/legal/web_view_modal_presenter.h"

namespace {

// The presenter on OrvPopup's object, or null with the error line.
WebViewModalPresenter* Presenter() {
    OrvPopup* popup = OrvPopup::Instance();
    if (!popup) {
        engine::LogError(
            "There is no OrvPopup: its object must persist across scene loads (DontDestroyOnLoad) and be "
            "created "
            "in the agreement scene");
        return nullptr;
    }
    WebViewModalPresenter* presenter = popup->GetComponent<WebViewModalPresenter>();
    if (!presenter)
        engine::LogError("OrvPopup's object '{}' has no WebViewModalPresenter",
                         popup->GetSceneObject().Name());
    return presenter;
}

}  // namespace

void PrivacyButton::Start() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener(this, &PrivacyButton::OnPrivacyClicked);
    else
        engine::LogError("PrivacyButton on '{}' has no button", GetSceneObject().Name());
}

void PrivacyButton::OnPrivacyClicked() {
    // Presenter has already logged the reason when it returns null, so the click simply ends here.
    if (WebViewModalPresenter* presenter = Presenter()) presenter->PrivacyClicked();
}

void TermsButton::Start() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener(this, &TermsButton::OnTermsClicked);
    else
        engine::LogError("TermsButton on '{}' has no button", GetSceneObject().Name());
}

void TermsButton::OnTermsClicked() {
    if (WebViewModalPresenter* presenter = Presenter()) presenter->TermsOfUseClicked();
}
