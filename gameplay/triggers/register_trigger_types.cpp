/*
 * Gives the type registry each condition asset type and the collection, pairing the C++ type and
 * its base with a full type name. A base that is itself registered here comes before the types
 * that name it.
 */
#include "gameplay/triggers/register_trigger_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/triggers/trigger_assets.h"
#include "gameplay/triggers/trigger_collection.h"

void RegisterTriggerTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::Triggers;
    // Abstract, since `Make()` is pure virtual; it is registered as the base that the concrete
    // kinds name.
    registry.Register<BaseTriggerAsset, engine::DataAsset>("Zorbel.Triggers.BaseTriggerAsset");
    registry.Register<FalseAsset, BaseTriggerAsset>("Zorbel.Triggers.FalseAsset");
    registry.Register<TrueAsset, BaseTriggerAsset>("Zorbel.Triggers.TrueAsset");
    registry.Register<AndAsset, BaseTriggerAsset>("Zorbel.Triggers.AndAsset");
    registry.Register<OrAsset, BaseTriggerAsset>("Zorbel.Triggers.OrAsset");
    registry.Register<ComboTriggerAsset, BaseTriggerAsset>("Zorbel.Triggers.ComboTriggerAsset");
    registry.Register<EnemiesDefeatedAsset, BaseTriggerAsset>("Zorbel.Triggers.EnemiesDefeatedAsset");
    // This kind and the next name `EnemiesDefeatedAsset` as their base, matching the C++
    // inheritance; their own `Reflect` leaves out the inherited enemy count.
    registry.Register<SpecificEnemiesDefeatedAsset, EnemiesDefeatedAsset>(
        "Zorbel.Triggers.SpecificEnemiesDefeatedAsset");
    registry.Register<EnemiesDefeatedAsAlienAsset, EnemiesDefeatedAsset>(
        "Zorbel.Triggers.EnemiesDefeatedAsAlienAsset");
    registry.Register<TimedAsset, BaseTriggerAsset>("Zorbel.Triggers.TimedAsset");
    registry.Register<TimeAttackAsset, BaseTriggerAsset>("Zorbel.Triggers.TimeAttackAsset");
    registry.Register<PrismexTokenAsset, BaseTriggerAsset>("Zorbel.Triggers.PrismexTokenAsset");
    registry.Register<DefeatEnemiesInWaveAsset, BaseTriggerAsset>("Zorbel.Triggers.DefeatEnemiesInWaveAsset");
    // A list of conditions and not a condition itself, so its base is `DataAsset`.
    registry.Register<TriggerCollection, engine::DataAsset>("Zorbel.Triggers.TriggerCollection");
}
