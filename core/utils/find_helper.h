#pragma once
// `FindHelper.FindInstance<T>()`: the instance finder behind scene singletons: an active object of
// the type first; otherwise any loaded one, inactive included, with an error when there are several.

#include <string>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {
struct RegisteredType;
}

class FindHelper {
  public:
    template <class T>
    static T* FindInstance() {
        engine::World* world = engine::World::Current();
        if (!world) return nullptr;
        if (T* active = world->FindObjectOfType<T>()) return active;
        auto all = world->FindObjectsOfType<T>(true);
        if (all.empty()) return nullptr;
        if (all.size() > 1)
            engine::LogError("More than one instance of a scene singleton exists: {}", TypeName(typeid(T)));
        return all.front();
    }

    // The same search for a type known only at run time: components that are of the registered
    // type or derive from it.
    static engine::Component* FindInstance(const engine::RegisteredType& type);

    // A readable name of a C++ type.
    static std::string TypeName(const std::type_info& type);
};
