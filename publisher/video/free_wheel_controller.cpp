/*
 * Links the remote configuration, the plug-in and the ad listeners. A fetched entry that matches
 * the game's name starts the plug-in and sets `initializedWithConfig`, which ad requests check
 * first. A request either shows an ad that is ready or sends the server settings, asks for ads and
 * starts a watch for the answer. Answers from the plug-in and those made up here both go through
 * OnFreeWheelMessage, which updates the request flags, shows a loaded ad and tells the listeners.
 */
#include "publisher/video/free_wheel_controller.h"

#include "engine/core/log.h"
#include "engine/device/screen.h"
#include "engine/io/json_document.h"
#include "engine/net/http.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "publisher/publisher_settings.h"

engine::Ref<FreeWheelController> FreeWheelController::instance;
engine::Event<const std::string&> FreeWheelController::onAdEvent;

void FreeWheelController::ResetForTests() {
    instance.Reset();
    onAdEvent.RemoveAllListeners();
}

void FreeWheelController::Awake() {
    if (FreeWheelController* current = instance.Get(); current && current != this)
        GetWorld().Destroy(&GetSceneObject());
    else
        instance = engine::Ref<FreeWheelController>(this);
    SetProfileIDs();
    StartRoutine(GetFreewheelConfig(), "GetFreewheelConfig");
}

// Fills the two site sections that the production branches of the server-info methods send, so it
// has to run before a production request.
void FreeWheelController::SetProfileIDs() {
    fw_preroll = androidProductionPrerollID;
    fw_loading = androidProductionLoadingID;
}

engine::Routine FreeWheelController::GetFreewheelConfig() {
    const PublisherSettings& settings = PublisherSettings::Current();
    std::string url;
    if (!settings.TryMakeUrl(kConfigPath, url)) {
        co_await engine::NextFrame();
        engine::LogError("Error: the web host is not an allowed address");
        co_return;
    }
    engine::WebRequest request = engine::WebRequest::Get(url, settings.requestTimeoutSeconds);
    co_await request;
    if (request.IsNetworkError()) {
        engine::LogError("Error: {}", request.Error());
        co_return;
    }
    engine::LogInfo("got freewheel config {}", request.Text());
    std::string error;
    // On a failed read the flag stays false, so the next ad request fetches the configuration
    // again.
    if (!engine::TryReadProperty(request.Text(), "FreewheelConfig", FreewheelConfig, error)) {
        engine::LogError("FW: exception reading the video-ad configuration: {}", error);
        co_return;
    }
    for (const FreeWheel::FreewheelConfigGame& entry : FreewheelConfig.GameConfigs) {
        // Checked inside the loop, so a configuration that lists no games does not log this error.
        if (gameName.empty()) {
            engine::LogError(
                "Freewheel Controller game name is NULL. Need to set game name in inspector to match web "
                "config");
            break;
        }
        // The comparison is exact, including case. The walk goes on after a match, so a second
        // entry with the same name is applied as well.
        if (entry.GameName != gameName) continue;
        // A failed plug-in call ends the walk and leaves the flag as it was.
        bool applied = Initialize();
        // Initialize has already added the scene's own pairs, so the entry's pairs follow them.
        for (std::size_t i = 0; applied && i < entry.KeyValuePairs.size(); ++i)
            applied = FreeWheel::AddKVP(entry.KeyValuePairs[i].key, entry.KeyValuePairs[i].value);
        if (!applied) {
            engine::LogError("FW: exception applying the video-ad configuration");
            co_return;
        }
        initializedWithConfig = true;
    }
}

// The plug-in is given this object's name and a method name as its message target, so the method
// must stay reflected under kMessageMethod and the object must keep the name it had at this call.
bool FreeWheelController::Initialize() {
    return FreeWheel::Init(GetSceneObject().Name(), kMessageMethod, KeyValuePairs);
}

void FreeWheelController::RequestPrerollAd() {
    StartRoutine(RequestPrerollAdRoutine(), "RequestPrerollAdRoutine");
}

void FreeWheelController::RequestLoadingAd() {
    StartRoutine(RequestLoadingAdRoutine(), "RequestLoadingAdRoutine");
}

// Builds the routine without registering it; the caller passes it to StartRoutine.
engine::Routine FreeWheelController::RequestPrerollAdRoutine() {
    return RequestAdRoutine(FreeWheelAdType::PREROLL);
}

engine::Routine FreeWheelController::RequestLoadingAdRoutine() {
    return RequestAdRoutine(FreeWheelAdType::LOADING);
}

engine::Routine FreeWheelController::RequestAdRoutine(FreeWheelAdType type) {
    // Tries the fetch once more and waits for it, which covers a configuration that failed or has
    // not arrived yet.
    if (!initializedWithConfig) co_await GetFreewheelConfig();
    if (!initializedWithConfig) {
        // No plug-in request was made, but the listeners still get a failure and are not left
        // waiting.
        OnFreeWheelMessage(std::string(FreeWheel::kRequestFailed));
        co_return;
    }
    // An ad that is ready is shown without a new request, so the request number and the watch are
    // left alone.
    if (FreeWheel::IsReadyToPlayAds()) {
        FreeWheel::ShowAds();
        co_return;
    }
    if (type == FreeWheelAdType::PREROLL)
        SetPrerollServerInfo();
    else
        SetLoadingServerInfo();
    // The number ties a watch to its request: if request 2 is sent while watch 1 sleeps, watch 1
    // wakes, finds 1 != 2 and ends silently. The flags are set before RequestAds so that an answer
    // finds them ready.
    const int request = ++m_request;
    m_awaitingAnswer = true;
    m_timedOut = false;
    FreeWheel::RequestAds();
    StartRoutine(AnswerWatch(request), "AnswerWatch");
}

engine::Routine FreeWheelController::AnswerWatch(int request) {
    // Unscaled time keeps the limit running while the game's time scale is zero.
    co_await engine::WaitForSecondsRealtime(PublisherSettings::Current().videoAdAnswerSeconds);
    if (request != m_request || !m_awaitingAnswer) co_return;
    engine::LogWarning("FW: the video-ad request had no answer in time");
    OnFreeWheelMessage(std::string(FreeWheel::kRequestFailed));
    // Set after the synthetic answer, which clears it like any answer.
    m_timedOut = true;
}

// DEMO takes every value from the settings, while production takes the site section from
// `fw_preroll`. The screen size is read at each call, so it fits the current resolution.
void FreeWheelController::SetPrerollServerInfo() {
    const PublisherSettings& s = PublisherSettings::Current();
    if (server == FreeWheelServer::DEMO)
        FreeWheel::SetServerInfo(s.FW_DEMO_URL, s.FW_DEMO_NETWORK_ID, s.FW_DEMO_PROFILE,
                                 s.FW_DEMO_SITE_SECTION_PREROLL, s.FW_DEMO_ASSET_ID, engine::Screen::width(),
                                 engine::Screen::height());
    else
        FreeWheel::SetServerInfo(s.FW_PROD_URL, s.FW_PROD_NETWORK_ID, s.FW_PROD_PROFILE, fw_preroll,
                                 s.FW_PROD_ASSET_ID, engine::Screen::width(), engine::Screen::height());
}

void FreeWheelController::SetLoadingServerInfo() {
    const PublisherSettings& s = PublisherSettings::Current();
    if (server == FreeWheelServer::DEMO)
        FreeWheel::SetServerInfo(s.FW_DEMO_URL, s.FW_DEMO_NETWORK_ID, s.FW_DEMO_PROFILE,
                                 s.FW_DEMO_SITE_SECTION_LOADING, s.FW_DEMO_ASSET_ID, engine::Screen::width(),
                                 engine::Screen::height());
    else
        FreeWheel::SetServerInfo(s.FW_PROD_URL, s.FW_PROD_NETWORK_ID, s.FW_PROD_PROFILE, fw_loading,
                                 s.FW_PROD_ASSET_ID, engine::Screen::width(), engine::Screen::height());
}

void FreeWheelController::OnFreeWheelMessage(std::string msg) {
    engine::LogInfo("FW: callback: {}", msg);
    // These three messages settle a request; others, such as REQUEST_ENDED, leave the watch armed.
    const bool answer =
        msg == FreeWheel::kSlotLoaded || msg == FreeWheel::kRequestFailed || msg == FreeWheel::kError;
    // Read before the flag is cleared below. After a timeout, SLOT_LOADED finds this true, so the
    // ad is not shown, and the flag is then false for later messages.
    const bool late = m_timedOut;
    if (answer) {
        m_awaitingAnswer = false;
        m_timedOut = false;
    }
    if (msg == FreeWheel::kSlotLoaded) {
        if (late)
            engine::LogWarning("FW: an ad loaded after its request had timed out; it is not shown");
        else
            FreeWheel::ShowAds();
    }
    // An unknown message is logged as an error but still reaches the listeners.
    if (!FreeWheel::IsStatus(msg)) engine::LogError("Unknown FreeWheel callback: {}", msg);
    onAdEvent.Invoke(msg);
}

void FreeWheelExample::PlayLoadingAd() {
    // The routine is started on the controller and not on this component, so it belongs to the
    // object whose state it uses.
    if (FreeWheelController* controller = FreeWheelController::instance.Get())
        controller->StartRoutine(controller->RequestLoadingAdRoutine(), "RequestLoadingAdRoutine");
    else
        engine::LogWarning("FreeWheelExample: there is no video-ad controller");
}

void FreeWheelExample::PlayPrerollAd() {
    if (FreeWheelController* controller = FreeWheelController::instance.Get())
        controller->StartRoutine(controller->RequestPrerollAdRoutine(), "RequestPrerollAdRoutine");
    else
        engine::LogWarning("FreeWheelExample: there is no video-ad controller");
}
