#pragma once
// `OrvPopupAgreementManager`: the agreement scene's controller. At creation it shows the cover of
// `OrvPopup` (the legal-date check hides it again when the agreement must show); `AcceptClicked`
// (the accept button) stores the consent and the accepted dates and loads the next scene.
//
// `debugData` clears the consent each time the scene starts; it is off in release scenes.

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

class OrvPopupAgreementManager : public engine::Component {
  public:
    bool debugData = false;

    void AcceptClicked();

    static void Reflect(engine::TypeBuilder<OrvPopupAgreementManager>& t) {
        t.Field("debugData", &OrvPopupAgreementManager::debugData)
            .Method("AcceptClicked", &OrvPopupAgreementManager::AcceptClicked);
    }

  protected:
    void Awake() override;
};
