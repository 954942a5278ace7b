/*
 * Loads, shows, closes and destroys web views in a test world and compares the events they raise
 * with the calls recorded by the world's WebViews. Load returns before anything has happened;
 * stepping the world past the load time raises OnPageFinished, where the Presenter shows the view
 * and, once the fade is over, runs a script. Page statuses and load times come from WebViews, so a
 * test sets them first, then makes the view, loads, and steps the world before it looks at events.
 */
#include "engine/plugins/web_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/testing/test_world.h"

namespace {

using engine::WebView;
using engine::WebViews;
using engine::testing::TestWorld;
using Strings = std::vector<std::string>;

// Kept without a fragment so that tests can append their own and SetPage can register the bare
// address.
constexpr const char* kPage = "https://host.example/legal/priv_tou.html";

// Reacts to the view as the legal page presenter does: shows a page that finished well and runs a
// script when the fade has ended, and lets the view close. Notes every event.
class Presenter : public engine::Lifetime {
  public:
    Strings events;
    // Copied into the close flag by OnShouldClose. A test that wants the view kept open must clear
    // it before RequestClose.
    bool allowClose = true;

    void OnPageFinished(WebView* view, int status, const std::string& error) {
        events.push_back("finished " + std::to_string(status) + " " + error + " @" + view->Url());
        if (status < 200 || status > 299) return;
        // The script waits for the end of the fade, so "show" is recorded before "runScript". The
        // callback holds bare pointers, so presenter and view must both still exist whenever it
        // runs.
        view->Show(true, engine::WebViewTransitionEdge::None, 0.1f, [this, view] {
            events.push_back("shown");
            view->RunScript("window.location.href = '#textBox_priv_a'");
        });
    }
    void OnShouldClose(WebView*, bool& close) {
        events.push_back("should close");
        close = allowClose;
    }
};

class WebViewTest : public ::testing::Test {
  protected:
    // The object name "Legal" is the key under which tests look up recorded calls and find the
    // object again. Both listeners are attached before the view is handed out, so no event of a
    // later load is missed.
    WebView& MakeView() {
        WebView& v = world.CreateObject("Legal").AddComponent<WebView>();
        v.OnPageFinished.AddListener(&presenter, &Presenter::OnPageFinished);
        v.OnShouldClose.AddListener(&presenter, &Presenter::OnShouldClose);
        return v;
    }

    // Must stay above views, whose initializer needs a constructed world.
    TestWorld world;
    WebViews& views = WebViews::Get(world);
    Presenter presenter;
};

TEST_F(WebViewTest, APageThatLoadsWellFinishesInALaterFrameThenShowsAndRunsItsScript) {
    // Equal to the first step below, so that step ends the load and the second one ends the fade
    // of 0.1 seconds.
    views.Settings().loadTime = engine::PluginDelay::Seconds(0.1f);
    WebView& view = MakeView();
    view.SetShowToolbar(false, false, true, false);
    view.Load(std::string(kPage) + "#textBox_priv_a", true);
    // Load has returned but the page has not finished: no event yet, and the address does not
    // change until it does.
    EXPECT_TRUE(presenter.events.empty());
    EXPECT_EQ(view.Url(), "");

    world.StepSeconds(0.1f);
    // The exact list shows that the fade has not ended yet, although IsShowing is already true: a
    // view counts as showing from the start of its fade.
    EXPECT_EQ(presenter.events, Strings{"finished 200  @" + std::string(kPage) + "#textBox_priv_a"});
    EXPECT_TRUE(view.IsShowing());
    world.StepSeconds(0.1f);

    EXPECT_EQ(presenter.events.back(), "shown");
    EXPECT_FALSE(view.IsToolbarShown());
    EXPECT_EQ(views.Calls().Methods("Legal"), (Strings{"setShowToolbar", "load", "show", "runScript"}));
    // Arguments are recorded as text: the flag, the transition edge, then the duration.
    EXPECT_EQ(views.Calls().Last("show")->args, (Strings{"true", "none", "0.1"}));
    EXPECT_EQ(views.Calls().Last("runScript")->args, (Strings{"window.location.href = '#textBox_priv_a'"}));
}

TEST_F(WebViewTest, APageNotFoundReportsItsStatusStaysHiddenAndStillCloses) {
    views.SetPage(kPage, 404);
    WebView& view = MakeView();
    view.Load(std::string(kPage) + "#textBox_tou_a", true);  // the fragment's page is the page
    world.StepSeconds(0.5f);

    EXPECT_EQ(presenter.events,
              Strings{"finished 404 HTTP error 404 @" + std::string(kPage) + "#textBox_tou_a"});
    EXPECT_FALSE(view.IsShowing());

    // The true result means no listener objected. The component is looked up afresh through the
    // world afterwards, because the reference held here may no longer be valid once the view has
    // gone.
    EXPECT_TRUE(view.RequestClose());
    world.Step();
    EXPECT_EQ(presenter.events.back(), "should close");
    EXPECT_EQ(world.Find("Legal")->GetComponent<WebView>(), nullptr) << "the view destroyed itself";
    EXPECT_EQ(views.Calls().Methods("Legal"), (Strings{"load", "requestClose", "destroy"}));
}

TEST_F(WebViewTest, AListenerCanKeepTheViewOpen) {
    presenter.allowClose = false;
    WebView& view = MakeView();
    EXPECT_FALSE(view.RequestClose());
    world.Step();
    EXPECT_NE(world.Find("Legal")->GetComponent<WebView>(), nullptr);
}

TEST_F(WebViewTest, AnHtmlStringLoadsWithItsBaseAddressAsTheCurrentOne) {
    // If the load asked for a status, the presenter would note 500 instead of the 200 expected
    // below.
    views.Settings().defaultStatus = 500;  // not asked: the text is already there
    WebView& view = MakeView();
    view.LoadHTMLString("<p>cached</p>", "https://host.example/", false);
    world.StepSeconds(0.5f);
    EXPECT_EQ(presenter.events.front(), "finished 200  @https://host.example/");
    EXPECT_EQ(views.Calls().Last("loadHTMLString")->args,
              (Strings{"<p>cached</p>", "https://host.example/", "false"}));
}

TEST_F(WebViewTest, AddressesAreEncodedUnlessTheCallerSkipsIt) {
    struct Case {
        const char* given;
        bool skip;
        const char* loaded;
    };
    // With encoding on, a space becomes %20, a quote %22, and the two UTF-8 bytes C3 A9 become
    // %C3%A9. An existing %20 stays as it is instead of turning into %2520, and characters with a
    // role in an address, such as ? = & # [ ], are kept. With skip set, even the space goes
    // through untouched.
    const Case cases[] = {
        {"https://h.example/a b.html?q=\"x\"#top", false, "https://h.example/a%20b.html?q=%22x%22#top"},
        {"https://h.example/a b.html", true, "https://h.example/a b.html"},
        {"https://h.example/%20ok?a=1&b=[2]", false, "https://h.example/%20ok?a=1&b=[2]"},
        {"https://h.example/caf\xC3\xA9", false, "https://h.example/caf%C3%A9"},
    };
    for (const Case& c : cases) {
        WebView& view = world.CreateObject("v").AddComponent<WebView>();
        view.Load(c.given, c.skip);
        world.StepSeconds(0.5f);
        EXPECT_EQ(view.Url(), c.loaded) << c.given;
    }
}

TEST_F(WebViewTest, ALinkInThePageCanBeRefusedBeforeItLoads) {
    WebView& view = MakeView();
    const std::string host = "https://host.example/";
    // rfind with position 0 can match only at the very start, so this allows just the addresses
    // that begin with the host.
    auto sub = view.OnShouldStartLoad.AddListener(
        [host](WebView*, const std::string& url, bool& allow) { allow = url.rfind(host, 0) == 0; });
    view.FollowLink("https://elsewhere.example/");
    world.StepSeconds(0.5f);
    // A refused link raises no finish event at all, not even one with an error status.
    EXPECT_TRUE(presenter.events.empty());

    view.FollowLink("https://host.example/more.html");
    world.StepSeconds(0.5f);
    ASSERT_FALSE(presenter.events.empty());
    EXPECT_EQ(presenter.events.front(), "finished 200  @https://host.example/more.html");
    view.OnShouldStartLoad.RemoveListener(sub);
}

TEST_F(WebViewTest, AViewDestroyedWhileLoadingRaisesNothing) {
    WebView& view = MakeView();
    view.Load(kPage, true);
    // The load is still pending here. Stepping well past it afterwards shows that the pending
    // finish was dropped; view must not be used after this line.
    world.DestroyImmediate(&view);
    world.StepSeconds(0.5f);
    EXPECT_TRUE(presenter.events.empty());
    EXPECT_EQ(views.Calls().Methods("Legal"), (Strings{"load", "destroy"}));
}

}  // namespace
