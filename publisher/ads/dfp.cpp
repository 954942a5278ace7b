/*
 * Turns the game's configuration entry into ad requests and reacts to what the SDK reports.
 * Requests made before `Initialize` wait in one slot per kind, and `Initialize` sends them once
 * the entry is stored. A banner stays hidden after loading until `ShowBanner` is called, an
 * interstitial is shown as soon as it loads, and a native ad has its image put on the target
 * object's material. The SDK objects are held through references that can become empty, so each
 * use resolves them again.
 */
#include "publisher/ads/dfp.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"
#include "publisher/ads/check_url_exists.h"
#include "publisher/ads/dfp_manager.h"

namespace {

// Keeps the one slot that `Instance` fills and `ResetForTests` empties. Being local to the
// function, it is constructed on first use and does not depend on the initialisation order of
// other files.
std::unique_ptr<DFP>& Storage() {
    static std::unique_ptr<DFP> instance;
    return instance;
}

// Puts commas between names only: {"a", "b"} gives "a,b", one name stays as it is, and an empty
// list gives empty text.
std::string Join(const std::vector<std::string>& names) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined += ",";
        joined += names[i];
    }
    return joined;
}

// The SDK of the current world; null (logged) without one.
engine::DisplayAds* Sdk() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        engine::LogError("DFP: no world to show ads in");
        return nullptr;
    }
    return &engine::DisplayAds::Get(*world);
}

}  // namespace

DFP& DFP::Instance() {
    std::unique_ptr<DFP>& instance = Storage();
    if (!instance) instance = std::make_unique<DFP>();
    return *instance;
}

// References obtained from `Instance` earlier dangle after this; the next call to `Instance` makes
// a new object.
void DFP::ResetForTests() {
    Storage().reset();
}

void DFP::Initialize(const DFPGameConfiguration* gameConfig) {
    if (gameConfig == nullptr) {
        engine::LogInfo("game config is null");
        dfpGameConfig.reset();
        return;
    }
    // The flag and the entry must both be set before the queue is sent: with the flag still false,
    // the request methods would put the requests straight back into the queue.
    initialized = true;
    dfpGameConfig = *gameConfig;
    SendQueuedAds();
}

void DFP::SendQueuedAds() {
    if (queuedBannerAd) {
        queuedBannerAd.reset();
        RequestBanner();
    }
    if (queuedInterstitialAd) {
        // The request was made before any entry was known, so its counters were never loaded.
        std::shared_ptr<DFPKeyValues> waiting = std::move(queuedInterstitialAd->KeyValues);
        // The counters are moved out first, since the reset destroys the request that held them. A
        // request queued without counters goes on as null, and `RequestInterstitial` logs and
        // refuses it.
        queuedInterstitialAd.reset();
        if (waiting) waiting->LoadValues(DFPGameConfig());
        RequestInterstitial(std::move(waiting));
    }
}

// Leaves its result in the `keyValues` field, as a new object apart from the shared
// `DFPKeyValues::Instance()`.
void DFP::GetKeyValues() {
    keyValues = std::make_shared<DFPKeyValues>();
    keyValues->LoadValues(DFPGameConfig());
}

// Probes every configured package with Java calls on each call; nothing is cached here. The limit
// applies to scheme names, in the order of the configuration: if the first and third of three
// games are installed and the limit is 1, only the first game's scheme name is returned.
std::vector<std::string> DFP::GetInstalledAndroidApps() {
    DFPManager* manager = DFPManager::Instance();
    if (manager == nullptr) return {};
    const DFPConfiguration& config = manager->Config;
    std::vector<std::string> installedPackages;
    for (const std::string& package : config.GetPackages())
        if (CheckURLExists::AndroidAppInstalled(package)) installedPackages.push_back(package);
    std::vector<std::string> installed = config.GetSchemeNamesFromAndroidPackages(installedPackages);
    TrimForMaxAppInstalls(installed);
    return installed;
}

// A negative limit means no limit, zero empties the list, and a positive one keeps the front: five
// apps with a limit of 3 leave the first three. Without a manager the list is left to
// `UNLIMITED_APPS`.
void DFP::TrimForMaxAppInstalls(std::vector<std::string>& installedApps) {
    DFPManager* manager = DFPManager::Instance();
    const int maximum = manager ? manager->Config.MaxInstalledApps : DFPConfiguration::UNLIMITED_APPS;
    if (maximum < 0) return;
    if (maximum == 0) {
        engine::LogInfo("Max installed apps 0.  Clear installed apps.");
        installedApps.clear();
        return;
    }
    if (static_cast<std::size_t>(maximum) < installedApps.size()) {
        engine::LogInfo("Trimming installed app list...  count: {} max: {}", installedApps.size(), maximum);
        installedApps.resize(static_cast<std::size_t>(maximum));
        engine::LogInfo("Trimmed apps to {}", installedApps.size());
    }
}

// Needs `dfpGameConfig` to be set, as it is read without a check. Repeated keys are collected
// rather than ending the work at once, so the log names all of them. The configured pairs go in
// first: a pair named "game" is accepted, and the fixed "game" below is then the one reported as
// repeated.
bool DFP::TryBuildRequest(engine::AdRequestBuilder& builder, const std::string& installed,
                          const std::vector<std::string>& bucketKeys, engine::AdRequest& out) const {
    std::vector<std::string> repeated;
    auto add = [&](const std::string& key, const std::string& value) {
        if (!builder.AddExtra(key, value)) repeated.push_back(key);
    };
    builder.TagForChildDirectedTreatment(true);
    for (const DFPKeyValue& pair : dfpGameConfig->KeyValuePairs) {
        engine::LogInfo("key : {}, value : {}", pair.key, pair.value);
        add(pair.key, pair.value);
    }
    add("app", "true");
    add("plat", isPhone ? "phone" : "tab");
    add("appmode", debugString);
    add("game", dfpGameConfig->Promo);
    add("installed", installed);
    for (const std::string& key : bucketKeys) add(key, "true");
    std::string error;
    // `TryBuild` is not run when a key repeats, so `error` holds a message only in the other case,
    // which is why the two are logged separately.
    if (!repeated.empty() || !builder.TryBuild(out, error)) {
        for (const std::string& key : repeated)
            engine::LogError("The targeting key \"{}\" is used twice; the ad request is not sent", key);
        if (repeated.empty()) engine::LogError("The ad request cannot be built: {}", error);
        return false;
    }
    return true;
}

void DFP::RequestBanner() {
    if (!initialized) {
        engine::LogInfo("DFPGameConfiguration not initialized!");
        // One slot is enough: further calls before initialisation leave the waiting request as it
        // is, so a single banner is requested later.
        if (!queuedBannerAd) queuedBannerAd = BannerAdRequest{engine::AdPosition::Center};
        return;
    }
    engine::DisplayAds* sdk = Sdk();
    // Without a world the request is dropped, not queued; the caller has to ask again.
    if (sdk == nullptr) return;
    engine::LogInfo("RequestBanner call. {} {}", dfpGameConfig->AdUnitId, dfpGameConfig->Promo);
    // An older view would stay on screen if it loaded after this one.
    DestroyBanner();
    const engine::AdSize size = isPhone ? engine::AdSize{300, 250} : engine::AdSize{600, 400};
    engine::BannerView& view = sdk->CreateBanner(dfpGameConfig->AdUnitId, size, engine::AdPosition::Center);
    // The reference and both listeners are in place before `LoadAd`, so a result that comes back
    // at once still finds its handlers and the new view.
    bannerView = engine::Ref<engine::BannerView>(&view);
    view.OnAdLoaded.AddListener(this, &DFP::HandleOnBannerLoaded);
    view.OnAdFailedToLoad.AddListener(this, &DFP::HandleOnAdFailedToLoad);

    const std::vector<std::string> installed = GetInstalledAndroidApps();
    // The banner's "installed" extra reads "none" when no partner app is found, and otherwise a
    // list such as "a,b".
    const std::string joined = installed.empty() ? "none" : Join(installed);
    engine::LogInfo("Installed apps: {}", joined);
    if (dfpGameConfig->KeyValuePairs.empty()) {
        engine::LogError("key values are empty!");
        return;
    }
    engine::AdRequestBuilder builder;
    engine::AdRequest request;
    if (!TryBuildRequest(builder, joined, {}, request)) return;
    view.LoadAd(request);
}

void DFP::RequestInterstitial(std::shared_ptr<DFPKeyValues> requestKeyValues) {
    if (!initialized) {
        engine::LogInfo("DFPGameConfiguration not initialized!");
        // The first waiting request wins; the counters of later ones are discarded.
        if (!queuedInterstitialAd) queuedInterstitialAd = InterstitialAdRequest{std::move(requestKeyValues)};
        return;
    }
    if (!requestKeyValues) {
        engine::LogError("DFPKeyValues are NULL! Not sending ad request.");
        return;
    }
    engine::DisplayAds* sdk = Sdk();
    if (sdk == nullptr) return;
    engine::InterstitialAd& ad = sdk->CreateInterstitial(dfpGameConfig->AdUnitId);
    interstitial = engine::Ref<engine::InterstitialAd>(&ad);
    ad.OnAdLoaded.AddListener(this, &DFP::HandleOnInterstitialLoaded);

    // The figure is part of the key and the value is just "true": if `getTimesPlayed` gives "3",
    // the request carries "timesplayed_3" = "true".
    const std::vector<std::string> buckets = {"timespent_" + requestKeyValues->getTimeSpent(),
                                              "timesplayed_" + requestKeyValues->getTimesPlayed(),
                                              "moneyspent_" + requestKeyValues->getMoneySpent()};
    // Unlike the banner request, an empty list is passed on as empty text, not as "none".
    const std::string joined = Join(GetInstalledAndroidApps());
    engine::LogInfo("Installed apps: {}", joined);
    // This tests whether the entry had a pair list at all, so an empty list is accepted here,
    // while `RequestBanner` refuses it.
    if (!dfpGameConfig->hasKeyValuePairs) {
        engine::LogError("key values are empty or null!");
        return;
    }
    engine::AdRequestBuilder builder;
    engine::AdRequest request;
    if (!TryBuildRequest(builder, joined, buckets, request)) return;
    ad.LoadAd(request);
    engine::LogInfo("RequestInterstitial call. {} {} {} {} {}", dfpGameConfig->AdUnitId, dfpGameConfig->Promo,
                    buckets[0], buckets[1], buckets[2]);
}

void DFP::LoadCustomNativeTemplateAd(engine::SceneObject* go, const std::string& adUnitId,
                                     const std::vector<std::string>* templateIds) {
    if (!initialized) {
        engine::LogError("DFPGameConfiguration not initialized!");
        return;
    }
    engine::LogInfo("Native ad call. {} {}", adUnitId, go ? go->Name() : std::string());
    // Only one target is remembered, so a native ad that loads is applied to the object of the
    // latest call.
    adObject = engine::Ref<engine::SceneObject>(go);
    if (templateIds == nullptr || templateIds->empty()) {
        engine::LogError("LoadCustomNativeTemplateAd no template ids provided!");
        return;
    }
    engine::DisplayAds* sdk = Sdk();
    if (sdk == nullptr) return;
    engine::NativeAdLoader& loader = sdk->CreateNativeAdLoader(adUnitId);
    // The loader gets its template ids and listeners before `LoadAd`, which starts the request
    // with them. No targeting is added: the request is a default one.
    for (const std::string& id : *templateIds) {
        engine::LogInfo("Adding custom template: {}", id);
        loader.AddCustomTemplateId(id);
    }
    loader.OnCustomTemplateAdLoaded.AddListener(this, &DFP::HandleCustomNativeAdLoaded);
    loader.OnAdFailedToLoad.AddListener(this, &DFP::HandleCustomNativeAdFailedToLoad);
    loader.LoadAd(engine::AdRequest{});
}

bool DFP::ShowBanner() {
    if (!bannerLoaded) return false;
    if (engine::BannerView* view = bannerView.Get()) view->Show();
    return true;
}

void DFP::HideBanner() {
    if (engine::BannerView* view = bannerView.Get()) view->Hide();
}

// Does nothing until an ad exists and has loaded, so calling it early is harmless and does not
// schedule a later show.
void DFP::ShowInterstitial() {
    engine::InterstitialAd* ad = interstitial.Get();
    if (ad && ad->IsLoaded()) ad->Show();
}

// The listeners are removed before `Destroy`, so the old view can no longer report to this object.
// The reference is reset even if the view is already gone, and a repeated call has no effect.
void DFP::DestroyBanner() {
    if (engine::BannerView* view = bannerView.Get()) {
        view->OnAdLoaded.RemoveListener(this, &DFP::HandleOnBannerLoaded);
        view->OnAdFailedToLoad.RemoveListener(this, &DFP::HandleOnAdFailedToLoad);
        view->Destroy();
    }
    bannerView.Reset();
}

void DFP::DestroyInterstitial() {
    if (engine::InterstitialAd* ad = interstitial.Get()) {
        ad->OnAdLoaded.RemoveListener(this, &DFP::HandleOnInterstitialLoaded);
        ad->Destroy();
    }
    interstitial.Reset();
}

// Keeps a freshly loaded banner off the screen until `ShowBanner` is called, and sets the flag
// that lets that call succeed.
void DFP::HandleOnBannerLoaded(engine::BannerView* sender) {
    if (sender) sender->Hide();
    HideBanner();
    bannerLoaded = true;
    engine::LogInfo("HandleOnBannerLoaded event received.");
}

void DFP::HandleOnAdFailedToLoad(engine::BannerView* sender, const std::string& message) {
    engine::LogInfo("HandleOnAdFailedToLoad: {} {}", sender ? engine::BannerView::kTypeName : "null",
                    message);
}

void DFP::HandleOnInterstitialLoaded(engine::InterstitialAd*) {
    // Shows the ad held in `interstitial`, not the sender, so that field has to be set before
    // loading starts, as `RequestInterstitial` does.
    ShowInterstitial();
    engine::LogInfo("HandleInterstitialOnLoaded even received");
}

void DFP::HandleCustomNativeAdLoaded(engine::NativeAdLoader*, engine::NativeTemplateAd* nativeAd) {
    engine::LogInfo("HandleCustomNativeAdLoaded.");
    ApplyAdTexture(nativeAd);
}

void DFP::HandleCustomNativeAdFailedToLoad(engine::NativeAdLoader*, const std::string& message) {
    engine::LogInfo("HandleCustomNativeAdFailedToLoad: {}", message);
}

void DFP::HandleCustomNativeAdClicked(engine::NativeTemplateAd*, const std::string& assetName) {
    engine::LogInfo("Native ad asset with name {} was clicked.", assetName);
}

void DFP::ApplyAdTexture(engine::NativeTemplateAd* nativeAd) {
    if (nativeAd == nullptr) {
        engine::LogInfo("nativeAd is NULL!");
        return;
    }
    engine::LogInfo("Native Ad Loaded...  Getting texture");
    const engine::NativeAdImage* image = nativeAd->GetImage("MainImage");
    // The field owns the texture and the material below receives only a raw pointer, so the
    // texture has to stay here while the material uses it. Without a "MainImage" asset it is null,
    // and the material's main texture is set to null.
    mainImageTexture = image ? engine::Texture2D::FromNativeAdImage(*image) : nullptr;
    engine::LogInfo("Got native ad texture");
    headline = nativeAd->GetText("Headline").value_or(std::string());
    if (engine::SceneObject* target = adObject.Get()) {
        engine::LogInfo("Applying texture");
        engine::MeshRenderer* renderer = target->GetComponent<engine::MeshRenderer>();
        // The material is changed in place, so other renderers that refer to the same material
        // object show the ad too.
        engine::Material* material = renderer ? renderer->sharedMaterial.Get() : nullptr;
        if (material)
            material->SetTexture(engine::Material::kMainTexture, mainImageTexture.get());
        else
            engine::LogWarning("The native ad's target '{}' has no mesh renderer with a material",
                               target->Name());
    }
    engine::LogInfo("Playing ad {}", nativeAd->TemplateId());
}
