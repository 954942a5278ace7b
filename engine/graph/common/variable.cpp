/*
 * Implements a tagged value in which type_ decides which one field counts; int_ serves both Int
 * and Enum, and object_ both Object and Transform. The factories start from a default Variable and
 * fill in the tag and its field, and the setters and ReadValue write just the field the tag
 * selects, so unused fields keep their defaults. A stored declaration goes through Read, which
 * turns the type word into a tag, makes the default value with OfType and hands the "value" member
 * to ReadValue.
 */
#include "engine/graph/common/variable.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "engine/reflect/json_codec.h"
#include "engine/reflect/reference_codec.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// The position of each name is the numeric value of its VariableType, and lookups in both
// directions rely on that. A new enumerator needs its name at the matching index, and the array
// size must grow with it.
constexpr std::array<std::string_view, 8> kTypeNames = {"bool", "int",    "float",   "string",
                                                        "enum", "object", "vector3", "transform"};

}  // namespace

std::string_view VariableTypeName(VariableType type) {
    // A negative value wraps to a huge index here, so the single bounds check below catches it as
    // well as values that are too large.
    const auto index = static_cast<std::size_t>(type);
    return index < kTypeNames.size() ? kTypeNames[index] : std::string_view("unknown");
}

std::string VariableTypeWithArticle(VariableType type) {
    const std::string_view name = VariableTypeName(type);
    // Goes by the first letter: "int" gives "an int", "float" gives "a float", and the "unknown"
    // fallback gives "an unknown".
    const bool vowel =
        !name.empty() && std::string_view("aeiou").find(name.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(name);
}

// Matches the whole name, case included, so "Int" is refused. `out` is written on a match and
// otherwise left as it was.
bool TryParseVariableType(std::string_view name, VariableType& out) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (kTypeNames[i] == name) {
            out = static_cast<VariableType>(i);
            return true;
        }
    }
    return false;
}

Variable Variable::Bool(bool value) {
    Variable v;
    v.type_ = VariableType::Bool;
    v.bool_ = value;
    return v;
}

Variable Variable::Int(int value) {
    Variable v;
    v.type_ = VariableType::Int;
    v.int_ = value;
    return v;
}

Variable Variable::Float(float value) {
    Variable v;
    v.type_ = VariableType::Float;
    v.float_ = value;
    return v;
}

Variable Variable::String(std::string value) {
    Variable v;
    v.type_ = VariableType::String;
    v.string_ = std::move(value);
    return v;
}

Variable Variable::Enum(int value, std::string typeName) {
    Variable v;
    v.type_ = VariableType::Enum;
    v.int_ = value;
    v.typeName_ = std::move(typeName);
    return v;
}

// The type name is just stored; nothing here compares it with the actual type of `value`.
Variable Variable::ObjectRef(engine::Object* value, std::string typeName) {
    Variable v;
    v.type_ = VariableType::Object;
    v.object_.Reset(value);
    v.typeName_ = std::move(typeName);
    return v;
}

Variable Variable::Vector(const Vector3& value) {
    Variable v;
    v.type_ = VariableType::Vector3;
    v.vector_ = value;
    return v;
}

Variable Variable::TransformOf(engine::Object* value) {
    Variable v;
    v.type_ = VariableType::Transform;
    v.object_.Reset(value);
    return v;
}

Variable Variable::OfType(VariableType type, std::string typeName) {
    Variable v;
    v.type_ = type;
    // Other types drop the name, so a declaration of an int with a "typeName" still ends up with
    // an empty TypeName().
    if (type == VariableType::Enum || type == VariableType::Object) v.typeName_ = std::move(typeName);
    return v;
}

const std::string& Variable::GetString() const {
    // The function returns a reference, so the fallback needs an object that outlives the call; a
    // local string would dangle.
    static const std::string empty;
    return type_ == VariableType::String ? string_ : empty;
}

// Works for object variables as well as transform ones, because GetObject() serves both. With
// another type or an empty handle `o` is null, both casts give null and so does the result, as it
// does for an object that is neither a scene object nor a component.
engine::Transform* Variable::GetTransform() const {
    engine::Object* o = GetObject();
    if (auto* so = dynamic_cast<SceneObject*>(o)) return &so->GetTransform();
    if (auto* c = dynamic_cast<Component*>(o)) return &c->GetTransform();
    return nullptr;
}

bool Variable::SetBool(bool value) {
    if (type_ != VariableType::Bool) return false;
    bool_ = value;
    return true;
}

// Setting an enumeration changes the number and keeps typeName_; the number is not checked against
// the enumeration.
bool Variable::SetInt(int value) {
    if (type_ != VariableType::Int && type_ != VariableType::Enum) return false;
    int_ = value;
    return true;
}

bool Variable::SetFloat(float value) {
    if (type_ != VariableType::Float) return false;
    float_ = value;
    return true;
}

bool Variable::SetString(std::string value) {
    if (type_ != VariableType::String) return false;
    string_ = std::move(value);
    return true;
}

bool Variable::SetObject(engine::Object* value) {
    if (!IsObjectLike()) return false;
    object_.Reset(value);
    return true;
}

bool Variable::SetVector3(const Vector3& value) {
    if (type_ != VariableType::Vector3) return false;
    vector_ = value;
    return true;
}

bool Variable::Assign(const Variable& other) {
    if (other.type_ != type_) return false;
    // An empty name on either side matches any enumeration: "A" accepts a value from "A" or from
    // an unnamed one, but not from "B". Names of object variables are not compared at all.
    if (type_ == VariableType::Enum && !typeName_.empty() && !other.typeName_.empty() &&
        typeName_ != other.typeName_) {
        return false;
    }
    // Copying every field saves a switch, since those the type does not use hold defaults on both
    // sides. typeName_ is left out on purpose: the target keeps its own declared name.
    bool_ = other.bool_;
    int_ = other.int_;
    float_ = other.float_;
    string_ = other.string_;
    object_ = other.object_;
    vector_ = other.vector_;
    return true;
}

// Type names play no part, so two enumerations with different names are equal when both hold 2.
// Floats compare exactly, which means a NaN is unequal even to itself.
bool Variable::Equals(const Variable& other) const {
    if (other.type_ != type_) return false;
    switch (type_) {
        case VariableType::Bool:
            return bool_ == other.bool_;
        case VariableType::Int:
        case VariableType::Enum:
            return int_ == other.int_;
        case VariableType::Float:
            return float_ == other.float_;
        case VariableType::String:
            return string_ == other.string_;
        case VariableType::Object:
        case VariableType::Transform:
            return object_.Get() == other.object_.Get();
        case VariableType::Vector3:
            return vector_ == other.vector_;
    }
    return false;
}

bool Variable::ReadValue(const Json& in, JsonReadContext& context) {
    switch (type_) {
        case VariableType::Bool:
            return JsonCodec<bool>::Read(in, bool_, context);
        case VariableType::Int:
        case VariableType::Enum:
            return JsonCodec<int>::Read(in, int_, context);
        case VariableType::Float:
            return JsonCodec<float>::Read(in, float_, context);
        case VariableType::String:
            return JsonCodec<std::string>::Read(in, string_, context);
        case VariableType::Vector3:
            return JsonCodec<Vector3>::Read(in, vector_, context);
        case VariableType::Object:
        case VariableType::Transform: {
            // The reference is read into a local first, so a failed read leaves the handle already
            // held in place.
            engine::Object* target = nullptr;
            if (!ReadObjectReference(in, target, context)) return false;
            object_.Reset(target);
            return true;
        }
    }
    // Reached when type_ holds a number outside the enumerators, as the switch covers each of
    // them.
    return context.Fail("unknown variable type");
}

// The result is built in a local variable and moved to `out` at the very end, so a failure at any
// step leaves `out` unchanged. Members other than the three known ones are ignored here.
bool Variable::Read(const Json& in, Variable& out, JsonReadContext& context) {
    if (!in.is_object()) return FailExpected(context, "a variable {\"type\", \"value\"}", in);
    const auto typeIt = in.find("type");
    if (typeIt == in.end() || !typeIt->is_string()) {
        return context.Fail(
            "a variable needs a \"type\" (bool, int, float, string, enum, object, vector3, "
            "transform)");
    }
    VariableType type{};
    if (!TryParseVariableType(typeIt->get_ref<const std::string&>(), type)) {
        return context.Fail("unknown variable type '" + typeIt->get<std::string>() + "'");
    }
    std::string typeName;
    if (const auto nameIt = in.find("typeName"); nameIt != in.end()) {
        // The scope adds the member name to the context's path while it lives, so an error in the
        // codec is reported at that member.
        JsonPathScope scope(context.path, "typeName");
        if (!JsonCodec<std::string>::Read(*nameIt, typeName, context)) return false;
    }
    Variable v = OfType(type, std::move(typeName));
    // Without a "value" the default from OfType stands: {"type": "int"} reads as 0.
    if (const auto valueIt = in.find("value"); valueIt != in.end()) {
        JsonPathScope scope(context.path, "value");
        if (!v.ReadValue(*valueIt, context)) return false;
    }
    out = std::move(v);
    return true;
}

std::string Variable::Describe() const {
    switch (type_) {
        case VariableType::Bool:
            return bool_ ? "true" : "false";
        case VariableType::Int:
        case VariableType::Enum:
            return std::to_string(int_);
        case VariableType::Float:
            // fmt prints the shortest text that reads back as the same float, so 0.1f gives "0.1"
            // where std::to_string would give "0.100000".
            return fmt::format("{}", float_);
        case VariableType::String:
            return "'" + string_ + "'";
        case VariableType::Vector3:
            return fmt::format("({}, {}, {})", vector_.x, vector_.y, vector_.z);
        case VariableType::Object:
        case VariableType::Transform: {
            engine::Object* o = object_.Get();
            return o ? o->Name() : std::string("null");
        }
    }
    return "?";
}

}  // namespace engine
