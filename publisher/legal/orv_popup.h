#pragma once
// `OrvPopup`: the persistent object of the agreement scene. At creation it starts the remote
// legal-date check, loads the legal HTML (built-in text, then the stored copy) and refreshes that
// copy from the web host; the check decides between going on to `nextSceneName` and revealing the
// agreement (hiding the `LoadingScreen` cover).
//
// Consent lives in the preference store: "AgreementAccepted" (1 = accepted), the accepted dates
// "PrivacyUpdate" and "TermsUpdate", the cached pages "PrivacyHTML" and "TermsHTML".
//
// Timing: every remote step resumes no earlier than the next frame, also when it fails at once, so
// a cover shown by the agreement's controller in the creation frame is always hidden after it.
// Once the player has accepted, a check still running loads no scene; a re-prompt it finds still
// clears the consent for the next run. A second OrvPopup, made while one lives, destroys its own
// object at creation.

#include <string>
#include <string_view>

#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/scene_object.h"
#include "publisher/legal/scene_singleton.h"

class OrvPopup : public SceneSingleton<OrvPopup> {
  public:
    static constexpr std::string_view kAgreementAcceptedKey = "AgreementAccepted";
    static constexpr std::string_view kPrivacyUpdateKey = "PrivacyUpdate";
    static constexpr std::string_view kTermsUpdateKey = "TermsUpdate";
    static constexpr std::string_view kPrivacyHtmlKey = "PrivacyHTML";
    static constexpr std::string_view kTermsHtmlKey = "TermsHTML";
    static constexpr std::string_view kLegalDatesPath = "mobileapp/mobileConfigs.json";
    static constexpr std::string_view kLegalPagePath = "legal/priv_tou.html";
    static constexpr std::string_view kPrivacyFragment = "textBox_priv_a";
    static constexpr std::string_view kTermsFragment = "textBox_tou_a";

    std::string termsHTML;
    std::string privacyHTML;
    std::string termsOfUse;     // the built-in "terms" text
    std::string privacyPolicy;  // the built-in "privacy" text
    int lastPrivacyUpdate = 0;
    int lastToUUpdate = 0;
    int webPPDate = 0;
    int webToUDate = 0;
    int newPPDate = 0;
    int newToUDate = 0;
    engine::Ref<engine::SceneObject> LoadingScreen;
    std::string nextSceneName;

    bool UseCached() const { return m_useCached; }
    void SetUseCached(bool value) { m_useCached = value; }

    void CacheText();
    void CacheDates();
    void SkipToNextScene();
    void ShowLoadingScreen(bool show);
    void Reprompt();
    int compareEpochTime(int first, int second);
    void checkCachedPrivacyDate();
    void checkCachedToUDate();

    // The agreement was accepted in this run: a check that ends later loads no scene.
    void NoteAccepted() { m_accepted = true; }

    // The legal page with a fragment, on the web host; false (with the reason) when the host
    // setting is not allowed.
    static bool TryLegalPageUrl(std::string_view fragment, std::string& url, std::string& why);

    static void Reflect(engine::TypeBuilder<OrvPopup>& t) {
        t.Field("termsHTML", &OrvPopup::termsHTML)
            .Field("privacyHTML", &OrvPopup::privacyHTML)
            .Field("lastPrivacyUpdate", &OrvPopup::lastPrivacyUpdate)
            .Field("lastToUUpdate", &OrvPopup::lastToUUpdate)
            .Field("webPPDate", &OrvPopup::webPPDate)
            .Field("webToUDate", &OrvPopup::webToUDate)
            .Field("newPPDate", &OrvPopup::newPPDate)
            .Field("newToUDate", &OrvPopup::newToUDate)
            .Field("LoadingScreen", &OrvPopup::LoadingScreen)
            .Field("nextSceneName", &OrvPopup::nextSceneName)
            .Method("SkipToNextScene", &OrvPopup::SkipToNextScene)
            .Method("ShowLoadingScreen", &OrvPopup::ShowLoadingScreen);
    }

    engine::Routine getMobileTimeConfig();
    engine::Routine CachePrivacy();
    engine::Routine CacheTerms();

  protected:
    void Awake() override;

  private:
    // One page fetch: stores a 2xx, non-empty body in `text` and the preference `key`.
    engine::Routine CachePage(std::string_view fragment, std::string* text, std::string_view key,
                              std::string_view cachedLine);

    bool m_useCached = false;
    bool m_accepted = false;
};
