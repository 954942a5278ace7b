/*
 * Turns each operation into a static call by name on one Java class, with the arguments in a fixed
 * order and a failure reported as a log line. Call serves the operations that need no value back;
 * IsReadyToPlayAds makes its own call because it reads a bool. Init hands over the activity and
 * the message target before it adds any pairs. The activity and the site-root request are static,
 * so they outlast the call that made them.
 */
#include "publisher/video/free_wheel.h"

#include "engine/core/log.h"
#include "engine/plugins/java/video_ad_plugin.h"
#include "publisher/publisher_settings.h"

engine::JavaObject FreeWheel::s_activity;
engine::WebRequest FreeWheel::s_siteRootRequest;

bool FreeWheel::IsStatus(std::string_view text) {
    for (std::string_view name : {kRequestStarted, kRequestEnded, kRequestFailed, kSlotLoaded, kShowStarted,
                                  kShowEnded, kShowCompleted, kError})
        if (text == name) return true;
    return false;
}

void FreeWheel::ResetForTests() {
    s_activity = engine::JavaObject();
    s_siteRootRequest = engine::WebRequest();
}

// False means the Java call failed and was logged under its method name; the operations that
// return void drop this result.
bool FreeWheel::Call(std::string_view method, const engine::JavaArgs& args) {
    std::string error;
    if (engine::JavaClass(engine::kVideoAdPluginClass).CallStatic(method, args, error)) return true;
    engine::LogError("FW: {} failed: {}", method, error);
    return false;
}

bool FreeWheel::Init(const std::string& freeWheelMessageObject, const std::string& freeWheelMessageCallback,
                     const std::vector<KVPEntry>& kvPairs) {
    const PublisherSettings& settings = PublisherSettings::Current();
    // This fetch does not decide the result: with a refused address the plug-in is still started.
    if (PublisherSettings::IsAllowedAddress(settings.webSiteRoot))
        s_siteRootRequest = engine::WebRequest::Get(settings.webSiteRoot, settings.requestTimeoutSeconds);
    else
        engine::LogError("FW: the web site root setting is not an https address; it is not fetched");

    std::string error;
    if (!engine::TryGetCurrentActivity(s_activity, error)) {
        engine::LogError("FW: the current activity cannot be had: {}", error);
        return false;
    }
    engine::LogInfo("FW: Init");
    if (!Call("init", {s_activity, freeWheelMessageObject, freeWheelMessageCallback})) return false;
    // Pairs go in after "init" has succeeded. If the third of five fails, the first two stay added
    // and the last two are not tried.
    for (const KVPEntry& pair : kvPairs)
        if (!AddKVP(pair.key, pair.value)) return false;
    return true;
}

bool FreeWheel::AddKVP(const std::string& key, const std::string& value) {
    // The log names the key but leaves out the value.
    engine::LogInfo("Adding kvp for {}", key);
    return Call("addKVP", {key, value});
}

void FreeWheel::RemoveKVP(const std::string& key) {
    Call("removeKVP", {key});
}

void FreeWheel::ClearKVP() {
    Call("clearKVP", {});
}

void FreeWheel::SetServerInfo(const std::string& serverURL, int networkID, const std::string& profile,
                              const std::string& siteSection, const std::string& videoAssetID, int width,
                              int height) {
    // The server, network, profile, site section and asset are ad-account settings: not logged.
    engine::LogInfo("FW: SetServerInfo ({} x {})", width, height);
    Call("setServerInfo", {serverURL, networkID, profile, siteSection, videoAssetID, width, height});
}

void FreeWheel::RequestAds() {
    engine::LogInfo("FW: RequestAds");
    Call("requestAds", {});
}

bool FreeWheel::IsReadyToPlayAds() {
    // A failed query counts as not ready, so callers cannot tell it from a plain no.
    bool ready = false;
    std::string error;
    if (!engine::JavaClass(engine::kVideoAdPluginClass)
             .CallStaticBool("isReadyToPlayAds", {}, ready, error)) {
        engine::LogError("FW: isReadyToPlayAds failed: {}", error);
        return false;
    }
    return ready;
}

void FreeWheel::ShowAds() {
    engine::LogInfo("FW: ShowAds");
    Call("showAds", {});
}
