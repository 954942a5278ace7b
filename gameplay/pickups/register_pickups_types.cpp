/*
 * Ties the pickup classes to their base types and to the names the engine's type registry knows
 * them by.
 */
#include "gameplay/pickups/register_pickups_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/pickups/collectible.h"
#include "gameplay/pickups/loot_table.h"
#include "gameplay/pickups/payouts.h"
#include "gameplay/pickups/pickup_spawners.h"

void RegisterPickupsTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    using namespace Zorbel::Pickups;
    // The only data asset here; the others are components. Its Pickup entries have a Reflect of
    // their own but are not registered under a name.
    registry.Register<LootTable, engine::DataAsset>("Zorbel.Pickups.LootTable");
    // The names are separate strings, so renaming a class leaves its registered name unchanged. A
    // new pickup component needs a line of its own here.
    registry.Register<Collectible, Component>("Zorbel.Pickups.Collectible");
    registry.Register<CollectibleTracker, Component>("Zorbel.Pickups.CollectibleTracker");
    registry.Register<RegisterWithCollectibleTracker, Component>(
        "Zorbel.Pickups.RegisterWithCollectibleTracker");
    registry.Register<CollectAfterSeconds, Component>("Zorbel.Pickups.CollectAfterSeconds");
    registry.Register<PrismexEnergy, Component>("Zorbel.Pickups.PrismexEnergy");
    registry.Register<PrismexTokens, Component>("Zorbel.Pickups.PrismexTokens");
    registry.Register<SpawnPickupOnDespawned, Component>("Zorbel.Pickups.SpawnPickupOnDespawned");
    registry.Register<SpawnPickupOnDestroy, Component>("Zorbel.Pickups.SpawnPickupOnDestroy");
    registry.Register<SpawnTemplateOnCollected, Component>("Zorbel.Pickups.SpawnTemplateOnCollected");
    registry.Register<GetCollectibleInReticle, Component>("Zorbel.Pickups.GetCollectibleInReticle");
    registry.Register<PlayRandomClipOnCollected, Component>("Zorbel.Pickups.PlayRandomClipOnCollected");
}
