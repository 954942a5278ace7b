/*
 * Gives a task parameter its value, either by binding it to a blackboard variable or by reading a
 * constant, and checks the type at that moment. Bind asks Accepts and then keeps a raw pointer to
 * the variable, which relies on the blackboard leaving its variables in place; from then on reads
 * and writes go to that variable and bypass local_. For a typed parameter local_ also carries the
 * type that variables and constants must match, while the any-type version takes its type from the
 * JSON.
 */
#include "engine/graph/common/bb_param.h"

#include "engine/reflect/json_codec.h"

namespace engine {

bool BBParamBase::Accepts(const Variable& variable, std::string& why) const {
    if (IsAnyType()) return true;
    if (variable.Type() != local_.Type()) {
        why = VariableTypeWithArticle(local_.Type()) + " parameter cannot use " +
              VariableTypeWithArticle(variable.Type()) + " variable";
        return false;
    }
    // The enumeration names are compared only when both sides have one, so a parameter of an
    // unnamed enumeration takes a variable of any enumeration.
    if (local_.Type() == VariableType::Enum && !local_.TypeName().empty() && !variable.TypeName().empty() &&
        local_.TypeName() != variable.TypeName()) {
        why = "a parameter of enumeration " + local_.TypeName() + " cannot use a variable of enumeration " +
              variable.TypeName();
        return false;
    }
    return true;
}

bool BBParamBase::Bind(Blackboard& blackboard, std::string_view name, std::string& error) {
    Variable* v = blackboard.Find(name);
    if (v == nullptr) {
        error = "there is no variable '" + std::string(name) + "'";
        return false;
    }
    std::string why;
    if (!Accepts(*v, why)) {
        error = "variable '" + std::string(name) + "': " + why;
        return false;
    }
    // Set only after both checks have passed, so a failed Bind keeps the earlier binding.
    bound_ = v;
    variableName_ = std::string(name);
    return true;
}

// Binding leaves local_ alone, so the parameter falls back to the constant it held before.
void BBParamBase::Unbind() {
    bound_ = nullptr;
    variableName_.clear();
}

bool BBParamBase::ReadConstant(const Json& in, JsonReadContext& context) {
    // The copy starts with the parameter's own type, and a failed read leaves local_ unchanged.
    Variable value = local_;
    if (!value.ReadValue(in, context)) return false;
    local_ = std::move(value);
    return true;
}

std::string BBParamBase::Describe() const {
    if (bound_) return "$" + variableName_;
    return Current().Describe();
}

bool BBParam<Variable>::ReadConstant(const Json& in, JsonReadContext& context) {
    VariableType type{};
    if (in.is_boolean()) {
        type = VariableType::Bool;
    } else if (in.is_number_integer() || in.is_number_unsigned()) {
        type = VariableType::Int;
    } else if (in.is_number_float()) {
        type = VariableType::Float;
    } else if (in.is_string()) {
        type = VariableType::String;
    } else if (in.is_object() && in.contains("x") && in.contains("y") && in.contains("z")) {
        // Tested before the plain object case below, which would otherwise take a vector for an
        // object reference.
        type = VariableType::Vector3;
    } else if (in.is_null() || in.is_object()) {
        type = VariableType::Object;
    } else {
        return FailExpected(context, "a bool, number, string, vector or object reference", in);
    }
    Variable value = Variable::OfType(type);
    if (!value.ReadValue(in, context)) return false;
    local_ = std::move(value);
    return true;
}

bool BBParam<Variable>::ConformTo(const Variable& like, std::string& why) {
    const Variable& current = Current();
    if (current.Type() == like.Type()) return true;
    // Only a constant is converted: 3 compared with a float variable becomes 3.0f. A bound
    // parameter shares its variable with others, so changing the type there would affect them too.
    if (!IsBound()) {
        if (current.Type() == VariableType::Int && like.Type() == VariableType::Float) {
            // `current` refers to local_ itself here; the new value is built from it before the
            // assignment replaces it.
            local_ = Variable::Float(static_cast<float>(current.GetInt()));
            return true;
        }
        if (current.Type() == VariableType::Int && like.Type() == VariableType::Enum) {
            local_ = Variable::Enum(current.GetInt(), like.TypeName());
            return true;
        }
        if (current.Type() == VariableType::Object && like.Type() == VariableType::Transform) {
            local_ = Variable::TransformOf(current.GetObject());
            return true;
        }
    }
    why = VariableTypeWithArticle(current.Type()) + " value does not fit " +
          VariableTypeWithArticle(like.Type()) + " variable";
    return false;
}

}  // namespace engine
