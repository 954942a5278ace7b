#pragma once
// `SceneSingleton<T>`: the base of a scene component with one instance, found in the loaded scenes
// on first use (inactive objects included) and cached until it is destroyed or the app quits.
//
// `Instance()` searches again on every call while nothing is found (each miss warns), so an
// instance that appears later is picked up. `OnSingletonInstantiated` runs once per cached instance.
// The cache is a game static: tests reset it with `ResetForTests`.

#include <string>
#include <typeinfo>

#include "core/utils/find_helper.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"

template <class T>
class SceneSingleton : public engine::Component {
  public:
    static T* Instance() {
        if (!s_Instance) {
            T* found = FindHelper::FindInstance<T>();
            if (!found) {
                engine::LogWarning("No instance of {} was found", FindHelper::TypeName(typeid(T)));
                return nullptr;
            }
            s_Instance = engine::Ref<T>(found);
            static_cast<SceneSingleton<T>*>(found)->OnSingletonInstantiated();
        }
        return s_Instance.Get();
    }

    static bool isSingletonAvailable() { return static_cast<bool>(s_Instance); }

    // The cached instance, else the search result, which is not cached.
    static T* FindInstance() {
        if (T* cached = s_Instance.Get()) return cached;
        return FindHelper::FindInstance<T>();
    }

    static void TouchInstance() {
        if (!s_Instance && !Instance())
            engine::LogError("The scene singleton {} could not be initialised",
                             FindHelper::TypeName(typeid(T)));
    }

    // Tests only: forgets the cached instance.
    static void ResetForTests() { s_Instance.Reset(); }

  protected:
    virtual void OnSingletonInstantiated() {}

    // Both clear the cache only when it holds this object: a duplicate that goes must not make
    // the live instance look new (and run OnSingletonInstantiated again).
    void OnApplicationQuit() override { ClearIfThis(); }
    void OnDestroy() override { ClearIfThis(); }

  private:
    void ClearIfThis() {
        if (s_Instance.Unchecked() == static_cast<T*>(this)) s_Instance.Reset();
    }

    static inline engine::Ref<T> s_Instance;
};
