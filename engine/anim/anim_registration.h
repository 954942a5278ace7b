#pragma once
// Registers the animation types with a type registry.

namespace engine {

class TypeRegistry;

// engine.AnimatorController, engine.StateMachineBehaviour, engine.Animator, engine.Animation,
// engine.ParticleSystem.
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace engine
