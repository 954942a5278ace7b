/*
 * Binds each component class of the agreement gate to a registered name, with engine::Component
 * given as the base in each call.
 */
#include "publisher/legal/register_legal_types.h"

#include "engine/reflect/type_registry.h"
#include "publisher/legal/legal_buttons.h"
#include "publisher/legal/orv_popup.h"
#include "publisher/legal/orv_popup_agreement_manager.h"
#include "publisher/legal/scene_helpers.h"
#include "publisher/legal/web_view_modal_presenter.h"

void RegisterLegalTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    // The quoted name is separate from the C++ identifier: renaming a class leaves its registered
    // name unchanged until the string is edited too.
    registry.Register<OrvPopup, Component>("OrvPopup");
    registry.Register<OrvPopupAgreementManager, Component>("OrvPopupAgreementManager");
    registry.Register<WebViewModalPresenter, Component>("WebViewModalPresenter");
    registry.Register<PrivacyButton, Component>("PrivacyButton");
    registry.Register<TermsButton, Component>("TermsButton");
    registry.Register<LoaderRing, Component>("LoaderRing");
    registry.Register<NextScene, Component>("NextScene");
    registry.Register<IsStaging, Component>("IsStaging");
}
