#pragma once
// Calls by name: every call that names a method in data (clip events, plug-in messages,
// SendMessage, designer events, Invoke, routines started by name, graph calls) goes through the
// methods that each registered type lists in its Reflect function:
//
//     static void Reflect(engine::TypeBuilder<Door>& t) {
//         t.Field("m_speed", &Door::m_speed)
//          .Method("Open", &Door::Open)            // void Open()
//          .Method("SetLabel", &Door::SetLabel);   // void SetLabel(std::string) — one argument of
//     }                                            // text, int, float, bool or an object

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/lifetime.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {

enum class ArgKind { None = 0, String = 1, Int = 2, Float = 3, Bool = 4, Object = 5 };

// The one optional argument of a call by name.
struct MethodArg {
    ArgKind kind = ArgKind::None;
    std::string text;
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    Ref<Object> object;

    static MethodArg None() { return {}; }
    static MethodArg String(std::string s) {
        MethodArg a;
        a.kind = ArgKind::String;
        a.text = std::move(s);
        return a;
    }
    static MethodArg Int(int v) {
        MethodArg a;
        a.kind = ArgKind::Int;
        a.intValue = v;
        return a;
    }
    static MethodArg Float(float v) {
        MethodArg a;
        a.kind = ArgKind::Float;
        a.floatValue = v;
        return a;
    }
    static MethodArg Bool(bool v) {
        MethodArg a;
        a.kind = ArgKind::Bool;
        a.boolValue = v;
        return a;
    }
    static MethodArg ObjectRef(Object* o) {
        MethodArg a;
        a.kind = ArgKind::Object;
        a.object = Ref<Object>(o);
        return a;
    }
};

// One method of a registered type.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;  // the parameter the method takes
    std::function<void(void* self, const MethodArg& arg)> invoke;
    // Whether `arg` fits the parameter (an object argument must also be of the parameter's type;
    // a method without a parameter takes any argument and ignores it).
    bool (*accepts)(const MethodArg& arg) = nullptr;
    // For methods that return a Routine: builds the routine without starting it. `invoke` starts
    // it on the component that `self` is.
    std::function<Routine(void* self, const MethodArg& arg)> routine;

    bool Accepts(const MethodArg& a) const { return accepts == nullptr || accepts(a); }
};

// Name of an argument kind for messages ("int", "text", ...).
std::string_view ArgKindName(ArgKind kind);

// The name to show for an object in messages: a component shows its scene object's name.
const std::string& NameForMessages(const Object& object);

// A method found on a live object, with the pointer its invoke expects.
struct BoundMethod {
    const MethodInfo* method = nullptr;
    void* self = nullptr;
    explicit operator bool() const { return method != nullptr; }
    void Call(const MethodArg& arg) const { method->invoke(self, arg); }
};

// The registered type name of an object, for messages.
std::string_view TypeNameOf(const Object& object);

// Calls a found method when the argument fits; a misfit is a data error, logged, and nothing is
// called.
bool CallBoundMethod(const BoundMethod& bound, const Object& target, std::string_view name,
                     const MethodArg& arg);

// The method `name` of any registered object (a component, a scene object, a data asset), searched
// in its registered type and then its registered bases.
BoundMethod FindBoundMethod(Object& object, std::string_view name);

// Calls the method on one object; false when it has no such method or the argument does not fit
// (that second case is logged as an error).
bool CallMethodOn(Object& object, std::string_view name, const MethodArg& arg = {});

// ---- building MethodInfo from member functions (used by TypeBuilder::Method) ------------------

// Starts a routine built by a method on its host, which must host routines (a component).
RoutineHandle StartMethodRoutine(Object& host, Routine routine, std::string_view name);

namespace method_detail {

template <class P>
struct ArgTraits {
    static_assert(sizeof(P) == 0,
                  "a method called by name takes no argument or one of: std::string, std::string_view, "
                  "int, float, bool, or a pointer to an engine::Object type");
};

template <ArgKind K>
bool KindIs(const MethodArg& a) {
    return a.kind == K;
}

template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static constexpr bool (*accepts)(const MethodArg&) = &KindIs<ArgKind::String>;
    static const std::string& Get(const MethodArg& a) { return a.text; }
};
template <>
struct ArgTraits<std::string_view> {
    static constexpr ArgKind kind = ArgKind::String;
    static constexpr bool (*accepts)(const MethodArg&) = &KindIs<ArgKind::String>;
    static std::string_view Get(const MethodArg& a) { return a.text; }
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static constexpr bool (*accepts)(const MethodArg&) = &KindIs<ArgKind::Int>;
    static int Get(const MethodArg& a) { return a.intValue; }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static constexpr bool (*accepts)(const MethodArg&) = &KindIs<ArgKind::Float>;
    static float Get(const MethodArg& a) { return a.floatValue; }
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static constexpr bool (*accepts)(const MethodArg&) = &KindIs<ArgKind::Bool>;
    static bool Get(const MethodArg& a) { return a.boolValue; }
};
// An object argument: an empty (or dead) handle passes null; a live one must be of type U.
template <class U>
requires std::is_base_of_v<Object, std::remove_const_t<U>>
struct ArgTraits<U*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static bool Accepts(const MethodArg& a) {
        if (a.kind != ArgKind::Object) return false;
        Object* o = a.object.Get();
        return o == nullptr || dynamic_cast<U*>(o) != nullptr;
    }
    static constexpr bool (*accepts)(const MethodArg&) = &Accepts;
    static U* Get(const MethodArg& a) { return dynamic_cast<U*>(a.object.Get()); }
};

template <class T, class Fn, class R, class... P>
MethodInfo Make(std::string_view name, Fn fn) {
    static_assert(sizeof...(P) <= 1, "a method called by name takes no argument or one");
    MethodInfo info;
    info.name = std::string(name);
    auto call = [fn](void* self, const MethodArg& arg) -> decltype(auto) {
        T& target = *static_cast<T*>(self);
        if constexpr (sizeof...(P) == 0) {
            return (target.*fn)();
        } else {
            return (target.*fn)(ArgTraits<std::remove_cvref_t<P>>::Get(arg)...);
        }
    };
    if constexpr (sizeof...(P) == 1) {
        using Traits = ArgTraits<std::remove_cvref_t<P>...>;
        info.arg = Traits::kind;
        info.accepts = Traits::accepts;
    }
    if constexpr (std::is_same_v<R, Routine>) {
        static_assert(std::is_base_of_v<Object, T>, "a routine method belongs to a component");
        info.routine = call;
        info.invoke = [call, routineName = info.name](void* self, const MethodArg& arg) {
            T& target = *static_cast<T*>(self);
            (void)StartMethodRoutine(static_cast<Object&>(target), call(self, arg), routineName);
        };
    } else {
        info.invoke = [call](void* self, const MethodArg& arg) { (void)call(self, arg); };
    }
    return info;
}

}  // namespace method_detail

}  // namespace engine
