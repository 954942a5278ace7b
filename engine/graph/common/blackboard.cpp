/*
 * Keeps variables in a map by name and fills them from JSON, from another blackboard or from scene
 * bindings. Parameters hold raw pointers to the map's values, so Add, TrySet and ResetValues
 * change a variable in place. Read swaps in a whole new map, so it has to run before parameters
 * bind.
 */
#include "engine/graph/common/blackboard.h"

#include <utility>

#include "engine/reflect/json_codec.h"
#include "engine/reflect/reference_codec.h"

namespace engine {

Variable* Blackboard::Find(std::string_view name) {
    const auto it = variables_.find(name);
    return it == variables_.end() ? nullptr : &it->second;
}

const Variable* Blackboard::Find(std::string_view name) const {
    const auto it = variables_.find(name);
    return it == variables_.end() ? nullptr : &it->second;
}

Variable& Blackboard::Add(std::string name, Variable initial) {
    const auto it = variables_.find(name);
    if (it != variables_.end()) {
        // Assigning over the element, and not erasing and inserting it again, keeps pointers to it
        // valid.
        it->second = std::move(initial);
        return it->second;
    }
    return variables_.emplace(std::move(name), std::move(initial)).first->second;
}

bool Blackboard::TrySet(std::string_view name, const Variable& value) {
    Variable* v = Find(name);
    return v != nullptr && v->Assign(value);
}

void Blackboard::ResetValues(const Blackboard& initial) {
    for (auto& [name, variable] : variables_) {
        // A variable missing from `initial`, or of another type there, keeps its current value,
        // and names found only in `initial` are not added.
        if (const Variable* start = initial.Find(name)) variable.Assign(*start);
    }
}

void Blackboard::ForEach(const std::function<void(const std::string&, const Variable&)>& visit) const {
    for (const auto& [name, variable] : variables_) visit(name, variable);
}

bool Blackboard::Read(const Json& in, JsonReadContext& context) {
    if (in.is_null()) {
        variables_.clear();
        return true;
    }
    if (!in.is_object()) return FailExpected(context, "an object of variables", in);
    // Collected aside, so one bad declaration leaves the present variables as they were.
    std::map<std::string, Variable, std::less<>> read;
    for (const auto& [name, declaration] : in.items()) {
        JsonPathScope scope(context.path, JsonKey{name});
        Variable v;
        if (!Variable::Read(declaration, v, context)) return false;
        read.emplace(name, std::move(v));
    }
    variables_ = std::move(read);
    return true;
}

void VariableBinding::Reflect(TypeBuilder<VariableBinding>& t) {
    t.Field("m_name", &VariableBinding::m_name).Field("m_value", &VariableBinding::m_value);
}

bool ApplyBindings(Blackboard& blackboard, const std::vector<VariableBinding>& bindings, std::string& error) {
    for (const VariableBinding& binding : bindings) {
        Variable* v = blackboard.Find(binding.m_name);
        // Bindings are applied in order without rollback: if the second of three fails, the first
        // stays set and the third is not tried. An unknown name and a variable that refuses an
        // object give the same error.
        if (v == nullptr || !v->SetObject(binding.m_value.Get())) {
            error = "there is no object variable '" + binding.m_name + "' to bind";
            return false;
        }
    }
    return true;
}

}  // namespace engine
