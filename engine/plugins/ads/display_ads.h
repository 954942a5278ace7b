#pragma once
// The simulated display-ads SDK: banners, interstitials and custom native template ads from an ad
// server. Ads are made by the SDK of the world and belong to it until the world goes; game code keeps
// Ref handles to them. Loads answer in a later frame's message phase (settings: fill, failure
// message, load time) by raising the ad's events, which carry the ad as their sender. Every call and
// every request with its extras is recorded.
//
//     engine::DisplayAds& ads = engine::DisplayAds::Get(world);
//     engine::BannerView& banner = ads.CreateBanner(unitId, {300, 250}, engine::AdPosition::Center);
//     banner.OnAdLoaded.AddListener(this, &Dfp::HandleOnBannerLoaded);
//     banner.LoadAd(request);
//
// A banner is shown as soon as it has loaded unless it was hidden; IsVisible says whether the player
// sees it. Interstitials load, answer IsLoaded and show full screen once per load. A native loader
// asks for ads of its registered template ids; the ad it serves has the image asset "MainImage" and
// the text asset "Headline".

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/lifetime.h"
#include "engine/plugins/ads/ad_request.h"
#include "engine/plugins/call_log.h"
#include "engine/plugins/plugin_settings.h"
#include "engine/scene/world.h"

namespace engine {

class DisplayAds;

// Size in device-independent units.
struct AdSize {
    int width = 0;
    int height = 0;

    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top = 0, Bottom = 1, Center = 2 };

enum class AdKind { Banner = 0, Interstitial = 1, Native = 2 };

struct DisplayAdsSettings {
    bool bannerFill = true;
    bool interstitialFill = true;
    bool nativeFill = true;
    std::string failureMessage = "No fill";  // the failed-to-load message of an unfilled load
    PluginDelay loadTime{0, 0.2f};
    // The template of the native ads served: the loader's first template id when empty; a loader that
    // did not register it gets no ad.
    std::string nativeTemplateId;
    std::string nativeHeadline = "Headline";
    int nativeImageWidth = 64;   // 1 to 1024
    int nativeImageHeight = 64;  // 1 to 1024
    std::uint32_t nativeImageRgba = 0x808080FFu;

    static void Reflect(TypeBuilder<DisplayAdsSettings>& t) {
        t.Field("bannerFill", &DisplayAdsSettings::bannerFill)
            .Field("interstitialFill", &DisplayAdsSettings::interstitialFill)
            .Field("nativeFill", &DisplayAdsSettings::nativeFill)
            .Field("failureMessage", &DisplayAdsSettings::failureMessage)
            .Field("loadTime", &DisplayAdsSettings::loadTime)
            .Field("nativeTemplateId", &DisplayAdsSettings::nativeTemplateId)
            .Field("nativeHeadline", &DisplayAdsSettings::nativeHeadline)
            .Field("nativeImageWidth", &DisplayAdsSettings::nativeImageWidth)
            .Field("nativeImageHeight", &DisplayAdsSettings::nativeImageHeight)
            .Field("nativeImageRgba", &DisplayAdsSettings::nativeImageRgba);
    }
};

// One load, as the ad server received it.
struct AdRequestRecord {
    AdKind kind = AdKind::Banner;
    std::string adUnitId;
    AdRequest request;
    std::vector<std::string> templateIds;  // native loads
};

// A banner view: loads into a fixed size and position, shown once loaded unless hidden.
class BannerView final : public Lifetime {
  public:
    static constexpr std::string_view kTypeName = "BannerView";

    BannerView(DisplayAds& sdk, std::string adUnitId, AdSize size, AdPosition position);

    const std::string& AdUnitId() const { return adUnitId_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // No events after this; the view stays readable.
    void Destroy();

    bool IsLoaded() const { return loaded_; }
    bool IsHidden() const { return hidden_; }
    bool IsDestroyed() const { return destroyed_; }
    // Loaded, not hidden and not destroyed: the player sees it.
    bool IsVisible() const { return loaded_ && !hidden_ && !destroyed_; }

    Event<BannerView*> OnAdLoaded;
    Event<BannerView*, const std::string&> OnAdFailedToLoad;

  private:
    DisplayAds& sdk_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
};

// A full-screen ad: load, then show once.
class InterstitialAd final : public Lifetime {
  public:
    static constexpr std::string_view kTypeName = "InterstitialAd";

    InterstitialAd(DisplayAds& sdk, std::string adUnitId);

    const std::string& AdUnitId() const { return adUnitId_; }
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    // Shows the loaded ad full screen (a warning when none is loaded); it is then used up.
    void Show();
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    int ShowCount() const { return shows_; }

    Event<InterstitialAd*> OnAdLoaded;
    Event<InterstitialAd*, const std::string&> OnAdFailedToLoad;

  private:
    DisplayAds& sdk_;
    std::string adUnitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
    int shows_ = 0;
};

// An image asset of a native ad: RGBA8 pixels, rows from the top.
struct NativeAdImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A custom native template ad as served.
class NativeTemplateAd final : public Lifetime {
  public:
    NativeTemplateAd(std::string templateId, std::string headline, NativeAdImage mainImage);

    const std::string& TemplateId() const { return templateId_; }
    // The image asset of that name ("MainImage"), or null.
    const NativeAdImage* GetImage(std::string_view assetName) const;
    // The text asset of that name ("Headline"), or empty.
    std::optional<std::string> GetText(std::string_view assetName) const;

  private:
    std::string templateId_;
    std::string headline_;
    NativeAdImage mainImage_;
};

// Loads custom native template ads of the registered template ids.
class NativeAdLoader final : public Lifetime {
  public:
    static constexpr std::string_view kTypeName = "NativeAdLoader";

    NativeAdLoader(DisplayAds& sdk, std::string adUnitId);

    const std::string& AdUnitId() const { return adUnitId_; }
    void AddCustomTemplateId(std::string templateId);
    const std::vector<std::string>& TemplateIds() const { return templateIds_; }
    void LoadAd(const AdRequest& request);

    Event<NativeAdLoader*, NativeTemplateAd*> OnCustomTemplateAdLoaded;
    Event<NativeAdLoader*, const std::string&> OnAdFailedToLoad;

  private:
    DisplayAds& sdk_;
    std::string adUnitId_;
    std::vector<std::string> templateIds_;
};

// The display-ads SDK of one world (world service).
class DisplayAds final : public WorldService {
  public:
    explicit DisplayAds(World& world) : world_(world) {}
    static DisplayAds& Get(World& world);

    DisplayAdsSettings& Settings() { return settings_; }

    BannerView& CreateBanner(std::string adUnitId, AdSize size, AdPosition position);
    InterstitialAd& CreateInterstitial(std::string adUnitId);
    NativeAdLoader& CreateNativeAdLoader(std::string adUnitId);

    // Every load, in order.
    const std::vector<AdRequestRecord>& Requests() const { return requests_; }
    // Every call, by the ad's type name, with the ad unit id first among the arguments.
    const CallLog& Calls() const { return calls_; }
    // Every banner made, destroyed ones included, in order.
    std::vector<BannerView*> Banners() const;

    // Used by the ads.
    void Record(std::string_view typeName, std::string method, std::vector<std::string> args);
    // Records a load; false (nothing to answer) when the ad was destroyed.
    bool BeginLoad(std::string_view typeName, AdKind kind, const std::string& adUnitId,
                   const AdRequest& request, std::vector<std::string> templateIds, bool destroyed);
    void PostAnswer(std::function<void()> answer, const Lifetime& ad);
    NativeTemplateAd* ServeNativeAd(const NativeAdLoader& loader, std::string& failure);

  private:
    World& world_;
    DisplayAdsSettings settings_;
    std::vector<std::unique_ptr<BannerView>> banners_;
    std::vector<std::unique_ptr<InterstitialAd>> interstitials_;
    std::vector<std::unique_ptr<NativeAdLoader>> loaders_;
    std::vector<std::unique_ptr<NativeTemplateAd>> nativeAds_;
    std::vector<AdRequestRecord> requests_;
    CallLog calls_;
};

}  // namespace engine
