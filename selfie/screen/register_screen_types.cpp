/*
 * Binds the selfie screen's component types to their registry names and bases.
 */
#include "selfie/screen/register_screen_types.h"

#include "engine/reflect/type_registry.h"
#include "selfie/screen/base_state.h"
#include "selfie/screen/select_state.h"
#include "selfie/screen/state_manager.h"
#include "selfie/screen/user_tracking_assist.h"

void RegisterScreenTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::SelfieMode;
    using engine::Component;
    registry.Register<BaseState, Component>("Zorbel.SelfieMode.BaseState");
    // The base given here is `BaseState`, matching the C++ inheritance, and `BaseState` itself is
    // registered just before. Keep the two in step if the class hierarchy changes.
    registry.Register<SelectState, BaseState>("Zorbel.SelfieMode.SelectState");
    registry.Register<StateManager, Component>("Zorbel.SelfieMode.StateManager");
    registry.Register<UserTrackingAssist, Component>("Zorbel.SelfieMode.UserTrackingAssist");
}
