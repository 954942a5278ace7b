#pragma once
// `DFP`: the ad-server utility, one lazily made object for the app. It holds this game's entry of
// the remote configuration once `DFPManager` has read it, keeps at most one waiting request of each
// kind until then, and asks the display-ads SDK of the current world for banners, interstitials
// and custom native template ads with the game's targeting.
//
// Every banner and interstitial request carries, in this order: the entry's key-value pairs,
// "app", "plat", "appmode", "game", "installed" and (interstitials) the three bucket keys; both are
// tagged child-directed. A key that repeats refuses the whole request (logged; nothing is sent).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/plugins/ads/display_ads.h"
#include "engine/render/textures/texture.h"
#include "engine/scene/scene_object.h"
#include "publisher/ads/dfp_configuration.h"
#include "publisher/ads/dfp_key_values.h"

struct BannerAdRequest {
    engine::AdPosition Position = engine::AdPosition::Center;
};

struct InterstitialAdRequest {
    std::shared_ptr<DFPKeyValues> KeyValues;
};

class DFP : public engine::Lifetime {
  public:
    static DFP& Instance();
    // Tests only: forgets the utility, its ads and its queue.
    static void ResetForTests();

    bool Initialized() const { return initialized; }
    // This game's entry; null until initialised.
    const DFPGameConfiguration* DFPGameConfig() const { return dfpGameConfig ? &*dfpGameConfig : nullptr; }

    // With an entry: initialised, and the waiting requests are sent. Without: logged, uninitialised.
    void Initialize(const DFPGameConfiguration* gameConfig);
    void SendQueuedAds();
    void GetKeyValues();
    // The scheme names of the partner apps installed on the device, trimmed to the configured limit.
    std::vector<std::string> GetInstalledAndroidApps();
    void TrimForMaxAppInstalls(std::vector<std::string>& installedApps);

    void RequestBanner();
    void RequestInterstitial(std::shared_ptr<DFPKeyValues> keyValues);
    void LoadCustomNativeTemplateAd(engine::SceneObject* go, const std::string& adUnitId,
                                    const std::vector<std::string>* templateIds);
    // False while no banner has loaded; otherwise shows the current banner.
    bool ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void DestroyBanner();
    void DestroyInterstitial();

    void HandleOnBannerLoaded(engine::BannerView* sender);
    void HandleOnAdFailedToLoad(engine::BannerView* sender, const std::string& message);
    void HandleOnInterstitialLoaded(engine::InterstitialAd* sender);
    void HandleCustomNativeAdLoaded(engine::NativeAdLoader* loader, engine::NativeTemplateAd* nativeAd);
    void HandleCustomNativeAdFailedToLoad(engine::NativeAdLoader* loader, const std::string& message);
    void ApplyAdTexture(engine::NativeTemplateAd* nativeAd);
    // For a click on a native ad's asset; nothing subscribes it yet.
    void HandleCustomNativeAdClicked(engine::NativeTemplateAd* nativeAd, const std::string& assetName);

    std::string debugString = "prod";
    bool isPhone = true;
    std::optional<BannerAdRequest> queuedBannerAd;
    std::optional<InterstitialAdRequest> queuedInterstitialAd;
    std::shared_ptr<DFPKeyValues> keyValues;

    engine::Ref<engine::BannerView> bannerView;
    engine::Ref<engine::InterstitialAd> interstitial;
    bool bannerLoaded = false;
    std::unique_ptr<engine::Texture2D> mainImageTexture;
    std::string headline;
    engine::Ref<engine::SceneObject> adObject;

  private:
    // Adds the pairs and the fixed extras; false (logged) when a key repeats.
    bool TryBuildRequest(engine::AdRequestBuilder& builder, const std::string& installed,
                         const std::vector<std::string>& bucketKeys, engine::AdRequest& out) const;

    bool initialized = false;
    std::optional<DFPGameConfiguration> dfpGameConfig;
};
