/*
 * Adds the controller and its demo component to the given registry, both with Component as their
 * base.
 */
#include "publisher/video/register_video_types.h"

#include "engine/reflect/type_registry.h"
#include "publisher/video/free_wheel_controller.h"

void RegisterVideoTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    registry.Register<FreeWheelController, Component>("FreeWheelController");
    registry.Register<FreeWheelExample, Component>("FreeWheelExample");
}
