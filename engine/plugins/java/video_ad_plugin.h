#pragma once
// The simulated video-ad plug-in, a Java class with static methods:
//   "init"(Object activity, String objectName, String methodName)   status messages go to that method
//   "addKVP"(String key, String value), "removeKVP"(String key), "clearKVP"()   targeting pairs
//   "setServerInfo"(String url, int networkId, String profile, String siteSection, String assetId,
//                   int width, int height)
//   "requestAds"(), boolean "isReadyToPlayAds"(), "showAds"()
// Every call but "init" throws IllegalStateException before "init".
//
// Status messages, one text argument each, in the order an ad runs:
//   a request:  REQUEST_STARTED, then after `requestTime`
//               filled:    REQUEST_ENDED, SLOT_LOADED   (ready to play from SLOT_LOADED on)
//               unfilled:  REQUEST_FAILED
//               error:     ERROR
//               no answer: nothing more (a request that hangs)
//   a show:     SHOW_STARTED, then after `adTime` SHOW_ENDED, SHOW_COMPLETED; "showAds" with no ad
//               loaded answers ERROR.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/plugins/java/java_simulation.h"
#include "engine/plugins/plugin_settings.h"

namespace engine {

inline constexpr std::string_view kVideoAdPluginClass = "orv.video.FreeWheelController";

// How a simulated ad request ends.
enum class VideoAdFill { Filled = 0, Unfilled = 1, Error = 2, NoAnswer = 3 };

struct VideoAdPluginSettings {
    VideoAdFill fill = VideoAdFill::Filled;
    PluginDelay requestTime{0, 0.5f};  // REQUEST_STARTED to the end of the request
    PluginDelay adTime{0, 15.0f};      // SHOW_STARTED to SHOW_ENDED

    static void Reflect(TypeBuilder<VideoAdPluginSettings>& t) {
        t.Field("fill", &VideoAdPluginSettings::fill)
            .Field("requestTime", &VideoAdPluginSettings::requestTime)
            .Field("adTime", &VideoAdPluginSettings::adTime);
    }
};

// The arguments of the last "setServerInfo".
struct VideoAdServerInfo {
    std::string url;
    int networkId = 0;
    std::string profile;
    std::string siteSection;
    std::string assetId;
    int width = 0;
    int height = 0;

    bool operator==(const VideoAdServerInfo&) const = default;
};

using KeyValueList = std::vector<std::pair<std::string, std::string>>;

// One "requestAds", with what it asked for.
struct VideoAdRequest {
    VideoAdServerInfo server;
    KeyValueList keyValues;
    VideoAdFill fill = VideoAdFill::Filled;
};

// The simulated video-ad plug-in (world service).
class VideoAdPluginSimulation final : public WorldService, public SimulatedJavaClass {
  public:
    static constexpr std::string_view kRequestStarted = "REQUEST_STARTED";
    static constexpr std::string_view kRequestEnded = "REQUEST_ENDED";
    static constexpr std::string_view kRequestFailed = "REQUEST_FAILED";
    static constexpr std::string_view kSlotLoaded = "SLOT_LOADED";
    static constexpr std::string_view kShowStarted = "SHOW_STARTED";
    static constexpr std::string_view kShowEnded = "SHOW_ENDED";
    static constexpr std::string_view kShowCompleted = "SHOW_COMPLETED";
    static constexpr std::string_view kError = "ERROR";

    explicit VideoAdPluginSimulation(World& world) : world_(world) {}
    static VideoAdPluginSimulation& Get(World& world);

    VideoAdPluginSettings& Settings() { return settings_; }

    bool IsInitialized() const { return initialized_; }
    const std::string& ReceiverObject() const { return receiverObject_; }
    const std::string& ReceiverMethod() const { return receiverMethod_; }
    // The targeting pairs now set, in the order they were first added.
    const KeyValueList& KeyValues() const { return keyValues_; }
    const VideoAdServerInfo& ServerInfo() const { return server_; }
    const std::vector<VideoAdRequest>& Requests() const { return requests_; }
    bool IsReadyToPlay() const { return ready_; }
    int ShowCount() const { return shows_; }

    JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) override;

  private:
    void AddKeyValue(const std::string& key, const std::string& value);
    void RequestAds();
    void ShowAds();
    void Send(std::string_view status, PluginDelay delay);

    World& world_;
    VideoAdPluginSettings settings_;
    bool initialized_ = false;
    std::string receiverObject_;
    std::string receiverMethod_;
    KeyValueList keyValues_;
    VideoAdServerInfo server_;
    std::vector<VideoAdRequest> requests_;
    bool ready_ = false;
    int shows_ = 0;
};

}  // namespace engine
