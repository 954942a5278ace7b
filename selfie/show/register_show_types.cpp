/*
 * Gives each show component a string name in the type registry, with `Component` as its base; the
 * strings are separate from the C++ names, so renaming a class does not change them.
 */
#include "selfie/show/register_show_types.h"

#include "engine/reflect/type_registry.h"
#include "selfie/show/flyer_controllers.h"
#include "selfie/show/transform_effect.h"

void RegisterShowTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::SelfieMode;
    using engine::Component;
    registry.Register<TransformEffect, Component>("Zorbel.SelfieMode.TransformEffect");
    registry.Register<CometController, Component>("Zorbel.SelfieMode.CometController");
    registry.Register<RayController, Component>("Zorbel.SelfieMode.RayController");
}
