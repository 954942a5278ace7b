/*
 * Fills the given registry with the kit's types, two components and four ranges directly, and then
 * hands the same registry to five per-area functions for the rest.
 */
#include "kit/register_kit_types.h"

#include "engine/reflect/type_registry.h"
#include "kit/ai/ai_core.h"
#include "kit/app/register_app_types.h"
#include "kit/behaviours/register_behaviour_types.h"
#include "kit/canvas/register_canvas_types.h"
#include "kit/destruction/register_destruction_types.h"
#include "kit/motion/register_motion_types.h"
#include "kit/ranges/min_max.h"
#include "kit/routines/routine_manager.h"

void RegisterKitTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    registry.Register<RoutineManager, Component>("RoutineManager");
    registry.Register<AICore, Component>("AICore");

    registry.Register<MinMaxFloat>("MinMaxFloat");
    registry.Register<MinMaxInt>("MinMaxInt");
    // The second type argument names the base class, here a range registered just above. A new
    // event variant should follow the same pattern.
    registry.Register<MinMaxEventFloat, MinMaxFloat>("MinMaxEventFloat");
    registry.Register<MinMaxEventInt, MinMaxInt>("MinMaxEventInt");

    RegisterKitAppTypes(registry);
    RegisterKitCanvasTypes(registry);
    RegisterKitMotionTypes(registry);
    RegisterKitDestructionTypes(registry);
    RegisterKitBehaviourTypes(registry);
}
