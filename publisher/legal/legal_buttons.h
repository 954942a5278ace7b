#pragma once
// `PrivacyButton` and `TermsButton`: from any scene, the button on the same object opens the legal
// page of OrvPopup's modal viewer (`WebViewModalPresenter` on the persistent OrvPopup object).

#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

class PrivacyButton : public engine::Component {
  public:
    void OnPrivacyClicked();

    static void Reflect(engine::TypeBuilder<PrivacyButton>& t) {
        t.Method("OnPrivacyClicked", &PrivacyButton::OnPrivacyClicked);
    }

  protected:
    void Start() override;
};

class TermsButton : public engine::Component {
  public:
    void OnTermsClicked();

    static void Reflect(engine::TypeBuilder<TermsButton>& t) {
        t.Method("OnTermsClicked", &TermsButton::OnTermsClicked);
    }

  protected:
    void Start() override;
};
