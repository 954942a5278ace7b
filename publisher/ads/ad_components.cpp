/*
 * Decides when ads are asked for and shown in a scene, and leaves loading and queueing to the
 * shared `DFP` object. The banner scene checks the network and the banner in `Awake`, then runs a
 * chain of routines: wait, fade in, five seconds, fade out. Its ways out meet in one guarded scene
 * load. The interstitial and native components send a request from `Start` and do not wait; the
 * answer arrives in handlers of `DFP`. The debug part asks Android through Java calls whether
 * packages can be launched.
 */
#include "publisher/ads/ad_components.h"

#include "engine/content/scene_manager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/io/files.h"
#include "engine/plugins/java/java_bridge.h"
#include "engine/scene/transform.h"
#include "publisher/ads/dfp.h"
#include "publisher/ads/dfp_manager.h"

void BannerOnLoad::Awake() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        // `Start` still runs after this early exit, so the flag keeps it from starting the show
        // routine.
        m_offline = true;
        LoadNextScene();
        return;
    }
    if (!DFP::Instance().ShowBanner()) {
        engine::LogInfo("Skipping banner");
        LoadNextScene();
    }
}

void BannerOnLoad::Start() {
    if (m_offline) return;
    // Also reached when `Awake` found no banner and has already asked for the next scene; a later
    // request from the routine is then stopped by `m_loadRequested`.
    StartRoutine(ShowRoutine(), "ShowRoutine");
}

void BannerOnLoad::OnDisable() {
    // The view is held by the app-wide `DFP`, not by this component, so it has to be hidden
    // explicitly when the scene goes away.
    DFP::Instance().HideBanner();
}

void BannerOnLoad::StartWaiting() {
    StartRoutine(FiveSecondRoutine(), "FiveSecondRoutine");
    engine::LogInfo("Waiting for 5 secs banner");
}

void BannerOnLoad::LoadNextScene() {
    // The scene is asked for once, however the paths above meet.
    if (m_loadRequested) return;
    m_loadRequested = true;
    engine::SceneManager::Get(GetWorld()).LoadScene(NextScene);
}

// Blends over half a second: at 0.25 s the factor is 0.25 * 2 = 0.5, halfway between the colours.
// The body runs before the test, so even a long first frame sets the colour once. The image is
// looked up again after each wait because the reference may have emptied meanwhile.
engine::Routine BannerOnLoad::Fade(engine::Color from, engine::Color to) {
    float elapsed = 0.0f;
    do {
        elapsed += engine::Time::deltaTime();
        if (engine::Image* image = backgroundImage.Get())
            image->color = engine::Lerp(from, to, elapsed * 2.0f);
        co_await engine::NextFrame();
    } while (elapsed < 0.5f);
}

engine::Routine BannerOnLoad::ShowRoutine() {
    if (engine::Image* image = backgroundImage.Get()) image->color = engine::Color::Black();
    co_await engine::WaitForSeconds(0.5f);
    co_await Fade(engine::Color::Black(), engine::Color::White());
    if (DFP::Instance().ShowBanner()) {
        StartRoutine(FiveSecondRoutine(), "FiveSecondRoutine");
        engine::LogInfo("Showing banner for 5 secs");
    } else {
        engine::LogInfo("Skipping banner");
        LoadNextScene();
    }
}

engine::Routine BannerOnLoad::FiveSecondRoutine() {
    co_await engine::WaitForSeconds(5.0f);
    co_await Fade(engine::Color::White(), engine::Color::Black());
    LoadNextScene();
    engine::LogInfo("Banner done");
}

void InterstitialOnPlay::Start() {
    const std::shared_ptr<DFPKeyValues>& counters = DFPKeyValues::Instance();
    DFP& dfp = DFP::Instance();
    // The counters must be loaded before the request, which builds its bucket keys from them.
    // While `DFP` has no entry yet, the request is queued and `SendQueuedAds` loads them again.
    counters->LoadValues(dfp.DFPGameConfig());
    dfp.RequestInterstitial(counters);
}

void ApplyNativeAd::Start() {
    engine::Transform* parent = GetTransform().Parent();
    if (parent == nullptr) return;
    // Needs an initialised `DFP`: unlike banners and interstitials, a native request made too
    // early is logged and dropped, not queued.
    DFP::Instance().LoadCustomNativeTemplateAd(&parent->GetSceneObject(), AdUnitId, &TemplateIds);
    engine::LogInfo("native ad");
}

void SchemeStart::BeginTest() {
    std::string list;
    std::vector<std::string> prefixes;
    if (engine::Files::TryLoadTextResource("schemeList", list)) {
        std::size_t start = 0;
        while (start <= list.size()) {
            std::size_t end = list.find('\n', start);
            if (end == std::string::npos) end = list.size();
            const std::string line = list.substr(start, end - start);
            if (line.find_first_not_of(" \t\r") != std::string::npos) prefixes.push_back(line + "://");
            start = end + 1;
        }
    }
    if (DFPManager* manager = DFPManager::Instance()) {
        for (const std::string& package : manager->Config.GetPackages()) {
            // `GetPackages` gives a name for every game entry, blank ones included, so those are
            // dropped before a Java call is spent on them.
            if (package.empty() || package == " ") continue;
            IsAppInstalled(package);
            engine::LogInfo("{} bundle-tested", package);
        }
    }
    for (const std::string& name : installed) engine::LogInfo("{} installed", name);
    for (const std::string& name : notInstalled) engine::LogInfo("{} not installed", name);
}

bool SchemeStart::IsAppInstalled(std::string bundleID) {
    engine::LogInfo(" ********LaunchOtherApp ");
    std::string error;
    engine::JavaObject activity;
    engine::JavaObject packageManager;
    engine::JavaObject intent;
    bool found = false;
    if (!engine::TryGetCurrentActivity(activity, error) ||
        !activity.CallObject("getPackageManager", {}, packageManager, error) ||
        !packageManager.CallObject("getLaunchIntentForPackage", {bundleID}, intent, error)) {
        engine::LogError("exception{}", error);
    } else {
        found = !intent.IsNull();
    }
    engine::LogInfo("{}{}", bundleID, found ? " got it" : " dont got it");
    return found;
}

void SchemeStart::openApp(std::string url) {
    engine::Application::OpenURL(url);
}

void SchemeStart::getPackage(bool tf) {
    engine::LogInfo("Has package {}", tf ? "True" : "False");
}

void SchemeStart::testURL(std::string) {}

void SchemeTest::openApp(std::string url) {
    engine::Application::OpenURL(url);
}
