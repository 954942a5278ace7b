/*
 * Checks the scene components that show ads, using the simulated ad, device and Android services
 * of a test world. The components reach the ad utility through its shared instance, so a test that
 * needs a banner or a configuration must initialise that instance before it activates the
 * component. Loads finish only as the world is stepped. Outcomes are read from the names of loaded
 * scenes, the log, the list of ad requests and the material textures.
 */
#include "publisher/ads/ad_components.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/scene_manager.h"
#include "engine/device/device.h"
#include "engine/plugins/ads/display_ads.h"
#include "engine/plugins/java/android_player.h"
#include "engine/render/renderer.h"
#include "tests/publisher/ads/ads_test_data.h"
#include "tests/publisher/publisher_fixture.h"

namespace {

using engine::LogLevel;
using Strings = std::vector<std::string>;

// The name is pasted into the JSON as it stands, so it must not contain quotes or backslashes.
std::string OneObjectScene(const std::string& name) {
    return R"({"objects": [{"id": 1, "name": ")" + name + R"("}]})";
}

class AdComponentsTest : public publisher_test::PublisherTest {
  protected:
    AdComponentsTest() {
        engine::ProjectSettings settings;
        settings.scenes = {"scenes/Banner.scene.json", "scenes/Next.scene.json"};
        // The scene list and both files have to be in place before the load below, which refers to
        // the scene by its short name.
        content.SetSettings(settings);
        content.AddFile("scenes/Banner.scene.json", OneObjectScene("BannerRoot"));
        content.AddFile("scenes/Next.scene.json", OneObjectScene("NextRoot"));
        scenes.sceneLoaded.AddListener(std::function<void(engine::Scene, engine::LoadSceneMode)>(
            [this](engine::Scene s, engine::LoadSceneMode) { loaded.push_back(s.Name()); }));
        scenes.LoadScene("Banner");
        world.Step();
        // The listener also recorded the fixture's own load of the first scene. Clearing it leaves
        // only the moves made by the component under test.
        loaded.clear();
    }

    // Initialises the utility with this game's entry (no manager) and waits for its banner to load.
    void InitialiseWithLoadedBanner() {
        DFPConfiguration config;
        std::string error;
        ASSERT_TRUE(DFPConfiguration::TryRead(publisher_test::ConfigDocument(publisher_test::ThisGame()),
                                              config, error))
            << error;
        // Copied into a member because the utility is given its address, while config ends with
        // this function.
        entry = config.GameConfigs[0];
        dfp.Initialize(&entry);
        dfp.RequestBanner();
        ASSERT_TRUE(StepUntil([&] { return dfp.bannerLoaded; }));
    }

    // The object stays inactive until the next scene and the image are set, since the banner can
    // already be shown during activation.
    BannerOnLoad& MakeBanner() {
        engine::SceneObject& o = world.CreateObject("BannerScene", nullptr, false);
        auto& image = o.AddComponent<engine::Image>();
        auto& banner = o.AddComponent<BannerOnLoad>();
        banner.NextScene = "Next";
        banner.backgroundImage = engine::Ref<engine::Image>(&image);
        o.SetActive(true);
        return banner;
    }

    engine::Content& content = engine::Content::Get(world);
    engine::SceneManager& scenes = engine::SceneManager::Get(world);
    engine::DisplayAds& ads = engine::DisplayAds::Get(world);
    DFP& dfp = DFP::Instance();
    DFPGameConfiguration entry;
    Strings loaded;
};

TEST_F(AdComponentsTest, OfflineBannerSceneMovesOnOnceWithoutShowing) {
    InitialiseWithLoadedBanner();
    // The network is cut only after the banner has loaded, so being offline is the one reason left
    // for not showing it.
    engine::Device::Get(world).application.internetReachability = engine::NetworkReachability::NotReachable;
    MakeBanner();
    EXPECT_FALSE(dfp.bannerView->IsVisible());
    // Longer than the whole banner sequence of about six and a half seconds, so a second scene
    // change would also appear in the list.
    world.StepSeconds(8.0f);
    EXPECT_EQ(loaded, Strings{"Next"});
    EXPECT_FALSE(world.Logs().Contains(LogLevel::Info, "Showing banner for 5 secs"));
}

TEST_F(AdComponentsTest, LoadedBannerShowsAndTheSceneMovesOnAfterAboutSixAndAHalfSeconds) {
    InitialiseWithLoadedBanner();
    BannerOnLoad& banner = MakeBanner();
    engine::Image* image = banner.backgroundImage.Get();
    EXPECT_TRUE(dfp.bannerView->IsVisible());
    world.Step();
    EXPECT_EQ(image->color, engine::Color::Black());
    // The two waits bracket the move: nothing has loaded after 6.3 seconds and a little, and the
    // next scene is there 0.4 seconds later.
    world.StepSeconds(6.3f);
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "Showing banner for 5 secs"));
    world.StepSeconds(0.4f);
    EXPECT_EQ(loaded, Strings{"Next"});
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "Banner done"));
    // Leaving the scene disables the component, which hides the banner.
    EXPECT_FALSE(dfp.bannerView->IsVisible());
}

// The utility is never initialised here, so there is no banner to wait for; the scene must still
// move on, and exactly once.
TEST_F(AdComponentsTest, WithoutABannerTheSceneIsSkippedOnce) {
    MakeBanner();
    world.StepSeconds(8.0f);
    EXPECT_EQ(loaded, Strings{"Next"});
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "Skipping banner"));
}

TEST_F(AdComponentsTest, InterstitialComponentSendsOneWithTheSharedCounters) {
    InitialiseWithLoadedBanner();
    // Stored before the component exists, so that its request can carry the count. With 12 stored,
    // the request has the extra timesplayed_1 set to true.
    engine::Preferences::SetInt("timesplayed", 12);
    world.CreateObject("Play").AddComponent<InterstitialOnPlay>();
    world.Step();
    // The interstitial may not exist during the first steps, so the pointer is tested before its
    // show count.
    ASSERT_TRUE(StepUntil([&] { return dfp.interstitial && dfp.interstitial->ShowCount() == 1; }));
    EXPECT_TRUE(DFPKeyValues::Instance()->IsLoaded());
    EXPECT_EQ(ads.Requests().back().request.Extra("timesplayed_1"), "true");
}

class NativeAdTest : public AdComponentsTest {
  protected:
    NativeAdTest() {
        // Both objects use one shared material, so a texture set on it is visible through the
        // material pointer without asking either renderer.
        target = &world.CreateObject("Billboard");
        target->AddComponent<engine::MeshRenderer>().sharedMaterial =
            engine::Ref<engine::Material>(material.get());
        other = &world.CreateObject("Other");
        other->AddComponent<engine::MeshRenderer>().sharedMaterial =
            engine::Ref<engine::Material>(material.get());
        ads.Settings().nativeImageWidth = 4;
        ads.Settings().nativeImageHeight = 2;
    }
    // The parent is the object whose material the ad should texture; null puts the ad at the scene
    // root. The unit and templates are set while the object is inactive, so they are ready when it
    // starts.
    ApplyNativeAd& MakeAd(engine::SceneObject* parent, std::vector<std::string> templates = {"1001"}) {
        engine::SceneObject& o =
            world.CreateObject("NativeAd", parent ? &parent->GetTransform() : nullptr, false);
        auto& ad = o.AddComponent<ApplyNativeAd>();
        ad.AdUnitId = "/native/unit";
        ad.TemplateIds = std::move(templates);
        o.SetActive(true);
        return ad;
    }
    // Counts native requests only, because initialising the fixture already adds a banner request
    // to the same list.
    std::size_t NativeLoads() const {
        std::size_t n = 0;
        for (const auto& r : ads.Requests()) n += r.kind == engine::AdKind::Native ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::Material> material = std::make_unique<engine::Material>();
    engine::SceneObject* target = nullptr;
    engine::SceneObject* other = nullptr;
};

TEST_F(NativeAdTest, LoadedAdTexturesTheSharedMaterial) {
    InitialiseWithLoadedBanner();
    MakeAd(target);
    world.Step();
    ASSERT_TRUE(StepUntil([&] { return world.Logs().Contains(LogLevel::Info, "Playing ad 1001"); }));
    ASSERT_NE(dfp.mainImageTexture, nullptr);
    EXPECT_EQ(dfp.mainImageTexture->width(), 4);
    // The texture must land on the shared material itself and not on a copy made for one renderer.
    EXPECT_EQ(material->GetTexture("_MainTex"), dfp.mainImageTexture.get());
    EXPECT_EQ(dfp.headline, "Headline");
    const auto& native = ads.Requests().back();
    EXPECT_EQ(native.templateIds, Strings{"1001"});
    // Unlike the interstitial request, the native one carries no extras and leaves the
    // child-directed setting unset.
    EXPECT_TRUE(native.request.extras.empty());
    EXPECT_FALSE(native.request.childDirected.has_value());
}

TEST_F(NativeAdTest, VanishedTargetKeepsTheTextureAndChangesNoMaterial) {
    InitialiseWithLoadedBanner();
    MakeAd(target);
    world.Step();
    // The step before this starts the request, so the target disappears while the ad is still
    // loading. The utility keeps the finished texture, but no material may be changed.
    world.DestroyImmediate(target);
    ASSERT_TRUE(StepUntil([&] { return world.Logs().Contains(LogLevel::Info, "Playing ad 1001"); }));
    EXPECT_NE(dfp.mainImageTexture, nullptr);
    EXPECT_EQ(material->GetTexture("_MainTex"), nullptr);
    EXPECT_FALSE(world.Logs().Contains(LogLevel::Info, "Applying texture"));
}

TEST_F(NativeAdTest, NothingIsRequestedAtTheRootUninitialisedOrWithoutTemplates) {
    // These two ads start before the utility is ready and remain in the world after it is
    // initialised. The zero count at the end therefore also shows that they do not send a request
    // late.
    MakeAd(nullptr);
    MakeAd(target);
    world.Step();
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "DFPGameConfiguration not initialized!"));
    InitialiseWithLoadedBanner();
    MakeAd(nullptr);
    MakeAd(target, {});
    world.Step();
    EXPECT_TRUE(
        world.Logs().Contains(LogLevel::Error, "LoadCustomNativeTemplateAd no template ids provided!"));
    EXPECT_EQ(NativeLoads(), 0u);
    EXPECT_EQ(world.Logs().CountContaining(LogLevel::Info, "native ad"), 2u);
}

TEST_F(AdComponentsTest, SchemeTestProbesConfiguredPackagesAndLogsTheResult) {
    engine::SceneObject& o = world.CreateObject("DFP", nullptr, false);
    DFPManager& manager = o.AddComponent<DFPManager>();
    o.SetActive(true);
    world.Step();
    // Replaced only after the manager has woken and stepped, so its own start-up cannot overwrite
    // these entries.
    manager.Config.GameConfigs.resize(3);
    manager.Config.GameConfigs[0].PackageName = "com.zorbel.game";
    manager.Config.GameConfigs[1].PackageName = " ";
    manager.Config.GameConfigs[2].PackageName = "com.missing";
    engine::AndroidPlayerSimulation::Get(world).Settings().installedPackages = {"com.zorbel.game"};
    SchemeStart& scheme = world.CreateObject("Scheme").AddComponent<SchemeStart>();
    scheme.BeginTest();
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "com.zorbel.game got it"));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Info, "com.missing dont got it"));
    // Three entries give two results, because the one with a blank package name is passed over.
    EXPECT_EQ(world.Logs().CountContaining(LogLevel::Info, "bundle-tested"), 2u);
}

}  // namespace
