#pragma once
// `AnalyticsLifecycleController`: app-lifecycle reporting through the analytics SDK. At creation it
// keeps its object across scene loads, sets the SDK's context and collects lifecycle data with the
// context values; 2 s later (scaled time) it starts forwarding the app's pause (pause collecting)
// and resume (collect again, with a fresh table). Pause and resume before then are ignored.
//
// Only the first controller of a run reports: one created while another lives (its scene loaded
// again) destroys its own object at creation, before any SDK call.

#include <string>
#include <string_view>

#include "engine/plugins/analytics.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/component.h"

class AnalyticsLifecycleController : public engine::Component {
  public:
    static constexpr std::string_view ANALYTICS_SDK_VERSION = "4.10.0";
    static constexpr float START_WINDOW = 2.0f;  // seconds after creation before pause and resume count

    std::string appName;

    static void Reflect(engine::TypeBuilder<AnalyticsLifecycleController>& t) {
        t.Field("appName", &AnalyticsLifecycleController::appName);
    }

    // {"appname": appName, "sdkversion": "4.10.0:" + the app's version}.
    engine::AnalyticsContextData ContextData() const;
    bool IsSetContextComplete() const { return setContextComplete; }

  protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

  private:
    engine::Routine CompleteSetContext();

    bool setContextComplete = false;
    bool m_duplicate = false;  // another controller was already reporting
};
