#pragma once
// Calls by name on components and scene objects: the designer-facing side of the method registry
// (engine/reflect/method.h) — `SendMessage`, `BroadcastMessage`, calls on one component, and
// routines started by name.

#include <string_view>

#include "engine/reflect/method.h"
#include "engine/routine/routine.h"

namespace engine {

class Component;
class SceneObject;

// The method `name` of the component's registered type (or one of its registered bases).
const MethodInfo* FindMethod(const Component& component, std::string_view name);

// Calls the method on one component; false (nothing called) when it has no such method or the
// argument does not fit its parameter.
bool CallMethod(Component& component, std::string_view name, const MethodArg& arg = {});

// Calls the method on every component of the object that has it, in component order; returns
// whether any did. Also on disabled components and inactive objects, as the callers expect.
bool SendMessage(SceneObject& object, std::string_view name, const MethodArg& arg = {});

// SendMessage on the object and every object below it, parents first (active objects only unless
// includeInactive).
bool BroadcastMessage(SceneObject& root, std::string_view name, const MethodArg& arg = {},
                      bool includeInactive = false);

// Builds the routine that a method by that name returns and starts it on the component; an empty
// handle (and an error log) when the component has no such routine method or the start is refused.
RoutineHandle StartRoutineByName(Component& component, std::string_view name, const MethodArg& arg = {});

}  // namespace engine
