/*
 * Finds a method by name on a live object and calls it with a type-erased argument.
 * FindBoundMethod looks up the object's registered type, converts the object to the pointer that
 * type's methods expect and pairs it with the method; CallBoundMethod then checks the argument
 * before invoking. Methods that return a Routine come back here from their invoke function,
 * through StartMethodRoutine, to be started on their host.
 */
#include "engine/reflect/method.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"

namespace engine {

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    // The result points into the methods vector, so adding methods later can invalidate it.
    for (const MethodInfo& method : methods)
        if (method.name == name) return &method;
    return nullptr;
}

std::string_view ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::String:
            return "text";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Object:
            return "object";
    }
    return "unknown";
}

const std::string& NameForMessages(const Object& object) {
    if (auto* host = dynamic_cast<const RoutineHost*>(&object)) return host->RoutineHostName();
    return object.Name();
}

std::string_view TypeNameOf(const Object& object) {
    const RegisteredType* t = TypeRegistry::Global().FindFor(object);
    return t ? std::string_view(t->name) : std::string_view("an unregistered type");
}

bool CallBoundMethod(const BoundMethod& bound, const Object& target, std::string_view name,
                     const MethodArg& arg) {
    // The bound method must not be empty, so callers test the lookup result first. Kinds are not
    // converted: a method taking an int refuses a Float argument of 2.0.
    if (!bound.method->Accepts(arg)) {
        LogError("{}.{} on '{}' takes {} and was called with {}; not called", TypeNameOf(target), name,
                 NameForMessages(target), ArgKindName(bound.method->arg), ArgKindName(arg.kind));
        return false;
    }
    bound.Call(arg);
    return true;
}

BoundMethod FindBoundMethod(Object& object, std::string_view name) {
    const TypeRegistry& registry = TypeRegistry::Global();
    const RegisteredType* type = registry.FindFor(object);
    if (!type || !type->fromObject) return {};
    // The invoke functions cast self from void* straight back to their own type, so it must be
    // that type's exact address, which can differ from the Object address under multiple
    // inheritance.
    void* self = type->fromObject(&object);
    if (!self) return {};
    if (BoundMethod found = registry.FindMethod(*type, self, name)) return found;
    // Types registered without naming a base still have the methods of their kind (every
    // component has the component's methods).
    if (const RegisteredType* base = registry.ImplicitBaseFor(object);
        base && base != type && base->fromObject) {
        // The base's methods were built for the base type, so they need a pointer converted for it
        // rather than self.
        if (void* asBase = base->fromObject(&object)) return registry.FindMethod(*base, asBase, name);
    }
    return {};
}

RoutineHandle StartMethodRoutine(Object& host, Routine routine, std::string_view name) {
    // On a host that cannot run routines, the routine is destroyed unstarted and the caller gets
    // an empty handle.
    auto* routineHost = dynamic_cast<RoutineHost*>(&host);
    if (!routineHost) {
        LogError("The routine '{}' can only run on a component; '{}' is not one", name,
                 NameForMessages(host));
        return {};
    }
    return routineHost->StartHostedRoutine(std::move(routine), std::string(name));
}

}  // namespace engine
