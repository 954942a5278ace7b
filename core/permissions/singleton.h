#pragma once
// `Singleton<T>`: the studio's base for a scene component with one persistent instance, found in the
// loaded scenes or made on first use. T names its dotted type in `kTypeName`.
//
// The find-or-create step runs under a lock. Once the app is quitting (the current world's
// IsQuitting) no instance is handed out or made, since teardown would destroy it again; an
// instance destroyed earlier (its scene unloaded) is simply found or made anew on the next use.

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Nimbo::Tools {

template <class T>
class Singleton : public engine::Component {
  public:
    // The instance; null (with a warning) while the app quits or without a current world.
    static T* Instance() {
        engine::World* world = engine::World::Current();
        if (!world || world->IsQuitting()) {
            engine::LogWarning(
                "[Singleton] Instance '{}' already destroyed on application quit. Won't create again - "
                "returning null.",
                T::kTypeName);
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (!_instance) {
            std::vector<T*> found = world->FindObjectsOfType<T>();
            _instance = engine::Ref<T>(found.empty() ? nullptr : found.front());
            if (found.size() > 1) {
                engine::LogError(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopening the scene might fix it.");
            } else if (!_instance) {
                engine::SceneObject& holder = world->CreateObject("(singleton) " + std::string(T::kTypeName));
                _instance = engine::Ref<T>(&holder.AddComponent<T>());
                world->DontDestroyOnLoad(&holder);
                engine::LogInfo(
                    "[Singleton] An instance of {} is needed in the scene, so '{}' was created "
                    "with DontDestroyOnLoad.",
                    T::kTypeName, holder.Name());
            } else {
                engine::LogInfo("[Singleton] Using instance already created: {}",
                                _instance->GetSceneObject().Name());
            }
        }
        return _instance.Get();
    }

    // The instance if there is one, without finding or making one.
    static T* Existing() { return _instance.Get(); }

    // Tests only: forgets the instance.
    static void ResetForTests() {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        _instance.Reset();
    }

  private:
    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;  // re-entrant, as an Awake may ask again
};

}  // namespace Nimbo::Tools
