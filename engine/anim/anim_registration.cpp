/*
 * Enters the animation types in a registry under fixed string names, the keys by which Animator
 * later finds and creates the behaviours that a controller's states list.
 */
#include "engine/anim/anim_registration.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& registry) {
    // Stored data that spells one of these names depends on it staying unchanged.
    registry.Register<AnimatorController, DataAsset>("engine.AnimatorController");
    registry.Register<StateMachineBehaviour>("engine.StateMachineBehaviour");
    registry.Register<Animator, Component>("engine.Animator");
    registry.Register<Animation, Component>("engine.Animation");
    registry.Register<ParticleSystem, Component>("engine.ParticleSystem");
}

}  // namespace engine
