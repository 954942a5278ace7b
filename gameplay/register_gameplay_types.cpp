/*
 * Fills one type registry for the whole gameplay layer. The combat components are registered
 * directly here, and the other areas follow through one function each, all writing to the same
 * registry passed by reference. A new area therefore needs both its include and its call in this
 * function.
 */
#include "gameplay/register_gameplay_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/abilities/register_ability_types.h"
#include "gameplay/animation/register_animation_types.h"
#include "gameplay/attacks/register_attacks_types.h"
#include "gameplay/camera/register_camera_types.h"
#include "gameplay/combat/alien_form_info.h"
#include "gameplay/combat/character_stats.h"
#include "gameplay/combat/health.h"
#include "gameplay/combat/health_reactions.h"
#include "gameplay/device/register_device_types.h"
#include "gameplay/enemies/register_enemies_types.h"
#include "gameplay/level/register_level_types.h"
#include "gameplay/pickups/register_pickups_types.h"
#include "gameplay/projectiles/register_projectiles_types.h"
#include "gameplay/status/register_status_types.h"
#include "gameplay/targeting/register_targeting_types.h"
#include "gameplay/treetasks/register_tree_tasks.h"
#include "gameplay/triggers/register_trigger_types.h"
#include "gameplay/waves/register_waves_types.h"

// The using directive serves more than the template arguments: RegisterStatusTypes is declared
// inside Zorbel::Gameplay, while RegisterProjectilesTypes is global, and the directive lets both
// be called in the same unqualified way.
void RegisterGameplayTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::Gameplay;
    registry.Register<CharacterStats, engine::Component>("Zorbel.Gameplay.CharacterStats");
    registry.Register<Health, engine::Component>("Zorbel.Gameplay.Health");
    registry.Register<AlienFormInfo, engine::Component>("Zorbel.Gameplay.AlienFormInfo");
    registry.Register<DestroyOnHealthEmpty, engine::Component>("Zorbel.Gameplay.DestroyOnHealthEmpty");
    registry.Register<TakeHitAnimation, engine::Component>("Zorbel.Gameplay.TakeHitAnimation");
    registry.Register<ResetHealthOnGameReset, engine::Component>("Zorbel.Gameplay.ResetHealthOnGameReset");
    // This type lives in Zorbel::Utils, which the using directive does not cover, so it is written
    // in full; its registered name follows that namespace too.
    registry.Register<Zorbel::Utils::DespawnOnHealthEmpty, engine::Component>(
        "Zorbel.Utils.DespawnOnHealthEmpty");
    RegisterDeviceTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterEnemiesTypes(registry);
    RegisterStatusTypes(registry);
    RegisterTriggerTypes(registry);
    RegisterTargetingTypes(registry);
    RegisterProjectilesTypes(registry);
    RegisterAttacksTypes(registry);
    RegisterWavesTypes(registry);
    RegisterLevelTypes(registry);
    RegisterAbilityTypes(registry);
    RegisterPickupsTypes(registry);
    RegisterTreeTaskTypes(registry);
    RegisterCameraTypes(registry);
}
