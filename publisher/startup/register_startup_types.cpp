/*
 * Adds five components to the registry it is given, each with Component as its base and under a
 * string equal to its class name. The registry is passed in, so the function keeps no state of its
 * own.
 */
#include "publisher/startup/register_startup_types.h"

#include "engine/reflect/type_registry.h"
#include "publisher/startup/analytics_lifecycle_controller.h"
#include "publisher/startup/orv_custom_cinematic.h"
#include "publisher/startup/orv_prompt.h"
#include "publisher/startup/orv_start_up_screen.h"
#include "publisher/startup/orv_start_up_screen_manager.h"

void RegisterStartupTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    registry.Register<OrvStartUpScreen, Component>("OrvStartUpScreen");
    registry.Register<OrvStartUpScreenManager, Component>("OrvStartUpScreenManager");
    registry.Register<OrvCustomCinematic, Component>("OrvCustomCinematic");
    registry.Register<OrvPrompt, Component>("OrvPrompt");
    registry.Register<AnalyticsLifecycleController, Component>("AnalyticsLifecycleController");
}
