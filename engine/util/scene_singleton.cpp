/*
 * Stores a world's singleton components by type and treats one whose destruction was requested as
 * absent, so that Instance searches again.
 */
#include "engine/util/scene_singleton.h"

#include "engine/scene/scene_object.h"

namespace engine {

Component* SceneSingletons::Cached(std::type_index type) const {
    auto it = cached_.find(type);
    if (it == cached_.end()) return nullptr;
    Component* component = it->second.Get();
    return component && !SceneSingletons::Going(*component) ? component : nullptr;
}

bool SceneSingletons::Going(const Component& component) {
    return component.IsDestroying() || component.GetSceneObject().IsDestroying();
}

void SceneSingletons::Cache(std::type_index type, Component& component) {
    // Replaces any earlier entry for the type, including a stale one, which Cached skips but does
    // not erase.
    cached_[type].Reset(&component);
}

}  // namespace engine
