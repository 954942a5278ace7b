/*
 * Covers the agreement while the date check runs and, on acceptance, records the consent before it
 * moves to the next scene.
 */
#include "publisher/legal/orv_popup_agreement_manager.h"

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/io/preferences.h"
#include "publisher/legal/orv_popup.h"

void OrvPopupAgreementManager::Awake() {
    if (debugData) engine::Preferences::SetInt(OrvPopup::kAgreementAcceptedKey, 0);
    if (OrvPopup* popup = OrvPopup::Instance()) popup->ShowLoadingScreen(true);
}

void OrvPopupAgreementManager::AcceptClicked() {
    engine::Preferences::SetInt(OrvPopup::kAgreementAcceptedKey, 1);
    OrvPopup* popup = OrvPopup::Instance();
    if (!popup) {
        engine::LogError("OrvPopupAgreementManager: no OrvPopup; the accepted dates are not stored");
        return;
    }
    popup->CacheDates();
    // Set before the load, so that a check ending while the scene changes does not load it a
    // second time.
    popup->NoteAccepted();
    engine::SceneManager::Get(GetWorld()).LoadScene(popup->nextSceneName);
}
