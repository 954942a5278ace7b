/*
 * Registers two families of types: effect assets, which descend from DataAsset through a common
 * base, and scene components, which apply, hold or display those effects. The second type argument
 * of each call states the base recorded for the type.
 */
#include "gameplay/status/register_status_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/status/enabled_by_status.h"
#include "gameplay/status/status_appliers.h"
#include "gameplay/status/status_effect_kinds.h"
#include "gameplay/status/status_effects.h"

namespace Zorbel::Gameplay {

void RegisterStatusTypes(engine::TypeRegistry& registry) {
    // Registered ahead of the four effects below, which name it as their base.
    registry.Register<BaseStatusEffect, engine::DataAsset>("Zorbel.Gameplay.BaseStatusEffect");
    registry.Register<DamageEffect, BaseStatusEffect>("Zorbel.Gameplay.DamageEffect");
    registry.Register<DamageBoostEffect, BaseStatusEffect>("Zorbel.Gameplay.DamageBoostEffect");
    registry.Register<StunnedEffect, BaseStatusEffect>("Zorbel.Gameplay.StunnedEffect");
    registry.Register<AnalyzedStatusEffect, BaseStatusEffect>("Zorbel.Gameplay.AnalyzedStatusEffect");
    registry.Register<StatusEffects, engine::Component>("Zorbel.Gameplay.StatusEffects");
    registry.Register<EnabledByStatus, engine::Component>("Zorbel.Gameplay.EnabledByStatus");
    registry.Register<ApplyStatusEffectOnCollision, engine::Component>(
        "Zorbel.Gameplay.ApplyStatusEffectOnCollision");
    // The base given is Component, although the C++ class derives from ContinuousStatusApplier,
    // which is not registered here. That is why each applier's own Reflect lists the inherited
    // m_effects.
    registry.Register<StatusEffectArea, engine::Component>("Zorbel.Gameplay.StatusEffectArea");
    // Three appliers each nest a class called RemoveStatusEffects; the outer class in the string
    // keeps their registered names distinct.
    registry.Register<StatusEffectArea::RemoveStatusEffects, engine::Component>(
        "Zorbel.Gameplay.StatusEffectArea.RemoveStatusEffects");
    registry.Register<ApplyStatusEffectsToObjects, engine::Component>(
        "Zorbel.Gameplay.ApplyStatusEffectsToObjects");
    registry.Register<ApplyStatusEffectsToObjects::RemoveStatusEffects, engine::Component>(
        "Zorbel.Gameplay.ApplyStatusEffectsToObjects.RemoveStatusEffects");
    registry.Register<ApplyStatusEffectsToTarget, engine::Component>(
        "Zorbel.Gameplay.ApplyStatusEffectsToTarget");
    registry.Register<ApplyStatusEffectsToTarget::RemoveStatusEffects, engine::Component>(
        "Zorbel.Gameplay.ApplyStatusEffectsToTarget.RemoveStatusEffects");
}

}  // namespace Zorbel::Gameplay
