/*
 * Drives the modal viewer through its buttons and checks what it asks of the web view plugin,
 * which records each call by method name and arguments. A click sets the header, canvas and view
 * at once, while loading, showing and scrolling take further frames. Tests therefore check the
 * first group directly and step half a second before the second. The other cases cover offline
 * use, failed pages, closing, links that leave the host, and buttons placed on other objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/device.h"
#include "engine/plugins/web_view.h"
#include "engine/ui/controls/button.h"
#include "publisher/legal/legal_buttons.h"
#include "tests/publisher/legal/legal_fixture.h"

namespace {

using engine::LogLevel;
using engine::PluginCall;
using legal_test::LegalTest;

// The base SetUp has to run first because it prepares the server and settings that MakeAgreement
// relies on. The dates path is left hanging so that the outcome of the date check does not cut
// into these tests.
class LegalWebView : public LegalTest {
  protected:
    void SetUp() override {
        LegalTest::SetUp();
        server.Hang(legal_test::kDatesPath);
        MakeAgreement();
    }
    engine::CallLog& Calls() { return engine::WebViews::Get(world).Calls(); }
    // Returns copies in call order. Callers index the result with at(0), which throws when the
    // call was not made, so the test fails instead of reading past the end.
    std::vector<PluginCall> CallsOf(const std::string& method) {
        std::vector<PluginCall> out;
        for (const PluginCall& call : Calls().Calls())
            if (call.method == method) out.push_back(call);
        return out;
    }
    // The view is given the fragment as part of the address, although a browser-style request does
    // not send it to the server.
    std::string PageUrl(const std::string& fragment) {
        return server.Url(legal_test::kPagePath) + "#" + fragment;
    }
    // Has to come before the click, which is when the viewer chooses between the online and the
    // cached page.
    void SetOffline() {
        engine::Device::Get(world).application.internetReachability =
            engine::NetworkReachability::NotReachable;
    }
    // Null once the modal has been closed.
    engine::WebView* View() { return presenter->_webView.Get(); }
};

TEST_F(LegalWebView, OnlinePageLoadsWithItsFragmentShowsAndScrollsToTheSection) {
    presenter->PrivacyClicked();
    EXPECT_EQ(header->text, "PRIVACY POLICY");
    EXPECT_TRUE(canvas->Enabled());
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(View()->IsToolbarShown());
    EXPECT_EQ(View()->ReferenceRect(), frame);
    EXPECT_TRUE(Logged(LogLevel::Info, "load online privacy"));
    world.StepSeconds(0.5f);

    // The comparison fixes both the number and the order of the calls: the page is shown after the
    // load starts, and the script that scrolls comes last.
    EXPECT_EQ(Calls().Methods("Popup"),
              (std::vector<std::string>{"setShowToolbar", "setReferenceRect", "setReferenceRect", "load",
                                        "show", "runScript"}));
    EXPECT_EQ(CallsOf("load").at(0).args, (std::vector<std::string>{PageUrl("textBox_priv_a"), "true"}));
    EXPECT_EQ(CallsOf("show").at(0).args, (std::vector<std::string>{"true", "none", "0.1"}));
    EXPECT_EQ(CallsOf("runScript").at(0).args,
              std::vector<std::string>{"window.location.href = '#textBox_priv_a'"});
    EXPECT_TRUE(View()->IsShowing());
    EXPECT_TRUE(
        Logged(LogLevel::Info, "WebViewModalPresenter OnLoadComplete 200 " + PageUrl("textBox_priv_a")));
}

TEST_F(LegalWebView, TermsOpenAtTheirOwnSection) {
    presenter->TermsOfUseClicked();
    EXPECT_EQ(header->text, "TERMS OF USE");
    EXPECT_TRUE(Logged(LogLevel::Info, "load online terms"));
    world.StepSeconds(0.5f);
    // Both buttons open the same document, so the fragment is what tells the two sections apart.
    EXPECT_EQ(CallsOf("load").at(0).args.at(0), PageUrl("textBox_tou_a"));
    EXPECT_EQ(CallsOf("runScript").at(0).args,
              std::vector<std::string>{"window.location.href = '#textBox_tou_a'"});
}

TEST_F(LegalWebView, AnAddressWithACraftedFragmentRunsNoScript) {
    presenter->PrivacyClicked();
    world.StepSeconds(0.5f);
    ASSERT_EQ(CallsOf("runScript").size(), 1u);
    // A link on the host whose fragment would break out of the script's quotes.
    View()->FollowLink(server.Url(legal_test::kPagePath) + "#x';alert(1)//");
    world.StepSeconds(0.5f);
    // Makes sure the view really is at this address; otherwise the unchanged script count below
    // would prove nothing. Put into the script, the fragment would give '#x';alert(1)//' and so
    // end the quoted string after x.
    ASSERT_EQ(View()->Url(), server.Url(legal_test::kPagePath) + "#x';alert(1)//");
    presenter->GoToAnchor();
    EXPECT_EQ(CallsOf("runScript").size(), 1u);
    EXPECT_TRUE(Logged(LogLevel::Warning, "is not a plain name"));
}

TEST_F(LegalWebView, AFailedPageStaysHiddenAndCanStillBeClosed) {
    // The failure is set for the address without a fragment, and it also applies to the load that
    // carries one.
    engine::WebViews::Get(world).SetPage(server.Url(legal_test::kPagePath), 404);
    presenter->PrivacyClicked();
    world.StepSeconds(0.5f);
    EXPECT_TRUE(Logged(LogLevel::Error, "Something wrong in web view loading: HTTP error 404"));
    EXPECT_TRUE(Logged(LogLevel::Info, "WebViewModalPresenter OnLoadComplete 404 "));
    // A completed load is reported for the 404 too, so completion alone must not show the view or
    // run the scroll script.
    EXPECT_TRUE(CallsOf("show").empty());
    EXPECT_TRUE(CallsOf("runScript").empty());
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(View()->IsShowing());

    closeButton->onClick.Invoke();
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_EQ(View(), nullptr);
    // The presenter lets go of the view at once, but the component's removal is checked after a
    // frame.
    world.Step();
    EXPECT_EQ(CallsOf("destroy").size(), 1u);
    EXPECT_EQ(popup->GetComponent<engine::WebView>(), nullptr);
}

TEST_F(LegalWebView, OfflineShowsTheCachedPageWithTheHostAsBaseAndNoScript) {
    SetOffline();
    presenter->PrivacyClicked();
    EXPECT_TRUE(Logged(LogLevel::Info, "load cached privacy"));
    world.StepSeconds(0.5f);
    // The cached text is still the built-in one because no frame has run since MakeAgreement. The
    // second argument is the base address against which relative links in the text resolve.
    EXPECT_EQ(CallsOf("loadHTMLString").at(0).args,
              (std::vector<std::string>{legal_test::kBuiltInPrivacy, server.Url("/"), "true"}));
    EXPECT_EQ(CallsOf("show").size(), 1u);
    EXPECT_TRUE(CallsOf("runScript").empty());
    EXPECT_TRUE(CallsOf("load").empty());
}

TEST_F(LegalWebView, BackKeyClosesTheModal) {
    presenter->PrivacyClicked();
    world.StepSeconds(0.5f);
    engine::WebView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->RequestClose());
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_EQ(View(), nullptr);
    world.Step();
    EXPECT_EQ(CallsOf("destroy").size(), 1u);

    // A new page opens in a new view.
    presenter->TermsOfUseClicked();
    ASSERT_NE(View(), nullptr);
    // `view` is only compared as an address here; the component it pointed to has been destroyed
    // and must not be used.
    EXPECT_NE(View(), view);
    EXPECT_TRUE(canvas->Enabled());
}

// Opening the other page while the modal is open keeps one call of each handler on the view.
TEST_F(LegalWebView, PrivacyThenTermsWhileOpenRunsEachHandlerOnce) {
    presenter->PrivacyClicked();
    presenter->TermsOfUseClicked();
    world.StepSeconds(0.5f);
    // Both clicks happen before any frame. A handler added once per click would log this line
    // twice.
    EXPECT_EQ(world.Logs().CountContaining(LogLevel::Info, "WebViewModalPresenter OnLoadComplete"), 1u);
    EXPECT_EQ(CallsOf("show").size(), 1u);
    EXPECT_EQ(CallsOf("setShowToolbar").size(), 1u) << "one view for both pages";

    // A doubled link handler would open this address twice and leave two entries in the list.
    View()->FollowLink("https://elsewhere.example.test/");
    EXPECT_EQ(engine::Device::Get(world).application.openedUrls,
              std::vector<std::string>{"https://elsewhere.example.test/"});

    EXPECT_TRUE(View()->RequestClose());
    world.Step();
    EXPECT_EQ(CallsOf("destroy").size(), 1u);
}

TEST_F(LegalWebView, LinksOffTheHostOpenOutsideTheView) {
    presenter->PrivacyClicked();
    world.StepSeconds(0.5f);
    // Taken after the first page has loaded, as the baseline for the last check.
    const std::size_t loadsBefore = world.Logs().CountContaining(LogLevel::Info, "OnLoadComplete");
    struct Case {
        std::string url;
        bool staysInView;
    };
    const std::string host = server.Url("/");
    const Case cases[] = {
        {host + "legal/other.html", true},
        {"https://elsewhere.example.test/legal/priv_tou.html", false},
        // The host's address as a prefix of another host's name.
        {host.substr(0, host.size() - 1) + ".evil.test/", false},
    };
    std::vector<std::string> expectedOpened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        View()->FollowLink(c.url);
        if (!c.staysInView) expectedOpened.push_back(c.url);
        // openedUrls keeps growing, so the whole list is compared after each link; a link that
        // stays in the view must add nothing.
        EXPECT_EQ(engine::Device::Get(world).application.openedUrls, expectedOpened);
    }
    world.StepSeconds(0.5f);
    // The two outside links leave the view where the first one took it.
    EXPECT_EQ(View()->Url(), host + "legal/other.html");
    EXPECT_EQ(world.Logs().CountContaining(LogLevel::Info, "OnLoadComplete"), loadsBefore);
}

TEST_F(LegalWebView, ButtonsOpenThePagesFromAnyScene) {
    engine::SceneObject& o = world.CreateObject("Legal buttons");
    // The button sits on the same object as its PrivacyButton and apart from the popup, so it
    // stays usable after the popup is destroyed below.
    engine::Button& button = o.AddComponent<engine::Button>();
    o.AddComponent<PrivacyButton>();
    engine::SceneObject& t = world.CreateObject("Terms button");
    engine::Button& termsButton = t.AddComponent<engine::Button>();
    t.AddComponent<TermsButton>();
    world.Step();  // Start adds the actions
    button.onClick.Invoke();
    EXPECT_EQ(header->text, "PRIVACY POLICY");
    termsButton.onClick.Invoke();
    EXPECT_EQ(header->text, "TERMS OF USE");

    world.DestroyImmediate(&popup->GetSceneObject());
    button.onClick.Invoke();
    // With the popup gone, a click ends in a logged error and the button itself remains valid.
    EXPECT_TRUE(Logged(LogLevel::Error, "must persist across scene loads"));
}

}  // namespace
