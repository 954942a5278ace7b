#include "engine/reflect/method.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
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
    if (auto* c = dynamic_cast<const Component*>(&object); c && c->GetSceneObjectPtr())
        return c->GetSceneObject().Name();
    return object.Name();
}

namespace {

std::string_view TypeNameOf(const Object& object) {
    const RegisteredType* t = TypeRegistry::Global().FindFor(object);
    return t ? std::string_view(t->name) : std::string_view("an unregistered type");
}

// Calls a found method when the argument fits; a misfit is a data error worth an error log.
bool CallBound(const BoundMethod& bound, const Object& target, std::string_view name, const MethodArg& arg) {
    if (!bound.method->Accepts(arg)) {
        LogError("{}.{} on '{}' takes {} and was called with {}; not called", TypeNameOf(target), name,
                 NameForMessages(target), ArgKindName(bound.method->arg), ArgKindName(arg.kind));
        return false;
    }
    bound.Call(arg);
    return true;
}

}  // namespace

BoundMethod FindBoundMethod(Object& object, std::string_view name) {
    const TypeRegistry& registry = TypeRegistry::Global();
    const RegisteredType* type = registry.FindFor(object);
    if (!type || !type->fromObject) return {};
    void* self = type->fromObject(&object);
    if (!self) return {};
    if (BoundMethod found = registry.FindMethod(*type, self, name)) return found;
    // Component types registered without naming a base still have the methods of every component.
    if (auto* component = dynamic_cast<Component*>(&object); component && type->type != typeid(Component)) {
        if (const RegisteredType* base = registry.Find<Component>())
            return registry.FindMethod(*base, component, name);
    }
    return {};
}

const MethodInfo* FindMethod(const Component& component, std::string_view name) {
    return FindBoundMethod(const_cast<Component&>(component), name).method;
}

bool CallMethodOn(Object& object, std::string_view name, const MethodArg& arg) {
    if (!object.IsAlive()) return false;
    const BoundMethod bound = FindBoundMethod(object, name);
    if (!bound) return false;
    return CallBound(bound, object, name, arg);
}

bool CallMethod(Component& component, std::string_view name, const MethodArg& arg) {
    return CallMethodOn(component, name, arg);
}

bool SendMessage(SceneObject& object, std::string_view name, const MethodArg& arg) {
    if (!object.IsAlive()) return false;
    // Receivers may add or remove components: walk a snapshot and skip the ones that went.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(object.ComponentCount());
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) receivers.emplace_back(object.ComponentAt(i));
    bool any = false;
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        if (!c) continue;
        const BoundMethod bound = FindBoundMethod(*c, name);
        if (!bound) continue;
        if (CallBound(bound, *c, name, arg)) any = true;
    }
    return any;
}

bool BroadcastMessage(SceneObject& root, std::string_view name, const MethodArg& arg, bool includeInactive) {
    if (!root.IsAlive()) return false;
    if (!includeInactive && !root.ActiveInHierarchy()) return false;
    // The subtree as it is now, parents first (depth first, in sibling order).
    std::vector<Ref<SceneObject>> order;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.emplace_back(o);
        const auto& children = o->GetTransform().Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            SceneObject& child = (*it)->GetSceneObject();
            if (includeInactive || child.ActiveSelf()) stack.push_back(&child);
        }
    }
    bool any = false;
    for (const Ref<SceneObject>& ref : order) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (SendMessage(*o, name, arg)) any = true;
    }
    return any;
}

RoutineHandle StartMethodRoutine(Object& host, Routine routine, std::string_view name) {
    auto* component = dynamic_cast<Component*>(&host);
    if (!component) {
        LogError("The routine '{}' can only run on a component; '{}' is not one", name,
                 NameForMessages(host));
        return {};
    }
    return component->StartRoutine(std::move(routine), std::string(name));
}

RoutineHandle StartRoutineByName(Component& component, std::string_view name, const MethodArg& arg) {
    if (!component.IsAlive()) return {};
    const BoundMethod bound = FindBoundMethod(component, name);
    if (!bound || !bound.method->routine) {
        LogError("StartRoutine: {} on '{}' has no routine named '{}'", TypeNameOf(component),
                 NameForMessages(component), name);
        return {};
    }
    if (!bound.method->Accepts(arg)) {
        LogError("StartRoutine: {}.{} takes {} and was called with {}", TypeNameOf(component), name,
                 ArgKindName(bound.method->arg), ArgKindName(arg.kind));
        return {};
    }
    return component.StartRoutine(bound.method->routine(bound.self, arg), std::string(name));
}

}  // namespace engine
