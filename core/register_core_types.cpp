/*
 * Fills the registry it is given with the core layer's types, pairing each C++ type and its base
 * with a dotted name. Two data assets come first, then the scene components, and finally four
 * further functions add the save, bundle, loading and permission types to the same registry. The
 * function keeps no state of its own. The names are plain literals, so the compiler does not
 * notice when one no longer matches its class.
 */
#include "core/register_core_types.h"

#include "core/audio/audio_mixer_manager.h"
#include "core/bundles/register_bundle_types.h"
#include "core/levels/level_data.h"
#include "core/loading/register_loading_types.h"
#include "core/permissions/register_permission_types.h"
#include "core/save/register_save_types.h"
#include "core/settings/preference_components.h"
#include "core/utils/button_tester.h"
#include "core/utils/contact_utilities.h"
#include "core/utils/device_setup.h"
#include "core/utils/event_relays.h"
#include "core/utils/particle_utilities.h"
#include "core/utils/restart_behavior_tree_on_spawn.h"
#include "core/utils/scene_utilities.h"
#include "engine/reflect/type_registry.h"

// A dotted name is the full C++ name with each `::` written as a dot: `Zorbel::Levels::LevelData`
// becomes "Zorbel.Levels.LevelData". The using directive shortens the C++ side alone; the literal
// still needs the whole prefix.
void RegisterCoreTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel;
    // The second template argument is the base class. These two are registered as data assets, so
    // they must not be moved in with the components below, which pass `Component`.
    registry.Register<Levels::LevelData, engine::DataAsset>("Zorbel.Levels.LevelData");
    registry.Register<Levels::LevelCollection, engine::DataAsset>("Zorbel.Levels.LevelCollection");

    using engine::Component;
    registry.Register<Audio::AudioMixerManager, Component>("Zorbel.Audio.AudioMixerManager");
    registry.Register<Audio::RegisterAudioSourceToAudioMixerGroup, Component>(
        "Zorbel.Audio.RegisterAudioSourceToAudioMixerGroup");
    registry.Register<Audio::SetMusicVolumeFromPreference, Component>(
        "Zorbel.Audio.SetMusicVolumeFromPreference");
    registry.Register<Audio::SetSFXVolumeFromPreference, Component>(
        "Zorbel.Audio.SetSFXVolumeFromPreference");
    registry.Register<Audio::MuteMusicInScene, Component>("Zorbel.Audio.MuteMusicInScene");
    // The clip players belong to the Utils namespace and not to Audio, and their names say so.
    // Each trigger variant is a type of its own and needs its own entry.
    registry.Register<Utils::PlayRandomClip, Component>("Zorbel.Utils.PlayRandomClip");
    registry.Register<Utils::PlayRandomClipOnDespawn, Component>("Zorbel.Utils.PlayRandomClipOnDespawn");
    registry.Register<Utils::PlayRandomClipOnSpawn, Component>("Zorbel.Utils.PlayRandomClipOnSpawn");
    registry.Register<Utils::PlayRandomClipOnEnable, Component>("Zorbel.Utils.PlayRandomClipOnEnable");
    // The message-driven types. Senders and receivers are registered separately, one entry for
    // each moment or effect, so adding a variant means adding a line here.
    registry.Register<Utils::BehaviourEnabledByMessage, Component>("Zorbel.Utils.BehaviourEnabledByMessage");
    registry.Register<Utils::DispatchMessageOnClick, Component>("Zorbel.Utils.DispatchMessageOnClick");
    registry.Register<Utils::DispatchMessageOnStart, Component>("Zorbel.Utils.DispatchMessageOnStart");
    registry.Register<Utils::EnableOnMessageReceived, Component>("Zorbel.Utils.EnableOnMessageReceived");
    registry.Register<Utils::SendMessageOnDespawn, Component>("Zorbel.Utils.SendMessageOnDespawn");
    registry.Register<Utils::SendMessageOnDestroy, Component>("Zorbel.Utils.SendMessageOnDestroy");
    registry.Register<Utils::SendMessageOnDisable, Component>("Zorbel.Utils.SendMessageOnDisable");
    registry.Register<Utils::SendMessageOnEnable, Component>("Zorbel.Utils.SendMessageOnEnable");
    registry.Register<Utils::SendMessageOnSpawn, Component>("Zorbel.Utils.SendMessageOnSpawn");
    registry.Register<Utils::SendMessageOnStart, Component>("Zorbel.Utils.SendMessageOnStart");
    registry.Register<Utils::SetActiveOnMessage, Component>("Zorbel.Utils.SetActiveOnMessage");
    registry.Register<Utils::SetInteractableOnMessageReceived, Component>(
        "Zorbel.Utils.SetInteractableOnMessageReceived");
    // These two differ in what they are named for, a behaviour or a whole object, and have
    // separate names so that one is not taken for the other.
    registry.Register<Utils::BehaviourEnabledByPreference, Component>(
        "Zorbel.Utils.BehaviourEnabledByPreference");
    registry.Register<Utils::ObjectEnabledByPreference, Component>("Zorbel.Utils.ObjectEnabledByPreference");
    // Despawn and Destroy variants are distinct types throughout this list; swapping their
    // literals would still compile but bind each name to the other class.
    registry.Register<Utils::DespawnAfterSeconds, Component>("Zorbel.Utils.DespawnAfterSeconds");
    registry.Register<Utils::DestroyAfterSeconds, Component>("Zorbel.Utils.DestroyAfterSeconds");
    registry.Register<Utils::MakeObjectPersistent, Component>("Zorbel.Utils.MakeObjectPersistent");
    registry.Register<Utils::OnSpawn, Component>("Zorbel.Utils.OnSpawn");
    registry.Register<Utils::OnDespawn, Component>("Zorbel.Utils.OnDespawn");
    registry.Register<Utils::SpawnAtRandomZAngle, Component>("Zorbel.Utils.SpawnAtRandomZAngle");
    registry.Register<Utils::SpawnTemplate, Component>("Zorbel.Utils.SpawnTemplate");
    registry.Register<Utils::SpawnTemplateOnDespawn, Component>("Zorbel.Utils.SpawnTemplateOnDespawn");
    registry.Register<Utils::SpawnTemplateOnSpawn, Component>("Zorbel.Utils.SpawnTemplateOnSpawn");
    registry.Register<Utils::SpawnTemplateOnDestroy, Component>("Zorbel.Utils.SpawnTemplateOnDestroy");
    registry.Register<Utils::RestartBehaviorTreeOnSpawn, Component>(
        "Zorbel.Utils.RestartBehaviorTreeOnSpawn");
    registry.Register<Utils::DespawnOnCollision, Component>("Zorbel.Utils.DespawnOnCollision");
    registry.Register<Utils::EventOnContact, Component>("Zorbel.Utils.EventOnContact");
    registry.Register<Utils::DespawnParticles, Component>("Zorbel.Utils.DespawnParticles");
    registry.Register<Utils::DestroyParticles, Component>("Zorbel.Utils.DestroyParticles");
    // Declared in the global namespace, so its name carries no prefix, unlike its neighbours.
    registry.Register<ButtonTester, Component>("ButtonTester");
    registry.Register<Utils::ForceOrientationToLandscape, Component>(
        "Zorbel.Utils.ForceOrientationToLandscape");
    registry.Register<Utils::SetOrientationOnStart, Component>("Zorbel.Utils.SetOrientationOnStart");
    registry.Register<Utils::SetQualityLevelLow, Component>("Zorbel.Utils.SetQualityLevelLow");
    registry.Register<Utils::SetSleepTimeoutOnStart, Component>("Zorbel.Utils.SetSleepTimeoutOnStart");
    // The remaining groups keep their lists in functions of their own. A new type in one of these
    // areas belongs in that function, not here, so that it is registered once.
    RegisterSaveTypes(registry);
    RegisterBundleTypes(registry);
    RegisterLoadingTypes(registry);
    // Covers the permission bridge, its manager and tester, and the iOS switches.
    RegisterPermissionTypes(registry);
}
