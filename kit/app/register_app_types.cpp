/*
 * Enters the two app components in the type registry by name, with Component given as their base
 * type.
 */
#include "kit/app/register_app_types.h"

#include "engine/reflect/type_registry.h"
#include "kit/app/game_controller.h"

void RegisterKitAppTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    registry.Register<GameController, Component>("GameController");
    registry.Register<EnableDisableOnStateBehavior, Component>("EnableDisableOnStateBehavior");
}
