#pragma once
// `Variable`: one typed value of a blackboard, shared by the graph runtime and the behaviour trees.
//
// The type is fixed when the variable is made; setters of another type are refused. Object and
// transform variables hold a weak handle (an asset, a scene object or a component), so a destroyed
// target reads as null. Enumerations are their integer plus an optional enumeration type name
// ("Zorbel.AdType"); object variables may name the registered type they are meant to hold.
//
// Stored form of a declaration (a graph's blackboard, a tree's variables):
//     {"type": "int", "value": 3}
//     {"type": "enum", "typeName": "Zorbel.AdType", "value": 2}
//     {"type": "object", "typeName": "Zorbel.LevelData", "value": {"asset": "Levels/Level1"}}
//     {"type": "vector3", "value": {"x": 0, "y": 1, "z": 0}}

#include <string>
#include <string_view>

#include "engine/core/lifetime.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/reflect/json_context.h"

namespace engine {

class SceneObject;
class Transform;

enum class VariableType {
    Bool = 0,
    Int = 1,
    Float = 2,
    String = 3,
    Enum = 4,
    Object = 5,
    Vector3 = 6,
    Transform = 7
};

// "bool", "int", "float", "string", "enum", "object", "vector3", "transform".
std::string_view VariableTypeName(VariableType type);
bool TryParseVariableType(std::string_view name, VariableType& out);
// The name with its article, for messages: "a bool", "an int".
std::string VariableTypeWithArticle(VariableType type);

// A tagged value with a fixed type.
class Variable {
  public:
    Variable() = default;  // a bool, false

    static Variable Bool(bool value);
    static Variable Int(int value);
    static Variable Float(float value);
    static Variable String(std::string value);
    static Variable Enum(int value, std::string typeName = {});
    static Variable ObjectRef(engine::Object* value, std::string typeName = {});
    static Variable Vector(const Vector3& value);
    // A transform variable holds the scene object (or a component of it) whose transform it means.
    static Variable TransformOf(engine::Object* value);
    // The default value of a type (false, 0, "", null, zero vector).
    static Variable OfType(VariableType type, std::string typeName = {});

    VariableType Type() const { return type_; }
    // The enumeration or object type name; empty when any is meant.
    const std::string& TypeName() const { return typeName_; }
    bool IsObjectLike() const { return type_ == VariableType::Object || type_ == VariableType::Transform; }

    // Reads give the type's default when the variable is of another type.
    bool GetBool() const { return type_ == VariableType::Bool && bool_; }
    int GetInt() const { return (type_ == VariableType::Int || type_ == VariableType::Enum) ? int_ : 0; }
    float GetFloat() const { return type_ == VariableType::Float ? float_ : 0.0f; }
    const std::string& GetString() const;
    engine::Object* GetObject() const { return IsObjectLike() ? object_.Get() : nullptr; }
    Vector3 GetVector3() const {
        return type_ == VariableType::Vector3 ? vector_ : Vector3{0.0f, 0.0f, 0.0f};
    }
    // The transform of the held scene object or component; null when empty.
    engine::Transform* GetTransform() const;

    // Each is false (and changes nothing) when the variable is of another type.
    bool SetBool(bool value);
    bool SetInt(int value);  // also for enumerations
    bool SetFloat(float value);
    bool SetString(std::string value);
    bool SetObject(engine::Object* value);  // object and transform variables
    bool SetVector3(const Vector3& value);

    // Copies the value of `other` when it has the same type (and, for enumerations with both names
    // given, the same enumeration); false otherwise.
    bool Assign(const Variable& other);
    // Same type and equal value (objects by identity; a destroyed target equals null).
    bool Equals(const Variable& other) const;

    // Reads a declaration {"type", "typeName"?, "value"?}. Object values are read as references
    // (see engine/reflect/reference_codec.h), so the context's user slot may hold a reader.
    static bool Read(const Json& in, Variable& out, JsonReadContext& context);
    // Reads a bare value of this variable's type into it ("value" of a declaration, a constant).
    bool ReadValue(const Json& in, JsonReadContext& context);

    // A short text of the value, for logs ("3", "true", "'text'", "null", "Player").
    std::string Describe() const;

  private:
    VariableType type_ = VariableType::Bool;
    std::string typeName_;
    bool bool_ = false;
    int int_ = 0;
    float float_ = 0.0f;
    std::string string_;
    Ref<engine::Object> object_;
    Vector3 vector_{0.0f, 0.0f, 0.0f};
};

}  // namespace engine
