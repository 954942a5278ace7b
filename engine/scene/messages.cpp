/*
 * Finds registered methods by name and calls them on one object, on a scene object's components or
 * on a whole subtree, or starts the routine a method returns. BroadcastMessage runs SendMessage on
 * each object, and both walk snapshots of Refs because a called method may destroy what comes
 * next. A name that is not found just yields false in the calls, while StartRoutineByName logs it.
 */
#include "engine/scene/messages.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

const MethodInfo* FindMethod(const Component& component, std::string_view name) {
    // The cast only satisfies the lookup's signature; nothing is called, and the bound object is
    // dropped.
    return FindBoundMethod(const_cast<Component&>(component), name).method;
}

bool CallMethodOn(Object& object, std::string_view name, const MethodArg& arg) {
    if (!object.IsAlive()) return false;
    const BoundMethod bound = FindBoundMethod(object, name);
    if (!bound) return false;
    return CallBoundMethod(bound, object, name, arg);
}

bool CallMethod(Component& component, std::string_view name, const MethodArg& arg) {
    return CallMethodOn(component, name, arg);
}

bool SendMessage(SceneObject& object, std::string_view name, const MethodArg& arg) {
    if (!object.IsAlive()) return false;
    // Receivers may add or remove components: walk a snapshot and skip the ones that went.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(object.ComponentCount());
    // A component added by a receiver is not in the snapshot and misses this message.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) receivers.emplace_back(object.ComponentAt(i));
    bool any = false;
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        if (!c) continue;
        const BoundMethod bound = FindBoundMethod(*c, name);
        if (!bound) continue;
        if (CallBoundMethod(bound, *c, name, arg)) any = true;
    }
    return any;
}

bool BroadcastMessage(SceneObject& root, std::string_view name, const MethodArg& arg, bool includeInactive) {
    if (!root.IsAlive()) return false;
    // An inactive root ends the broadcast for its whole subtree.
    if (!includeInactive && !root.ActiveInHierarchy()) return false;
    // The subtree as it is now, parents first (depth first, in sibling order).
    std::vector<Ref<SceneObject>> order;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.emplace_back(o);
        const auto& children = o->GetTransform().Children();
        // Pushed in reverse so the first child is popped first: with children A and B, A and
        // everything below it come before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            SceneObject& child = (*it)->GetSceneObject();
            // The child's own flag is enough, because its parents have already passed; skipping it
            // leaves out its subtree as well.
            if (includeInactive || child.ActiveSelf()) stack.push_back(&child);
        }
    }
    bool any = false;
    for (const Ref<SceneObject>& ref : order) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        // Checked again because an earlier receiver may have deactivated this object.
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (SendMessage(*o, name, arg)) any = true;
    }
    return any;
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
    // Started under the method's name, which is what StopRoutinesNamed compares.
    return component.StartRoutine(bound.method->routine(bound.self, arg), std::string(name));
}

}  // namespace engine
