#pragma once
// `FreeWheel`: the static bridge to the video-ad plug-in's Java class. Each operation makes the one
// matching static call; a failed call (the plug-in not started, a Java exception) is logged and
// changes nothing here. Also the records of the remote video-ad configuration.

#include <string>
#include <string_view>
#include <vector>

#include "engine/net/http.h"
#include "engine/plugins/java/java_bridge.h"
#include "engine/reflect/type_builder.h"

class FreeWheel {
  public:
    static constexpr std::string_view kRequestStarted = "REQUEST_STARTED";
    static constexpr std::string_view kRequestEnded = "REQUEST_ENDED";
    static constexpr std::string_view kRequestFailed = "REQUEST_FAILED";
    static constexpr std::string_view kSlotLoaded = "SLOT_LOADED";
    static constexpr std::string_view kShowStarted = "SHOW_STARTED";
    static constexpr std::string_view kShowEnded = "SHOW_ENDED";
    static constexpr std::string_view kShowCompleted = "SHOW_COMPLETED";
    static constexpr std::string_view kError = "ERROR";

    struct KVPEntry {
        std::string key;
        std::string value;

        static void Reflect(engine::TypeBuilder<KVPEntry>& t) {
            t.Field("key", &KVPEntry::key).Field("value", &KVPEntry::value);
        }
    };

    struct FreewheelConfigGame {
        std::string GameName;
        std::vector<KVPEntry> KeyValuePairs;

        static void Reflect(engine::TypeBuilder<FreewheelConfigGame>& t) {
            t.Field("GameName", &FreewheelConfigGame::GameName)
                .Field("KeyValuePairs", &FreewheelConfigGame::KeyValuePairs);
        }
    };

    struct FreewheelConfig {
        std::vector<FreewheelConfigGame> GameConfigs;

        static void Reflect(engine::TypeBuilder<FreewheelConfig>& t) {
            t.Field("GameConfigs", &FreewheelConfig::GameConfigs);
        }
    };

    // True when `text` is one of the eight status names (compared exactly).
    static bool IsStatus(std::string_view text);

    // Fetches the web site root (answer unused), then starts the plug-in so that its status messages
    // go to `freeWheelMessageCallback` of the object `freeWheelMessageObject`, then adds `kvPairs`.
    // False at the first call that fails (logged); the calls after it are not made.
    static bool Init(const std::string& freeWheelMessageObject, const std::string& freeWheelMessageCallback,
                     const std::vector<KVPEntry>& kvPairs);
    static bool AddKVP(const std::string& key, const std::string& value);
    static void RemoveKVP(const std::string& key);
    static void ClearKVP();
    static void SetServerInfo(const std::string& serverURL, int networkID, const std::string& profile,
                              const std::string& siteSection, const std::string& videoAssetID, int width,
                              int height);
    static void RequestAds();
    static bool IsReadyToPlayAds();
    static void ShowAds();

    // Tests only: drops the activity and the site-root request.
    static void ResetForTests();

  private:
    static bool Call(std::string_view method, const engine::JavaArgs& args);

    static engine::JavaObject s_activity;
    // Held so that the GET is not aborted when Init returns.
    static engine::WebRequest s_siteRootRequest;
};
