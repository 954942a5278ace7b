/*
 * Searches the current world for a component of a type known only at run time, and makes C++ type
 * names readable for log messages. Each component is tested by following its base types through
 * the global type registry. No current world or no match gives null.
 */
#include "core/utils/find_helper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/reflect/type_registry.h"

std::string FindHelper::TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so std::free has to release it.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // "10FindHelper" becomes "FindHelper"; if demangling fails, the raw name is returned.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

namespace {

bool IsOfType(const engine::Component& component, const engine::RegisteredType& type) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // Climbs from the component's own type to its bases, so derived types match too; an
    // unregistered component matches nothing.
    for (const engine::RegisteredType* t = registry.FindFor(component); t; t = registry.BaseOf(*t))
        if (t->type == type.type) return true;
    return false;
}

}  // namespace

engine::Component* FindHelper::FindInstance(const engine::RegisteredType& type) {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // Objects in creation order: the first active match wins; otherwise every match is inactive.
    std::vector<engine::Component*> all;
    for (engine::SceneObject* o : world->Objects()) {
        if (!o || o->IsDestroying()) continue;
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            engine::Component* c = o->ComponentAt(i);
            if (!c || !IsOfType(*c, type)) continue;
            // Returns at once, so the error below is reached only when all matches are inactive.
            if (o->ActiveInHierarchy()) return c;
            all.push_back(c);
        }
    }
    if (all.empty()) return nullptr;
    if (all.size() > 1) engine::LogError("More than one instance of a scene singleton exists: {}", type.name);
    return all.front();
}
