#pragma once
// `Blackboard`: the named variables of one graph owner or behaviour tree.
//
// Variables keep their address for the blackboard's life, so parameters bind to them once at load.
// Stored form: an object of declarations, {"IsStunned": {"type": "bool", "value": false}, ...}.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/object.h"
#include "engine/graph/common/variable.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class Blackboard {
  public:
    Blackboard() = default;
    // A copy has the same variables and values (and addresses of its own).
    Blackboard(const Blackboard&) = default;
    Blackboard& operator=(const Blackboard&) = default;

    Variable* Find(std::string_view name);
    const Variable* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t Count() const { return variables_.size(); }

    // Adds a variable, or replaces the type and value of the one already there (its address stays).
    Variable& Add(std::string name, Variable initial);
    void Clear() { variables_.clear(); }

    // Sets the value of an existing variable of the same type; false (nothing set) when there is
    // no such variable or the types differ.
    bool TrySet(std::string_view name, const Variable& value);

    // Gives every variable that `initial` also has the value it has there (addresses stay).
    void ResetValues(const Blackboard& initial);

    // Variables in name order.
    void ForEach(const std::function<void(const std::string&, const Variable&)>& visit) const;

    // Reads {"name": declaration, ...} into the blackboard (replacing what was there).
    bool Read(const Json& in, JsonReadContext& context);

  private:
    std::map<std::string, Variable, std::less<>> variables_;
};

// One object (or transform) variable set from the scene by the component that runs the graph or
// tree: {"m_name": "door", "m_value": {"ref": 12}}.
struct VariableBinding {
    std::string m_name;
    Ref<Object> m_value;

    static void Reflect(TypeBuilder<VariableBinding>& t);
};

// Sets each bound variable; false with the reason at the first one the blackboard has no object
// or transform variable for.
bool ApplyBindings(Blackboard& blackboard, const std::vector<VariableBinding>& bindings, std::string& error);

}  // namespace engine
