/*
 * Adds the destruction components to the type registry, each paired with `Component` under a
 * hand-written name that must be kept in step with its class.
 */
#include "kit/destruction/register_destruction_types.h"

#include "engine/reflect/type_registry.h"
#include "kit/destruction/destructible_mesh_behavior.h"
#include "kit/destruction/multiple_audio_source_manager.h"

void RegisterKitDestructionTypes(engine::TypeRegistry& registry) {
    using engine::Component;
    registry.Register<DestructibleMeshBehavior, Component>("DestructibleMeshBehavior");
    registry.Register<MultipleAudioSourceManager, Component>("MultipleAudioSourceManager");
}
