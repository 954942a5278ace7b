/*
 * Enters the effect components of this folder in the type registry, each under a fixed string and
 * with Component as its base. Every class listed derives directly from Component. A new effect
 * needs both its include above and a line in the function below.
 */
#include "selfie/effects/register_effects_types.h"

#include "engine/reflect/type_registry.h"
#include "selfie/effects/breath_fire.h"
#include "selfie/effects/crystak_effect_trigger.h"
#include "selfie/effects/jaw_rotation_normalizer.h"
#include "selfie/effects/pyrant_effect_trigger.h"
#include "selfie/effects/pyrant_screen_effect_controller.h"
#include "selfie/effects/quadfist_screen_effect_controller.h"
#include "selfie/effects/reekwing_effect_controller.h"
#include "selfie/effects/scroll_normal_simple_nimbo.h"
#include "selfie/effects/selfie_effect_trigger.h"

void RegisterEffectsTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::SelfieMode;
    using engine::Component;
    // The string is written out separately from the C++ name, so renaming a class doesn't change
    // the name it is registered under.
    registry.Register<SelfieEffectTrigger, Component>("Zorbel.SelfieMode.SelfieEffectTrigger");
    registry.Register<CrystakEffectTrigger, Component>("Zorbel.SelfieMode.CrystakEffectTrigger");
    registry.Register<PyrantEffectTrigger, Component>("Zorbel.SelfieMode.PyrantEffectTrigger");
    registry.Register<ReekwingEffectController, Component>("Zorbel.SelfieMode.ReekwingEffectController");
    registry.Register<BreathFire, Component>("Zorbel.SelfieMode.BreathFire");
    registry.Register<JawRotationNormalizer, Component>("Zorbel.SelfieMode.JawRotationNormalizer");
    registry.Register<PyrantScreenEffectController, Component>(
        "Zorbel.SelfieMode.PyrantScreenEffectController");
    registry.Register<QuadfistScreenEffectController, Component>(
        "Zorbel.SelfieMode.QuadfistScreenEffectController");
    // This class lives in another namespace, which the using directive above doesn't cover, so it
    // is qualified here and its registered name has a different prefix.
    registry.Register<TorqFramework::ScrollNormalSimpleNimbo, Component>(
        "TorqFramework.ScrollNormalSimpleNimbo");
}
