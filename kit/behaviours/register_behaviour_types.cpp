/*
 * Binds the C++ class of each kit behaviour to a text name in the engine's type registry, with
 * `Component` given as the base. One function does all the work: it makes a flat run of
 * independent `Register` calls that keep no state here and read nothing back. The behaviour
 * headers are included because the template calls need the complete class definitions.
 */
#include "kit/behaviours/register_behaviour_types.h"

#include "kit/behaviours/lifetime_behaviours.h"
#include "kit/behaviours/link_behaviours.h"
#include "kit/behaviours/sound_behaviours.h"
#include "kit/behaviours/trigger_behaviours.h"
#include "kit/behaviours/typer.h"
#include "kit/behaviours/visual_behaviours.h"

// The name is a separate literal, not derived from the class, so renaming a class leaves its
// registered name alone until the string is edited too. A new behaviour needs its header included
// above and a line here.
void RegisterKitBehaviourTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    registry.Register<ActivateAfterTime, Component>("ActivateAfterTime");
    registry.Register<DeActivateAfterTime, Component>("DeActivateAfterTime");
    registry.Register<DeactivateMe, Component>("DeactivateMe");
    registry.Register<DestroyBehavior, Component>("DestroyBehavior");
    registry.Register<DestroyOnLevelLoadBehavior, Component>("DestroyOnLevelLoadBehavior");
    registry.Register<DestroyWhenTriggeredBehavior, Component>("DestroyWhenTriggeredBehavior");
    registry.Register<DisableWhenTriggeredBehavior, Component>("DisableWhenTriggeredBehavior");
    registry.Register<InstantiateOnDestroyBehavior, Component>("InstantiateOnDestroyBehavior");
    registry.Register<PersistAcrossScenesBehavior, Component>("PersistAcrossScenesBehavior");
    // Namespaced classes are registered with dots in place of `::`, so
    // `Zorbel::Tutorial::ActivateByTag` becomes "Zorbel.Tutorial.ActivateByTag".
    registry.Register<Zorbel::Tutorial::ActivateByTag, Component>("Zorbel.Tutorial.ActivateByTag");
    registry.Register<Zorbel::Tutorial::DeactivateByTag, Component>("Zorbel.Tutorial.DeactivateByTag");
    registry.Register<DisableFadeCanvas, Component>("DisableFadeCanvas");

    registry.Register<TriggerEnteredAction, Component>("TriggerEnteredAction");
    registry.Register<DoorTriggerBehavior, Component>("DoorTriggerBehavior");
    registry.Register<CollectableObjectBehavior, Component>("CollectableObjectBehavior");
    registry.Register<EventForwarding, Component>("EventForwarding");
    registry.Register<OnRightClick, Component>("OnRightClick");

    registry.Register<FlickerBehavior, Component>("FlickerBehavior");
    registry.Register<FlickerBehaviorUI, Component>("FlickerBehaviorUI");
    registry.Register<JitterTextBehavior, Component>("JitterTextBehavior");
    registry.Register<RandomMaterialHue, Component>("RandomMaterialHue");
    registry.Register<TorqFramework::ScrollTexture, Component>("TorqFramework.ScrollTexture");
    registry.Register<ScrollUVSimple, Component>("ScrollUVSimple");
    registry.Register<ScrollNormalSimple, Component>("ScrollNormalSimple");
    registry.Register<ScrollUVShared, Component>("ScrollUVShared");
    registry.Register<Typer, Component>("Typer");
    registry.Register<TyperManager, Component>("TyperManager");

    registry.Register<ChangeScene, Component>("ChangeScene");
    registry.Register<OpenURL, Component>("OpenURL");
    // `AudioManager` reaches its base through `Quillon::Singleton<AudioManager>`, yet it is listed
    // with `Component` like the rest.
    registry.Register<AudioManager, Component>("AudioManager");
    registry.Register<RandomAudioManager, Component>("RandomAudioManager");
    registry.Register<iPhoneSpeaker, Component>("iPhoneSpeaker");
}
