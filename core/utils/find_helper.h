#pragma once
// `FindHelper.FindInstance<T>()`: the instance finder behind scene singletons: an active object of
// the type first; otherwise any loaded one, inactive included, with an error when there are several.

#include <string>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/scene/world.h"

class FindHelper {
public:
    template <class T>
    static T* FindInstance() {
        engine::World* world = engine::World::Current();
        if (!world) return nullptr;
        if (T* active = world->FindObjectOfType<T>()) return active;
        auto all = world->FindObjectsOfType<T>(true);
        if (all.empty()) return nullptr;
        if (all.size() > 1) engine::LogError("More than one instance of a scene singleton exists: {}", TypeName(typeid(T)));
        return all.front();
    }

    // A readable name of a C++ type.
    static std::string TypeName(const std::type_info& type);
};
