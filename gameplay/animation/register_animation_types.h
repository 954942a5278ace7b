#pragma once
// Registers the animator state behaviours and the animation-event receivers.

namespace engine {
class TypeRegistry;
}

void RegisterAnimationTypes(engine::TypeRegistry& registry);
