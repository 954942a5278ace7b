/*
 * Runs the legal page modal from button press to teardown. Both buttons go through Open, which
 * enables the canvas, gets or creates the web view, hooks three handlers and loads either the live
 * address or the cached HTML. The view becomes visible in OnLoadComplete, which then has
 * GoToAnchor jump to the section. The view's own close event and the close button both disable the
 * canvas and destroy the view, so the next opening builds a new one.
 */
#include "publisher/legal/web_view_modal_presenter.h"

#include <string_view>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/device/device_profile.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "publisher/legal/orv_popup.h"
#include "publisher/publisher_settings.h"

namespace {

// A fragment that is safe inside the anchor script: letters, digits, "_" and "-".
bool IsPlainFragment(std::string_view fragment) {
    // An address ending in a bare "#" yields an empty fragment, which is refused so that no script
    // runs for it.
    if (fragment.empty()) return false;
    for (char c : fragment) {
        // Explicit ASCII ranges keep the test independent of the locale. A quote or backslash,
        // which could end or alter the script's string literal, fails here.
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

void WebViewModalPresenter::Awake() {
    if (engine::Button* close = _closeButton.Get())
        close->onClick.AddListener(this, &WebViewModalPresenter::OnCloseButtonClicked);
}

void WebViewModalPresenter::PrivacyClicked() {
    Open("PRIVACY POLICY", OrvPopup::kPrivacyFragment, "privacy");
}

void WebViewModalPresenter::TermsOfUseClicked() {
    Open("TERMS OF USE", OrvPopup::kTermsFragment, "terms");
}

void WebViewModalPresenter::Activate() {
    SetCanvasEnabled(true);
}

void WebViewModalPresenter::CheckForWebview() {
    // Creates a view only while the reference is empty, so repeated calls keep a single view on
    // this object.
    if (!_webView) {
        engine::WebView& view = GetSceneObject().AddComponent<engine::WebView>();
        view.SetShowToolbar(false, false, true, false);
        view.SetReferenceRect(_webViewReference.Get());
        _webView = engine::Ref<engine::WebView>(&view);
    }
}

void WebViewModalPresenter::Open(const char* header, std::string_view fragment, const char* which) {
    if (engine::Text* text = _headerText.Get()) text->SetText(header);
    // The canvas is enabled before anything that can fail, so an early return below leaves the
    // modal open until it is closed.
    Activate();
    CheckForWebview();
    engine::WebView* view = _webView.Get();
    if (!view) return;

    const bool online =
        engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    engine::LogInfo("load {} {}", online ? "online" : "cached", which);
    // CheckForWebview sets the rectangle only on a view it creates; this call also covers a view
    // kept from an earlier opening.
    view->SetReferenceRect(_webViewReference.Get());
    // Removed first, so that opening the modal again does not add a second call.
    view->OnPageFinished.RemoveListener(this, &WebViewModalPresenter::OnLoadComplete);
    view->OnPageFinished.AddListener(this, &WebViewModalPresenter::OnLoadComplete);
    view->OnShouldClose.RemoveListener(this, &WebViewModalPresenter::OnClose);
    view->OnShouldClose.AddListener(this, &WebViewModalPresenter::OnClose);
    view->OnShouldStartLoad.RemoveListener(this, &WebViewModalPresenter::OnShouldStartLoad);
    view->OnShouldStartLoad.AddListener(this, &WebViewModalPresenter::OnShouldStartLoad);

    std::string why;
    if (online) {
        std::string url;
        // A refused address ends the opening here; the online path does not fall back to the
        // cached HTML.
        if (!OrvPopup::TryLegalPageUrl(fragment, url, why)) {
            engine::LogError("WebViewModalPresenter: the legal page is not opened: {}", why);
            return;
        }
        view->Load(url, true);
        return;
    }
    // The host serves as the cached page's base address, so the offline path needs a valid one
    // even though nothing is fetched here.
    const std::string& host = PublisherSettings::Current().webHost;
    if (!IsAllowedWebBase(host, why)) {
        engine::LogError("WebViewModalPresenter: the cached legal page is not opened: {}", why);
        return;
    }
    OrvPopup* popup = OrvPopup::Instance();
    if (!popup) {
        engine::LogError("WebViewModalPresenter: no OrvPopup holds the cached legal pages");
        return;
    }
    // Every fragment other than the privacy one selects the terms text. That fits the two callers
    // of Open; a third page would need its own branch.
    const bool privacy = fragment == OrvPopup::kPrivacyFragment;
    view->LoadHTMLString(privacy ? popup->privacyHTML : popup->termsHTML, host, true);
}

void WebViewModalPresenter::OnLoadComplete(engine::WebView* webView, int statusCode,
                                           const std::string& errorMessage) {
    engine::LogInfo("WebViewModalPresenter OnLoadComplete {} {}", statusCode, webView->Url());
    // Handles one completion per opening: it unhooks itself before the status test, so later loads
    // in the same view neither show it again nor jump. Open hooks it back.
    webView->OnPageFinished.RemoveListener(this, &WebViewModalPresenter::OnLoadComplete);
    // Both ends count as success: 200 and 299 pass, while 0, 304 and 404 leave the view unshown.
    if (statusCode < 200 || statusCode > 299) {
        engine::LogError("Something wrong in web view loading: {}", errorMessage);
        return;
    }
    webView->Show(true, engine::WebViewTransitionEdge::None, 0.1f);
    GoToAnchor();
}

void WebViewModalPresenter::GoToAnchor() {
    engine::WebView* view = _webView.Get();
    if (!view) return;
    const std::string& url = view->Url();
    // Takes the text after the last "#": an address ending in "#terms" gives "terms", and the
    // script then assigns '#terms' to the location.
    const std::size_t hash = url.rfind('#');
    if (hash == std::string::npos) return;
    const std::string fragment = url.substr(hash + 1);
    // The address is outside input: only a plain fragment goes into the script.
    if (!IsPlainFragment(fragment)) {
        engine::LogWarning(
            "WebViewModalPresenter: the fragment of '{}' is not a plain name; the page stays where "
            "it is",
            url);
        return;
    }
    view->RunScript(fmt::format("window.location.href = '#{}'", fragment));
}

void WebViewModalPresenter::OnClose(engine::WebView* webView, bool& close) {
    // `webView` is touched only before DestroyView, which requests its destruction.
    webView->OnShouldClose.RemoveListener(this, &WebViewModalPresenter::OnClose);
    SetCanvasEnabled(false);
    DestroyView();
    close = true;
}

void WebViewModalPresenter::OnCloseButtonClicked() {
    SetCanvasEnabled(false);
    DestroyView();
}

void WebViewModalPresenter::OnShouldStartLoad(engine::WebView* webView, const std::string& url, bool& allow) {
    const std::string& host = PublisherSettings::Current().webHost;
    std::string why;
    if (IsAllowedWebBase(host, why) && url.starts_with(host)) return;
    allow = false;
    engine::LogInfo("WebViewModalPresenter: '{}' is not on the web host and opens outside the app", url);
    engine::Application::OpenURL(url);
}

void WebViewModalPresenter::SetCanvasEnabled(bool enabled) {
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>())
        canvas->SetEnabled(enabled);
    else
        engine::LogError("WebViewModalPresenter on '{}' has no canvas", GetSceneObject().Name());
}

void WebViewModalPresenter::DestroyView() {
    if (engine::WebView* view = _webView.Get()) GetWorld().Destroy(view);
    // The empty reference makes CheckForWebview build a new view next time, and makes a second
    // DestroyView do nothing.
    _webView.Reset();
}
