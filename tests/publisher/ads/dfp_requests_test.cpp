/*
 * Checks which ad requests DFP sends, what they carry and when they are held back or refused. The
 * fixture starts a manager and feeds it a document; Initialize then sends a banner by itself,
 * while interstitials are requested by the tests. Sent requests are read back from the simulated
 * display ads, and refusals show as a logged error with no recorded load. Stored counters,
 * installed packages and fill settings therefore have to be set before Initialize.
 */
#include "publisher/ads/dfp.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/plugins/ads/display_ads.h"
#include "engine/plugins/java/android_player.h"
#include "tests/publisher/ads/ads_test_data.h"
#include "tests/publisher/publisher_fixture.h"

namespace {

using engine::AdKind;
using engine::LogLevel;
using publisher_test::ConfigDocument;
using publisher_test::GameEntry;
using publisher_test::ThisGame;
using Extras = std::vector<std::pair<std::string, std::string>>;

class DFPRequestTest : public publisher_test::PublisherTest {
  protected:
    // A started manager (its own fetch finds nothing), initialised with `document` unless empty.
    DFPManager& Manager(const std::string& document) {
        engine::SceneObject& o = world.CreateObject("DFP", nullptr, false);
        DFPManager& manager = o.AddComponent<DFPManager>();
        manager.GameName = "Zorbel";
        o.SetActive(true);
        // Lets the manager start before Initialize. A test that passes an empty document can
        // change what the start has set and initialise afterwards.
        world.Step();
        if (!document.empty()) manager.Initialize(document);
        return manager;
    }
    // The pointers refer to records held by the ads simulation, so the tests call this after the
    // requests they want to look at.
    std::vector<const engine::AdRequestRecord*> Loads(AdKind kind) const {
        std::vector<const engine::AdRequestRecord*> loads;
        for (const engine::AdRequestRecord& r : ads.Requests())
            if (r.kind == kind) loads.push_back(&r);
        return loads;
    }
    // The order matters, as extras are compared as a list: the pairs from the document come first,
    // then the built-in keys. The text for "installed" varies: with no partner installed a banner
    // sends "none" and an interstitial sends an empty text.
    static Extras BannerExtras(const std::string& installed) {
        return {{"k", "v"},          {"app", "true"},          {"plat", "phone"},
                {"appmode", "prod"}, {"game", "promo_Zorbel"}, {"installed", installed}};
    }

    engine::DisplayAds& ads = engine::DisplayAds::Get(world);
    DFP& dfp = DFP::Instance();
};

TEST_F(DFPRequestTest, BannerCarriesTheTargetingInOrder) {
    // No explicit banner request is needed; initialising sends the one checked below.
    Manager(ConfigDocument(ThisGame()));
    const auto banners = Loads(AdKind::Banner);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0]->adUnitId, "/unit/Zorbel");
    EXPECT_EQ(banners[0]->request.extras, BannerExtras("none"));
    EXPECT_EQ(banners[0]->request.childDirected, std::optional<bool>(true));
    // This is the phone size; a tablet gets 600 by 400.
    EXPECT_EQ(ads.Banners()[0]->Size(), (engine::AdSize{300, 250}));
    EXPECT_EQ(ads.Banners()[0]->Position(), engine::AdPosition::Center);
}

TEST_F(DFPRequestTest, InterstitialAddsBucketsAndAnEmptyInstalledText) {
    // Stored before Manager, because the counters are loaded during Initialize. Against {5, 10,
    // 20}, 12 falls into bucket 1 and 25 into bucket 2. The money counter is not stored, reads as
    // 0 and falls into bucket 0 of {1, 2}.
    engine::Preferences::SetInt("timespent", 12);
    engine::Preferences::SetInt("timesplayed", 25);
    Manager(ConfigDocument(ThisGame()));
    dfp.RequestInterstitial(dfp.keyValues);
    const auto loads = Loads(AdKind::Interstitial);
    ASSERT_EQ(loads.size(), 1u);
    Extras expected = BannerExtras("");
    expected.insert(expected.end(),
                    {{"timespent_1", "true"}, {"timesplayed_2", "true"}, {"moneyspent_0", "true"}});
    EXPECT_EQ(loads[0]->request.extras, expected);
    EXPECT_EQ(loads[0]->request.childDirected, std::optional<bool>(true));
    EXPECT_TRUE(
        world.Logs().Contains(LogLevel::Info,
                              "RequestInterstitial call. /unit/Zorbel promo_Zorbel timespent_1 timesplayed_2 "
                              "moneyspent_0"));
}

TEST_F(DFPRequestTest, InstalledPartnersTabletAndDebugModeShowInTheExtras) {
    engine::AndroidPlayerSimulation::Get(world).Settings().installedPackages = {"com.other",
                                                                                "com.zorbel.game"};
    DFPManager& manager = Manager("");
    // These are changed between the start, which chooses the mode itself, and Initialize, which
    // sends the banner. Any later change would miss that banner.
    dfp.isPhone = false;
    dfp.debugString = "test";
    manager.Initialize(ConfigDocument(ThisGame() + "," + GameEntry("Other", "other", "com.other")));
    const auto banners = Loads(AdKind::Banner);
    ASSERT_FALSE(banners.empty());
    // The order is that of the document's entries, although com.other is listed first among the
    // installed packages.
    EXPECT_EQ(banners.back()->request.Extra("installed"), "zorbel,other");
    EXPECT_EQ(banners.back()->request.Extra("plat"), "tab");
    EXPECT_EQ(banners.back()->request.Extra("appmode"), "test");
    EXPECT_EQ(ads.Banners().back()->Size(), (engine::AdSize{600, 400}));
}

TEST_F(DFPRequestTest, RequestsBeforeInitialisationWaitOnePerKind) {
    engine::Preferences::SetInt("timespent", 12);
    // Each kind has one waiting slot. A second request made before initialisation does not add
    // another, and for interstitials the counters passed first are the ones kept.
    dfp.RequestBanner();
    dfp.RequestBanner();
    auto first = std::make_shared<DFPKeyValues>();
    dfp.RequestInterstitial(first);
    dfp.RequestInterstitial(std::make_shared<DFPKeyValues>());
    EXPECT_TRUE(dfp.queuedBannerAd.has_value());
    ASSERT_TRUE(dfp.queuedInterstitialAd.has_value());
    EXPECT_EQ(dfp.queuedInterstitialAd->KeyValues, first);
    EXPECT_TRUE(ads.Requests().empty());

    Manager("").Initialize(ConfigDocument(ThisGame()));
    EXPECT_FALSE(dfp.queuedBannerAd.has_value());
    EXPECT_FALSE(dfp.queuedInterstitialAd.has_value());
    // The queued banner and the start-up banner: only the newest view is left.
    std::size_t live = 0;
    for (engine::BannerView* view : ads.Banners()) live += view->IsDestroyed() ? 0 : 1;
    // Banners() still lists destroyed views, so the total is two while one is live.
    EXPECT_EQ(ads.Banners().size(), 2u);
    EXPECT_EQ(live, 1u);
    EXPECT_EQ(dfp.bannerView.Get(), ads.Banners().back());
    // The waiting interstitial went out with counters loaded from this game's entry.
    const auto loads = Loads(AdKind::Interstitial);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]->request.Extra("timespent_1"), "true");
    // The counters were handed over unloaded. Initialisation loaded them before sending, which is
    // how the stored 12 minutes became timespent_1.
    EXPECT_TRUE(first->IsLoaded());
}

TEST_F(DFPRequestTest, EmptyPairListRefusesTheBannerButSendsTheInterstitial) {
    Manager(ConfigDocument(ThisGame(R"("KeyValuePairs":[])")));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "key values are empty!"));
    // The view has been created, but no load was requested for it.
    EXPECT_EQ(ads.Banners().size(), 1u);
    EXPECT_TRUE(Loads(AdKind::Banner).empty());
    dfp.RequestInterstitial(dfp.keyValues);
    EXPECT_EQ(Loads(AdKind::Interstitial).size(), 1u);
}

TEST_F(DFPRequestTest, AbsentPairListRefusesTheInterstitial) {
    // The empty text leaves the KeyValuePairs member out of the document altogether. An
    // interstitial goes out with an empty list but not without one.
    Manager(ConfigDocument(ThisGame("")));
    dfp.RequestInterstitial(dfp.keyValues);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "key values are empty or null!"));
    EXPECT_TRUE(Loads(AdKind::Interstitial).empty());
}

TEST_F(DFPRequestTest, InterstitialWithoutCountersIsRefused) {
    Manager(ConfigDocument(ThisGame()));
    dfp.RequestInterstitial(nullptr);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "DFPKeyValues are NULL! Not sending ad request."));
    EXPECT_TRUE(Loads(AdKind::Interstitial).empty());
}

TEST_F(DFPRequestTest, RepeatedTargetingKeyIsNamedAndNothingIsSent) {
    // The pair from the document repeats "app", which is also one of the built-in targeting keys.
    // The clash stops the banner sent by Initialize as well as the interstitial, so no request of
    // either kind is recorded.
    Manager(ConfigDocument(ThisGame(R"("KeyValuePairs":[{"key":"app","value":"x"}])")));
    dfp.RequestInterstitial(dfp.keyValues);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "\"app\""));
    EXPECT_TRUE(ads.Requests().empty());
}

TEST_F(DFPRequestTest, LoadedBannerStaysHiddenUntilShownAndInterstitialShowsOnLoad) {
    Manager(ConfigDocument(ThisGame()));
    // Nothing has loaded yet, so showing is refused and reported through the return value.
    EXPECT_FALSE(dfp.ShowBanner());
    dfp.RequestInterstitial(dfp.keyValues);
    // The two kinds differ after loading: the interstitial shows itself once, while the banner
    // stays hidden until ShowBanner is called.
    ASSERT_TRUE(StepUntil([&] { return dfp.bannerLoaded && dfp.interstitial->ShowCount() == 1; }));
    EXPECT_FALSE(dfp.bannerView->IsVisible());
    EXPECT_TRUE(dfp.ShowBanner());
    EXPECT_TRUE(dfp.bannerView->IsVisible());
    dfp.HideBanner();
    EXPECT_FALSE(dfp.bannerView->IsVisible());
}

TEST_F(DFPRequestTest, BannerFailureIsLoggedWithTheSender) {
    // Set before Manager, because the banner that has to fail is sent during Initialize.
    ads.Settings().bannerFill = false;
    Manager(ConfigDocument(ThisGame()));
    ASSERT_TRUE(StepUntil([&] { return world.Logs().Contains(LogLevel::Info, "HandleOnAdFailedToLoad: "); }));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "HandleOnAdFailedToLoad: BannerView No fill"));
    EXPECT_FALSE(dfp.bannerLoaded);
}

}  // namespace
