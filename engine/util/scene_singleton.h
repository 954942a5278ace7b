#pragma once
// `SceneSingleton<T>`: a base for a scene component of which a scene holds one. `Instance()`
// finds it by type among the current world's active objects on first use and keeps it until it
// is destroyed (from the moment destruction is asked for); then (or while there is none) the next call
// searches again. None is found when there is no such component: the call returns null and logs nothing.
//
//     class CharacterManager : public engine::SceneSingleton<CharacterManager> { ... };
//     if (CharacterManager* roster = CharacterManager::Instance()) ...
//
// The cache belongs to the world (a world service), not to the process.

#include <typeindex>
#include <unordered_map>

#include "engine/core/lifetime.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace engine {

// The cached singletons of one world, by component type.
class SceneSingletons final : public WorldService {
  public:
    // The cached component of `type`, or null when none is cached or it was destroyed.
    Component* Cached(std::type_index type) const;
    void Cache(std::type_index type, Component& component);
    // True once the component or its object is to be destroyed.
    static bool Going(const Component& component);

  private:
    std::unordered_map<std::type_index, Ref<Component>> cached_;
};

template <class T>
class SceneSingleton : public Component {
  public:
    static T* Instance();
};

template <class T>
T* SceneSingleton<T>::Instance() {
    World* world = World::Current();
    if (!world) return nullptr;
    SceneSingletons& cache = world->GetOrAddService<SceneSingletons>();
    if (Component* cached = cache.Cached(typeid(T))) return static_cast<T*>(cached);
    for (T* found : world->FindObjectsOfType<T>()) {
        if (SceneSingletons::Going(*found)) continue;
        cache.Cache(typeid(T), *found);
        return found;
    }
    return nullptr;
}

}  // namespace engine
