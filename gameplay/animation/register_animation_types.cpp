/*
 * Fills the type registry in two groups, split by base class: six state machine behaviours first,
 * then seven components. The using declarations shorten the base named in each call. As the
 * strings are separate from the C++ types, renaming a class does not change the name it is
 * registered under.
 */
#include "gameplay/animation/register_animation_types.h"

#include "engine/reflect/type_registry.h"
#include "gameplay/animation/animation_event_receivers.h"
#include "gameplay/animation/state_behaviours.h"

// This function sits in the global namespace while the registered classes live in
// Zorbel::Animation, hence the using directive.
void RegisterAnimationTypes(engine::TypeRegistry& registry) {
    using namespace Zorbel::Animation;
    using engine::StateMachineBehaviour;
    // The second template argument has to match the base the class derives from, so a new state
    // behaviour belongs in this group and a new component in the one below.
    registry.Register<ClearTriggerOnExit, StateMachineBehaviour>("Zorbel.Animation.ClearTriggerOnExit");
    registry.Register<DespawnOnStateExit, StateMachineBehaviour>("Zorbel.Animation.DespawnOnStateExit");
    registry.Register<DispatchMessageOnStateEnter, StateMachineBehaviour>(
        "Zorbel.Animation.DispatchMessageOnStateEnter");
    registry.Register<DispatchMessageOnStateExit, StateMachineBehaviour>(
        "Zorbel.Animation.DispatchMessageOnStateExit");
    registry.Register<SetBoolOnExit, StateMachineBehaviour>("Zorbel.Animation.SetBoolOnExit");
    registry.Register<UpdateBehaviourTree, StateMachineBehaviour>("Zorbel.Animation.UpdateBehaviourTree");

    using engine::Component;
    registry.Register<DespawnOnAnimationComplete, Component>("Zorbel.Animation.DespawnOnAnimationComplete");
    registry.Register<DestroyOnAnimationComplete, Component>("Zorbel.Animation.DestroyOnAnimationComplete");
    registry.Register<Particles, Component>("Zorbel.Animation.Particles");
    registry.Register<PlayAudio, Component>("Zorbel.Animation.PlayAudio");
    registry.Register<SetBool, Component>("Zorbel.Animation.SetBool");
    registry.Register<SpawnTemplate, Component>("Zorbel.Animation.SpawnTemplate");
    registry.Register<SpawnTemplateAlternating, Component>("Zorbel.Animation.SpawnTemplateAlternating");
}
