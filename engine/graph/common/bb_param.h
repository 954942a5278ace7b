#pragma once
// `BBParam<T>`: a task parameter that is either a constant (its local value) or bound by name to a
// blackboard variable of the same type. Graph tasks and behaviour-tree tasks declare their
// parameters as members of this type:
//
//     engine::BBParam<float> waitTime{1.0f};
//     engine::BBParam<engine::SceneObject*> target;
//     engine::BBParam<int> saveAs;                    // an output: the loader insists it is bound
//
// Binding checks the type once, at load, so a mismatch is a load error and never a run-time one.
// Reading gives the bound variable's value, or the local value when unbound; writing goes to the
// bound variable, or to the local value.
//
// Supported T: bool, int, float, std::string, enumerations (an int; name the enumeration with
// EnumTypeName for a stricter check), Vector3, Transform* (a transform variable), and pointers to
// objects: assets, scene objects, components or interfaces. An object parameter converts between a
// scene object and its components: a component parameter given a scene object takes the first
// component of that type on it, a scene-object parameter given a component takes its object.
// `BBParam<Variable>` takes a variable of any type; tasks that use it check the types they need in
// their Validate hook.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/graph/common/blackboard.h"
#include "engine/graph/common/variable.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

// Names an enumeration type for parameters and variables; specialise it to have enumeration
// parameters refuse variables of another enumeration:
//     template <> struct engine::EnumTypeName<AdType> { static constexpr std::string_view name =
//     "Zorbel.AdType"; };
template <class E>
struct EnumTypeName {
    static constexpr std::string_view name = {};
};

// The untyped part of every parameter: binding and the value in use.
class BBParamBase {
  public:
    virtual ~BBParamBase() = default;

    VariableType Type() const { return local_.Type(); }
    // Whether the parameter takes a variable of any type (BBParam<Variable>).
    virtual bool IsAnyType() const { return false; }

    bool IsBound() const { return bound_ != nullptr; }
    const std::string& VariableName() const { return variableName_; }

    // Binds to the variable `name` of the blackboard; false with the reason when there is no such
    // variable or its type does not fit.
    bool Bind(Blackboard& blackboard, std::string_view name, std::string& error);
    void Unbind();

    // Reads a constant into the local value; a type mismatch fails with the reason in the context.
    virtual bool ReadConstant(const Json& in, JsonReadContext& context);

    // Whether a variable of that type (and enumeration name) fits; the reason when it does not.
    bool Accepts(const Variable& variable, std::string& why) const;

    // The variable in use: the bound one, or the local value.
    const Variable& Current() const { return bound_ ? *bound_ : local_; }
    // A short text of the parameter for logs: "$name" when bound, else the constant.
    std::string Describe() const;

  protected:
    Variable& Target() { return bound_ ? *bound_ : local_; }

    Variable local_;
    Variable* bound_ = nullptr;
    std::string variableName_;
};

// ---- how each parameter type maps onto a variable ----------------------------------------------

template <class T>
struct BBTraits {
    static_assert(sizeof(T) == 0,
                  "BBParam<T> takes bool, int, float, std::string, an enumeration, Vector3, Transform* or a "
                  "pointer to an object or interface");
};

template <>
struct BBTraits<bool> {
    static Variable Make(bool v) { return Variable::Bool(v); }
    static bool Get(const Variable& v) { return v.GetBool(); }
    static void Set(Variable& v, bool value) { v.SetBool(value); }
};
template <>
struct BBTraits<int> {
    static Variable Make(int v) { return Variable::Int(v); }
    static int Get(const Variable& v) { return v.GetInt(); }
    static void Set(Variable& v, int value) { v.SetInt(value); }
};
template <>
struct BBTraits<float> {
    static Variable Make(float v) { return Variable::Float(v); }
    static float Get(const Variable& v) { return v.GetFloat(); }
    static void Set(Variable& v, float value) { v.SetFloat(value); }
};
template <>
struct BBTraits<std::string> {
    static Variable Make(const std::string& v) { return Variable::String(v); }
    static std::string Get(const Variable& v) { return v.GetString(); }
    static void Set(Variable& v, const std::string& value) { v.SetString(value); }
};
template <>
struct BBTraits<Vector3> {
    static Variable Make(const Vector3& v) { return Variable::Vector(v); }
    static Vector3 Get(const Variable& v) { return v.GetVector3(); }
    static void Set(Variable& v, const Vector3& value) { v.SetVector3(value); }
};
template <class E>
requires std::is_enum_v<E>
struct BBTraits<E> {
    static Variable Make(E v) {
        return Variable::Enum(static_cast<int>(v), std::string(EnumTypeName<E>::name));
    }
    static E Get(const Variable& v) { return static_cast<E>(v.GetInt()); }
    static void Set(Variable& v, E value) { v.SetInt(static_cast<int>(value)); }
};
template <>
struct BBTraits<Transform*> {
    static Variable Make(Transform* t) { return Variable::TransformOf(t ? &t->GetSceneObject() : nullptr); }
    static Transform* Get(const Variable& v) { return v.GetTransform(); }
    static void Set(Variable& v, Transform* t) { v.SetObject(t ? &t->GetSceneObject() : nullptr); }
};

// The object in a variable as a T, converting between a scene object and its components.
template <class T>
T* ObjectAs(Object* o) {
    if (o == nullptr) return nullptr;
    if (auto* typed = dynamic_cast<T*>(o)) return typed;
    if constexpr (std::is_same_v<T, SceneObject>) {
        if (auto* c = dynamic_cast<Component*>(o)) return c->GetSceneObjectPtr();
    } else if constexpr (!std::is_base_of_v<Object, T> || std::is_base_of_v<Component, T>) {
        if (auto* so = dynamic_cast<SceneObject*>(o)) return so->GetComponent<T>();
        if (auto* c = dynamic_cast<Component*>(o)) return c->GetSceneObject().template GetComponent<T>();
    }
    return nullptr;
}

template <class T>
requires std::is_polymorphic_v<T>
struct BBTraits<T*> {
    static Variable Make(T* v) { return Variable::ObjectRef(AsObject(v)); }
    static T* Get(const Variable& v) { return ObjectAs<T>(v.GetObject()); }
    static void Set(Variable& v, T* value) { v.SetObject(AsObject(value)); }
    static Object* AsObject(T* v) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return v;
        } else {
            return dynamic_cast<Object*>(v);
        }
    }
};

template <class T>
class BBParam : public BBParamBase {
  public:
    BBParam() : BBParam(T{}) {}
    BBParam(T initial) { local_ = BBTraits<T>::Make(initial); }

    T Value() const { return BBTraits<T>::Get(Current()); }
    void SetValue(T value) { BBTraits<T>::Set(Target(), value); }
    // For object parameters: nothing (or a destroyed object) is held.
    bool IsNull() const requires std::is_pointer_v<T> { return Value() == nullptr; }
};

// A parameter of any variable type; a constant takes its type from the stored value (true: bool,
// 3: int, 3.5: float, "a": string, null or a reference: object, {"x","y","z"}: vector3).
template <>
class BBParam<Variable> : public BBParamBase {
  public:
    BBParam() = default;
    explicit BBParam(Variable initial) { local_ = std::move(initial); }

    bool IsAnyType() const override { return true; }
    bool ReadConstant(const Json& in, JsonReadContext& context) override;

    const Variable& Value() const { return Current(); }
    // Writes into the variable in use, keeping its type; false when the type differs.
    bool SetValue(const Variable& value) { return Target().Assign(value); }

    // Makes the parameter fit variables like `like` (for tasks that compare or copy values): a bound
    // parameter must already have that type; a constant is converted where a designer would expect
    // it (an integer to a float or an enumeration, null to a transform). False with the reason.
    bool ConformTo(const Variable& like, std::string& why);
};

}  // namespace engine
