#pragma once
// The run-time description of a reflected type: its fields in declaration order, each able to read
// and write itself as JSON, and the type's serialization hooks.
//
// A type is reflected when it has `static void Reflect(engine::TypeBuilder<T>&)`; its TypeInfo is
// built from that function on first use (see type_builder.h).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/json_context.h"
#include "engine/reflect/method.h"

namespace engine {

template <class T>
class TypeBuilder;

// True for types that declare their fields with a static Reflect(TypeBuilder<T>&).
template <class T>
concept Reflected = requires(TypeBuilder<T>& builder) {
    T::Reflect(builder);
};

// One declared field, type-erased: `object` points at the declaring type (or a type derived from it
// for fields declared in a base; TypeBuilder adjusts the pointer).
struct FieldInfo {
    std::string name;
    std::function<bool(const Json& in, void* object, JsonReadContext& context)> read;
    std::function<bool(void* object, OrderedJson& out, JsonWriteContext& context)> write;
};

struct TypeInfo {
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;  // the methods callable by name, in declaration order
    void (*onBeforeSerialize)(void* object) = nullptr;
    void (*onAfterDeserialize)(void* object) = nullptr;

    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
};

// Built once per type from T::Reflect; defined in type_builder.h.
template <Reflected T>
const TypeInfo& TypeInfoOf();

// Writes every field of `object` into `out` (which becomes an object), in declaration order. With
// runHooks the before-write hook runs first; nested records run their own as their fields write.
bool WriteFields(const TypeInfo& type, void* object, OrderedJson& out, JsonWriteContext& context,
                 bool runHooks = true);

// Reads the members of `in` (an object) that name fields; fields without a member keep their value.
// Unknown members are ignored. The after-read hook runs once every field was read.
bool ReadFields(const TypeInfo& type, const Json& in, void* object, JsonReadContext& context);

}  // namespace engine
