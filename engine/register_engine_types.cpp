/*
 * Fills a registry with the engine's types: the scene, component and asset types directly, then
 * each area's through its own function. SceneObject and Component get their methods from the local
 * reflect functions, which RegisterWith runs at once to build their infos.
 */
#include "engine/register_engine_types.h"

#include "engine/anim/anim_registration.h"
#include "engine/audio/audio_types.h"
#include "engine/bt/behavior_tree.h"
#include "engine/content/data_asset.h"
#include "engine/content/template.h"
#include "engine/graph/graph_owner.h"
#include "engine/physics/physics_registration.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/devices/device_profile.h"
#include "engine/render/effects/effect_pack.h"
#include "engine/render/render_registration.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_types.h"

namespace engine {

namespace {

void ReflectSceneObject(TypeBuilder<SceneObject>& t) {
    t.Method("SetActive", &SceneObject::SetActive);
}

void ReflectComponent(TypeBuilder<Component>& t) {
    t.Method("SetEnabled", &Component::SetEnabled);
}

}  // namespace

// On a second call with the same registry, the types registered directly here resolve to their
// existing entries. The implicit base is listed twice, which changes nothing because the first
// match decides.
void RegisterEngineTypes(TypeRegistry& registry) {
    registry.RegisterWith<SceneObject>("engine.SceneObject", &ReflectSceneObject);
    registry.RegisterWith<Component>("engine.Component", &ReflectComponent);
    // Only the kind is stored; its registered entry is looked up when ImplicitBaseFor is called.
    registry.SetImplicitBase<Component>();
    registry.Register<DataAsset>("engine.DataAsset");
    registry.Register<Template>("engine.Template");
    RegisterUiTypes(registry);
    RegisterAudioTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterImageEffectTypes(registry);
    RegisterRenderDeviceTypes(registry);
    RegisterAnimTypes(registry);
    RegisterGraphTypes(registry);
    RegisterBehaviorTreeTypes(registry);
}

}  // namespace engine
