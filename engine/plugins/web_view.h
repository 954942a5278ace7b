#pragma once
// The simulated in-app web view: a component added to a scene object, shown over the game.
//
//     engine::WebView& view = object.AddComponent<engine::WebView>();
//     view.SetShowToolbar(false, false, true, false);
//     view.SetReferenceRect(frameRect);
//     view.OnPageFinished.AddListener(this, &Presenter::OnLoadComplete);   // (view, status, error)
//     view.OnShouldClose.AddListener(this, &Presenter::OnClose);           // (view, bool& close)
//     view.Load("https://example.com/page.html#part", true);
//
// A load finishes in a later frame's message phase (after `loadTime`): the address becomes the
// current one and OnPageFinished reports the page's status and error text, taken from the world's
// WebViews settings (a table of pages by address; an address with a fragment also matches its page
// without it; other pages have `defaultStatus`). An HTML string loads with status 200 and its base
// address as the current one. Without skipEncoding, characters that are not allowed in an address
// are percent-encoded first. Scripts are recorded, not run.
//
// The player's actions: RequestClose (the back key or the close control) asks OnShouldClose, whose
// listeners may set `close` to false; otherwise the view hides and destroys itself. FollowLink (a link
// inside the page) asks OnShouldStartLoad, whose listeners may refuse it, before it loads.
//
// Every call is recorded in the WebViews service, by the name of the view's scene object.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/plugins/call_log.h"
#include "engine/plugins/plugin_settings.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace engine {

enum class WebViewTransitionEdge { None = 0, Top = 1, Left = 2, Bottom = 3, Right = 4 };

// How a page answers.
struct WebPageResult {
    int status = 200;
    std::string errorText;  // "HTTP error N" when empty and the status is not 2xx

    static void Reflect(TypeBuilder<WebPageResult>& t) {
        t.Field("status", &WebPageResult::status).Field("errorText", &WebPageResult::errorText);
    }
};

struct WebViewSettings {
    std::map<std::string, WebPageResult> pages;  // by address
    int defaultStatus = 200;
    PluginDelay loadTime{0, 0.1f};

    static void Reflect(TypeBuilder<WebViewSettings>& t) {
        t.Field("pages", &WebViewSettings::pages)
            .Field("defaultStatus", &WebViewSettings::defaultStatus)
            .Field("loadTime", &WebViewSettings::loadTime);
    }
};

// The web-view settings and call log of one world (world service).
class WebViews final : public WorldService {
  public:
    static WebViews& Get(World& world);

    WebViewSettings& Settings() { return settings_; }
    void SetPage(std::string url, int status, std::string errorText = {});
    // The result of loading `url`.
    WebPageResult PageFor(const std::string& url) const;

    const CallLog& Calls() const { return calls_; }
    CallLog& Calls() { return calls_; }

  private:
    WebViewSettings settings_;
    CallLog calls_;
};

// An in-app web view.
class WebView : public Component {
  public:
    void SetShowToolbar(bool show, bool animated = false, bool onTop = true, bool adjustInset = false);
    // The view's frame follows this UI rectangle.
    void SetReferenceRect(Component* rectTransform);
    Component* ReferenceRect() const { return reference_.Get(); }

    void Load(const std::string& url, bool skipEncoding = false);
    void LoadHTMLString(const std::string& html, const std::string& baseUrl, bool skipEncoding = false);
    void RunScript(const std::string& script);
    // `completion` runs when the transition of `duration` unscaled seconds has ended.
    bool Show(bool fade = false, WebViewTransitionEdge edge = WebViewTransitionEdge::None,
              float duration = 0.4f, std::function<void()> completion = {});
    bool Hide(bool fade = false, WebViewTransitionEdge edge = WebViewTransitionEdge::None,
              float duration = 0.4f, std::function<void()> completion = {});

    // The address of the page now shown; empty before the first load finished.
    const std::string& Url() const { return url_; }
    bool IsShowing() const { return showing_; }
    bool IsToolbarShown() const { return toolbarShown_; }

    // The player's actions (tests, and the platform's back key). RequestClose returns whether the
    // view closed.
    bool RequestClose();
    void FollowLink(const std::string& url);

    Event<WebView*, int, const std::string&> OnPageFinished;
    Event<WebView*, bool&> OnShouldClose;
    Event<WebView*, const std::string&, bool&> OnShouldStartLoad;

  protected:
    void OnDestroy() override;

  private:
    void Record(std::string method, std::vector<std::string> args = {});
    void PostFinish(std::string address, WebPageResult result);
    bool Transition(std::string method, bool show, bool fade, WebViewTransitionEdge edge, float duration,
                    std::function<void()> completion);

    Ref<Component> reference_;
    std::string url_;
    bool showing_ = false;
    bool toolbarShown_ = true;
};

// Percent-encodes the characters that may not appear in an address (spaces, quotes, angle brackets,
// non-ASCII bytes, ...); reserved characters and existing escapes stay.
std::string EncodeUrl(std::string_view url);

}  // namespace engine
