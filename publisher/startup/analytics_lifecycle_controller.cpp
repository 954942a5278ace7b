/*
 * Keeps one controller reporting app lifecycle data to the analytics SDK. Awake either finds an
 * earlier controller and destroys its own object, or sets the context, starts collecting and
 * starts a timed routine. That routine raises the flag without which OnApplicationPause does
 * nothing.
 */
#include "publisher/startup/analytics_lifecycle_controller.h"

#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/scene/world.h"

void AnalyticsLifecycleController::Awake() {
    for (AnalyticsLifecycleController* other :
         GetWorld().FindObjectsOfType<AnalyticsLifecycleController>(true)) {
        // Controllers that have not awoken or are themselves duplicates do not count, so if two
        // awaken in turn, the first stays and the second goes.
        if (other != this && other->HasAwoken() && !other->m_duplicate) {
            m_duplicate = true;
            engine::LogInfo("AnalyticsLifecycleController: one already reports; '{}' removes itself",
                            GetSceneObject().Name());
            engine::Destroy(GetSceneObjectPtr());
            return;
        }
    }
    engine::DontDestroyOnLoad(GetSceneObjectPtr());
    engine::LogInfo("butt");
    engine::Analytics& analytics = engine::Analytics::Get(GetWorld());
    analytics.SetContext();
    analytics.CollectLifecycleData(ContextData());
    StartRoutine(CompleteSetContext(), "CompleteSetContext");
}

engine::Routine AnalyticsLifecycleController::CompleteSetContext() {
    co_await engine::WaitForSeconds(START_WINDOW);
    setContextComplete = true;
}

void AnalyticsLifecycleController::OnApplicationPause(bool paused) {
    // A duplicate returns from Awake before starting the routine, so its flag stays false and it
    // makes no SDK call here.
    if (!setContextComplete) return;
    engine::Analytics& analytics = engine::Analytics::Get(GetWorld());
    if (paused) {
        analytics.PauseCollectingLifecycleData();
    } else {
        analytics.CollectLifecycleData(ContextData());
    }
}

engine::AnalyticsContextData AnalyticsLifecycleController::ContextData() const {
    return {{"appname", appName},
            {"sdkversion", std::string(ANALYTICS_SDK_VERSION) + ":" + engine::Application::version()}};
}
