/*
 * Adds the canvas components to the type registry in a single call, each paired with `Component`.
 */
#include "kit/canvas/register_canvas_types.h"

#include "engine/reflect/type_registry.h"
#include "kit/canvas/canvas_group_fader.h"
#include "kit/canvas/canvas_group_toggles.h"
#include "kit/canvas/display_broadcast_manager.h"
#include "kit/canvas/fade_on_state_behavior.h"
#include "kit/canvas/pp_to_u_canvas_helper.h"

void RegisterKitCanvasTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    // The names are written out by hand, here and below, so renaming a class leaves its registered
    // name as it was until the string is changed too.
    registry.Register<CanvasGroupFader, Component>("CanvasGroupFader");
    registry.Register<CanvasGroupToggleMatcher, Component>("CanvasGroupToggleMatcher");
    registry.Register<CanvasGroupToggler, Component>("CanvasGroupToggler");
    registry.Register<FadeOnStateBehavior, Component>("FadeOnStateBehavior");
    registry.Register<DisplayBroadcastManager, Component>("DisplayBroadcastManager");
    registry.Register<PPToUCanvasHelper, Component>("PPToUCanvasHelper");
}
