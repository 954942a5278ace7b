/*
 * Simulates an ad server: creations and calls are written to the SDK's call log, and loads are
 * answered later by posted callbacks. A load passes through BeginLoad, which logs it and keeps the
 * request, then PostAnswer, which queues the lambda that raises the event. Fill, failure message
 * and native content are read from the settings when that lambda runs, so a change made after
 * LoadAd still counts. Ads refer back to the DisplayAds that owns them and share its settings, log
 * and request list.
 */
#include "engine/plugins/ads/display_ads.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/plugins/plugin_messages.h"

namespace engine {

namespace {

// Bounds both sides, so width times height is at most 1,048,576 and fits an int in the pixel loop
// of SolidImage.
constexpr int kMaxImageSide = 1024;

std::string PositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::Center:
            return "center";
    }
    // Reached by a value cast from outside the enumerators.
    return "unknown";
}

// Flattens a request for the call log, unit id first. Unit "u1" with the extra app=true and the
// tag set to true gives "u1", "app=true", "childDirected=true".
std::vector<std::string> RequestArgs(const std::string& adUnitId, const AdRequest& request) {
    std::vector<std::string> args{adUnitId};
    for (const auto& [key, value] : request.extras) args.push_back(key + "=" + value);
    // An untagged request adds no argument, which keeps it distinct in the log from one tagged
    // false.
    if (request.childDirected) args.push_back("childDirected=" + BoolText(*request.childDirected));
    return args;
}

// Out-of-range sides are clamped, not refused: a width of 0 becomes 1 and 5000 becomes 1024, so
// the image has at least one pixel.
NativeAdImage SolidImage(int width, int height, std::uint32_t rgba) {
    NativeAdImage image;
    image.width = std::clamp(width, 1, kMaxImageSide);
    image.height = std::clamp(height, 1, kMaxImageSide);
    // Red sits in the highest byte of `rgba`. Shifting gives the same byte order on any machine:
    // 0x808080FF becomes 128, 128, 128, 255.
    const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(rgba >> 24),
                                   static_cast<std::uint8_t>(rgba >> 16),
                                   static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
    image.rgba.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u);
    for (int i = 0; i < image.width * image.height; ++i)
        image.rgba.insert(image.rgba.end(), pixel, pixel + 4);
    return image;
}

// Raises the loaded or failed event of a banner or an interstitial whose load was answered.
template <class Ad>
void AnswerLoad(Ad& ad, bool& loaded, bool destroyed, bool fill, const DisplayAdsSettings& settings) {
    // Tested when the answer runs, so a Destroy between the load and its answer silences both
    // events.
    if (destroyed) return;
    if (fill) {
        // Set before the event is raised, so a listener that calls IsLoaded or shows the
        // interstitial at once finds it loaded.
        loaded = true;
        ad.OnAdLoaded.Invoke(&ad);
    } else {
        // `loaded` is left as it was: an ad from an earlier successful load stays available after
        // a failed reload.
        ad.OnAdFailedToLoad.Invoke(&ad, settings.failureMessage);
    }
}

}  // namespace

// ---- BannerView -------------------------------------------------------------------------------

BannerView::BannerView(DisplayAds& sdk, std::string adUnitId, AdSize size, AdPosition position)
    : sdk_(sdk), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest& request) {
    // After Destroy nothing is posted, so the caller gets neither event.
    if (!sdk_.BeginLoad(kTypeName, AdKind::Banner, adUnitId_, request, {}, destroyed_)) return;
    sdk_.PostAnswer(
        [this] { AnswerLoad(*this, loaded_, destroyed_, sdk_.Settings().bannerFill, sdk_.Settings()); },
        *this);
}

// Clears the hidden flag without needing a load; before the first successful load the banner stays
// invisible until the answer arrives.
void BannerView::Show() {
    sdk_.Record(kTypeName, "show", {adUnitId_});
    hidden_ = false;
}

// Leaves the loaded state alone, so a later Show brings the banner back without a new load. Hiding
// before the answer keeps the banner hidden once it has loaded.
void BannerView::Hide() {
    sdk_.Record(kTypeName, "hide", {adUnitId_});
    hidden_ = true;
}

// Sets a flag and frees nothing: the view stays in the SDK's list, so references and a pending
// answer can still read it.
void BannerView::Destroy() {
    sdk_.Record(kTypeName, "destroy", {adUnitId_});
    destroyed_ = true;
}

// ---- InterstitialAd ---------------------------------------------------------------------------

InterstitialAd::InterstitialAd(DisplayAds& sdk, std::string adUnitId)
    : sdk_(sdk), adUnitId_(std::move(adUnitId)) {}

void InterstitialAd::LoadAd(const AdRequest& request) {
    if (!sdk_.BeginLoad(kTypeName, AdKind::Interstitial, adUnitId_, request, {}, destroyed_)) return;
    sdk_.PostAnswer(
        [this] { AnswerLoad(*this, loaded_, destroyed_, sdk_.Settings().interstitialFill, sdk_.Settings()); },
        *this);
}

// The attempt is logged before the check, so the log also holds refused shows; ShowCount leaves
// those out.
void InterstitialAd::Show() {
    sdk_.Record(kTypeName, "show", {adUnitId_});
    if (!IsLoaded()) {
        LogWarning("InterstitialAd {}: show without a loaded ad", adUnitId_);
        return;
    }
    // Uses up the ad. After one load, two shows in a row give a ShowCount of 1 and one warning.
    loaded_ = false;
    ++shows_;
}

void InterstitialAd::Destroy() {
    sdk_.Record(kTypeName, "destroy", {adUnitId_});
    destroyed_ = true;
}

// ---- native ads -------------------------------------------------------------------------------

NativeTemplateAd::NativeTemplateAd(std::string templateId, std::string headline, NativeAdImage mainImage)
    : templateId_(std::move(templateId)), headline_(std::move(headline)), mainImage_(std::move(mainImage)) {}

// The pointer refers to the image inside this ad and is valid as long as the ad is. Names match
// exactly, including case.
const NativeAdImage* NativeTemplateAd::GetImage(std::string_view assetName) const {
    return assetName == "MainImage" ? &mainImage_ : nullptr;
}

std::optional<std::string> NativeTemplateAd::GetText(std::string_view assetName) const {
    if (assetName == "Headline") return headline_;
    return std::nullopt;
}

NativeAdLoader::NativeAdLoader(DisplayAds& sdk, std::string adUnitId)
    : sdk_(sdk), adUnitId_(std::move(adUnitId)) {}

// The id is copied into the log first, because the second line moves it away.
void NativeAdLoader::AddCustomTemplateId(std::string templateId) {
    sdk_.Record(kTypeName, "addTemplate", {adUnitId_, templateId});
    templateIds_.push_back(std::move(templateId));
}

void NativeAdLoader::LoadAd(const AdRequest& request) {
    // A loader has no destroyed state, so it passes false and can ignore the result. The record
    // copies the template ids as they are now, while ServeNativeAd reads the loader's list at
    // answer time and also sees ids added in between.
    sdk_.BeginLoad(kTypeName, AdKind::Native, adUnitId_, request, templateIds_, false);
    sdk_.PostAnswer(
        [this] {
            std::string failure;
            if (NativeTemplateAd* ad = sdk_.ServeNativeAd(*this, failure)) {
                OnCustomTemplateAdLoaded.Invoke(this, ad);
            } else {
                OnAdFailedToLoad.Invoke(this, failure);
            }
        },
        *this);
}

// ---- DisplayAds -------------------------------------------------------------------------------

DisplayAds& DisplayAds::Get(World& world) {
    return world.GetOrAddService<DisplayAds>();
}

BannerView& DisplayAds::CreateBanner(std::string adUnitId, AdSize size, AdPosition position) {
    Record(
        BannerView::kTypeName, "create",
        {adUnitId, std::to_string(size.width) + "x" + std::to_string(size.height), PositionName(position)});
    // Each ad is allocated on its own, so growth of the vector does not move it; the returned
    // reference and the `this` captured by a load depend on that.
    banners_.push_back(std::make_unique<BannerView>(*this, std::move(adUnitId), size, position));
    return *banners_.back();
}

InterstitialAd& DisplayAds::CreateInterstitial(std::string adUnitId) {
    Record(InterstitialAd::kTypeName, "create", {adUnitId});
    interstitials_.push_back(std::make_unique<InterstitialAd>(*this, std::move(adUnitId)));
    return *interstitials_.back();
}

NativeAdLoader& DisplayAds::CreateNativeAdLoader(std::string adUnitId) {
    Record(NativeAdLoader::kTypeName, "create", {adUnitId});
    loaders_.push_back(std::make_unique<NativeAdLoader>(*this, std::move(adUnitId)));
    return *loaders_.back();
}

std::vector<BannerView*> DisplayAds::Banners() const {
    std::vector<BannerView*> out;
    for (const auto& banner : banners_) out.push_back(banner.get());
    return out;
}

void DisplayAds::Record(std::string_view typeName, std::string method, std::vector<std::string> args) {
    calls_.Record(std::string(typeName), std::move(method), std::move(args));
}

bool DisplayAds::BeginLoad(std::string_view typeName, AdKind kind, const std::string& adUnitId,
                           const AdRequest& request, std::vector<std::string> templateIds, bool destroyed) {
    // Logged before the destroyed check: a refused load shows up in Calls but not in Requests.
    Record(typeName, "load", RequestArgs(adUnitId, request));
    if (destroyed) {
        LogWarning("{} {}: load after destroy ignored", typeName, adUnitId);
        return false;
    }
    requests_.push_back(AdRequestRecord{kind, adUnitId, request, std::move(templateIds)});
    return true;
}

void DisplayAds::PostAnswer(std::function<void()> answer, const Lifetime& ad) {
    // The delay is taken from the settings at the time of the load, unlike the fill, which is read
    // when the answer runs.
    PluginMessages::Get(world_).PostCallback(std::move(answer), &ad, settings_.loadTime);
}

// Returns the new ad, or null with the reason in `failure`. With ids "a" and "b", an empty
// nativeTemplateId serves "a", "b" serves "b", and "c" fails with the failure message.
NativeTemplateAd* DisplayAds::ServeNativeAd(const NativeAdLoader& loader, std::string& failure) {
    const auto& ids = loader.TemplateIds();
    // Must come before `ids.front()`, which is undefined on an empty vector.
    if (ids.empty()) {
        failure = "No custom template ids were registered";
        return nullptr;
    }
    std::string templateId = settings_.nativeTemplateId.empty() ? ids.front() : settings_.nativeTemplateId;
    if (!settings_.nativeFill || std::find(ids.begin(), ids.end(), templateId) == ids.end()) {
        failure = settings_.failureMessage;
        return nullptr;
    }
    // Each filled load adds another ad, and earlier ones are kept, so pointers given to listeners
    // outlast the event.
    nativeAds_.push_back(std::make_unique<NativeTemplateAd>(
        std::move(templateId), settings_.nativeHeadline,
        SolidImage(settings_.nativeImageWidth, settings_.nativeImageHeight, settings_.nativeImageRgba)));
    return nativeAds_.back().get();
}

}  // namespace engine
