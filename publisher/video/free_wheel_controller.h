#pragma once
// `FreeWheelController`: the scene's video-ad controller. When created it fetches the remote
// video-ad configuration and, for this game's entry, starts the plug-in with the scene's and the
// entry's targeting pairs. It requests and shows ads, and passes every status message of the plug-in
// to the class-level `onAdEvent` (which outlives the controller, so a listener that subscribed once
// keeps hearing the controllers of later scenes).
//
// A request that the plug-in leaves without "SLOT_LOADED", "REQUEST_FAILED" or "ERROR" for
// `PublisherSettings::videoAdAnswerSeconds` of unscaled time is answered "REQUEST_FAILED"; a late
// "SLOT_LOADED" still reaches the listeners but shows nothing.
//
// `FreeWheelExample`: demo buttons that request ads of the current controller.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/reflect/type_builder.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "publisher/video/free_wheel.h"

class FreeWheelController : public engine::Component {
  public:
    enum class FreeWheelServer { DEMO = 0, PRODUCTION = 1 };
    enum class FreeWheelAdType { PREROLL = 0, LOADING = 1 };
    using AdEventDelegate = std::function<void(const std::string&)>;

    static constexpr const char* kConfigPath = "freewheel/config.json";
    static constexpr const char* kMessageMethod = "OnFreeWheelMessage";

    // The one controller; empty once it is destroyed.
    static engine::Ref<FreeWheelController> instance;
    // Every status message, in the plug-in's order.
    static engine::Event<const std::string&> onAdEvent;
    // Tests only: forgets the controller and every listener.
    static void ResetForTests();

    FreeWheelServer server = FreeWheelServer::DEMO;
    std::string iOSProductionPrerollID;
    std::string iOSProductionLoadingID;
    std::string androidProductionPrerollID;
    std::string androidProductionLoadingID;
    std::vector<FreeWheel::KVPEntry> KeyValuePairs;
    std::string gameName;

    std::string fw_preroll;
    std::string fw_loading;
    bool initializedWithConfig = false;
    FreeWheel::FreewheelConfig FreewheelConfig;

    void RequestPrerollAd();
    void RequestLoadingAd();
    void OnFreeWheelMessage(std::string msg);
    // Starts the plug-in with the scene's pairs; false when a plug-in call failed.
    bool Initialize();
    void SetProfileIDs();
    void SetPrerollServerInfo();
    void SetLoadingServerInfo();

    engine::Routine GetFreewheelConfig();
    engine::Routine RequestPrerollAdRoutine();
    engine::Routine RequestLoadingAdRoutine();

    static void Reflect(engine::TypeBuilder<FreeWheelController>& t) {
        t.Field("server", &FreeWheelController::server)
            .Field("iOSProductionPrerollID", &FreeWheelController::iOSProductionPrerollID)
            .Field("iOSProductionLoadingID", &FreeWheelController::iOSProductionLoadingID)
            .Field("androidProductionPrerollID", &FreeWheelController::androidProductionPrerollID)
            .Field("androidProductionLoadingID", &FreeWheelController::androidProductionLoadingID)
            .Field("KeyValuePairs", &FreeWheelController::KeyValuePairs)
            .Field("gameName", &FreeWheelController::gameName)
            .Method("OnFreeWheelMessage", &FreeWheelController::OnFreeWheelMessage)
            .Method("RequestPrerollAd", &FreeWheelController::RequestPrerollAd)
            .Method("RequestLoadingAd", &FreeWheelController::RequestLoadingAd);
    }

  protected:
    void Awake() override;

  private:
    engine::Routine RequestAdRoutine(FreeWheelAdType type);
    engine::Routine AnswerWatch(int request);

    int m_request = 0;              // counts RequestAds calls
    bool m_awaitingAnswer = false;  // the last request has had no answer yet
    bool m_timedOut = false;        // the last request was answered by the watch
};

class FreeWheelExample : public engine::Component {
  public:
    void PlayLoadingAd();
    void PlayPrerollAd();

    static void Reflect(engine::TypeBuilder<FreeWheelExample>& t) {
        t.Method("PlayLoadingAd", &FreeWheelExample::PlayLoadingAd)
            .Method("PlayPrerollAd", &FreeWheelExample::PlayPrerollAd);
    }
};
