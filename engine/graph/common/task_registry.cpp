/*
 * Applies the stored JSON parameters to a task in two passes. The first walks the stored members,
 * finds the descriptor of each by name and reads a field, binds a variable or reads a constant;
 * the second walks the descriptors to catch outputs left unbound. A failure stops at once with
 * earlier members already applied, so the caller should drop the task.
 */
#include "engine/graph/common/task_registry.h"

namespace engine {

namespace {

const ParamDescriptor* FindDescriptor(const std::vector<ParamDescriptor>& descriptors,
                                      std::string_view name) {
    for (const ParamDescriptor& d : descriptors)
        if (d.name == name) return &d;
    return nullptr;
}

// {"var": "name"} and nothing else.
const Json* BoundVariableName(const Json& value) {
    // The size test means that an object with "var" beside other members is treated as a constant.
    if (!value.is_object() || value.size() != 1) return nullptr;
    const auto it = value.find("var");
    return it == value.end() ? nullptr : &*it;
}

}  // namespace

bool ApplyTaskParams(const std::vector<ParamDescriptor>& descriptors, void* self, const Json& params,
                     Blackboard& blackboard, JsonReadContext& context) {
    if (!params.is_null() && !params.is_object())
        return FailExpected(context, "an object of parameters", params);
    if (params.is_object()) {
        for (const auto& [name, value] : params.items()) {
            JsonPathScope scope(context.path, name);
            const ParamDescriptor* d = FindDescriptor(descriptors, name);
            if (d == nullptr) return context.Fail("the task has no parameter '" + name + "'");
            // Plain fields have no `param` function, so they must be dealt with before it is
            // called below.
            if (d->readField) {
                if (!d->readField(self, value, context)) return false;
                continue;
            }
            BBParamBase* param = d->param(self);
            if (const Json* variable = BoundVariableName(value)) {
                if (!variable->is_string()) return FailExpected(context, "a variable name", *variable);
                std::string error;
                if (!param->Bind(blackboard, variable->get_ref<const std::string&>(), error)) {
                    return context.Fail(error);
                }
                continue;
            }
            if (d->direction == ParamDirection::Out) {
                return context.Fail("an output parameter takes {\"var\": name}, not a constant");
            }
            // A binding left in place would hide the constant, since the bound variable is
            // preferred over the local value.
            param->Unbind();
            if (!param->ReadConstant(value, context)) return false;
        }
    }
    for (const ParamDescriptor& d : descriptors) {
        // Runs for null params too, so a task with an output fails when nothing is stored. Plain
        // fields keep the default direction In, so their empty `param` is not called.
        if (d.direction == ParamDirection::Out && !d.param(self)->IsBound()) {
            JsonPathScope scope(context.path, d.name);
            return context.Fail("the output parameter must be bound to a variable");
        }
    }
    return true;
}

}  // namespace engine
