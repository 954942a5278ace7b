#pragma once
// Collects the fields that a type's static Reflect function declares, into the type's TypeInfo.
//
//     struct LevelSaveData {
//         std::string m_levelKey;
//         int m_rating = 0;
//         static void Reflect(engine::TypeBuilder<LevelSaveData>& t) {
//             t.Field("m_levelKey", &LevelSaveData::m_levelKey)
//              .Field("m_rating", &LevelSaveData::m_rating);
//         }
//     };
//
// Hooks: a type may have `void OnBeforeSerialize()` (runs on the record itself, before its fields
// are written) and `void OnAfterDeserialize()` (runs after its stored members were read).

#include <cassert>
#include <string_view>
#include <type_traits>

#include "engine/reflect/json_codec.h"
#include "engine/reflect/reference_codec.h"  // so that Ref<T> fields have their codec
#include "engine/reflect/type_info.h"

namespace engine {

template <class T>
concept HasBeforeSerialize = requires(T& value) {
    value.OnBeforeSerialize();
};

template <class T>
concept HasAfterDeserialize = requires(T& value) {
    value.OnAfterDeserialize();
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Declares a field. The member may belong to a base class of T. Its type must have a JsonCodec
    // (a compile error names the type otherwise).
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string_view name, F C::*member) {
        assert(info_.FindField(name) == nullptr && "field declared twice");
        FieldInfo field;
        field.name = std::string(name);
        field.read = [member](const Json& in, void* object, JsonReadContext& context) {
            T& owner = *static_cast<T*>(object);
            return JsonCodec<F>::Read(in, owner.*member, context);
        };
        field.write = [member](void* object, OrderedJson& out, JsonWriteContext& context) {
            T& owner = *static_cast<T*>(object);
            return JsonCodec<F>::Write(owner.*member, out, context);
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    // Declares a method callable by name (SendMessage, Invoke, designer events, clip events):
    // no parameter or one of text, int, float, bool or an object pointer; the result is ignored,
    // except that a method returning a Routine starts it on the component.
    template <class R, class C, class... P>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string_view name, R (C::*fn)(P...)) {
        assert(info_.FindMethod(name) == nullptr && "method declared twice");
        info_.methods.push_back(method_detail::Make<T, R (C::*)(P...), R, P...>(name, fn));
        return *this;
    }
    template <class R, class C, class... P>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string_view name, R (C::*fn)(P...) const) {
        assert(info_.FindMethod(name) == nullptr && "method declared twice");
        info_.methods.push_back(method_detail::Make<T, R (C::*)(P...) const, R, P...>(name, fn));
        return *this;
    }

    TypeInfo& Info() { return info_; }

  private:
    TypeInfo& info_;
};

template <Reflected T>
const TypeInfo& TypeInfoOf() {
    static const TypeInfo info = [] {
        TypeInfo built;
        TypeBuilder<T> builder(built);
        T::Reflect(builder);
        if constexpr (HasBeforeSerialize<T>) {
            built.onBeforeSerialize = [](void* object) { static_cast<T*>(object)->OnBeforeSerialize(); };
        }
        if constexpr (HasAfterDeserialize<T>) {
            built.onAfterDeserialize = [](void* object) { static_cast<T*>(object)->OnAfterDeserialize(); };
        }
        return built;
    }();
    return info;
}

}  // namespace engine
