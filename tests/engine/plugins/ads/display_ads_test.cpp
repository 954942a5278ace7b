/*
 * Runs the engine's ad plugin inside a test world, where a load is answered after a set delay on
 * the world's own clock. A test creates an ad object, attaches the listener, starts a load and
 * steps the world past the delay, then compares the listener's event strings. What was asked for
 * is checked separately, through the plugin's list of requests and its log of calls, which fill up
 * whether or not an ad arrives. Fill, failure text and native assets come from the plugin's
 * settings and are set before the load they should affect.
 */
#include "engine/plugins/ads/display_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/test_world.h"

namespace {

using engine::AdKind;
using engine::AdPosition;
using engine::AdRequest;
using engine::AdRequestBuilder;
using engine::BannerView;
using engine::DisplayAds;
using engine::InterstitialAd;
using engine::NativeAdLoader;
using engine::NativeTemplateAd;
using engine::testing::TestWorld;

// Builds a request for the tests, tagged as child directed unless told otherwise. The result of
// AddExtra is not looked at here, because one refused key makes TryBuild fail and that failure is
// reported with its error text.
AdRequest Request(std::initializer_list<std::pair<const char*, const char*>> extras,
                  bool childDirected = true) {
    AdRequestBuilder builder;
    builder.TagForChildDirectedTreatment(childDirected);
    for (const auto& [k, v] : extras) builder.AddExtra(k, v);
    AdRequest request;
    std::string error;
    EXPECT_TRUE(builder.TryBuild(request, error)) << error;
    return request;
}

// Notes every ad event as "event:sender type" (and the message of a failure).
class AdListener : public engine::Lifetime {
  public:
    std::vector<std::string> events;
    // The ad from the latest native load, null until one arrives. The listener only points to it
    // and does not own it.
    NativeTemplateAd* nativeAd = nullptr;

    void BannerLoaded(BannerView* sender) { events.push_back(std::string("loaded:") + Name(sender)); }
    void BannerFailed(BannerView* sender, const std::string& message) {
        events.push_back(std::string("failed:") + Name(sender) + ":" + message);
    }
    void InterstitialLoaded(InterstitialAd* sender) {
        events.push_back(std::string("loaded:") + Name(sender));
    }
    void NativeLoaded(NativeAdLoader*, NativeTemplateAd* ad) {
        nativeAd = ad;
        events.push_back("native:" + ad->TemplateId());
    }
    void NativeFailed(NativeAdLoader*, const std::string& message) {
        events.push_back("native failed:" + message);
    }

  private:
    // Takes the type name from the static type of the sender and the unit from the object, so one
    // string such as "BannerView(unit-1)" checks both which kind of ad raised the event and which
    // instance.
    template <class Ad>
    static std::string Name(Ad* sender) {
        return std::string(Ad::kTypeName) + "(" + sender->AdUnitId() + ")";
    }
};

class DisplayAdsTest : public ::testing::Test {
  protected:
    // Gives every load a delay of 0.2 s. The tests step 0.1 s to look before the answer and 0.3 s
    // to be well past it, so a change here has to keep between those two.
    void SetUp() override { ads.Settings().loadTime = engine::PluginDelay::Seconds(0.2f); }

    // Attaches both listeners before the banner is handed out, so a test cannot start a load whose
    // outcome goes unnoticed.
    BannerView& Banner(const char* unit = "unit-1") {
        BannerView& banner = ads.CreateBanner(unit, {300, 250}, AdPosition::Center);
        banner.OnAdLoaded.AddListener(&listener, &AdListener::BannerLoaded);
        banner.OnAdFailedToLoad.AddListener(&listener, &AdListener::BannerFailed);
        return banner;
    }

    // The order of these members matters: `ads` is looked up from `world`, which must exist first,
    // and the listener is destroyed before the world that may still hold ad objects pointing to
    // it.
    TestWorld world;
    DisplayAds& ads = DisplayAds::Get(world);
    AdListener listener;
};

TEST(AdRequestBuilder, KeepsExtrasInOrderAndRefusesADuplicateKey) {
    AdRequestBuilder builder;
    builder.TagForChildDirectedTreatment(true);
    EXPECT_TRUE(builder.AddExtra("app", "true"));
    EXPECT_TRUE(builder.AddExtra("plat", "phone"));
    EXPECT_FALSE(builder.AddExtra("app", "false")) << "a key that is already there is refused";

    AdRequest request;
    std::string error;
    EXPECT_FALSE(builder.TryBuild(request, error)) << "a request with a refused extra is not built";
    EXPECT_NE(error.find("'app'"), std::string::npos) << error;
    // A failed build hands over nothing, not even the two extras that were accepted.
    EXPECT_TRUE(request.extras.empty());

    AdRequest good = Request({{"app", "true"}, {"plat", "phone"}, {"installed", ""}});
    EXPECT_EQ(good.extras, (std::vector<std::pair<std::string, std::string>>{
                               {"app", "true"}, {"plat", "phone"}, {"installed", ""}}));
    EXPECT_EQ(good.Extra("installed"), std::optional<std::string>(""));
    EXPECT_EQ(good.Extra("game"), std::nullopt);
    EXPECT_EQ(good.childDirected, std::optional<bool>(true));

    // A request that was never tagged has no value at all, which differs from one tagged false.
    AdRequestBuilder untagged;
    ASSERT_TRUE(untagged.TryBuild(request, error));
    EXPECT_FALSE(request.childDirected.has_value());
}

TEST_F(DisplayAdsTest, ABannerLoadsInALaterFrameAndShowsUnlessHidden) {
    BannerView& banner = Banner();
    banner.LoadAd(Request({{"app", "true"}}));
    EXPECT_FALSE(banner.IsLoaded());
    // 0.1 s is short of the 0.2 s delay, so nothing may have been raised yet. The next step brings
    // the total to 0.22 s and the answer falls due.
    world.StepSeconds(0.1f);
    EXPECT_TRUE(listener.events.empty());
    world.StepSeconds(0.12f);

    EXPECT_EQ(listener.events, (std::vector<std::string>{"loaded:BannerView(unit-1)"}));
    // A loaded banner is visible without any call to Show, which is needed only to undo a Hide.
    EXPECT_TRUE(banner.IsVisible());
    banner.Hide();
    EXPECT_FALSE(banner.IsVisible());
    banner.Show();
    EXPECT_TRUE(banner.IsVisible());
    EXPECT_EQ(banner.Size(), (engine::AdSize{300, 250}));
    // The log keeps the order of the calls and includes the creation itself. The load appears
    // once, when it was asked for, and its completion adds no entry.
    EXPECT_EQ(ads.Calls().Methods(BannerView::kTypeName),
              (std::vector<std::string>{"create", "load", "hide", "show"}));
}

TEST_F(DisplayAdsTest, ABannerHiddenBeforeItLoadsStaysHidden) {
    BannerView& banner = Banner();
    // Hiding comes before there is anything to hide, so the banner has to remember it until the
    // load completes.
    banner.Hide();
    banner.LoadAd(Request({}));
    world.StepSeconds(0.3f);
    EXPECT_TRUE(banner.IsLoaded());
    EXPECT_FALSE(banner.IsVisible());
}

TEST_F(DisplayAdsTest, AnUnfilledBannerReportsTheFailureWithItsSender) {
    ads.Settings().bannerFill = false;
    ads.Settings().failureMessage = "Request Error: No ad to show.";
    BannerView& banner = Banner("unit-2");
    banner.LoadAd(Request({}));
    world.StepSeconds(0.3f);
    // The message set above must arrive unchanged behind the sender's name, and the comparison of
    // the whole list also rules out a loaded event next to the failure.
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"failed:BannerView(unit-2):Request Error: No ad to show."}));
    EXPECT_FALSE(banner.IsVisible());
}

TEST_F(DisplayAdsTest, ADestroyedBannerRaisesNoEventAndIgnoresLoads) {
    BannerView& banner = Banner();
    banner.LoadAd(Request({}));
    // Destroyed while the first load is still on its way, so the answer that falls due later has
    // to be dropped. The second load is turned away at once: it leaves a warning and no entry in
    // the request list.
    banner.Destroy();
    banner.LoadAd(Request({}));
    world.StepSeconds(0.3f);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_FALSE(banner.IsVisible());
    EXPECT_EQ(ads.Requests().size(), 1u) << "the load after destroy is not sent";
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, "load after destroy"), 1u);
}

TEST_F(DisplayAdsTest, EveryLoadIsRecordedWithItsExtrasAndFlag) {
    BannerView& banner = Banner();
    banner.LoadAd(Request({{"app", "true"}, {"installed", "none"}}));
    InterstitialAd& interstitial = ads.CreateInterstitial("unit-i");
    interstitial.LoadAd(Request({{"installed", ""}, {"timespent_2", "true"}}));
    NativeAdLoader& loader = ads.CreateNativeAdLoader("unit-n");
    loader.AddCustomTemplateId("111");
    loader.LoadAd(AdRequest{});

    // No time has passed since the loads, so requests are recorded when they are made and not when
    // they are answered. The three kinds of ad share one list in the order of their loads.
    const auto& requests = ads.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, AdKind::Banner);
    EXPECT_EQ(requests[0].request.Extra("installed"), std::optional<std::string>("none"));
    EXPECT_EQ(requests[1].kind, AdKind::Interstitial);
    EXPECT_EQ(requests[1].adUnitId, "unit-i");
    EXPECT_EQ(requests[1].request.Extra("timespent_2"), std::optional<std::string>("true"));
    EXPECT_EQ(requests[1].request.childDirected, std::optional<bool>(true));
    EXPECT_EQ(requests[2].kind, AdKind::Native);
    EXPECT_EQ(requests[2].templateIds, (std::vector<std::string>{"111"}));
    EXPECT_FALSE(requests[2].request.childDirected.has_value());
    // Last finds the newest call of that name across all ad objects, here the native loader's,
    // since it was the last to load.
    const engine::PluginCall* load = ads.Calls().Last("load");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->target, NativeAdLoader::kTypeName);
}

TEST_F(DisplayAdsTest, AnInterstitialIsReadyOnceLoadedAndShowsOncePerLoad) {
    InterstitialAd& interstitial = ads.CreateInterstitial("unit-i");
    interstitial.OnAdLoaded.AddListener(&listener, &AdListener::InterstitialLoaded);
    // Showing too early only logs a warning. It must not be remembered or counted, as the count
    // below is 1 after three calls in all.
    interstitial.Show();
    EXPECT_EQ(world.Logs().CountContaining(engine::LogLevel::Warning, "show without a loaded ad"), 1u);

    interstitial.LoadAd(Request({}));
    EXPECT_FALSE(interstitial.IsLoaded());
    world.StepSeconds(0.3f);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"loaded:InterstitialAd(unit-i)"}));
    EXPECT_TRUE(interstitial.IsLoaded());

    interstitial.Show();
    // The first show used up the ad, so this one has nothing to present and the interstitial needs
    // another load before it is ready again.
    interstitial.Show();
    EXPECT_EQ(interstitial.ShowCount(), 1);
    EXPECT_FALSE(interstitial.IsLoaded());
}

TEST_F(DisplayAdsTest, ANativeLoaderServesATemplateAdWithItsAssets) {
    ads.Settings().nativeHeadline = "Play the new chapter";
    ads.Settings().nativeImageWidth = 4;
    ads.Settings().nativeImageHeight = 2;
    // The colour is packed with red in the highest byte, so the first pixel must come out as 0x11,
    // 0x22, 0x33, 0x44 whatever the byte order of the machine.
    ads.Settings().nativeImageRgba = 0x11223344u;
    NativeAdLoader& loader = ads.CreateNativeAdLoader("unit-n");
    loader.OnCustomTemplateAdLoaded.AddListener(&listener, &AdListener::NativeLoaded);
    loader.OnAdFailedToLoad.AddListener(&listener, &AdListener::NativeFailed);
    loader.AddCustomTemplateId("111");
    loader.AddCustomTemplateId("222");
    loader.LoadAd(AdRequest{});
    world.StepSeconds(0.3f);

    ASSERT_NE(listener.nativeAd, nullptr);
    // This test names no template to serve, and of the two registered ids the one added first is
    // used.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"native:111"}));
    const engine::NativeAdImage* image = listener.nativeAd->GetImage("MainImage");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);
    // Four bytes per pixel with no padding between rows: 4 * 2 * 4 = 32.
    ASSERT_EQ(image->rgba.size(), 4u * 2u * 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(image->rgba.begin(), image->rgba.begin() + 4),
              (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(listener.nativeAd->GetText("Headline"), std::optional<std::string>("Play the new chapter"));
    // Asking for an asset the ad does not have gives null for an image and no value for a text, so
    // callers have to check before use.
    EXPECT_EQ(listener.nativeAd->GetImage("Logo"), nullptr);
    EXPECT_EQ(listener.nativeAd->GetText("Body"), std::nullopt);
}

TEST_F(DisplayAdsTest, ANativeLoadFailsWithoutAMatchingTemplate) {
    // One combination of the ids a loader registers with the id and fill the plugin is set to
    // serve, and the single event that should follow. A success and a failure are told apart by
    // the text in front of the colon.
    struct Case {
        const char* name;
        std::vector<std::string> templates;
        std::string served;
        bool fill;
        const char* event;
    };
    const Case cases[] = {
        {"no template ids", {}, "", true, "native failed:No custom template ids were registered"},
        {"served template not registered", {"111"}, "999", true, "native failed:No fill"},
        {"no fill", {"111"}, "", false, "native failed:No fill"},
        {"served template registered", {"111", "999"}, "999", true, "native:999"},
    };
    for (const Case& c : cases) {
        // All cases run in one world, so both settings are written and the events cleared every
        // time round. A new loader per case keeps the ids registered earlier from counting towards
        // this one.
        ads.Settings().nativeTemplateId = c.served;
        ads.Settings().nativeFill = c.fill;
        listener.events.clear();
        NativeAdLoader& loader = ads.CreateNativeAdLoader("unit-n");
        loader.OnCustomTemplateAdLoaded.AddListener(&listener, &AdListener::NativeLoaded);
        loader.OnAdFailedToLoad.AddListener(&listener, &AdListener::NativeFailed);
        for (const std::string& id : c.templates) loader.AddCustomTemplateId(id);
        loader.LoadAd(AdRequest{});
        world.StepSeconds(0.3f);
        // Comparing the whole list demands exactly one event, so a load that both succeeds and
        // fails, or a late answer to an earlier loader, would show up here.
        EXPECT_EQ(listener.events, (std::vector<std::string>{c.event})) << c.name;
    }
}

}  // namespace
