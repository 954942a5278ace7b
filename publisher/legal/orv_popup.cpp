/*
 * Decides at startup whether the player must agree to the legal texts again, and keeps an offline
 * copy of those texts. Awake starts the date check, which ends in Reprompt or SkipToNextScene, and
 * separately the page fetches, which replace the HTML in memory and in the preferences. The check
 * works with three pairs of dates: last accepted, reported by the web, and to be stored on
 * acceptance. Only CacheDates writes the accepted dates, so a prompt left unanswered comes up
 * again on the next run.
 */
#include "publisher/legal/orv_popup.h"

#include <fmt/format.h>

#include "engine/content/scene_manager.h"
#include "engine/core/date_text.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/json_record.h"
#include "engine/io/preferences.h"
#include "engine/net/http.h"
#include "publisher/legal/legal_class.h"
#include "publisher/publisher_settings.h"

using engine::Preferences;

namespace {

bool IsSuccess(int status) {
    return status >= 200 && status <= 299;
}

}  // namespace

bool OrvPopup::TryLegalPageUrl(std::string_view fragment, std::string& url, std::string& why) {
    const PublisherSettings& settings = PublisherSettings::Current();
    if (!IsAllowedWebBase(settings.webHost, why)) return false;
    // No slash is inserted between host and path, so the webHost setting has to end with one.
    url = fmt::format("{}{}#{}", settings.webHost, kLegalPagePath, fragment);
    return true;
}

void OrvPopup::Awake() {
    // A second agreement scene in the same run must not run a second check or keep a second copy.
    for (OrvPopup* other : GetWorld().FindObjectsOfType<OrvPopup>(true)) {
        // Of two popups created together, the first to awake finds the other not yet awoken and
        // stays; the second then finds the first and removes itself.
        if (other != this && other->HasAwoken()) {
            engine::LogWarning("OrvPopup: an instance already lives on '{}'; '{}' destroys itself",
                               other->GetSceneObject().Name(), GetSceneObject().Name());
            GetWorld().Destroy(&GetSceneObject());
            return;
        }
    }

    GetWorld().DontDestroyOnLoad(&GetSceneObject());
    m_useCached = false;
    StartRoutine(getMobileTimeConfig(), "getMobileTimeConfig");

    // The sources go from weakest to strongest: built-in text, stored copy, then the page that
    // CacheText fetches. A source that is absent leaves the text of the one before it.
    if (engine::Files::TryLoadTextResource("terms", termsOfUse)) termsHTML = termsOfUse;
    if (engine::Files::TryLoadTextResource("privacy", privacyPolicy)) privacyHTML = privacyPolicy;
    if (Preferences::HasKey(kPrivacyHtmlKey)) {
        privacyHTML = Preferences::GetString(kPrivacyHtmlKey);
        engine::LogInfo("loaded privacy from playerprefs ");
    }
    if (Preferences::HasKey(kTermsHtmlKey)) {
        termsHTML = Preferences::GetString(kTermsHtmlKey);
        engine::LogInfo("loaded terms from playerprefs ");
    }
    CacheText();
}

void OrvPopup::CacheText() {
    StartRoutine(CachePrivacy(), "CachePrivacy");
    StartRoutine(CacheTerms(), "CacheTerms");
}

engine::Routine OrvPopup::CachePrivacy() {
    return CachePage(kPrivacyFragment, &privacyHTML, kPrivacyHtmlKey, "cached new privacy ");
}

engine::Routine OrvPopup::CacheTerms() {
    return CachePage(kTermsFragment, &termsHTML, kTermsHtmlKey, "cached new terms ");
}

// The routine holds only views and a pointer across the wait, not copies of the text. Callers
// therefore pass constants that live for the whole program and a member of this object, which must
// outlive the fetch.
engine::Routine OrvPopup::CachePage(std::string_view fragment, std::string* text, std::string_view key,
                                    std::string_view cachedLine) {
    std::string url, why;
    if (!TryLegalPageUrl(fragment, url, why)) {
        engine::LogError("OrvPopup: the legal page is not fetched: {}", why);
        co_return;
    }
    engine::WebRequest request =
        engine::WebRequest::Get(url, PublisherSettings::Current().requestTimeoutSeconds);
    co_await request;
    if (request.IsNetworkError()) {
        engine::LogError("{}", request.Error());
        co_return;
    }
    // Only a real page replaces the cache: an error page would become the offline legal text.
    if (!IsSuccess(request.StatusCode()) || request.Text().empty()) {
        engine::LogError(
            "OrvPopup: the legal page '{}' answered status {} with {} bytes; the cached text is kept",
            request.SentUrl(), request.StatusCode(), request.Text().size());
        co_return;
    }
    *text = request.Text();
    Preferences::SetString(key, *text);
    engine::LogInfo("{}", cachedLine);
}

void OrvPopup::checkCachedPrivacyDate() {
    if (!Preferences::HasKey(kPrivacyUpdateKey)) return;
    lastPrivacyUpdate = Preferences::GetInt(kPrivacyUpdateKey);
    // The date to store starts at the accepted one, so that CacheDates writes it back unchanged
    // when only the terms are new. Left at 0, it would make the next check take the same privacy
    // date for a new one.
    newPPDate = lastPrivacyUpdate;
}

void OrvPopup::checkCachedToUDate() {
    if (!Preferences::HasKey(kTermsUpdateKey)) return;
    lastToUUpdate = Preferences::GetInt(kTermsUpdateKey);
    newToUDate = lastToUUpdate;
}

engine::Routine OrvPopup::getMobileTimeConfig() {
    checkCachedPrivacyDate();
    checkCachedToUDate();

    const PublisherSettings& settings = PublisherSettings::Current();
    std::string why;
    engine::WebRequest request;
    if (IsAllowedWebBase(settings.webHost, why)) {
        request = engine::WebRequest::Get(settings.webHost + std::string(kLegalDatesPath),
                                          settings.requestTimeoutSeconds);
        co_await request;
    } else {
        engine::LogError("OrvPopup: the legal dates are not fetched: {}", why);
        // The same timing as a request that fails at once, so that the cover shown in this frame
        // is hidden after it.
        co_await engine::NextFrame();
    }
    if (request.IsNetworkError() || request.IsHttpError()) {
        engine::LogInfo("ERROR: {}", why.empty() ? request.Error() : why);
        // Without usable dates the stored consent alone decides: a player who accepted earlier
        // goes on to the next scene even offline, and one who has not sees the agreement.
        m_useCached = true;
        SkipToNextScene();
        co_return;
    }

    LegalClass legalClass;
    std::string error;
    if (!engine::TryFromJson(request.Text(), legalClass, error)) {
        engine::LogError("LegalClass exception: {}", error);
        m_useCached = true;
        SkipToNextScene();
        engine::LogInfo("getMobileTimeConfig encountered an error.");
        co_return;
    }

    webPPDate = legalClass.legal.privacyUpdate;
    webToUDate = legalClass.legal.touUpdate;
    const int privacy = compareEpochTime(webPPDate, lastPrivacyUpdate);
    const int terms = compareEpochTime(webToUDate, lastToUUpdate);
    // Taken before the branches below, because when both documents are new the terms branch runs
    // alone and its single prompt has to cover the privacy date too.
    if (privacy == 1) newPPDate = webPPDate;
    if (terms == 1) {
        newToUDate = webToUDate;
        Reprompt();
    } else if (privacy == 1) {
        Reprompt();
    } else {
        engine::LogInfo("PP and TOU up to date on device");
        engine::LogInfo("PrivacyHTML: {}", Preferences::GetString(kPrivacyHtmlKey).substr(0, 4));
        engine::LogInfo("TermsHTML: {}", Preferences::GetString(kTermsHtmlKey).substr(0, 4));
        SkipToNextScene();
    }
}

int OrvPopup::compareEpochTime(int first, int second) {
    engine::LogInfo("web {}", engine::LongDateText(first));
    engine::LogInfo("last cached {}", engine::LongDateText(second));
    // Only a result of 1 prompts. On a first run 1700000000 against 0 gives 1; a date missing from
    // the document reads as 0 and gives -1 against a stored one, so nothing is asked.
    return first > second ? 1 : (first == second ? 0 : -1);
}

void OrvPopup::Reprompt() {
    engine::LogInfo("reprompting because there is something new");
    Preferences::SetInt(kAgreementAcceptedKey, 0);
    // After an accept the agreement scene (and its cover) is gone; the cleared consent asks again
    // on the next run.
    if (!m_accepted) ShowLoadingScreen(false);
}

void OrvPopup::SkipToNextScene() {
    // AcceptClicked loads the next scene itself, so a check that ends later must not load it
    // again.
    if (m_accepted) {
        engine::LogInfo("OrvPopup: the agreement was accepted already; no scene is loaded");
        return;
    }
    if (Preferences::GetInt(kAgreementAcceptedKey, 0) == 1) {
        engine::SceneManager::Get(GetWorld()).LoadScene(nextSceneName);
    } else {
        ShowLoadingScreen(false);
    }
}

void OrvPopup::ShowLoadingScreen(bool show) {
    engine::SceneObject* cover = LoadingScreen.Get();
    if (!cover) {
        engine::LogError("You need to assign a LoadingScreen");
        return;
    }
    cover->SetActive(show);
}

// Runs on acceptance; the next run reads these values back as the dates a web date has to exceed.
void OrvPopup::CacheDates() {
    Preferences::SetInt(kTermsUpdateKey, newToUDate);
    Preferences::SetInt(kPrivacyUpdateKey, newPPDate);
}
