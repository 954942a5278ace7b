/*
 * Downloads the ad configuration, finds the entry for GameName and hands it to the shared DFP
 * object, then asks for a banner. Awake decides which manager survives, Start sets the device
 * class and launches GetConfig, and GetConfig either passes the body to Initialize or starts
 * itself again until the attempts run out. A body that Initialize rejects is not fetched again. At
 * quit the counters held by DFP are saved.
 */
#include "publisher/ads/dfp_manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/net/http.h"
#include "engine/scene/world.h"
#include "publisher/ads/dfp.h"
#include "publisher/publisher_settings.h"

engine::Ref<DFPManager> DFPManager::instance;
engine::Ref<DFPManager> DFPManager::s_created;

void DFPManager::ResetForTests() {
    instance.Reset();
    s_created.Reset();
}

void DFPManager::Awake() {
    if (DFPManager* first = s_created.Get(); first && first != this) {
        engine::LogWarning("DFPManager: another manager exists; '{}' removes itself",
                           GetSceneObject().Name());
        // Start and OnApplicationQuit test this flag, so a duplicate neither replaces the started
        // instance nor saves the counters.
        m_duplicate = true;
        GetWorld().Destroy(&GetSceneObject());
        return;
    }
    s_created = engine::Ref<DFPManager>(this);
    GetWorld().DontDestroyOnLoad(&GetSceneObject());
}

void DFPManager::Start() {
    if (m_duplicate) return;
    instance = engine::Ref<DFPManager>(this);
    SetPhoneOrTablet();
    if (!DFP::Instance().Initialized()) StartRoutine(GetConfig(), "GetConfig");
    DFP::Instance().debugString = engine::Application::isDebugBuild() ? "test" : "prod";
}

void DFPManager::OnApplicationQuit() {
    if (m_duplicate) return;
    DFPKeyValues* counters = DFP::Instance().keyValues.get();
    // Counters that were not loaded still hold 0, and saving them would replace a stored run count
    // of 40 by 0 + 1 = 1.
    if (counters == nullptr || !counters->IsLoaded()) return;
    counters->saveTimeSpent();
    counters->saveTimesPlayed();
    counters->saveMoneySpent();
}

// Pixels divided by dots per inch give the sides in inches, and the root of their squares the
// diagonal: 1080 x 1920 at 480 dpi is 2.25 x 4, about 4.6 inches, which SetPhoneOrTablet counts as
// a phone.
float DFPManager::DeviceDiagonalSizeInInches() {
    const float dpi = engine::Screen::dpi();
    const float width = static_cast<float>(engine::Screen::width()) / dpi;
    const float height = static_cast<float>(engine::Screen::height()) / dpi;
    return std::sqrt(width * width + height * height);
}

void DFPManager::SetPhoneOrTablet() {
    const float inches = DeviceDiagonalSizeInInches();
    engine::LogInfo("Getting device inches: {}", inches);
    // A screen that reports no density gives an infinite diagonal, so a tablet.
    if (!(inches <= 6.5f)) {
        engine::LogInfo("Tablet");
        DFP::Instance().isPhone = false;
    } else {
        engine::LogInfo("Phone");
        DFP::Instance().isPhone = true;
    }
}

engine::Routine DFPManager::GetConfig() {
    const PublisherSettings& settings = PublisherSettings::Current();
    std::string url;
    // Preset for the path where TryMakeUrl refuses and no request exists to supply a message; a
    // failed request overwrites it.
    std::string error = "the web host is not an allowed address";
    bool succeeded = false;
    std::string body;
    if (settings.TryMakeUrl(kConfigPath, url)) {
        ConfigURL = url;
        engine::WebRequest request = engine::WebRequest::Get(url, settings.requestTimeoutSeconds);
        co_await request;
        if (request.IsNetworkError() || request.IsHttpError()) {
            error = request.Error();
        } else {
            succeeded = true;
            body = request.Text();
        }
    } else {
        co_await engine::NextFrame();
    }
    if (succeeded) {
        engine::LogInfo("{}", body);
        Initialize(body);
        co_return;
    }
    engine::LogError("{}", error);
    // A refused address uses up an attempt as well. Starting from 3, failures leave 2, 1 and 0:
    // the first two wait and start a fresh routine, the third gives up.
    --attempts;
    if (attempts > 0) {
        engine::LogInfo("Retrying... ");
        co_await engine::WaitForSeconds(0.5f);
        StartRoutine(GetConfig(), "GetConfig");
    } else {
        engine::LogInfo("Maximum retries hit.  Cannot retrieve config file.");
    }
}

void DFPManager::Initialize(const std::string& json) {
    if (json.empty()) {
        engine::LogError("Web config for DFP is empty!");
        return;
    }
    std::string error;
    if (!DFPConfiguration::TryRead(json, Config, error)) {
        engine::LogError("Deserialization of DFPConfiguration failed!: {}", error);
        return;
    }
    // The entry points into Config.GameConfigs, so it is valid only while that vector is left
    // unchanged.
    const DFPGameConfiguration* entry = Config.GetGameConfigByName(GameName);
    if (entry == nullptr) {
        engine::LogError(
            "DFPManager: the game name '{}' is missing or wrong; it matches no entry of the configuration, "
            "so "
            "nothing can be initialised",
            GameName);
        return;
    }
    DFP& dfp = DFP::Instance();
    dfp.Initialize(entry);
    engine::LogInfo("DFP initialized!");
    dfp.RequestBanner();
    dfp.GetKeyValues();
}
