#pragma once
// `WebViewModalPresenter`: the modal legal page viewer on OrvPopup's object. `PrivacyClicked` and
// `TermsOfUseClicked` enable the object's canvas and open the legal page at its section in an
// in-app web view whose frame follows `_webViewReference`: online the page itself, offline the
// cached HTML with the web host as its base address.
//
// The view is shown only once a page finished with a 2xx status; a failed page stays hidden and
// the close button still closes the modal. The view follows links only under the web host; other
// links open outside the app, since the view shows no toolbar with the address. Each handler is on
// the view at most once, however often the modal is opened.

#include <string>
#include <string_view>

#include "engine/plugins/web_view.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

class WebViewModalPresenter : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> _webViewReference;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::WebView> _webView;  // only while a page is open

    void PrivacyClicked();
    void TermsOfUseClicked();
    void Activate();
    void CheckForWebview();
    void GoToAnchor();

    void OnLoadComplete(engine::WebView* webView, int statusCode, const std::string& errorMessage);
    void OnClose(engine::WebView* webView, bool& close);
    void OnCloseButtonClicked();
    void OnShouldStartLoad(engine::WebView* webView, const std::string& url, bool& allow);

    static void Reflect(engine::TypeBuilder<WebViewModalPresenter>& t) {
        t.Field("_webViewReference", &WebViewModalPresenter::_webViewReference)
            .Field("_closeButton", &WebViewModalPresenter::_closeButton)
            .Field("_headerText", &WebViewModalPresenter::_headerText)
            .Method("PrivacyClicked", &WebViewModalPresenter::PrivacyClicked)
            .Method("TermsOfUseClicked", &WebViewModalPresenter::TermsOfUseClicked)
            .Method("OnCloseButtonClicked", &WebViewModalPresenter::OnCloseButtonClicked);
    }

  protected:
    void Awake() override;

  private:
    // The shared path of both buttons; `fragment` names the page's section, `which` the log lines.
    void Open(const char* header, std::string_view fragment, const char* which);
    void SetCanvasEnabled(bool enabled);
    void DestroyView();
};
