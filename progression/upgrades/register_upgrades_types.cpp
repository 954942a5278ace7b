/*
 * Enters the upgrade and booster types into the type registry, each under a dotted string name and
 * with its base type. Upgrades form a chain, from UpgradeAsset through HealthUpgrade to
 * CooldownUpgrade, with the per-form types hanging off the last two; boosters sit directly below
 * BoosterAsset. Each base from these families is registered before the types that name it. The
 * components that apply the assets to scene objects are registered alongside them.
 */
#include "progression/upgrades/register_upgrades_types.h"

#include "engine/reflect/type_registry.h"
#include "progression/upgrades/boosters.h"
#include "progression/upgrades/upgrades.h"

void RegisterUpgradesTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::Upgrades;
    registry.Register<UpgradeAsset, engine::DataAsset>("Zorbel.Upgrades.UpgradeAsset");
    // HealthUpgrade supplies the shared health step but doesn't override Apply, so it is still
    // abstract and serves only as a base.
    registry.Register<HealthUpgrade, UpgradeAsset>("Zorbel.Upgrades.HealthUpgrade");
    registry.Register<CooldownUpgrade, HealthUpgrade>("Zorbel.Upgrades.CooldownUpgrade");
    registry.Register<BouldronUpgrade, HealthUpgrade>("Zorbel.Upgrades.BouldronUpgrade");
    // From here to ZipraUpgrade the classes add no members of their own and behave just like
    // CooldownUpgrade; what sets them apart is their type and registered name.
    registry.Register<CrystakUpgrade, CooldownUpgrade>("Zorbel.Upgrades.CrystakUpgrade");
    registry.Register<QuadfistUpgrade, CooldownUpgrade>("Zorbel.Upgrades.QuadfistUpgrade");
    registry.Register<PyrantUpgrade, CooldownUpgrade>("Zorbel.Upgrades.PyrantUpgrade");
    registry.Register<VoltagonUpgrade, CooldownUpgrade>("Zorbel.Upgrades.VoltagonUpgrade");
    registry.Register<ReekwingUpgrade, CooldownUpgrade>("Zorbel.Upgrades.ReekwingUpgrade");
    registry.Register<ZipraUpgrade, CooldownUpgrade>("Zorbel.Upgrades.ZipraUpgrade");
    registry.Register<HydraxUpgrade, CooldownUpgrade>("Zorbel.Upgrades.HydraxUpgrade");
    // This and ThornlashUpgrade derive from HealthUpgrade directly, so they carry no cooldown
    // field.
    registry.Register<BrainletUpgrade, HealthUpgrade>("Zorbel.Upgrades.BrainletUpgrade");
    registry.Register<ThornlashUpgrade, HealthUpgrade>("Zorbel.Upgrades.ThornlashUpgrade");
    registry.Register<AllUpgrades, engine::DataAsset>("Zorbel.Upgrades.AllUpgrades");
    registry.Register<ApplyUpgrades, engine::Component>("Zorbel.Upgrades.ApplyUpgrades");
    // Abstract as well: each concrete booster below supplies its own Apply.
    registry.Register<BoosterAsset, engine::DataAsset>("Zorbel.Upgrades.BoosterAsset");
    registry.Register<AttackSpeedBoosterAsset, BoosterAsset>("Zorbel.Upgrades.AttackSpeedBoosterAsset");
    registry.Register<CurrencyBoosterAsset, BoosterAsset>("Zorbel.Upgrades.CurrencyBoosterAsset");
    registry.Register<DamageBoosterAsset, BoosterAsset>("Zorbel.Upgrades.DamageBoosterAsset");
    registry.Register<DefenseBoosterAsset, BoosterAsset>("Zorbel.Upgrades.DefenseBoosterAsset");
    registry.Register<EnergyBoosterAsset, BoosterAsset>("Zorbel.Upgrades.EnergyBoosterAsset");
    registry.Register<BoosterData, engine::Component>("Zorbel.Upgrades.BoosterData");
    registry.Register<ApplyBooster, engine::Component>("Zorbel.Upgrades.ApplyBooster");
    registry.Register<MarkBoosterTypeUsed, engine::Component>("Zorbel.Upgrades.MarkBoosterTypeUsed");
    registry.Register<CleanupBooster, engine::Component>("Zorbel.Upgrades.CleanupBooster");
    registry.Register<BoosterIconCollection, engine::DataAsset>("Zorbel.Upgrades.BoosterIconCollection");
}
