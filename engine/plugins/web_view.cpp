/*
 * Simulates a web view by recording calls and answering loads from a table of pages. Load,
 * LoadHTMLString and an accepted FollowLink all end in PostFinish, which queues a callback that
 * updates the address and raises OnPageFinished in a later frame. Show and Hide share Transition,
 * which changes the visible state at once and queues only the completion. WebViews holds the page
 * table, load delay and call log shared by the views of one world.
 */
#include "engine/plugins/web_view.h"

#include <fmt/format.h>

#include "engine/plugins/plugin_messages.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

bool AllowedInUrl(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // The percent sign is kept so that existing escapes are not encoded twice: "a b%20c" becomes
    // "a%20b%20c".
    constexpr std::string_view kKept = "-._~:/?#[]@!$&'()*+,;=%";
    return kKept.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string EdgeName(WebViewTransitionEdge edge) {
    switch (edge) {
        case WebViewTransitionEdge::None:
            return "none";
        case WebViewTransitionEdge::Top:
            return "top";
        case WebViewTransitionEdge::Left:
            return "left";
        case WebViewTransitionEdge::Bottom:
            return "bottom";
        case WebViewTransitionEdge::Right:
            return "right";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "unknown";
}

}  // namespace

std::string EncodeUrl(std::string_view url) {
    std::string out;
    out.reserve(url.size());
    for (char ch : url) {
        // Plain char may be signed; without this cast the byte C3 could widen to FFFFFFC3. The two
        // UTF-8 bytes C3 A9 come out as "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if (AllowedInUrl(c)) {
            out += ch;
        } else {
            out += fmt::format("%{:02X}", static_cast<unsigned>(c));
        }
    }
    return out;
}

// ---- WebViews ---------------------------------------------------------------------------------

WebViews& WebViews::Get(World& world) {
    return world.GetOrAddService<WebViews>();
}

void WebViews::SetPage(std::string url, int status, std::string errorText) {
    // Setting the same address again replaces its earlier result.
    settings_.pages[std::move(url)] = WebPageResult{status, std::move(errorText)};
}

WebPageResult WebViews::PageFor(const std::string& url) const {
    auto it = settings_.pages.find(url);
    const std::size_t hash = url.find('#');
    // The exact address wins; only then is the fragment cut off. "p.html#top" uses its own entry
    // if there is one, otherwise that of "p.html".
    if (it == settings_.pages.end() && hash != std::string::npos)
        it = settings_.pages.find(url.substr(0, hash));
    WebPageResult result =
        it != settings_.pages.end() ? it->second : WebPageResult{settings_.defaultStatus, {}};
    const bool ok = result.status >= 200 && result.status <= 299;
    // A 404 without text reports "HTTP error 404", while a page's own text is kept. Redirect codes
    // such as 301 also count as failures here.
    if (!ok && result.errorText.empty()) result.errorText = fmt::format("HTTP error {}", result.status);
    return result;
}

// ---- WebView ----------------------------------------------------------------------------------

void WebView::Record(std::string method, std::vector<std::string> args) {
    WebViews::Get(GetWorld()).Calls().Record(GetSceneObject().Name(), std::move(method), std::move(args));
}

void WebView::SetShowToolbar(bool show, bool animated, bool onTop, bool adjustInset) {
    Record("setShowToolbar", {BoolText(show), BoolText(animated), BoolText(onTop), BoolText(adjustInset)});
    toolbarShown_ = show;
}

void WebView::SetReferenceRect(Component* rectTransform) {
    Record("setReferenceRect",
           {rectTransform ? rectTransform->GetSceneObject().Name() : std::string("null")});
    reference_ = Ref<Component>(rectTransform);
}

void WebView::Load(const std::string& url, bool skipEncoding) {
    Record("load", {url, BoolText(skipEncoding)});
    std::string address = skipEncoding ? url : EncodeUrl(url);
    // The table is searched with the encoded address, so a page loaded as "a b" must be listed as
    // "a%20b" unless encoding is skipped. The result is fixed now; a SetPage call during the wait
    // does not alter this load.
    PostFinish(address, WebViews::Get(GetWorld()).PageFor(address));
}

void WebView::LoadHTMLString(const std::string& html, const std::string& baseUrl, bool skipEncoding) {
    Record("loadHTMLString", {html, baseUrl, BoolText(skipEncoding)});
    // The page table is not consulted, so an HTML string succeeds even when its base address is
    // listed with an error.
    PostFinish(skipEncoding ? baseUrl : EncodeUrl(baseUrl), WebPageResult{200, {}});
}

void WebView::PostFinish(std::string address, WebPageResult result) {
    PluginMessages::Get(GetWorld())
        .PostCallback(
            [this, address = std::move(address), result = std::move(result)] {
                // Set before the event so that listeners reading Url() see the page that has just
                // finished.
                url_ = address;
                OnPageFinished.Invoke(this, result.status, result.errorText);
            },
            this, WebViews::Get(GetWorld()).Settings().loadTime);
}

void WebView::RunScript(const std::string& script) {
    Record("runScript", {script});
}

bool WebView::Show(bool fade, WebViewTransitionEdge edge, float duration, std::function<void()> completion) {
    return Transition("show", true, fade, edge, duration, std::move(completion));
}

bool WebView::Hide(bool fade, WebViewTransitionEdge edge, float duration, std::function<void()> completion) {
    return Transition("hide", false, fade, edge, duration, std::move(completion));
}

bool WebView::Transition(std::string method, bool show, bool fade, WebViewTransitionEdge edge, float duration,
                         std::function<void()> completion) {
    Record(std::move(method), {BoolText(fade), EdgeName(edge), fmt::format("{}", duration)});
    // The state flips immediately, so IsShowing already gives the new value while the completion
    // is still waiting. A duration of 0 runs the completion in the next frame.
    showing_ = show;
    if (completion)
        PluginMessages::Get(GetWorld())
            .PostCallback(std::move(completion), this, PluginDelay::Seconds(duration));
    return true;
}

bool WebView::RequestClose() {
    Record("requestClose");
    bool close = true;
    OnShouldClose.Invoke(this, close);
    // A listener may have destroyed the view itself, in which case it is not destroyed a second
    // time; the return value still follows the listeners' answer.
    if (close && IsAlive() && !IsDestroying()) {
        showing_ = false;
        GetWorld().Destroy(this);
    }
    return close;
}

void WebView::FollowLink(const std::string& url) {
    Record("followLink", {url});
    bool allow = true;
    OnShouldStartLoad.Invoke(this, url, allow);
    // The link is used as given, without encoding. A refused link queues nothing, and Url() keeps
    // its value.
    if (allow) PostFinish(url, WebViews::Get(GetWorld()).PageFor(url));
}

void WebView::OnDestroy() {
    Record("destroy");
}

}  // namespace engine
